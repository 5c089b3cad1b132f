// Books made by the books' scripts, kept in the user's cache folder
// (RENDO_BOOKS_CACHE) for every build folder. CTest runs every test case in a
// process of its own, so books made "once per test program" would be made
// again for each case; made here, they are made once for as long as books/
// and the recipe stay the same, whichever build asks.
#pragma once

#include <filesystem>
#include <string>

namespace rendo::test {

// The folder holding what `script` left in $OUT. The script runs in bash
// with LC_ALL=C, BOOKS set to the books folder and OUT to an empty folder.
// The first process to ask makes it while the others wait on a file lock.
// What is in the folder is shared by every test: copy it, never open it.
std::filesystem::path CachedBooks(const std::string& name, const std::string& script);

}  // namespace rendo::test
