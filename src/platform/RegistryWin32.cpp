/*
 * Reads the local machine's registry for TRegistry through the Win32 API. Key paths, names and
 * texts are converted between Shift_JIS and UTF-16 by way of UTF-8. Key closes its handle when it
 * goes out of scope, and OpenKey tries the 32-bit view before the 64-bit one.
 */
#include "platform/Registry.h"

#include <windows.h>

#include "platform/RegistrySystem.h"
#include "platform/Win32Support.h"
#include "text/Sjis.h"

namespace rendo::platform {
namespace {

class Key {
public:
    Key() = default;
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Gives the address of the handle for an open call to fill.
    HKEY* put() { return &key_; }
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

private:
    HKEY key_ = nullptr;
};

std::wstring WideOfSjis(std::string_view sjis) {
    return Wide(SjisToUtf8(sjis));
}

// The accounting product is a 32-bit program: its keys lie in the 32-bit
// view, which a 64-bit program reaches only when it asks. The 64-bit view
// is looked at after it.
bool OpenKey(std::string_view key, Key& out) {
    const std::wstring path = WideOfSjis(key);
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, out.put()) ==
            ERROR_SUCCESS)
            return true;
    return false;
}

}  // namespace

std::string RegistryFilePath() {
    return EnvUtf8(L"ORVANE_REGISTRY");
}

TRegistry::TRegistry() {
    const std::string standIn = RegistryFilePath();
    if (standIn.empty())
        system_ = true;
    else
        Load(standIn);
}

bool SystemKeyExists(std::string_view key) {
    if (key.empty()) return true;
    Key k;
    return OpenKey(key, k);
}

std::vector<std::string> SystemSubKeyNames(std::string_view key) {
    std::vector<std::string> names;
    Key k;
    // An empty key opens the root itself, in the default view.
    if (key.empty()
            ? RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, k.put()) != ERROR_SUCCESS
            : !OpenKey(key, k))
        return names;
    wchar_t name[256];  // the longest key name there can be, and its terminator
    for (DWORD i = 0;; ++i) {
        // The size is reset on each pass, because the call replaces it with the length of the
        // name.
        DWORD size = 256;
        const LONG r = RegEnumKeyExW(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // Results other than success and the end are skipped, and the index still advances.
        if (r == ERROR_SUCCESS) names.push_back(Utf8ToSjis(Utf8(std::wstring_view(name, size))));
    }
    return names;
}

std::optional<std::string> SystemReadString(std::string_view key, std::string_view name) {
    Key k;
    if (!OpenKey(key, k)) return std::nullopt;
    const std::wstring value = WideOfSjis(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // A first query with no buffer gives the size in bytes. Only the two string types are read.
    if (RegQueryValueExW(k.get(), value.c_str(), nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // One extra character leaves room for a terminator the stored data may lack. For "ab" stored
    // with its terminator, bytes is 6 and text holds 4 characters. The second query returns 6, so
    // text shrinks to 3 and the trailing NUL is dropped.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(k.get(), value.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return Utf8ToSjis(Utf8(text));
}

}  // namespace rendo::platform
