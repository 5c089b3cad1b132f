/*
 * Appends with Win32 calls: the file is opened or created, checked to be a disk file that is not a
 * folder, and written in chunks.
 */
#include "platform/FileAppend.h"

#include <windows.h>

#include <algorithm>

#include "platform/Win32Support.h"

namespace rendo::platform {

bool AppendToFile(const std::string& path, const std::string& bytes) {
    // OPEN_ALWAYS creates the file when it is missing, and FILE_APPEND_DATA without write access
    // places every write at the end.
    HANDLE h = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
              (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD n = 0;
        // Each write is capped at 2^30 bytes so the count fits a DWORD.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        // A zero-byte write counts as failure, so the loop cannot spin forever.
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0)
            ok = false;
        else
            done += n;
    }
    if (!CloseHandle(h)) ok = false;
    return ok;
}

}  // namespace rendo::platform
