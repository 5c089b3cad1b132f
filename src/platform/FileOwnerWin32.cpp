#include "platform/FileOwner.h"

#include <windows.h>

#include "platform/Win32Support.h"

namespace rendo {

// A file made in a folder takes the folder's security; what the old file had
// of its own are its attributes (read-only, hidden, archive, ...).
bool TakeOwnerAndMode(const std::string& model, const std::string& target) {
    const DWORD attributes = GetFileAttributesW(platform::Wide(model).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
    DWORD settable = attributes & kSettable;
    if (settable == 0) settable = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(platform::Wide(target).c_str(), settable) != 0;
}

}  // namespace rendo
