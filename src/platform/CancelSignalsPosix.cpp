#include "platform/CancelSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "platform/CancelSignalsInternal.h"

namespace rendo::platform {

std::vector<int> CancelSignalNumbers() {
    // Not SIGKILL and SIGSTOP (nobody can take them), nor the faults the
    // program itself raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
    // SIGSYS, SIGABRT): after one of those nothing of it can be trusted.
    std::vector<int> numbers{SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                             SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) numbers.push_back(sig);
    return numbers;
}

void InstallCancelSignals(std::function<void()> onFirst, int secondExitCode) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    sigset_t set;
    sigemptyset(&set);
    for (int sig : CancelSignalNumbers()) sigaddset(&set, sig);
    // Blocked everywhere, so that no library's own handler takes them and
    // no thread is interrupted in the middle of a call.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, onFirst = std::move(onFirst), secondExitCode] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (MarkCancelRequested()) _exit(secondExitCode);
            if (onFirst) onFirst();
        }
    }).detach();
}

}  // namespace rendo::platform
