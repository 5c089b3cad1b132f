/*
 * Turns fetched trial-balance rows into balance records and sort entries. BuildTrialBalance stores
 * the total lines first. It then reads every row set through ReadTrialBalanceRows into the same
 * records from FirstAccountIndex on, and sorts up to the last record any set filled. Each account
 * row adds its amounts, recomputes the per-slot net and running figures from the sums, and gets a
 * statement-order key. In the normal layout the sub-account rows that follow it fill its hojo
 * list.
 */
#include "engine/TrialBalanceRows.h"

#include <algorithm>
#include <cstdio>

#include "engine/CodeSystem.h"
#include "engine/SjisNames.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// net[0] = running[0] = the opening; then each slot's movement in the
// account's own direction and the balance after it.
// Slots 0..16 lie inside the slot arrays of accounts and sub-accounts alike.
template <class Entry>
void DeriveSlots(Entry& e, std::int32_t taishaku) {
    // Example for a debit-side account: opening 100 with slot 1 debit 30 and credit 10 gives net
    // 20 and running 120. A credit-side account would get net −20 and running 80.
    e.netSlots.Unchecked(0) = e.runningSlots.Unchecked(0) = e.KAISIZAN;
    const bool debitSide = GrowsWithDebit(taishaku);
    for (int k = 1; k <= 16; ++k) {
        const Money debit = e.debitSlots.Unchecked(k), credit = e.creditSlots.Unchecked(k);
        const Money net = debitSide ? debit - credit : credit - debit;
        e.netSlots.Unchecked(k) = net;
        e.runningSlots.Unchecked(k) = e.runningSlots.Unchecked(k - 1) + net;
    }
}

// KAR[0] goes into slot 1, because slot 0 carries the opening. Amounts are added, so a later
// department's row sums onto the earlier ones.
template <class Entry>
void AddAmounts(Entry& e, const TrialBalanceRow& row) {
    e.KAISIZAN += row.KAISIZAN;
    e.kaisizanCopy = e.KAISIZAN;
    for (int k = 1; k <= 16; ++k) {
        e.debitSlots.Unchecked(k) += row.KAR[k - 1];
        e.creditSlots.Unchecked(k) += row.KAS[k - 1];
    }
}

// Department units take GROUPM3 for all four codes and range scheme 2 takes GROUPR1/R2. Other
// medical loads take GROUPM1/M2, and the general system sets only the first two codes.
void SetGroupCodes(TBALANCE& rec, const TrialBalanceRow& row, bool medical,
                   const TrialBalanceReadOptions& options, int scheme) {
    if (!medical) {
        rec.GROUPM1 = row.GROUPM1;
        rec.GROUPM2 = row.GROUPM2;
        return;
    }
    if (options.unit == SummaryUnit::Department || options.unit == SummaryUnit::DepartmentGroup) {
        rec.GROUPM1 = rec.GROUPM2 = rec.groupCode3 = rec.groupCode4 = row.GROUPM3;
    } else if (scheme == 2) {
        rec.GROUPM1 = rec.groupCode3 = row.GROUPR1;
        rec.GROUPM2 = rec.groupCode4 = row.GROUPR2;
    } else {
        rec.GROUPM1 = rec.groupCode3 = row.GROUPM1;
        rec.GROUPM2 = rec.groupCode4 = row.GROUPM2;
    }
}

std::string TwoDigits(std::int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", n);
    return buf;
}

// Example: GROUPM2 "2110" with SUBREC 3 gives "211003". With a foundation fund, the fund's capital
// uses "3610" in place of GROUPM2.
std::string LayoutKey(const TBALANCE& rec, bool medical, bool hasFoundationFund) {
    const bool fund = medical && hasFoundationFund && rec.GROUPM1 == "3110";
    return (fund ? std::string("3610") : rec.GROUPM2) + TwoDigits(rec.SUBREC);
}

}  // namespace

std::string AccountKey(const TBALANCE& account, bool medical, bool hasFoundationFund) {
    const std::string code = LeftFit(account.USERCODE, 4);
    if (medical) {
        if (hasFoundationFund && account.GROUPM1 == "3110") return "3610" + code;
        return account.GROUPM1 + code;
    }
    // Example: a "5300" account with code "0123" is keyed "58810123", which sorts just before the
    // total line keyed "5882".
    if (account.GROUPM1 == "5300") return "5881" + code;
    return account.GROUPM2 + code;
}

std::int32_t ReadTrialBalanceRows(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                                  std::span<const TrialBalanceRow> rows,
                                  const TrialBalanceReadOptions& options) {
    const bool medical = IsMedicalCodeSystem();
    const bool normal = options.layout == kLayoutNormal;
    const int scheme = medical ? RangeScheme(options.division) : 1;
    const std::size_t size = std::min(balances.size(), sorts.size());
    // i is incremented before each use, so the first record filled is FirstAccountIndex(). If
    // nothing is read, the return value stays one below it.
    std::int32_t i = FirstAccountIndex() - 1;
    std::size_t r = 0;
    while (r < rows.size()) {
        const TrialBalanceRow& row = rows[r];
        if (!medical && row.GROUPM1 == "9900") {
            ++r;
            continue;
        }
        // Stops before i would pass the end of either span, so the remaining rows are not read.
        if (static_cast<std::size_t>(i) + 1 >= size) break;  // the rest does not fit
        ++i;
        TBALANCE& rec = balances[i];
        SetGroupCodes(rec, row, medical, options, scheme);
        rec.USERCODE = row.USERCODE;
        rec.KCODE = row.KCODE;
        rec.KNAME = row.KNAME;
        rec.BSPL = row.BSPL;
        rec.TAISHAKU = row.TAISHAKU;
        if (medical && options.hasFoundationFund && rec.GROUPM1 == "3110" &&
            rec.KNAME == sjis::kShihonkin)
            rec.KNAME = sjis::kKikin;
        std::int32_t n = 0;
        if (normal) {
            n = row.HOJCNT;
        } else {
            rec.MSTREC = row.MSTREC;
            rec.SUBREC = row.SUBREC;
        }
        AddAmounts(rec, row);
        // Runs on the summed amounts, so after each department's pass the slots agree with every
        // row read so far.
        DeriveSlots(rec, rec.TAISHAKU);
        sorts[i].index = i;
        sorts[i].key = normal ? AccountKey(rec, medical, options.hasFoundationFund)
                              : LayoutKey(rec, medical, options.hasFoundationFund);
        ++r;

        if (!normal || n < 1) continue;
        const auto isOwnRow = [&](std::size_t at) {
            return at < rows.size() && rows[at].KCODE == rec.KCODE;
        };
        // The list is sized only when the record has none yet, and later row sets fill the
        // existing entries in order. Example: HOJCNT 2 followed by a blank-HCODE row gives three
        // entries.
        if (rec.HOJCNT == 0) {
            // A blank-HCODE row of this account holds its unassigned part.
            if (isOwnRow(r) && TrimWide(rows[r].HCODE).empty()) ++n;
            rec.HOJCNT = n;
            rec.hojo.assign(static_cast<std::size_t>(n), THOJOUTIWAKE{});
        }
        for (std::int32_t j = 0; j < rec.HOJCNT; ++j) {
            // A row of another account is not consumed here; the outer loop reads it next as an
            // account.
            if (!isOwnRow(r)) continue;  // a missing sub-account stays empty
            THOJOUTIWAKE& sub = rec.hojo[j];
            sub.HCODE = rows[r].HCODE;
            sub.HNAME = rows[r].HNAME;
            AddAmounts(sub, rows[r]);
            // A sub-account takes its direction from the parent's TAISHAKU.
            DeriveSlots(sub, rec.TAISHAKU);
            ++r;
        }
    }
    return i;
}

void BuildTrialBalance(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                       std::span<const TotalLineRow> totalLines,
                       std::span<const std::vector<TrialBalanceRow>> rowSets,
                       const TrialBalanceLoad& load) {
    const bool medical = IsMedicalCodeSystem();
    ResetBalances(balances, sorts);
    if (medical) {
        LoadTotalLinesMedical(balances, sorts, totalLines, load.totalLineStatementKind,
                              load.totalLineDivision, load.hasFoundationFund);
        if (load.divisionFacilityCounts) AdjustDivisionLines(sorts, *load.divisionFacilityCounts);
    } else {
        LoadTotalLines(balances, sorts, totalLines, load.statementKind, load.unit);
        if (load.layout == kLayoutNormal) AdjustTotalLineKeys(sorts, load.genkaUse);
    }
    TrialBalanceReadOptions options;
    options.layout = load.layout;
    options.unit = load.unit;
    options.division = load.division;
    options.hasFoundationFund = load.hasFoundationFund;
    // Every department's rows fill the same records; the longest run decides
    // how far the order reaches.
    std::int32_t last = FirstAccountIndex() - 1;
    for (const std::vector<TrialBalanceRow>& rows : rowSets)
        last = std::max(last, ReadTrialBalanceRows(balances, sorts, rows, options));
    SortPairs(sorts, medical ? 1 : 0, last);
}

}  // namespace rendo
