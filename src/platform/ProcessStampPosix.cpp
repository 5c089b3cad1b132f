/*
 * Stamps a process with its id and its start time read from /proc, so that a reused id can be told
 * apart from the stamped process.
 */
#include "platform/ProcessStamp.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace rendo {
namespace {

// Field 22 of /proc/<pid>/stat: the start time after boot, in clock ticks.
std::uint64_t StartTicks(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    // The command name (field 2) may hold blanks and parentheses.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Fields are counted from 3 after the last ")". The loop leaves field 22 in field, and a
    // missing or unparsable field gives 0.
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return 0;
    }
    try {
        return std::stoull(field);
    } catch (...) {
        return 0;
    }
}

}  // namespace

long ThisProcessId() {
    return static_cast<long>(::getpid());
}

ProcessStamp ThisProcess() {
    const long pid = ThisProcessId();
    return {pid, StartTicks(pid)};
}

bool IsRunning(const ProcessStamp& stamp) {
    if (stamp.pid <= 0) return false;
    // EPERM means the process exists but belongs to another user, so it still counts as running.
    if (::kill(static_cast<pid_t>(stamp.pid), 0) != 0 && errno != EPERM) return false;
    const std::uint64_t started = StartTicks(stamp.pid);
    // An unknown start time on either side cannot tell two processes apart, so the process counts
    // as running.
    return started == 0 || stamp.started == 0 || started == stamp.started;
}

}  // namespace rendo
