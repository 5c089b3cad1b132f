/*
 * Finds the process's IPv4 and IPv6 sockets by walking the descriptors listed under /proc/self/fd.
 * It keeps those that are sockets and whose bound address family is an Internet one.
 */
#include "platform/ProcessSockets.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace rendo::platform {

std::vector<int> InetSockets() {
    std::vector<int> fds;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return fds;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Entries that are not wholly a decimal number, such as "." and "..", are skipped.
        if (*end != '\0' || end == entry->d_name) continue;
        struct stat st {};
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&address), &length) !=
            0)
            continue;
        // Unix-domain sockets and other families are left out.
        if (address.ss_family == AF_INET || address.ss_family == AF_INET6)
            fds.push_back(static_cast<int>(fd));
    }
    ::closedir(dir);
    return fds;
}

void ShutdownSocket(int socket) {
    ::shutdown(socket, SHUT_RDWR);
}

}  // namespace rendo::platform
