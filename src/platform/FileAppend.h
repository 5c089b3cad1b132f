// Adding to the end of a log file. Never throws and never blocks: a folder,
// a pipe or a device in the file's place is not written to.
#pragma once

#include <string>

namespace rendo::platform {

// Appends bytes to the file, creating it when missing. False when the file
// is not a regular file or the write failed.
bool AppendToFile(const std::string& path, const std::string& bytes);

}  // namespace rendo::platform
