// Whether a data folder may be opened: its state in the data information
// and its user database file, as the data selection checks before it hands
// a folder over.
#pragma once

#include <string>

namespace rendo {

// The text of a data state in messages ("使用中", "破損", ...). UTF-8.
std::string StatusText(int status);

// The folder's state as the selection sees it: 0 no user database (with
// report: "このフォルダには財務データがありません。"), an accepted state (1, or
// 1 and 2 in client/server mode), 10 damaged, or another state (with
// report: shown in the status box).
int CheckDataUsage(const std::string& path, bool report);

// 1 usable, 0 the database file is gone, -1 refused (the reason was shown),
// -2 blank path, -3 damaged.
int CheckDataPath(const std::string& path);

}  // namespace rendo
