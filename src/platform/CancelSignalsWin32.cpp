#include "platform/CancelSignals.h"

#include <windows.h>

#include <mutex>

#include "platform/CancelSignalsInternal.h"

namespace rendo::platform {
namespace {

std::function<void()> g_onFirst;
int g_secondExitCode = 1;

// The system calls this on a thread of its own for each console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    if (MarkCancelRequested()) ExitProcess(static_cast<UINT>(g_secondExitCode));
    if (g_onFirst) g_onFirst();
    return TRUE;
}

}  // namespace

// Windows has no signals to block: console events (Ctrl+C, Ctrl+Break, a
// closed console, logoff, shutdown) come to a handler on their own thread.
std::vector<int> CancelSignalNumbers() {
    return {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT,
            CTRL_SHUTDOWN_EVENT};
}

void InstallCancelSignals(std::function<void()> onFirst, int secondExitCode) {
    static std::once_flag once;
    std::call_once(once, [&] {
        g_onFirst = std::move(onFirst);
        g_secondExitCode = secondExitCode;
        SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    });
}

}  // namespace rendo::platform
