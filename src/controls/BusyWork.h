// Long steps off the windows' thread. While a progress window is up, a step
// that would hold the windows' thread (database work, a file copy) runs on a
// worker of its own, and the calling thread keeps the window painted and
// turning meanwhile. Whatever the step asks of the windows (message boxes,
// the progress window, dialogs) is carried out on the calling thread while
// the worker waits: windows are only ever touched from their own thread.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace rendo {

// Runs step and returns once it is done; what it throws is thrown again
// here. While a progress window is open it runs on a worker thread; without
// one (the batch program, the core's tests without a view), or from a step
// already on a worker, it runs here as a plain call.
void RunBusy(const std::function<void()>& step);

// Whether the calling thread is the worker of a running step.
bool OnBusyWorker();

// Runs call on the windows' thread: from a step's worker it is handed to the
// thread that started the step and the worker waits for it; anywhere else it
// runs at once. What it throws reaches the caller.
void OnWindowThread(const std::function<void()>& call);

template <class F>
auto OnWindowThreadResult(F&& f) -> decltype(f()) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        OnWindowThread(std::function<void()>(std::forward<F>(f)));
    } else {
        std::optional<R> result;
        OnWindowThread([&] { result.emplace(f()); });
        return std::move(*result);
    }
}

// The windows are going away (the display is lost) while a step runs: waits
// here for the step to end, carrying out its calls as they come, without
// letting any window event run. Nothing when no step is running.
void FinishBusyWork();

}  // namespace rendo
