// What the data selection does around the details dialog of a row: the
// damage check before it opens, and after it closes the new list name and
// update lock written into the data set, its information file, the data
// list and the shared server's list, the cleared state, and the mark of a
// rebuilt data set.
#pragma once

#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSyosaiInfo.h"

namespace rendo {

// The damage check of a row that has a fiscal year and is not marked yet.
// True when it found damage: the row is then marked and written.
bool CheckRowBeforeDetails(TDataSentakuListCtl& list, TDataListRec& row);

// The dialog's opening values for a row of the selection.
SyosaiParams SelectionDetailsParams(const TDataSentakuListCtl& list, const TDataListRec& row);

// After the dialog closed with result.
void ApplyDetails(TDataSentakuListCtl& list, TDataListRec& row, SyosaiDialogResult result,
                  const SyosaiResults& results);

}  // namespace rendo
