#pragma once

#include <string>

#include "env/ProductInfo.h"

namespace rendo {

// Reads "AppInfo.ini" from the folder of the program file into ProductInfo().
// 1 loaded (or the built-in defaults taken), 0 file missing, -10 reading failed.
int LoadProductInfo(const std::string& programFilePath);

}  // namespace rendo
