#include "platform/ProcessStamp.h"

#include <windows.h>

namespace rendo {
namespace {

// The process's creation time in 100 ns units since 1601; 0 when unknown.
std::uint64_t CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

long ThisProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

ProcessStamp ThisProcess() {
    return {ThisProcessId(), CreationTime(GetCurrentProcess())};
}

bool IsRunning(const ProcessStamp& stamp) {
    if (stamp.pid <= 0) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                 static_cast<DWORD>(stamp.pid));
    // Another user's process: it runs, but cannot be told apart.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    const std::uint64_t started = alive ? CreationTime(process) : 0;
    CloseHandle(process);
    return alive && (started == 0 || stamp.started == 0 || started == stamp.started);
}

}  // namespace rendo
