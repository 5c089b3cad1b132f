#include "controls/BusyWork.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "controls/Progress.h"

namespace rendo {
namespace {

// How long the windows' thread lets events run before it looks again at
// the worker; a call or the step's end wakes it earlier.
constexpr std::chrono::milliseconds kEventSlice{50};

// Between one running step's worker and the thread that started it. The
// worker hands over one call at a time and waits for it.
struct Channel {
    explicit Channel(IProgressView* v) : view(v) {}

    IProgressView* view;
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* call = nullptr;
    std::exception_ptr callError;
    bool callDone = false;
    bool finished = false;

    void Wake() {
        changed.notify_all();
        view->Wake();
    }
};

// On a worker: where its window calls go.
thread_local Channel* t_worker = nullptr;
// On the windows' thread: the step under way, innermost first.
Channel* g_running = nullptr;

// Runs the call the worker waits for, if there is one.
bool ServeCall(Channel& ch) {
    const std::function<void()>* call = nullptr;
    {
        std::lock_guard<std::mutex> lock(ch.mutex);
        call = std::exchange(ch.call, nullptr);
    }
    if (!call) return false;
    std::exception_ptr error;
    try {
        (*call)();
    } catch (...) {
        error = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(ch.mutex);
        ch.callError = error;
        ch.callDone = true;
    }
    ch.changed.notify_all();
    return true;
}

bool Finished(Channel& ch) {
    std::lock_guard<std::mutex> lock(ch.mutex);
    return ch.finished && !ch.call;
}

}  // namespace

bool OnBusyWorker() {
    return t_worker != nullptr;
}

void OnWindowThread(const std::function<void()>& call) {
    Channel* ch = t_worker;
    if (!ch) {
        call();
        return;
    }
    std::unique_lock<std::mutex> lock(ch->mutex);
    ch->call = &call;
    ch->callDone = false;
    lock.unlock();
    ch->Wake();
    lock.lock();
    ch->changed.wait(lock, [ch] { return ch->callDone; });
    const std::exception_ptr error = std::exchange(ch->callError, nullptr);
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

void RunBusy(const std::function<void()>& step) {
    // Only a progress window keeps the caller's windows out of the way
    // while their thread runs events for the step.
    IProgressView* view = CurrentProgressView();
    if (!view || !ProgressOpen() || t_worker) {
        step();
        return;
    }
    Channel ch(view);
    Channel* const outer = std::exchange(g_running, &ch);
    std::exception_ptr error;
    std::thread worker([&ch, &step, &error] {
        t_worker = &ch;
        try {
            step();
        } catch (...) {
            error = std::current_exception();
        }
        t_worker = nullptr;
        {
            std::lock_guard<std::mutex> lock(ch.mutex);
            ch.finished = true;
        }
        ch.Wake();
    });
    try {
        while (!Finished(ch)) {
            if (ServeCall(ch)) continue;
            view->RunEvents(kEventSlice);
        }
    } catch (...) {
        // The worker is never left behind running.
        FinishBusyWork();
        worker.join();
        g_running = outer;
        throw;
    }
    worker.join();
    g_running = outer;
    if (error) std::rethrow_exception(error);
}

void FinishBusyWork() {
    Channel* ch = g_running;
    if (!ch) return;
    for (;;) {
        if (ServeCall(*ch)) continue;
        std::unique_lock<std::mutex> lock(ch->mutex);
        if (ch->finished) return;
        ch->changed.wait(lock, [ch] { return ch->finished || ch->call; });
    }
}

}  // namespace rendo
