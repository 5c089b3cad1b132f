// A path of the core (UTF-8) as std::filesystem takes it. On Windows a narrow
// string would be read in the system's ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rendo::platform {

inline std::filesystem::path FsPath(std::string_view utf8) {
#ifdef _WIN32
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
    return std::filesystem::path(utf8);
#endif
}

}  // namespace rendo::platform
