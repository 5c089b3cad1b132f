// Where a write to a path really lands, and replacing a file whole without
// ever leaving it half written. Symbolic links are followed to their final
// target, so a write through a link replaces the file it names, never the
// link; anything that is not a regular file is never replaced.
//
// A target is opened once: its folder is held as a descriptor and the file
// is made and renamed inside that folder. Whatever happens to the path
// afterwards (a folder swapped for a link, a rename), the write lands in the
// folder that was opened, so what a caller checked of it is what is written.
// On Windows the folder is held open without leave to delete it, so that it
// cannot be renamed or removed while held, and the file is made by its path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace rendo::platform {

enum class TargetKind {
    New,       // nothing there yet; the folder exists
    Regular,   // an existing regular file
    Other,     // a folder, device, pipe, socket or other special file
    NoFolder,  // the folder does not exist or cannot be reached
    Loop,      // too many symbolic links
};

// A file or folder as the file system knows it, whatever its name: the
// device and inode, or on Windows the volume serial number and file index.
struct FileId {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    bool operator==(const FileId&) const = default;
};

// An open folder: a descriptor, or on Windows a handle.
#ifdef _WIN32
using FolderHandle = void*;
#else
using FolderHandle = int;
#endif

// The identity of what a path names (links followed); none when missing.
std::optional<FileId> IdOf(const std::string& path);

class TOpenedTarget {
public:
    TOpenedTarget() = default;
    ~TOpenedTarget();
    TOpenedTarget(TOpenedTarget&& other) noexcept;
    TOpenedTarget& operator=(TOpenedTarget&& other) noexcept;
    TOpenedTarget(const TOpenedTarget&) = delete;
    TOpenedTarget& operator=(const TOpenedTarget&) = delete;

    TargetKind kind() const { return kind_; }
    // The absolute path with every symbolic link and "." / ".." resolved,
    // as it was when the target was opened (for texts and logs).
    const std::string& realPath() const { return realPath_; }
    // The folder of a New or Regular target (O_PATH), else none (-1, or a
    // null handle on Windows).
    FolderHandle folder() const { return folder_; }
    // The final name inside folder().
    const std::string& name() const { return name_; }
    FileId folderId() const { return folderId_; }
    // The file of a Regular target.
    std::optional<FileId> fileId() const { return fileId_; }

private:
    friend TOpenedTarget OpenFileTarget(const std::string& path);
#ifdef _WIN32
    static constexpr FolderHandle kNone = nullptr;
#else
    static constexpr FolderHandle kNone = -1;
#endif
    TargetKind kind_ = TargetKind::NoFolder;
    std::string realPath_;
    FolderHandle folder_ = kNone;
    std::string name_;
    FileId folderId_;
    std::optional<FileId> fileId_;
};

TOpenedTarget OpenFileTarget(const std::string& path);

struct TFileTarget {
    TargetKind kind = TargetKind::NoFolder;
    // The absolute path with every symbolic link and "." / ".." resolved.
    std::string realPath;
};

TFileTarget ResolveFileTarget(const std::string& path);

// Calls visit with the folder and then each folder above it up to the root,
// each as an open descriptor, until visit returns true; gives whether it did.
bool AnyFolderUp(FolderHandle folder,
                 const std::function<bool(FolderHandle at, const FileId& id)>& visit);

// Whether the folder holds an entry of that name (of any kind).
bool HoldsEntry(FolderHandle folder, const std::string& name);

// Writes the file through a temporary file in the target's folder, synced
// and renamed over it. An existing file keeps its permission bits (and its
// owner when we may set it; on Windows its attributes and security) and is
// left as it was when anything fails. write returns false on a failed write.
// Throws std::system_error; the old file is then left as it was.
void ReplaceFile(const TOpenedTarget& target, const std::function<bool(std::FILE*)>& write);
// The same for a path, opened here.
void ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Removes what is in the target's place in its folder (a written file
// withdrawn); false when nothing was removed.
bool RemoveTargetFile(const TOpenedTarget& target);

}  // namespace rendo::platform
