/*
 * Stores the ACCTOTALNAME rows in the total-line records below FirstAccountIndex and in their sort
 * entries, for both the general and the medical code system. A row's ARRAYNUM picks the record.
 * Its KGROUP gives the group codes, and also the sort key when KESKUBUN admits the statement kind.
 * Fixed line numbers then get names, keys or hiding that the table does not carry. Each Adjust
 * function runs after its Load and hides or rekeys the entries that Load set.
 */
#include "engine/TotalLines.h"

#include <algorithm>

#include "engine/CodeSystem.h"
#include "engine/SjisNames.h"

namespace rendo {

namespace {

// Total lines occupy 1..FirstAccountIndex()−1, so index 0 and any number past either span are
// skipped.
bool IsTotalLine(std::int32_t n, std::size_t size) {
    return n >= 1 && n < FirstAccountIndex() && static_cast<std::size_t>(n) < size;
}

std::string BsplOf(const std::string& kgroup) {
    // This is plain string order: "3900" gives "B" and "4180" gives "P".
    return kgroup < "4000" ? "B" : "P";
}

bool OneOf(std::int32_t n, std::initializer_list<std::int32_t> list) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// Settlement statements show some lines under their own caption.
std::string SettlementName(std::int32_t n, const TotalLineRow& row) {
    const std::string& text = row.KESSAN_TEXT;
    if (OneOf(n, {6, 7, 8}))
        return std::string(sjis::kOpenParen) + text + std::string(sjis::kCloseParen);
    if (OneOf(n, {19, 22})) return text;
    if (OneOf(n, {5, 9, 10, 12, 13, 14, 23, 24, 25, 28, 30, 31, 32, 33, 37, 39, 40, 42, 43, 46}))
        return std::string(sjis::kOpenLenticular) + text + std::string(sjis::kCloseLenticular);
    return row.PLUSNAME;
}

}  // namespace

void LoadTotalLines(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                    std::span<const TotalLineRow> rows, std::int32_t statementKind,
                    SummaryUnit unit) {
    const std::size_t size = std::min(balances.size(), sorts.size());
    for (const TotalLineRow& row : rows) {
        const std::int32_t n = row.ARRAYNUM;
        if (!IsTotalLine(n, size)) continue;
        TBALANCE& line = balances[n];
        line.GROUPM1 = row.KGROUP;
        line.GROUPM2 = row.KGROUP;
        line.KCODE.clear();
        line.KNAME = row.PLUSNAME;
        // PLUSNAME is set first, so the caption replaces it only for KESSAN_USE 1 rows in the two
        // settlement units.
        if ((unit == SummaryUnit::Settlement || unit == SummaryUnit::SettlementWithPreviousYear) &&
            row.KESSAN_USE == 1)
            line.KNAME = SettlementName(n, row);
        // A row meant for another statement kind still gets its group codes and name, but its sort
        // entry is left untouched.
        if (row.KESKUBUN == 0 || row.KESKUBUN == statementKind) {
            line.BSPL = BsplOf(row.KGROUP);
            sorts[n].key = row.KGROUP;
            sorts[n].index = n;
        }
    }
    if (size > 35) balances[29].KNAME = balances[35].KNAME;
    if (statementKind == 1) {
        for (int n : {2, 3, 4}) {
            if (static_cast<std::size_t>(n) >= size) continue;
            HideEntry(sorts, n);
            balances[n].GROUPM1.clear();
            balances[n].GROUPM2.clear();
        }
    }
}

void AdjustTotalLineKeys(std::span<TQSORT> sorts, bool genkaUse) {
    HideEntry(sorts, 29);
    // In string order "5882" follows every key starting "5881", and AccountKey gives that prefix
    // to accounts of group "5300".
    if (sorts.size() > 30) sorts[30].key = "5882";
    if (!genkaUse) HideEntry(sorts, 35);
}

void LoadTotalLinesMedical(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                           std::span<const TotalLineRow> rows, std::int32_t statementKind,
                           std::int32_t division, bool hasFoundationFund) {
    const std::size_t size = std::min(balances.size(), sorts.size());
    for (const TotalLineRow& row : rows) {
        const std::int32_t n = row.ARRAYNUM;
        if (!IsTotalLine(n, size)) continue;
        TBALANCE& line = balances[n];
        line.GROUPM1 = line.GROUPM2 = line.groupCode3 = line.groupCode4 = row.KGROUP;
        line.KCODE.clear();
        line.KNAME = row.PLUSNAME;
        if (row.KESKUBUN == 0 || row.KESKUBUN == statementKind) {
            line.BSPL = BsplOf(row.KGROUP);
            sorts[n].key = row.KGROUP;
            sorts[n].index = n;
            if (IsAllDivisions(division) && row.KGROUP != "4180") {
                line.KNAME = sjis::ReplaceAll(line.KNAME, sjis::kIgyou, sjis::kJigyou);
                line.KNAME = sjis::ReplaceAll(line.KNAME, sjis::kRinji, sjis::kTokubetu);
                if (row.KGROUP == "4480") line.KNAME = sjis::kSonotaJigyouShuekiGoukei;
            }
        }
        if (hasFoundationFund && row.KGROUP == "3180") {
            sorts[n].key = "3680";
            line.KNAME = sjis::kKikinGoukei;
        }
        if (row.KGROUP == "3800") line.KNAME = sjis::kJunshisanGoukei;
        if (row.KGROUP == "3900") line.KNAME = sjis::kFusaiJunshisanGoukei;
    }
    if (statementKind == 2) HideEntry(sorts, 1);
    if (size > 39) {
        // Only the codes assigned here change; the others keep the row's KGROUP.
        balances[18].GROUPM1 = balances[18].groupCode3 = "3460";
        balances[32].GROUPM1 = balances[32].groupCode3 = "4800";
        balances[39].GROUPM1 = "6780";
    }
}

void AdjustDivisionLines(std::span<TQSORT> sorts,
                         const std::array<std::int64_t, 4>& facilityCounts) {
    constexpr std::array<int, 4> entries = {26, 28, 30, 31};
    if (sorts.size() <= 32) return;
    int visible = 0;
    for (std::size_t d = 0; d < entries.size(); ++d) {
        if (facilityCounts[d] <= 0) HideEntry(sorts, entries[d]);
        // An entry hidden before this call also counts as hidden. Example: counts {3,0,0,0} leave
        // one line shown, so entry 32 is hidden; counts {3,1,0,0} keep it.
        if (sorts[entries[d]].key != kHiddenKey) ++visible;
    }
    if (visible < 2) HideEntry(sorts, 32);
}

}  // namespace rendo
