/*
 * Turns the caller's parameter text and the operator's stored conditions into the conditions in
 * force, then turns a loaded list into the rows shown. LoadSentakuList sets the control's data
 * place, has it read the rows in the sort the grid column maps to, numbers each parent's children,
 * and passes the result to FilterRows. FilterRows keeps each parent that meets the conditions and
 * adds that parent's children after it, so a shown entry is a pair of parent index and child
 * index. ShownRecord turns such a pair back into its record.
 */
#include "datalist/DataSentakuFilter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "datalist/DataKensakuJyoken.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// Strips blanks and tabs at both ends; a text made only of them gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

// kVerMajor gives only the major number, such as "3"; every other mode gives major and first
// minor, such as "3.1".
std::string VersionText(const TDataListRec& r, int mode) {
    char text[32];
    if (mode == kVerMajor)
        std::snprintf(text, sizeof text, "%d", r.VER_MAJOR);
    else
        std::snprintf(text, sizeof text, "%d.%d", r.VER_MAJOR, r.VER_MINOR1);
    return text;
}

}  // namespace

TDataSentakuParams ParseSentakuParams(const std::string& text) {
    TDataSentakuParams p;
    std::size_t start = 0;
    // Using <= reads a last line that has no line end. A CR LF pair yields an empty line between
    // them, which has no '=' and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        // atoi gives 0 for a value that is not a number, so "SyoriType=abc" sets type 0.
        const int number = std::atoi(value.c_str());
        if (key == "SyoriType") {
            // Only values above 5 throw; a negative value is raised to 0.
            if (number > 5) throw std::out_of_range("処理タイプに範囲外の値が設定されました。");
            p.syoriType = number < 0 ? 0 : number;
        } else if (key == "FormStyle") {
            p.formStyle = number;
        } else if (key == "JyokenSet") {
            // The key alone turns the fixed conditions on, whatever its value.
            p.jyokenSet = true;
        } else if (key == "DataType") {
            p.fixed.DATATYPE = number;
        } else if (key == "CodeType") {
            p.fixed.CODETYPE = number;
        } else if (key == "DataVer") {
            // DataVer, DataVerMajor and DataVerMore share one text and mode, so the last of them
            // in the text wins.
            p.fixed.verText = value;
            p.fixed.verMode = kVerEqual;
        } else if (key == "DataVerMajor") {
            p.fixed.verText = value;
            p.fixed.verMode = kVerMajor;
        } else if (key == "DataVerMore") {
            p.fixed.verText = value;
            p.fixed.verMode = kVerMore;
        } else if (key == "ManualFree") {
            p.manualFree = value == "1";
        }
    }
    return p;
}

TDataSentakuJyoken JyokenOf(const TDataKensakuRec& r) {
    TDataSentakuJyoken j;
    j.DATATYPE = r.DATATYPE;
    j.CODETYPE = r.CODETYPE;
    j.codePrefix = r.DATACODE;
    j.namePart = r.DATANAME;
    j.TANTOU = r.TANTO;
    j.verText = r.DATAVER;
    j.verMode = r.verMode;
    j.sortColumn = r.sortKey;
    j.descending = r.descending;
    return j;
}

TDataSentakuJyoken EffectiveJyoken(const TDataSentakuParams& params,
                                   const TDataSentakuJyoken& stored, bool storedInUse) {
    TDataSentakuJyoken j;
    if (params.jyokenSet)
        j = params.fixed;
    else if (storedInUse)
        j = stored;
    // The sort always comes from the stored conditions. With neither fixed nor stored conditions
    // in use, the filter fields keep their defaults: any kind and no other test.
    j.sortColumn = stored.sortColumn;
    j.descending = stored.descending;
    return j;
}

int ListSortKey(int column) {
    // Index is the grid column, value the Execute key. Column 1 (コード) maps to key 7, which orders
    // by DATACODE. A column outside 0..6 falls back to key 1, the REC order.
    static const int keys[] = {1, 7, 2, 3, 4, 5, 6};
    return column >= 0 && column <= 6 ? keys[column] : 1;
}

bool MeetsJyoken(const TDataListRec& r, const TDataSentakuJyoken& j) {
    if (j.DATATYPE == kCorporationsCondition) {
        if (!IsCorporation(r.DATATYPE)) return false;
    } else if (j.DATATYPE > kAnyKindCondition) {  // other negative conditions filter nothing
        if (r.DATATYPE != DataKindOf(j.DATATYPE)) return false;
        if (j.CODETYPE != 0 && r.CODETYPE != j.CODETYPE) return false;
    }
    // Compares only as many leading bytes of the code as the prefix has, both upper-cased; a code
    // shorter than the prefix cannot match.
    const std::string prefix = TrimWide(j.codePrefix);
    if (!prefix.empty() &&
        datalist::UpperSjis(r.DATACODE.substr(0, prefix.size())) != datalist::UpperSjis(prefix))
        return false;
    // The name part must appear in ENTTEXT as it is, without case folding.
    if (!j.namePart.empty() && r.ENTTEXT.find(j.namePart) == std::string::npos) return false;
    if (j.TANTOU != 0 && r.TANTOU != j.TANTOU) return false;
    if (!j.verText.empty()) {
        const std::string version = VersionText(r, j.verMode);
        // With kVerMore the row's version text must not sort before verText; the other modes need
        // the texts to be equal.
        if (j.verMode == kVerMore ? version < j.verText : version != j.verText) return false;
    }
    return true;
}

const TDataListRec& ShownRecord(const TDataSentakuRecArray& rows, const TDataSentakuDisp& shown) {
    const TDataSentakuRec& parent = rows.at(shown.row);
    // at() throws std::out_of_range when either index is outside the arrays.
    return shown.child >= 0 ? parent.Children.at(shown.child) : parent;
}

TDataListRec& ShownRecord(TDataSentakuRecArray& rows, const TDataSentakuDisp& shown) {
    TDataSentakuRec& parent = rows.at(shown.row);
    return shown.child >= 0 ? parent.Children.at(shown.child) : parent;
}

TDataSentakuRecDispArray FilterRows(const TDataSentakuRecArray& rows,
                                    const TDataSentakuJyoken& jyoken) {
    TDataSentakuRecDispArray shown;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (!MeetsJyoken(rows[i], jyoken)) continue;
        shown.push_back({i, -1});
        // Children are not tested themselves: a merged parent that passes brings all its children
        // with it.
        if (!IsMergedParent(rows[i].GASSAN)) continue;
        for (int c = 0; c < static_cast<int>(rows[i].Children.size()); ++c) shown.push_back({i, c});
    }
    return shown;
}

TDataSentakuRecDispArray LoadSentakuList(TDataSentakuListCtl& ctl, const TDataSentakuJyoken& jyoken,
                                         int dataPlace) {
    // The place must be set first, because it decides which table Execute reads and whether a
    // place condition is added.
    ctl.SetDataPlace(dataPlace);
    // After a reported failure the rows read so far are shown.
    ctl.Execute(ListSortKey(jyoken.sortColumn), jyoken.descending);
    for (TDataSentakuRec& row : ctl.rows) TDataSentakuListCtl::NumberChildNames(row);
    return FilterRows(ctl.rows, jyoken);
}

}  // namespace rendo
