/*
 * Finds network file systems in a mountinfo text and reads extra folders from an environment
 * variable. ParseNetworkMounts splits each line into blank-separated fields, takes the file-system
 * type from the field after the lone "-", and keeps the mount point of each network type after
 * decoding its octal escapes with Unescape.
 */
#include "platform/NetworkDrives.h"

#include <cstdlib>
#include <sstream>

namespace rendo::platform {

namespace {

// As in PATH: a drive letter holds a colon on Windows.
#ifdef _WIN32
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

// mountinfo escapes blanks, tabs, newlines and backslashes as "\ooo".
std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash followed by three octal digits becomes one byte: "\040" gives
        // (0<<6)|(4<<3)|0 = 32, a blank. Anything else is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

}  // namespace

bool IsNetworkFsType(std::string_view fsType) {
    return fsType == "cifs" || fsType == "smb3" || fsType == "nfs" || fsType == "nfs4" ||
           fsType == "fuse.sshfs";
}

std::vector<std::string> ParseNetworkMounts(std::string_view mountinfo) {
    std::vector<std::string> points;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root mountpoint options [optional...] - fstype source super
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        std::size_t dash = 0;
        while (dash < f.size() && f[dash] != "-") ++dash;
        // Six fixed fields come before the optional ones, so the "-" must sit at index 6 or later
        // and have a type after it; other lines are skipped. For "24 1 0:50 / /mnt/share rw - cifs
        // //srv/data rw" dash is 6, f[7] is "cifs", and f[4] "/mnt/share" is kept.
        if (dash < 6 || dash + 1 >= f.size()) continue;
        if (IsNetworkFsType(f[dash + 1])) points.push_back(Unescape(f[4]));
    }
    return points;
}

std::vector<std::string> ConfiguredSharedDrives() {
    std::vector<std::string> folders;
    const char* value = std::getenv("ORVANE_SHARED_DRIVES");
    // An unset variable gives no folders, and empty parts, as in "a::b", are dropped.
    if (!value) return folders;
    std::istringstream parts{std::string(value)};
    for (std::string part; std::getline(parts, part, kListSeparator);)
        if (!part.empty()) folders.push_back(part);
    return folders;
}

}  // namespace rendo::platform
