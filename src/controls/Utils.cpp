/*
 * Supplies the program's folder, the operating system's special folders, the temp folder, sorted
 * sub-folder lists and machine names. A special folder the system leaves empty falls back to the
 * program folder, and returned folders lose their trailing separator. Paths pass through
 * NativePath before each filesystem call, and each such call takes an error_code, so failures come
 * back as false or empty results. A process-wide DPI value feeds ScaleToDpi when no base is given.
 */
#include "controls/Utils.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace rendo {
namespace fs = std::filesystem;

namespace {

// An empty string counts as blank, as does one made only of spaces, tabs, CRs and LFs.
bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Any error reading the path gives false instead of throwing, and a file of that name is not a
// folder.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string OrProgramFolder(const std::string& folder) {
    return folder.empty() ? GetProgramFolder() : ExcludeDelimiter(folder);
}

// Read and written from any thread without a lock; it starts at 96, and only SetScreenDpi changes
// it, and only to a positive value.
std::atomic<int> g_screenDpi{96};

}  // namespace

std::string GetProgramFolder() {
    const std::string program = platform::ProgramFilePath();
    return program.empty() ? std::string() : ExtractFolder(program);
}

bool EnsureFolder(std::string_view path) {
    if (IsBlank(path)) return false;
    const std::string native = NativePath(path);
    if (IsFolder(native)) return true;
    if (IsDriveRoot(path) || IsShareRoot(path)) return false;
    // Nothing can be made on a drive or share that is not there; on POSIX
    // this also keeps "X:\..." paths from turning into folders named "X:".
    const std::string drive = DriveOf(path);
    // "X:" alone names the drive's current folder, which Windows' stat refuses.
    if (!drive.empty() && !IsFolder(IncludeDelimiter(drive))) return false;
    const std::string share = ShareOf(path);
    if (!share.empty() && !IsFolder(NativePath(share))) return false;
    // The folder is checked again rather than trusting create_directories' return, which is also
    // false when the folder appeared in the meantime.
    std::error_code ec;
    fs::create_directories(native, ec);
    return IsFolder(native);
}

std::string GetWindowsSystemFolder() {
    return ExcludeDelimiter(platform::SystemFolder());
}

std::string GetDocumentsFolder() {
    return OrProgramFolder(platform::DocumentsFolder());
}

std::string GetAppDataFolder(bool allUsers) {
    return OrProgramFolder(allUsers ? platform::CommonAppDataFolder()
                                    : platform::UserAppDataFolder());
}

std::string GetDesktopFolder() {
    return OrProgramFolder(platform::DesktopFolder());
}

std::string GetTempFolder(std::string_view defaultFolder) {
    const std::string temp = platform::TempVariable();
    if (!IsBlank(temp) && IsFolder(NativePath(temp))) return ExcludeDelimiter(temp);
    return std::string(defaultFolder);
}

std::string GetUniversalPath(std::string_view path) {
    return std::string(path);
}

std::vector<std::string> GetSubFolders(std::string_view folder, bool namesOnly) {
    std::vector<std::string> out;
    if (IsBlank(folder)) return out;
    std::error_code ec;
    fs::directory_iterator it(NativePath(folder), ec), end;
    // An iteration error ends the loop and keeps the names found so far; an entry whose type
    // cannot be read is skipped.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        out.push_back(it->path().filename().string());
    }
    // Sorting the bare names puts the full paths in the same order.
    std::sort(out.begin(), out.end());
    if (!namesOnly)
        for (std::string& name : out) name = JoinPath(folder, name);
    return out;
}

std::string GetShortPath(std::string_view path) {
    std::error_code ec;
    if (IsBlank(path) || !fs::exists(NativePath(path), ec))
        throw std::runtime_error("ファイルが見つかりません。");
    return std::string(path);
}

int GetOsMajorVersion() {
    return platform::OsMajorVersion();
}

std::string GetWindowsUserName() {
    std::string name = platform::LogonUserName();
    if (name.size() > 1024) name.resize(1024);
    return name;
}

std::string GetPcName() {
    const std::string name = platform::ComputerName();
    return name.empty() ? std::string("PCNAME-ERROR") : name;
}

int ScaleToDpi(int value, int dpi, int baseDpi) {
    if (baseDpi == 0) baseDpi = ScreenDpi();
    if (dpi == baseDpi || baseDpi == 0) return value;
    // Widened to 64 bits so the product cannot overflow: 100 at 144 dpi over a base of 96 gives
    // 14400 / 96 = 150.
    return static_cast<int>(static_cast<std::int64_t>(value) * dpi / baseDpi);
}

void SetScreenDpi(int dpi) {
    if (dpi > 0) g_screenDpi = dpi;
}

int ScreenDpi() {
    return g_screenDpi;
}

}  // namespace rendo
