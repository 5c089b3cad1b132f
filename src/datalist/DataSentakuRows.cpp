/*
 * Gives the data selection its rows. Opening reads the operator's stored record and works out the
 * conditions in force, loading fetches the filtered rows for the operator's data place and caps
 * them, the cells turn the rows into text, and closing writes the sort column and direction back
 * to the stored record.
 */
#include "datalist/DataSentakuRows.h"

#include "datalist/DataSentakuListCtl.h"
#include "db/SettingsRegistrySysDef.h"

namespace rendo {

TSentakuOrder OpenSentakuOrder(const TDataSentakuParams& params) {
    TSentakuOrder order;
    order.stored = ClearedKensakuRec(kKensakuSelection);
    SelectRecord(order.stored);
    order.jyoken = EffectiveJyoken(params, JyokenOf(order.stored), order.stored.JYOKENUSE == 1);
    // A column outside 0..6 falls back to 0.
    if (order.jyoken.sortColumn < 0 || order.jyoken.sortColumn > 6) order.jyoken.sortColumn = 0;
    return order;
}

TDataSentakuRecDispArray LoadSentakuRows(TDataSentakuListCtl& list,
                                         const TDataSentakuJyoken& jyoken) {
    const int place =
        list.connectionMode == ConnectionMode::ClientServer ? SysSettings().reg.ServerDataPlace : 0;
    TDataSentakuRecDispArray shown = LoadSentakuList(list, jyoken, place);
    // The operator's setting caps the rows shown; 0 is no cap.
    const int maxRows = SysSettings().def.GridMaxRow;
    // With a cap of 100 and 250 rows, only the first 100 are kept.
    if (maxRows > 0 && static_cast<int>(shown.size()) > maxRows) shown.resize(maxRows);
    return shown;
}

std::vector<SentakuCells> SentakuRowCells(const TDataSentakuListCtl& list,
                                          const TDataSentakuRecDispArray& shown) {
    std::vector<SentakuCells> cells;
    cells.reserve(shown.size());
    for (const TDataSentakuDisp& d : shown)
        cells.push_back(
            SentakuCellTexts(ShownRecord(list.rows, d), d.child >= 0, list.connectionMode));
    return cells;
}

void KeepSentakuOrder(TSentakuOrder& order) {
    order.stored.sortKey = order.jyoken.sortColumn;
    order.stored.descending = order.jyoken.descending;
    UpdateRecordSortField(order.stored);
}

}  // namespace rendo
