// Windows only: the local machine's registry behind TRegistry. Key paths,
// value names and texts are Shift_JIS bytes, as in the stand-in.
#pragma once

#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rendo::platform {

bool SystemKeyExists(std::string_view key);
std::vector<std::string> SystemSubKeyNames(std::string_view key);
std::optional<std::string> SystemReadString(std::string_view key, std::string_view name);

}  // namespace rendo::platform

#endif
