// Whether a data folder may be opened: its state in the data information
// and its user database file, as the data selection checks before it hands
// a folder over.
#pragma once

#include <string>

#include "db/DataInfomationRec.h"

namespace rendo {

// The text of a data state in messages ("使用中", "破損", ...). UTF-8.
std::string StatusText(int status);

// The folder's state as the selection sees it: 0 no user database (with
// report: "このフォルダには財務データがありません。"), an accepted state (1, or
// 1 and 2 in client/server mode), 10 damaged, or another state (with
// report: shown in the status box). An information file that cannot be
// read gives 0; with report that is said too.
int CheckDataUsage(const std::string& path, bool report);

// The list box in its status form: the text (red) over the folder and the
// operator recorded in its state (lines left empty when there is none).
// UTF-8 caption, path and text.
void ShowDataStatusBox(const std::string& caption, const std::string& path,
                       const TDataInfomationRec& holder, const std::string& text,
                       bool centreOnScreen = false);

// The last line of the status box for a data set left in use ("前回、異常
// 終了した場合は…"). The wizard points to its "情報" button; a front end
// without one names its own way to clear the state.
void SetInUseHint(std::string text);

enum class PathCheck {
    Usable,   // the data set may be opened
    Gone,     // its user database file is gone
    Refused,  // the reason was shown
    Blank,    // no path
    Damaged,  // marked damaged
};
PathCheck CheckDataPath(const std::string& path);

}  // namespace rendo
