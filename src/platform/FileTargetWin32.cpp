/*
 * Resolves a path on Windows to the entry it names while holding open the folder that contains it,
 * then writes or removes that entry through the held folder. OpenFileTarget follows links one hop
 * at a time and classifies the result as Regular, New, Other or Loop. For Regular and New entries
 * it keeps the folder handle, the folder's id and the entry name in the target. ReplaceOpened and
 * RemoveTargetFile rebuild the entry's path from the held folder's current system path.
 * AnyFolderUp walks up from the held folder, handing each folder to a callback.
 */
#include "platform/FileTarget.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/FileTargetInternal.h"
#include "platform/Win32Support.h"

namespace rendo::platform {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
// Deeper than any real tree; only a guard against a folder moved in a circle.
constexpr int kMaxDepth = 4096;

// Owns one Win32 handle and closes it when destroyed. Declaring the move members leaves it without
// copies. Both INVALID_HANDLE_VALUE and null count as no handle, so neither is ever passed to
// CloseHandle.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() {
        if (*this) CloseHandle(h_);
    }
    Handle(Handle&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            if (*this) CloseHandle(h_);
            h_ = std::exchange(o.h_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    HANDLE get() const { return h_; }
    // Gives up ownership without closing; the caller must close what it returns.
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

private:
    HANDLE h_;
};

// Opens a file or folder to look at it; links followed unless noFollow.
Handle OpenToLook(const std::wstring& path, bool noFollow = false) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. Attribute-only
    // access with full sharing lets the look succeed while others have the file open.
    return Handle(CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
}

// Opens a folder to hold it: no one may delete or rename it meanwhile.
Handle OpenToHold(const std::wstring& folder) {
    return Handle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool InfoOf(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileInformationByHandle(h, &info) != 0;
}

// The volume serial plus the 64-bit file index, with the high half shifted up: high 1 and low 2
// give 0x100000002.
FileId IdOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The path the system holds for an open handle, without the "\\?\" prefix.
std::wstring FinalPath(HANDLE h) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return {};
        // On success the call returns the length without the terminator, so anything below the
        // buffer size means it fit. Otherwise it returns the size needed: a 300-character path in
        // 260 slots returns 301, the buffer grows to 302, and the retry returns 300.
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(n + 1);
    }
    // "\\?\UNC\server\share" loses its 8-character prefix and gets back its two leading
    // backslashes, giving "\\server\share".
    if (buf.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + buf.substr(8);
    if (buf.starts_with(L"\\\\?\\")) return buf.substr(4);
    return buf;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring out(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, out.data(), nullptr);
    // The first call gives the size with the terminator, the second the length without it. If the
    // second result does not fit below n, the path comes back empty.
    out.resize(got < n ? got : 0);
    return out;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The folder part of a full path, and its last part.
std::pair<std::wstring, std::wstring> SplitLast(const std::wstring& full) {
    // Walks back to the last separator. "C:\a\b" gives cut 5, folder "C:\a\" trimmed to "C:\a",
    // and last part "b". "C:\b" keeps "C:\". A path without any separator gives an empty folder
    // and the whole string as its last part.
    std::size_t cut = full.size();
    while (cut > 0 && !IsSeparator(full[cut - 1])) --cut;
    std::wstring folder = full.substr(0, cut);
    // "C:\" keeps its separator; "C:\x\" does not.
    if (folder.size() > 3 && IsSeparator(folder.back())) folder.pop_back();
    return {folder, full.substr(cut)};
}

std::wstring JoinW(const std::wstring& folder, const std::wstring& name) {
    // No separator is added after one already there, so "C:\" and "x" give "C:\x".
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + L"\\" + name;
}

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

// Links are followed, so the id is that of the final target. An empty path, or one that cannot be
// opened or read, gives nullopt.
std::optional<FileId> IdOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const Handle h = OpenToLook(Wide(path));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h || !InfoOf(h.get(), info)) return std::nullopt;
    return IdOfInfo(info);
}

void CloseFolder(FolderHandle folder) {
    if (folder) CloseHandle(folder);
}

TOpenedTarget OpenFileTarget(const std::string& path) {
    TOpenedTarget out;
    if (path.empty()) return out;
    std::wstring p = Wide(path);
    // One round per link followed, plus the final lookup. A path still unresolved after kMaxLinks
    // + 1 rounds falls through to Loop.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const std::wstring full = FullPath(p);
        if (full.empty()) return out;
        // "x\", "x\." and "x\.." name a folder; a device ("\\.\NUL") is none either.
        const std::wstring last = SplitLast(p).second;
        if (last.empty() || last == L"." || last == L".." || full.starts_with(L"\\\\.\\")) {
            out.kind_ = TargetKind::Other;
            // The system's own path is preferred; the full path stands in when the open or the
            // lookup fails.
            if (const Handle self = OpenToLook(full)) out.realPath_ = Utf8(FinalPath(self.get()));
            if (out.realPath_.empty()) out.realPath_ = Utf8(full);
            return out;
        }
        auto [folderPath, name] = SplitLast(full);
        // The folder is held first and the entry is then looked up through the folder's system
        // path, so the name is checked in the very folder that stays open.
        Handle folder = OpenToHold(folderPath);
        if (!folder) return out;
        const std::wstring inFolder = JoinW(FinalPath(folder.get()), name);
        // With noFollow the link itself is opened, so its own attributes show whether it is a
        // link.
        const Handle entry = OpenToLook(inFolder, true);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!entry) {
            const DWORD err = GetLastError();
            // Only "not found" makes a New target; any other failure returns the target as it was
            // made.
            if (err != ERROR_FILE_NOT_FOUND) return out;
            out.kind_ = TargetKind::New;
        } else if (!InfoOf(entry.get(), info)) {
            return out;
        } else if (IsLink(info.dwFileAttributes)) {
            // Followed to its final target, which is then looked at anew.
            const Handle target = OpenToLook(inFolder);
            if (!target) {
                const DWORD err = GetLastError();
                // The system reports a chain of links too long to resolve with this error, so it
                // ends the loop as Loop.
                if (err == ERROR_CANT_RESOLVE_FILENAME) break;
                // A link to nothing: its target cannot be named without
                // reading the link, and the link itself is never replaced.
                out.kind_ = TargetKind::Other;
                out.realPath_ = Utf8(inFolder);
                return out;
            }
            // The target's system path becomes the next round's input, so its own folder is held
            // and classified in turn.
            p = FinalPath(target.get());
            if (p.empty()) return out;
            continue;
        } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                   GetFileType(entry.get()) != FILE_TYPE_DISK) {
            out.kind_ = TargetKind::Other;
        } else {
            out.kind_ = TargetKind::Regular;
            out.fileId_ = IdOfInfo(info);
        }
        out.realPath_ = Utf8(inFolder);
        // Other targets carry only a path; the folder handle closes as this round ends.
        if (out.kind_ == TargetKind::Other) return out;
        BY_HANDLE_FILE_INFORMATION folderInfo{};
        if (!InfoOf(folder.get(), folderInfo)) {
            // A failure here resets all that was filled in, so no partial target is returned, and
            // the folder closes with its Handle.
            out = TOpenedTarget();
            return out;
        }
        out.folderId_ = IdOfInfo(folderInfo);
        out.name_ = Utf8(name);
        // The target now owns the folder handle; CloseFolder is what closes it.
        out.folder_ = folder.release();
        return out;
    }
    out.kind_ = TargetKind::Loop;
    return out;
}

// Visits the held folder, then each parent found by cutting the last part off the current path. It
// returns true at the first visit that returns true. It returns false at the root, on a failure to
// open or read a folder, or after kMaxDepth steps. Each parent handle stays open only for its
// visit.
bool AnyFolderUp(FolderHandle folder,
                 const std::function<bool(FolderHandle at, const FileId& id)>& visit) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!folder || !InfoOf(folder, info)) return false;
    if (visit(folder, IdOfInfo(info))) return true;
    std::wstring path = FinalPath(folder);
    for (int depth = 0; depth < kMaxDepth && !path.empty(); ++depth) {
        std::wstring up = SplitLast(path).first;
        // For "C:\" SplitLast returns "C:\" again, so up equals path and the walk ends.
        if (up.empty() || up == path) return false;  // the root
        const Handle h = OpenToLook(up);
        if (!h || !InfoOf(h.get(), info)) return false;
        if (visit(h.get(), IdOfInfo(info))) return true;
        path = std::move(up);
    }
    return false;
}

bool HoldsEntry(FolderHandle folder, const std::string& name) {
    if (!folder) return false;
    const std::wstring path = JoinW(FinalPath(folder), Wide(name));
    // True for any entry under the name, file or folder alike.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Checks the target, rebuilds its path from the held folder, and refuses a folder or link in the
// name's place. It then writes a temporary file in that same folder, flushes it to disk, and swaps
// it into the name's place. The temporary file is deleted before any later throw.
void ReplaceOpened(const TOpenedTarget& target, const std::string& shown,
                   const std::function<bool(std::FILE*)>& write) {
    CheckReplaceable(target, shown);
    const std::wstring folder = FinalPath(target.folder());
    if (folder.empty()) Throw(ErrnoOf(GetLastError()), "cannot reach " + shown);
    const std::wstring path = JoinW(folder, Wide(target.name()));
    // What is in the name's place now, in the folder that was opened.
    bool replacing = false;
    const DWORD old = GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES) {
        if ((old & FILE_ATTRIBUTE_DIRECTORY) != 0 || IsLink(old))
            Throw(EEXIST, shown + " is not a regular file");
        replacing = true;
    } else if (const DWORD err = GetLastError(); err != ERROR_FILE_NOT_FOUND) {
        Throw(ErrnoOf(err), "cannot reach " + shown);
    }

    std::wstring tmp;
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD err = 0;
    // Up to 100 fresh names are tried. CREATE_NEW with no sharing only succeeds on a file that did
    // not exist. A name clash retries; any other error stops at once.
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = JoinW(folder, Wide(TemporaryName()));
        h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        err = GetLastError();
        if (h == INVALID_HANDLE_VALUE && err != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE)
        Throw(ErrnoOf(err), "cannot create a temporary file beside " + shown);
    // From here the C runtime owns h: closing fd closes h, which is why a failed _fdopen closes fd
    // rather than h.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    // Bytes as they are: the C runtime's text mode would write "\r\n" for "\n".
    if (fd >= 0) _setmode(fd, _O_BINARY);
    std::FILE* f = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (!f) {
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(h);
        DeleteFileW(tmp.c_str());
        Throw(EIO, "cannot write " + shown);
    }
    // errno is cleared so that a failing write or fflush leaves its own code. FlushFileBuffers
    // still uses h, which stays valid until fclose.
    errno = 0;
    bool ok = write(f);
    ok = ok && std::fflush(f) == 0 && FlushFileBuffers(h);
    // Taken before fclose, which may change errno. A failing fclose sets the code only when
    // everything before it succeeded.
    int errNo = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        errNo = errno;
    }
    if (!ok) {
        DeleteFileW(tmp.c_str());
        // EIO stands in when no errno was set, as when FlushFileBuffers fails.
        Throw(errNo ? errNo : EIO, "cannot write " + shown);
    }
    // ReplaceFileW keeps the old file's security and creation time, and
    // should keep its attributes; given here as well, as not every
    // implementation does (Wine's).
    if (replacing) {
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is used only when none of the kept
        // bits is set.
        SetFileAttributesW(tmp.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    // Gone meanwhile, the file is new.
    bool moved = replacing && ReplaceFileW(path.c_str(), tmp.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    err = moved ? 0 : GetLastError();
    // MoveFileExW runs when there was nothing to replace, or when the old file vanished after the
    // check. Any other ReplaceFileW failure goes straight to the error. Write-through returns only
    // once the move is on disk.
    if (!moved && (!replacing || err == ERROR_FILE_NOT_FOUND)) {
        moved = MoveFileExW(tmp.c_str(), path.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        err = moved ? 0 : GetLastError();
    }
    if (!moved) {
        DeleteFileW(tmp.c_str());
        Throw(ErrnoOf(err), "cannot replace " + shown);
    }
}

bool RemoveTargetFile(const TOpenedTarget& target) {
    // False without a held folder or a name; otherwise whether the delete succeeded.
    if (!target.folder() || target.name().empty()) return false;
    const std::wstring path = JoinW(FinalPath(target.folder()), Wide(target.name()));
    return DeleteFileW(path.c_str()) != 0;
}

}  // namespace rendo::platform
