// The catalogues of data-version update steps and the check whether a data
// set is older than the newest step, i.e. still needs updating by the
// accounting product. This system applies no steps itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo {

enum class TDbUpdateKind {
    System,      // the system database
    Accounting,  // the user databases
};

struct TDbUpdateListRec {
    int major = 0;
    int minor = 0;
    int revision = 0;
    int backupFirst = 0;  // 1: the data is backed up before the step
    std::string title;    // UTF-8
};
using TArrayDbUpdateListRec = std::vector<TDbUpdateListRec>;

// The catalogue in ascending version order, with the accounting product's
// name (product information) put in front of the titles that start with it.
TArrayDbUpdateListRec DbUpdateList(TDbUpdateKind kind);

// True when some step of the catalogue is newer than version ("%d.%d.%d").
// A text that is not three dotted parts counts as 0.0.0; a part that is no
// number counts as 0.
bool CheckDataVersion(TDbUpdateKind kind, std::string_view version);

}  // namespace rendo
