// The selection's decisions outside its window: taking a row, cancelling,
// and what is kept for the operator when it closes.
#pragma once

#include <string>

#include "datalist/DataListRec.h"

namespace rendo {

enum class RowChoice {
    Chosen,   // dataFolder and dataListPath name the row's data set
    Refused,  // refused or unusable (the reason was shown)
    Blank,    // the row has no folder
    Damaged,  // damaged; the row is marked (DATA_STATUS 1)
};
RowChoice SelectDataRow(TDataListRec& row, bool autoShare);

// The dialog's result when nothing was chosen.
inline constexpr int kSelectionCancelled = 2;

// The data set current when the list was loaded is checked again and made
// current when it is still usable. Always kSelectionCancelled.
int CancelDataSelection(const std::string& previousFolder);

// Writes the operator's settings (dataFolder and the automatic sharing
// switch among them). False when they could not be written (reported).
bool StoreSelectionSettings(bool autoShare);

}  // namespace rendo
