#include "platform/SpecialFolders.h"

// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <algorithm>
#include <string_view>

#include "platform/Win32Support.h"

namespace rendo::platform {
namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) out = Utf8(path);
    CoTaskMemFree(path);
    return out;
}

std::string OrKnown(const wchar_t* variable, REFKNOWNFOLDERID id) {
    std::string v = EnvUtf8(variable);
    return v.empty() ? KnownFolder(id) : v;
}

// Calls fill with a buffer until it is large enough; fill gives the length
// it wrote (without the terminator), or the size it needs when the buffer is
// too small, or 0.
template <typename Fill>
std::string Grown(Fill fill) {
    std::wstring buf(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD n = fill(buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return Utf8(std::wstring_view(buf.data(), n));
        buf.resize(std::max<std::size_t>(n + 1, buf.size() * 2));
    }
    return {};
}

std::string WithoutTrailingDelimiter(std::string path) {
    if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

}  // namespace

// The environment variables stay the way tests and packagers move a folder.
std::string CommonAppDataFolder() {
    return OrKnown(L"ORVANE_COMMON_APPDATA", FOLDERID_ProgramData);
}

std::string UserAppDataFolder() {
    return KnownFolder(FOLDERID_RoamingAppData);
}

std::string DocumentsFolder() {
    return OrKnown(L"ORVANE_DOCUMENTS", FOLDERID_Documents);
}

std::string DesktopFolder() {
    return KnownFolder(FOLDERID_Desktop);
}

std::string SystemFolder() {
    return Grown([](wchar_t* buf, DWORD size) { return GetSystemDirectoryW(buf, size); });
}

std::string TempVariable() {
    return EnvUtf8(L"TEMP");
}

std::string SystemTempFolder() {
    return WithoutTrailingDelimiter(
        Grown([](wchar_t* buf, DWORD size) { return GetTempPathW(size, buf); }));
}

std::string RuntimeFolder() {
    return SystemTempFolder();
}

std::string ProgramFilePath() {
    return Grown([](wchar_t* buf, DWORD size) {
        const DWORD n = GetModuleFileNameW(nullptr, buf, size);
        // A cut name fills the buffer: ask for more.
        return n == size ? size * 2 : n;
    });
}

std::string ComputerName() {
    wchar_t buf[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(buf, &size)) return {};
    return Utf8(std::wstring_view(buf, size));
}

std::string LogonUserName() {
    wchar_t buf[257];
    DWORD size = 257;
    if (!GetUserNameW(buf, &size) || size == 0) return {};
    return Utf8(std::wstring_view(buf, size - 1));  // size counts the terminator
}

int OsMajorVersion() {
    // GetVersionEx tells a program without a manifest that it runs on Windows 8.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto get = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                 reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                           : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!get || get(&info) != 0) return 0;
    return static_cast<int>(info.dwMajorVersion);
}

}  // namespace rendo::platform
