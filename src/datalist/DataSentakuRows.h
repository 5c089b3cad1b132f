// The rows the data selection shows, made alike for its window and for the
// batch program's list: the conditions and order it opens with, the rows of
// one load, and the order kept for the next opening.
#pragma once

#include <vector>

#include "datalist/DataKensakuJyoken.h"
#include "datalist/DataSentakuCells.h"
#include "datalist/DataSentakuFilter.h"

namespace rendo {

class TDataSentakuListCtl;

// The operator's record for the selection's list and the conditions in force.
struct TSentakuOrder {
    TDataKensakuRec stored;
    TDataSentakuJyoken jyoken;
};

// Opening: the operator's stored conditions and order, the parameters' fixed
// conditions in their place when they fix them. A stored column outside
// 0..6 sorts by No.
TSentakuOrder OpenSentakuOrder(const TDataSentakuParams& params);

// The rows shown in the conditions and order: the list of the operator's
// data place (client/server) loaded and filtered, no more than the
// operator's maximum of rows.
TDataSentakuRecDispArray LoadSentakuRows(TDataSentakuListCtl& list,
                                         const TDataSentakuJyoken& jyoken);

// The visible cells of the rows shown.
std::vector<SentakuCells> SentakuRowCells(const TDataSentakuListCtl& list,
                                          const TDataSentakuRecDispArray& shown);

// Closing: the order in force kept for the next opening.
void KeepSentakuOrder(TSentakuOrder& order);

}  // namespace rendo
