// The data lock of client/server mode: from the selection's lock column an
// operator locks a data set so that nobody else may open it, and releases
// it again. The lock is the data list's DATALOCK, which the data
// information reads back as state 3 with the holder.
#pragma once

#include "datalist/DataListRec.h"
#include "datalist/DataSentakuListCtl.h"

namespace rendo {

enum class LockToggle {
    Locked,    // this operator holds the lock
    Released,  // the data set is free
    Refused,   // another operator holds it, or its state forbids it (said)
    Failed,    // the list could not be written (reported)
    Nothing,   // the state cannot be read, or the row has no lock of its own
};

inline constexpr const char* kLockBoxCaption = "ロックデータの状態";
inline constexpr const char* kLockHeldByOther =
    "このデータは、違うオペレータによりロックされているため解除は行えません。";

// Toggles the lock the row shows. A lock another operator holds is never
// taken over, whatever the row shows; a row behind the data list (the
// lock was taken or released elsewhere) follows it instead.
LockToggle ToggleDataLock(TDataSentakuListCtl& list, TDataListRec& row);

}  // namespace rendo
