// Where a write to a path really lands, and replacing a file whole without
// ever leaving it half written. Symbolic links are followed to their final
// target, so a write through a link replaces the file it names, never the
// link; anything that is not a regular file is never replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace rendo::platform {

enum class TargetKind {
    New,       // nothing there yet; the folder exists
    Regular,   // an existing regular file
    Other,     // a folder, device, pipe, socket or other special file
    NoFolder,  // the folder does not exist or cannot be reached
    Loop,      // too many symbolic links
};

struct TFileTarget {
    TargetKind kind = TargetKind::NoFolder;
    // The absolute path with every symbolic link and "." / ".." resolved.
    std::string realPath;
};

TFileTarget ResolveFileTarget(const std::string& path);

// Writes the file through a temporary file in the target's folder, synced
// and renamed over it. An existing file keeps its permission bits (and its
// owner when we may set it). write returns false on a failed write.
// Throws std::system_error; the old file is then left as it was.
void ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace rendo::platform
