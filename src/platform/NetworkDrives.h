// Network file systems mounted on this computer: the stand-ins for the
// network drives on which offices keep shared data sets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo::platform {

// Whether a file-system type is a network one (cifs, smb3, nfs, nfs4,
// fuse.sshfs).
bool IsNetworkFsType(std::string_view fsType);

// The mount points of network file systems in a mountinfo text (the format
// of /proc/self/mountinfo), octal escapes such as "\040" decoded.
std::vector<std::string> ParseNetworkMounts(std::string_view mountinfo);

// The network mount points of this process's mount namespace; on Windows
// the roots of the network drives ("X:\\").
std::vector<std::string> NetworkMountPoints();

// Folders that count as network drives although nothing is mounted there:
// $ORVANE_SHARED_DRIVES, separated by ":" (";" on Windows) (tests, and
// offices that reach the share another way).
std::vector<std::string> ConfiguredSharedDrives();

}  // namespace rendo::platform
