// The file work behind the system database's file procedures. Every path is
// first confined to the data roots (DataRoots.h); a refused path does
// nothing and gives false (or an empty name). No operation throws.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rendo::udr {

using Roots = std::vector<std::filesystem::path>;

// FILEOPERATION: "FEXIST" (path1 is a file), "FCOPY" (copy the file path1
// over path2, whose folder must exist), "FDEL" (delete the file path1).
// Mode names are upper case; any other mode gives false.
bool FileOperation(std::string_view mode, std::string_view path1, std::string_view path2,
                   const Roots& roots);

// DIRECTORYTEST: "DEXIST" (path is a folder), "MKDIR" (make it with its
// missing parents; true when it is a folder afterwards), "RMDIR" (remove the
// folder with its contents; never a root itself).
bool DirectoryTest(std::string_view mode, std::string_view path, const Roots& roots);

// LONGTOSHORTFILENAME: there are no short names here, so the resolved path
// itself; empty when the path is refused.
std::string LongToShortFileName(std::string_view path, const Roots& roots);

}  // namespace rendo::udr
