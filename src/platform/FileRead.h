// Reading a small file whole. Never throws: a folder, a device or a read
// error in the file's place is an unreadable file, not a crash.
#pragma once

#include <string>

namespace rendo::platform {

enum class FileRead { Read, Missing, Unreadable };

// Reads at most maxBytes; a longer file is unreadable.
FileRead ReadWholeFile(const std::string& path, std::string& bytes,
                       std::size_t maxBytes = 64 * 1024 * 1024);

}  // namespace rendo::platform
