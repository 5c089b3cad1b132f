/*
 * Appends with POSIX calls, refusing anything that fstat does not show as a regular file.
 */
#include "platform/FileAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rendo::platform {

bool AppendToFile(const std::string& path, const std::string& bytes) {
    // O_NONBLOCK: a FIFO in the file's place must not block the open.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; a zero or failed write ends the loop as a
        // failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // Close can report a delayed write error, so its failure also makes the result false.
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace rendo::platform
