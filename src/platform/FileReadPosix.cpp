#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rendo::platform {

FileRead ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    // O_NONBLOCK: a FIFO in the file's place must not block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    // Room for the read that finds the end, so that a file read whole is not
    // copied into a larger buffer just to learn it ended.
    bytes.reserve(static_cast<std::size_t>(st.st_size) + 4096);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(got + 4096 > maxBytes ? maxBytes + 1 : got + 4096);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || got + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            bytes.clear();
            return FileRead::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return FileRead::Read;
}

}  // namespace rendo::platform
