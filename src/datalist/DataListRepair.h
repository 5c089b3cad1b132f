// "更新" of the data selection: a row of the data list made to agree again
// with what its folder holds. The data set's own books say what it is; a
// data set that is gone leaves its slot blank; the members of a merged data
// set are found again in its folder; one that cannot be read is marked
// damaged; a shared data set this operator holds is written back to the
// server's list.
#pragma once

#include "datalist/DataListRec.h"

namespace rendo {

class TDataSentakuListCtl;

enum class RowRepair {
    Kept,       // nothing to change (a damaged row, a shared one not fetched)
    Refreshed,  // filled from its data set and written
    Blanked,    // its data set is gone: an empty slot now
    Damaged,    // its data set could not be read: marked damaged
    Failed,     // a write of the list failed (reported)
};

// One parent row with its members. Stand-alone: the information file is
// renewed from the books first, and a merged row's members are rebuilt from
// the sub-folders that hold a user database.
RowRepair RepairListRow(TDataSentakuListCtl& list, TDataSentakuRec& row);

// A member row on its own (its parent is not being repaired): refreshed
// from its folder, or taken out of its parent when its data set is gone.
RowRepair RepairMemberRow(TDataSentakuListCtl& list, TDataSentakuRec& parent, int child);

}  // namespace rendo
