// The data roots that confine every path the file procedures are given.
//
// The roots come from the server's side only, never from the caller:
//   - ORVANE_FB_DATA_ROOT in the engine's environment, when set and not
//     empty: one or more absolute folders separated by ':';
//   - otherwise the file named by kRootsFile: one absolute folder per line;
//     blank lines and lines starting with '#' are skipped.
// Without any root every path is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rendo::udr {

inline constexpr const char* kRootsVariable = "ORVANE_FB_DATA_ROOT";
inline constexpr const char* kRootsFile = "/etc/firebird/3.0/orvane-rendo-udr.conf";

// The roots as configured now, each resolved; roots that are not absolute are
// dropped. Read on every call, so a changed file applies without a restart.
std::vector<std::filesystem::path> ConfiguredRoots();

// The roots named by a ':'-separated list or by the lines of a config text.
std::vector<std::filesystem::path> RootsFromList(std::string_view list);
std::vector<std::filesystem::path> RootsFromConfig(std::string_view text);

// How far a path must lie inside a root.
enum class Inside {
    OrAtRoot,  // the root itself counts
    Below,     // strictly below a root (for removing a folder)
};

// The path resolved (lexically normalised, symlinks of its existing part
// resolved) when it is absolute, has no ".." component, and lies inside one
// of the roots; nullopt otherwise.
std::optional<std::filesystem::path> Confine(std::string_view path,
                                             const std::vector<std::filesystem::path>& roots,
                                             Inside inside = Inside::OrAtRoot);

}  // namespace rendo::udr
