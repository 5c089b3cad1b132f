/*
 * Holds the platform-independent parts of file targets: the move-only TOpenedTarget that owns a
 * folder handle, the ReplaceFile wrappers that hand work to the platform's ReplaceOpened,
 * temporary names, and the checks that throw std::system_error. OpenFileTarget, CloseFolder and
 * ReplaceOpened are defined per platform.
 */
#include "platform/FileTarget.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/FileTargetInternal.h"
#include "platform/ProcessStamp.h"

namespace rendo::platform {

TOpenedTarget::~TOpenedTarget() {
    CloseFolder(folder_);
}

// The folder handle is taken with exchange, leaving kNone in the source, so only one destructor
// closes it.
TOpenedTarget::TOpenedTarget(TOpenedTarget&& o) noexcept
    : kind_(o.kind_),
      realPath_(std::move(o.realPath_)),
      folder_(std::exchange(o.folder_, kNone)),
      name_(std::move(o.name_)),
      folderId_(o.folderId_),
      fileId_(o.fileId_) {}

TOpenedTarget& TOpenedTarget::operator=(TOpenedTarget&& o) noexcept {
    if (this != &o) {
        // The self check keeps this from closing the very handle it would take over.
        CloseFolder(folder_);
        kind_ = o.kind_;
        realPath_ = std::move(o.realPath_);
        folder_ = std::exchange(o.folder_, kNone);
        name_ = std::move(o.name_);
        folderId_ = o.folderId_;
        fileId_ = o.fileId_;
    }
    return *this;
}

TFileTarget ResolveFileTarget(const std::string& path) {
    // Only kind and path are kept; t's folder handle is closed on return.
    const TOpenedTarget t = OpenFileTarget(path);
    return TFileTarget{t.kind(), t.realPath()};
}

void ReplaceFile(const TOpenedTarget& target, const std::function<bool(std::FILE*)>& write) {
    ReplaceOpened(target, target.realPath(), write);
}

void ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    // Errors show the path as the caller gave it, not the resolved one.
    ReplaceOpened(OpenFileTarget(path), path, write);
}

std::string TemporaryName() {
    static std::atomic<unsigned long long> counter{0};
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Clock ticks, the process id shifted into the high bits and a per-call counter are mixed, so
    // two calls in the same tick and process still differ.
    unsigned long long x = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<unsigned long long>(ThisProcessId()) << 32) ^
                           (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    std::string name = ".rendo-";
    // Six base-62 digits: x % 62 picks a character and x /= 62 moves to the next, giving about
    // 5.7e10 possible names.
    for (int i = 0; i < 6; ++i) {
        name += kChars[x % (sizeof kChars - 1)];
        x /= sizeof kChars - 1;
    }
    return name;
}

void Throw(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

void CheckReplaceable(const TOpenedTarget& target, const std::string& shown) {
    // Throw never returns, so no case falls through into the next.
    switch (target.kind()) {
        case TargetKind::New:
        case TargetKind::Regular:
            return;
        case TargetKind::Other:
            Throw(EEXIST, shown + " is not a regular file");
        case TargetKind::NoFolder:
            Throw(ENOENT, "no folder for " + shown);
        case TargetKind::Loop:
            Throw(ELOOP, shown);
    }
}

}  // namespace rendo::platform
