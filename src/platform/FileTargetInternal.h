// What the two sides of FileTarget share.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/FileTarget.h"

namespace rendo::platform {

// Each side's own.
void CloseFolder(FolderHandle folder);
// Writes target through a temporary file; shown names it in errors.
void ReplaceOpened(const TOpenedTarget& target, const std::string& shown,
                   const std::function<bool(std::FILE*)>& write);

// A short name of our own beside the target: the target's name may already
// be as long as a name can be.
std::string TemporaryName();

[[noreturn]] void Throw(int err, const std::string& what);

// Throws unless the target may be written: a new or a regular file.
void CheckReplaceable(const TOpenedTarget& target, const std::string& shown);

}  // namespace rendo::platform
