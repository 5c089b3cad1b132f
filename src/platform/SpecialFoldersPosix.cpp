/*
 * POSIX answers to the special-folder queries. Each folder comes from an override variable, then
 * an XDG variable or the user-dirs.dirs file, then a fixed place under the home folder. Program
 * path, host name, user name and kernel version come from /proc, gethostname, the password
 * database and uname.
 */
#include "platform/SpecialFolders.h"

#include <limits.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/FileRead.h"
#include "platform/Path.h"

namespace rendo::platform {
namespace {

// An unset variable and one set to empty text both give empty text, so callers treat them alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME wins; the password entry of the real user is read only when HOME is empty.
std::string Home() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return {};
}

// Reads XDG_<name>_DIR from ~/.config/user-dirs.dirs ("$HOME/Documents").
std::string XdgUserDir(std::string_view key) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = JoinPath(Home(), ".config");
    std::string bytes;
    if (ReadWholeFile(JoinPath(config, "user-dirs.dirs"), bytes) != FileRead::Read) return {};
    std::istringstream in(bytes);
    std::string line;
    const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
    while (std::getline(in, line)) {
        // Only a line that starts with the prefix counts, and the first such line wins. A line
        // XDG_DOCUMENTS_DIR="$HOME/Docs" becomes the home folder followed by /Docs.
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        return value;
    }
    return {};
}

// Gives empty text when value is empty and no home folder is known, so the caller sees that the
// system gave nothing.
std::string OrHome(const std::string& value, const char* rest) {
    if (!value.empty()) return value;
    std::string home = Home();
    return home.empty() ? std::string() : JoinPath(home, rest);
}

}  // namespace

std::string CommonAppDataFolder() {
    std::string v = Env("ORVANE_COMMON_APPDATA");
    if (!v.empty()) return v;
    return OrHome(Env("XDG_DATA_HOME"), ".local/share");
}

std::string UserAppDataFolder() {
    return OrHome(Env("XDG_CONFIG_HOME"), ".config");
}

std::string DocumentsFolder() {
    std::string v = Env("ORVANE_DOCUMENTS");
    if (!v.empty()) return v;
    return OrHome(XdgUserDir("DOCUMENTS"), "Documents");
}

std::string DesktopFolder() {
    return OrHome(XdgUserDir("DESKTOP"), "Desktop");
}

std::string SystemFolder() {
    return {};
}

std::string TempVariable() {
    return Env("TEMP");
}

std::string SystemTempFolder() {
    std::string v = Env("TMPDIR");
    return v.empty() ? std::string("/tmp") : v;
}

std::string RuntimeFolder() {
    std::string v = Env("XDG_RUNTIME_DIR");
    return v.empty() ? SystemTempFolder() : v;
}

std::string ProgramFilePath() {
    char buf[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the byte count n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ComputerName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

std::string LogonUserName() {
    // The effective user's password entry wins; USER is read only when that entry is missing.
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name ? pw->pw_name : "";
    return Env("USER");
}

int OsMajorVersion() {
    utsname u{};
    if (uname(&u) != 0) return 0;
    // atoi stops at the first non-digit, so only the leading number of the release is returned. It
    // gives 0 when uname fails.
    return std::atoi(u.release);
}

}  // namespace rendo::platform
