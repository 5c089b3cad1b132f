/*
 * Reads a whole file with Win32 calls: it opens the file, checks that it is a disk file that is
 * not a folder and no larger than maxBytes, then reads until end of file. The result is Read only
 * when that end is reached within the limit, and bytes is left empty otherwise.
 */
#include "platform/FileRead.h"

#include <windows.h>

#include <algorithm>

#include "platform/Win32Support.h"

namespace rendo::platform {

FileRead ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so the attribute check below reports it
    // as Unreadable.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // Only a missing file or missing path counts as Missing; any other error is Unreadable.
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                          : FileRead::Unreadable;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    FileRead result = FileRead::Unreadable;
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && GetFileSizeEx(h, &size) &&
        static_cast<unsigned long long>(size.QuadPart) <= maxBytes) {
        // The file may grow while it is read: read until the end, within the limit.
        std::size_t got = 0;
        bytes.reserve(static_cast<std::size_t>(size.QuadPart) + 4096);
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        for (;;) {
            // With maxBytes 10000 and 8000 bytes read, got+4096 is 12096, so the buffer grows to
            // 10001. A read past the limit then shows up as got+n > maxBytes.
            if (got == bytes.size())
                bytes.resize(got + 4096 > maxBytes ? maxBytes + 1 : got + 4096);
            DWORD n = 0;
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
            // A failed read or a read past the limit breaks out with the result still Unreadable.
            if (!ReadFile(h, bytes.data() + got, want, &n, nullptr) || got + n > maxBytes) break;
            // A zero-byte read is end of file, the only way to reach Read.
            if (n == 0) {
                bytes.resize(got);
                result = FileRead::Read;
                break;
            }
            got += n;
        }
    }
    CloseHandle(h);
    if (result != FileRead::Read) bytes.clear();
    return result;
}

}  // namespace rendo::platform
