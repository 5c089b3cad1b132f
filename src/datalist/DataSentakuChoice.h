// The selection's decisions outside its window: taking a row, cancelling,
// and what is kept for the operator when it closes.
#pragma once

#include <string>

#include "datalist/DataListRec.h"

namespace rendo {

// Takes a row: 1 chosen (dataFolder and dataListPath set), -1 refused or
// unusable (the reason was shown), -2 blank folder, -3 damaged (the row is
// marked: DATA_STATUS 1).
int SelectDataRow(TDataListRec& row, bool autoShare);

// The data set current when the list was loaded is checked again and made
// current when it is still usable. Always 2, the cancelled result.
int CancelDataSelection(const std::string& previousFolder);

// Writes the operator's settings (dataFolder and the automatic sharing
// switch among them). False when they could not be written (reported).
bool StoreSelectionSettings(bool autoShare);

}  // namespace rendo
