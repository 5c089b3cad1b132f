/*
 * Lists this process's network mount points by parsing its own mountinfo; an unreadable file gives
 * an empty list.
 */
#include "platform/NetworkDrives.h"

#include "platform/FileRead.h"

namespace rendo::platform {

std::vector<std::string> NetworkMountPoints() {
    std::string text;
    if (ReadWholeFile("/proc/self/mountinfo", text) != FileRead::Read) return {};
    return ParseNetworkMounts(text);
}

}  // namespace rendo::platform
