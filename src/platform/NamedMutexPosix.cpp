#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace rendo::platform {
namespace {

std::string LockFilePath(std::string_view name) {
    CheckMutexName(name);
    return JoinPath(RuntimeFolder(), std::string(name) + ".lock");
}

// Open-file-description locks belong to the open file, not to the process:
// a second open in the same process conflicts like another process would,
// closing some other descriptor of the file does not drop them, and
// F_OFD_GETLK can look at a lock without taking it. Where they are missing,
// flock gives the first two; the look then has to be a try-lock.
#ifdef F_OFD_SETLK
struct flock WholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return fl;
}

bool TryLock(int fd) {
    struct flock fl = WholeFile(F_WRLCK);
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool IsLocked(int fd) {
    struct flock fl = WholeFile(F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}
#else
bool TryLock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool IsLocked(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}
#endif

class FileLockMutex final : public NamedMutex {
public:
    FileLockMutex(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    ~FileLockMutex() override { ::close(fd_); }
    FileLockMutex(const FileLockMutex&) = delete;
    FileLockMutex& operator=(const FileLockMutex&) = delete;
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    int fd_;
};

}  // namespace

bool NamedMutexExists(std::string_view name) {
    const std::string path = LockFilePath(name);
    // No file: nobody has ever held it here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = IsLocked(fd);
    ::close(fd);
    return locked;
}

std::unique_ptr<NamedMutex> CreateNamedMutex(std::string_view name) {
    const std::string path = LockFilePath(name);
    // The runtime folder may be a shared temp folder: never follow a link
    // planted under the name. Close-on-exec keeps started programs from
    // inheriting the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    if (!TryLock(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileLockMutex>(std::string(name), fd);
}

}  // namespace rendo::platform
