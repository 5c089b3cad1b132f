#include "platform/ProcessSockets.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

namespace rendo::platform {

// No call lists a process's sockets; socket handles are small multiples of
// four, and getsockname tells a socket from any other handle.
std::vector<int> InetSockets() {
    std::vector<int> sockets;
    for (int h = 4; h < 0x10000; h += 4) {
        sockaddr_storage address{};
        int length = sizeof address;
        if (getsockname(static_cast<SOCKET>(h), reinterpret_cast<sockaddr*>(&address), &length) !=
            0)
            continue;
        if (address.ss_family == AF_INET || address.ss_family == AF_INET6) sockets.push_back(h);
    }
    return sockets;
}

void ShutdownSocket(int socket) {
    shutdown(static_cast<SOCKET>(socket), SD_BOTH);
}

}  // namespace rendo::platform
