/*
 * Waits for a child process by polling waitpid without blocking, every 10 ms, until the child is
 * reaped or the time limit passes.
 */
#include "support/ChildWait.h"

#include <sys/wait.h>

#include <thread>

namespace rendo::test {

int WaitForChild(pid_t pid, std::chrono::milliseconds limit, bool& reaped) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // WNOHANG makes each call return at once. Only a return equal to pid means the child ended
        // and was reaped.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1000;
}

}  // namespace rendo::test
