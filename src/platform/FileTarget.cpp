#include "platform/FileTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rendo::platform {
namespace {

namespace fs = std::filesystem;

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::string RealFolder(const fs::path& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    struct stat st {};
    if (::stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return out;
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

}  // namespace

TFileTarget ResolveFileTarget(const std::string& path) {
    TFileTarget out;
    if (path.empty()) return out;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) return out;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const fs::path name = p.filename();
        // "x/", "x/." and "x/.." name a folder.
        if (name.empty() || name == "." || name == "..") {
            out.kind = TargetKind::Other;
            out.realPath = RealFolder(p);
            return out;
        }
        const std::string folder = RealFolder(p.parent_path());
        if (folder.empty()) return out;
        const fs::path real = fs::path(folder) / name;
        struct stat st {};
        if (::lstat(real.c_str(), &st) != 0) {
            if (errno != ENOENT) return out;
            out.kind = TargetKind::New;
            out.realPath = real.string();
            return out;
        }
        if (S_ISLNK(st.st_mode)) {
            const fs::path link = fs::read_symlink(real, ec);
            if (ec) return out;
            p = link.is_absolute() ? link : fs::path(folder) / link;
            continue;
        }
        out.realPath = real.string();
        out.kind = S_ISREG(st.st_mode) ? TargetKind::Regular : TargetKind::Other;
        return out;
    }
    out.kind = TargetKind::Loop;
    return out;
}

void ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const TFileTarget target = ResolveFileTarget(path);
    switch (target.kind) {
        case TargetKind::New:
        case TargetKind::Regular:
            break;
        case TargetKind::Other:
            throw std::system_error(EEXIST, std::generic_category(),
                                    path + " is not a regular file");
        case TargetKind::NoFolder:
            throw std::system_error(ENOENT, std::generic_category(), "no folder for " + path);
        case TargetKind::Loop:
            throw std::system_error(ELOOP, std::generic_category(), path);
    }
    const std::string& real = target.realPath;
    struct stat old {};
    const bool replacing = target.kind == TargetKind::Regular && ::stat(real.c_str(), &old) == 0;

    static std::atomic<unsigned> counter{0};
    std::string tmp;
    int fd = -1;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = real + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) throw std::system_error(err, std::generic_category(), "cannot create " + tmp);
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
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), "cannot write " + path);
    }
    bool ok = write(f);
    ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        throw std::system_error(err ? err : EIO, std::generic_category(), "cannot write " + path);
    }
    if (::rename(tmp.c_str(), real.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(),
                                "cannot replace " + path + ": " + ErrnoText(err));
    }
}

}  // namespace rendo::platform
