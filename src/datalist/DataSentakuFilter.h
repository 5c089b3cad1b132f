// What the data selection shows: the parameters its caller passes, the
// selection conditions they fix, and the rows of a loaded list that meet
// them, in display order.
#pragma once

#include <string>
#include <vector>

#include "controls/DataKind.h"
#include "datalist/DataListRec.h"

namespace rendo {

class TDataSentakuListCtl;
struct TDataKensakuRec;

// Version condition modes.
inline constexpr int kVerEqual = 0;  // "%d.%d" equal
inline constexpr int kVerMajor = 1;  // "%d" equal
inline constexpr int kVerMore = 2;   // "%d.%d" or later (text comparison)

// The filter fields of the selection conditions and the sort of the list.
struct TDataSentakuJyoken {
    int DATATYPE = kAnyKindCondition;  // a kind condition (controls/DataKind.h)
    int CODETYPE = 0;                  // 0 any
    std::string codePrefix;
    std::string namePart;  // Shift_JIS
    int TANTOU = 0;        // 0 any
    std::string verText;   // empty: no version condition
    int verMode = kVerEqual;
    int sortColumn = 0;  // grid column 0..6
    bool descending = false;
};

// The parameter lines ("Key=Value", separated by CR and/or LF).
struct TDataSentakuParams {
    int syoriType = 0;
    int formStyle = 0;
    bool jyokenSet = false;
    bool manualFree = false;
    TDataSentakuJyoken fixed;  // the fixed conditions (sort unused)
};

// Throws std::out_of_range("処理タイプに範囲外の値が設定されました。") for a
// processing type above 5.
TDataSentakuParams ParseSentakuParams(const std::string& text);

// The conditions and sort an operator keeps for a list (KENSAKUJYOKEN).
TDataSentakuJyoken JyokenOf(const TDataKensakuRec& stored);

// The conditions in force: with fixed conditions they replace the stored
// ones but the stored sort stays; stored conditions not in use filter nothing.
TDataSentakuJyoken EffectiveJyoken(const TDataSentakuParams& params,
                                   const TDataSentakuJyoken& stored, bool storedInUse);

// The Execute sort key of a grid column: No, コード, データ名, 会計年度,
// 会計期間, データフォルダ, バージョン.
int ListSortKey(int column);

bool MeetsJyoken(const TDataListRec& row, const TDataSentakuJyoken& jyoken);

// One shown row: a parent (child -1) or one of its children.
struct TDataSentakuDisp {
    int row = 0;
    int child = -1;
    friend bool operator==(const TDataSentakuDisp&, const TDataSentakuDisp&) = default;
};
using TDataSentakuRecDispArray = std::vector<TDataSentakuDisp>;

// The record a shown row stands for: the parent or its child.
const TDataListRec& ShownRecord(const TDataSentakuRecArray& rows, const TDataSentakuDisp& shown);
TDataListRec& ShownRecord(TDataSentakuRecArray& rows, const TDataSentakuDisp& shown);

// Parents that meet the conditions in list order, each followed by its children.
TDataSentakuRecDispArray FilterRows(const TDataSentakuRecArray& rows,
                                    const TDataSentakuJyoken& jyoken);

// Loads the list in the conditions' sort and filters it.
TDataSentakuRecDispArray LoadSentakuList(TDataSentakuListCtl& ctl, const TDataSentakuJyoken& jyoken,
                                         int dataPlace);

}  // namespace rendo
