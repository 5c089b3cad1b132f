#include "platform/CancelSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace rendo::platform {
namespace {

std::atomic<bool> g_cancel{false};

}  // namespace

void InstallCancelSignals(std::function<void()> onFirst, int secondExitCode) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Blocked everywhere, so that no library's own handler takes them and
    // no thread is interrupted in the middle of a call.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, onFirst = std::move(onFirst), secondExitCode] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (g_cancel.exchange(true)) _exit(secondExitCode);
            if (onFirst) onFirst();
        }
    }).detach();
}

bool CancelRequested() {
    return g_cancel.load();
}

void ClearCancelRequest() {
    g_cancel = false;
}

}  // namespace rendo::platform
