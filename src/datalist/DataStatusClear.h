// Clearing the state a crashed run left on a data set ("使用中" and the
// like), under the rule of the details dialog's "データの状態をクリアする":
// offered for any state but free and damaged, to an operator who may use
// all data or who is the one recorded in the state. A damaged mark is
// taken back only for an operator who may use all data, and only when the
// user database now opens and passes validation (a mark left by a file the
// engine could not read, since put right).
#pragma once

#include <string>

#include "db/DataInfomationRec.h"

namespace rendo {

enum class StatusClear {
    Cleared,      // the state is free again, and the data list row unlocked
    AlreadyFree,  // nothing to clear
    Damaged,      // a damaged data set keeps its mark: it does not open or validate
    Unreadable,   // no user database, or its information cannot be read
    NotAllowed,   // another operator's state, and this one may not use all data
    Failed,       // the state could not be written (reported)
};

// The offer rule alone, for the operator of AppEnvironment().
bool MayClearDataStatus(const TDataInfomationRec& rec);

// Reads the folder's state and clears it when the rule allows.
StatusClear ClearDataStatus(const std::string& folder);

}  // namespace rendo
