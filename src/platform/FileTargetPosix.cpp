/*
 * Resolves a path to the folder that will hold its file and writes that file by replacement, all
 * through descriptors. OpenFileTarget walks symbolic links itself, opening each link's folder and
 * reading the link against it, until it finds a name that is missing, a regular file or something
 * else. The resulting TOpenedTarget keeps the folder open with O_PATH. ReplaceOpened, HoldsEntry
 * and RemoveTargetFile then act on names relative to that descriptor, and AnyFolderUp climbs from
 * it through "..".
 */
#include "platform/FileTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>

#include "platform/FileTargetInternal.h"

namespace rendo::platform {
namespace {

namespace fs = std::filesystem;

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
// Deeper than any real tree; only a guard against a folder moved in a circle.
constexpr int kMaxDepth = 4096;

// Owns one descriptor: closed on destruction, moved by exchange, and handed off by release.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The path the kernel holds for an open descriptor.
std::string FdPath(int fd) {
    // readlink does not null-terminate, and the buffer leaves one spare byte. A failed read gives
    // an empty path.
    char buf[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string Join(const std::string& folder, const std::string& name) {
    // An empty folder, as when FdPath failed, yields an empty path rather than "/name".
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Folders are followed through links, as any lookup would.
int OpenFolder(int base, const fs::path& folder) {
    // An empty parent means the name sits directly in base, or in the current folder. O_PATH opens
    // the folder without needing read permission.
    return ::openat(base, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool ReadLinkAt(int folder, const std::string& name, std::string& out) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buf.data(), buf.size());
        if (n < 0) return false;
        // A result as long as the buffer may be cut short, so the buffer doubles (256, 512, and so
        // on) and the link is read again. The loop gives up once the buffer is past PATH_MAX.
        if (static_cast<std::size_t>(n) < buf.size()) {
            out.assign(buf.data(), static_cast<std::size_t>(n));
            return true;
        }
        if (buf.size() > PATH_MAX) return false;
        buf.resize(buf.size() * 2);
    }
}

FileId IdOfStat(const struct stat& st) {
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::optional<FileId> IdOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdOfStat(st);
}

void CloseFolder(FolderHandle folder) {
    if (folder >= 0) ::close(folder);
}

TOpenedTarget OpenFileTarget(const std::string& path) {
    TOpenedTarget out;
    if (path.empty()) return out;
    // A relative link is read against the folder that holds it.
    Fd base;
    fs::path p(path);
    // kMaxLinks+1 passes: each link followed uses one, and a chain longer than that ends as Loop.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        // A relative link is resolved from the folder that held it, kept in base. An absolute link
        // starts from the current folder instead.
        const int at = base ? base.get() : AT_FDCWD;
        const std::string name = p.filename().string();
        // "x/", "x/." and "x/.." name a folder.
        if (name.empty() || name == "." || name == "..") {
            out.kind_ = TargetKind::Other;
            const Fd self(::openat(at, p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (self) out.realPath_ = FdPath(self.get());
            return out;
        }
        Fd folder(OpenFolder(at, p.parent_path()));
        if (!folder) return out;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link show up as a link, so it is followed here rather than
        // by the kernel.
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Any error except a missing name leaves the default NoFolder kind.
            if (errno != ENOENT) return out;
            out.kind_ = TargetKind::New;
        } else if (S_ISLNK(st.st_mode)) {
            std::string link;
            if (!ReadLinkAt(folder.get(), name, link)) return out;
            p = link;
            base = p.is_absolute() ? Fd() : std::move(folder);
            continue;
        } else if (S_ISREG(st.st_mode)) {
            out.kind_ = TargetKind::Regular;
            out.fileId_ = IdOfStat(st);
        } else {
            out.kind_ = TargetKind::Other;
        }
        out.realPath_ = Join(FdPath(folder.get()), name);
        if (out.kind_ == TargetKind::Other) return out;
        struct stat fst {};
        if (::fstat(folder.get(), &fst) != 0) {
            // If the folder's own stat fails, the whole result resets to an empty NoFolder target.
            out = TOpenedTarget();
            return out;
        }
        out.folderId_ = IdOfStat(fst);
        out.name_ = name;
        // release hands the descriptor to the target, which closes it through CloseFolder.
        out.folder_ = folder.release();
        return out;
    }
    out.kind_ = TargetKind::Loop;
    return out;
}

bool AnyFolderUp(FolderHandle folder,
                 const std::function<bool(FolderHandle at, const FileId& id)>& visit) {
    // A duplicate is walked so the caller's descriptor stays open.
    Fd cur(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    struct stat st {};
    if (!cur || ::fstat(cur.get(), &st) != 0) return false;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const FileId id = IdOfStat(st);
        if (visit(cur.get(), id)) return true;
        Fd up(::openat(cur.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat ust {};
        if (!up || ::fstat(up.get(), &ust) != 0) return false;
        if (IdOfStat(ust) == id) return false;  // the root is its own parent
        cur = std::move(up);
        st = ust;
    }
    return false;
}

bool HoldsEntry(FolderHandle folder, const std::string& name) {
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void ReplaceOpened(const TOpenedTarget& target, const std::string& shown,
                   const std::function<bool(std::FILE*)>& write) {
    CheckReplaceable(target, shown);
    const int dir = target.folder();
    const char* name = target.name().c_str();
    // What is in the name's place now, in the folder that was opened.
    struct stat old {};
    bool replacing = false;
    // The name is checked again in the held folder. A link in its place is accepted but not
    // treated as replacing, so no mode or owner is copied to the new file.
    if (::fstatat(dir, name, &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(old.st_mode))
            replacing = true;
        else if (!S_ISLNK(old.st_mode))
            Throw(EEXIST, shown + " is not a regular file");
    } else if (errno != ENOENT) {
        Throw(errno, "cannot reach " + shown);
    }

    std::string tmp;
    int fd = -1;
    int err = 0;
    // Up to 100 names are tried; only a name that already exists leads to another try.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryName();
        // O_EXCL with O_NOFOLLOW never opens an existing file or a link.
        fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) Throw(err, "cannot create a temporary file beside " + shown);
    if (replacing) {
        // Root writing over another user's file gives it back to its owner;
        // anyone else keeps their own ownership and the old permissions.
        if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        err = errno;
        ::close(fd);
        ::unlinkat(dir, tmp.c_str(), 0);
        Throw(err, "cannot write " + shown);
    }
    // errno is cleared so that a write callback failing without setting it yields EIO below.
    errno = 0;
    bool ok = write(f);
    // The data is flushed and synced before the rename, so the name never points at unwritten
    // data.
    ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(dir, tmp.c_str(), 0);
        Throw(err ? err : EIO, "cannot write " + shown);
    }
    // The rename stays within one folder, so the old file is swapped for the new one in a single
    // step. If it fails, the temporary file is removed and the old file stays as it was.
    if (::renameat(dir, tmp.c_str(), dir, name) != 0) {
        err = errno;
        ::unlinkat(dir, tmp.c_str(), 0);
        Throw(err, "cannot replace " + shown);
    }
}

bool RemoveTargetFile(const TOpenedTarget& target) {
    // Only a target that holds a folder and a name has anything to remove.
    if (target.folder() < 0 || target.name().empty()) return false;
    return ::unlinkat(target.folder(), target.name().c_str(), 0) == 0;
}

}  // namespace rendo::platform
