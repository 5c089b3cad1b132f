// The trial-balance load (試算表読込) after the rows are fetched: the rows of
// the trial-balance procedures go into the balance records, the per-slot net
// movements and running balances are derived, the keys set and the order
// sorted. The data layer runs the statements and hands the rows here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Balance.h"
#include "engine/TotalLines.h"

namespace rendo {

// One row of SP_SISANHYO and its variants: an account row, followed by its
// sub-account rows (same KCODE, HCODE set; a blank HCODE is the part of the
// account booked to no sub-account).
struct TrialBalanceRow {
    std::string GROUPM1;
    std::string GROUPM2;
    std::string GROUPR1;  // medical, range scheme 2
    std::string GROUPR2;
    std::string GROUPM3;  // medical, department units 3 and 4
    std::string USERCODE;
    std::string KCODE;
    std::string KNAME;
    std::string BSPL;
    std::int32_t TAISHAKU = 0;
    std::int32_t HOJCNT = 0;
    std::int32_t MSTREC = 0;
    std::int32_t SUBREC = 0;
    Money KAISIZAN = 0;
    std::array<Money, 16> KAR{};  // KAR01..KAR16
    std::array<Money, 16> KAS{};  // KAS01..KAS16
    std::string HCODE;
    std::string HNAME;
};

// Layouts of the load. Only the normal one reads sub-accounts.
inline constexpr std::int32_t kLayoutNormal = 0;
inline constexpr std::int32_t kLayoutA4 = 1;
inline constexpr std::int32_t kLayoutA3 = 2;

struct TrialBalanceReadOptions {
    std::int32_t layout = kLayoutNormal;
    SummaryUnit unit = SummaryUnit::Company;
    // Medical code system only.
    std::int32_t division = 0;
    bool hasFoundationFund = false;
};

// The statement-order key of account record i (normal layout): group code 2
// and the first four bytes of USERCODE ("5881" for group code 1 "5300");
// medical: group code 1 ("3610" for the fund's capital with a foundation
// fund) and the same four bytes.
std::string AccountKey(const TBALANCE& account, bool medical, bool hasFoundationFund);

// Reads the rows of one statement into the account records from
// FirstAccountIndex on; amounts are added, so the rows of several departments
// can be read into the same records. Returns the index of the last record
// filled (FirstAccountIndex − 1 when none). Rows that do not fit the array are
// dropped.
std::int32_t ReadTrialBalanceRows(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                                  std::span<const TrialBalanceRow> rows,
                                  const TrialBalanceReadOptions& options);

// Everything the load needs besides its rows.
struct TrialBalanceLoad {
    std::int32_t statementKind = 2;
    SummaryUnit unit = SummaryUnit::Company;
    std::int32_t layout = kLayoutNormal;
    bool genkaUse = false;  // GENKA_USE: individual cost accounting
    // Medical code system: the statement kind and division the total lines
    // were selected with, the fund setting, and for the division lines the
    // facility counts of divisions 8, 4, 2, 1 (none: the lines stay as read).
    std::int32_t totalLineStatementKind = 2;
    std::int32_t totalLineDivision = 0;
    std::int32_t division = 0;
    bool hasFoundationFund = false;
    std::optional<std::array<std::int64_t, 4>> divisionFacilityCounts;
};

// The whole load after fetching: reset, total lines, key adjustments, the
// rows of every statement run (one per department of a group), and the sort
// of the statement order. Uses the active code system.
void BuildTrialBalance(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                       std::span<const TotalLineRow> totalLines,
                       std::span<const std::vector<TrialBalanceRow>> rowSets,
                       const TrialBalanceLoad& load);

}  // namespace rendo
