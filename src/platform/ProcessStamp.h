// Names a running process so that another process can tell later whether
// it still runs: its id alone may have been given to a new process since.
#pragma once

#include <cstdint>

namespace rendo {

struct ProcessStamp {
    long pid = 0;
    // When the process started, in the system's own units; 0 when unknown.
    std::uint64_t started = 0;
};

ProcessStamp ThisProcess();
// Only the id, without reading when the process started.
long ThisProcessId();

// Whether the process of stamp runs on this computer. A process that runs
// but cannot be told apart from the stamped one counts as running.
bool IsRunning(const ProcessStamp& stamp);

}  // namespace rendo
