/*
 * Lists the roots of remote drives by walking the drive-letter bitmask.
 */
#include "platform/NetworkDrives.h"

#include <windows.h>

namespace rendo::platform {

std::vector<std::string> NetworkMountPoints() {
    std::vector<std::string> roots;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit i stands for the letter 'A'+i, so bit 25 gives "Z:\". A root is kept only when the
        // system reports it as remote.
        if ((drives & (1u << i)) == 0) continue;
        const std::string root = std::string(1, static_cast<char>('A' + i)) + ":\\";
        if (GetDriveTypeA(root.c_str()) == DRIVE_REMOTE) roots.push_back(root);
    }
    return roots;
}

}  // namespace rendo::platform
