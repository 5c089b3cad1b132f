#pragma once

#include <string>

#include "env/ProductInfo.h"

namespace rendo {

// Where "AppInfo.ini" is read from: beside the program file (the build tree,
// a copied program), else in the installed data folder relative to it. The
// one beside the program when neither is there.
std::string ProductInfoFile(const std::string& programFilePath);

// Reads ProductInfoFile() into ProductInfo().
// 1 loaded (or the built-in defaults taken), 0 file missing, -10 reading failed.
int LoadProductInfo(const std::string& programFilePath);

}  // namespace rendo
