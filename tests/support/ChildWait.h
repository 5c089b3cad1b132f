// Waiting for a child process the test started, without waiting forever.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace rendo::test {

// The child's exit status, or -signal, or -1000 when it did not end within
// limit (then it is left unreaped). reaped is set once it was reaped.
int WaitForChild(pid_t pid, std::chrono::milliseconds limit, bool& reaped);

}  // namespace rendo::test
