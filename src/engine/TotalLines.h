// The total lines (合計行) of the company's statements, from its ACCTOTALNAME
// table. The data layer reads the rows; these functions store them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "controls/SummaryUnit.h"
#include "engine/Balance.h"

namespace rendo {

// One row of ACCTOTALNAME, in KGROUP order.
struct TotalLineRow {
    std::int32_t ARRAYNUM = 0;
    std::string KGROUP;
    std::string PLUSNAME;
    std::int32_t KESKUBUN = 0;  // 0, or the one statement kind the line belongs to
    std::int32_t KESSAN_USE = 0;
    std::string KESSAN_TEXT;
};

// General code system. unit is the load's unit (the settlement statements
// decorate the names); statementKind filters lines by KESKUBUN.
void LoadTotalLines(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                    std::span<const TotalLineRow> rows, std::int32_t statementKind,
                    SummaryUnit unit);

// General code system, normal layout, after the total lines: line 29 hidden,
// line 30 keyed "5882", line 35 hidden unless individual cost accounting is
// used (GENKA_USE).
void AdjustTotalLineKeys(std::span<TQSORT> sorts, bool genkaUse);

// Medical code system. rows are those of the division's selection;
// hasFoundationFund is the company setting 基金 = 有.
void LoadTotalLinesMedical(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                           std::span<const TotalLineRow> rows, std::int32_t statementKind,
                           std::int32_t division, bool hasFoundationFund);

// Medical division lines: facilityCounts are the numbers of facilities of
// divisions 8, 4, 2 and 1, whose lines are sort entries 26, 28, 30 and 31. A
// division without facilities is hidden; the division total (entry 32) only
// shows when at least two division lines do.
void AdjustDivisionLines(std::span<TQSORT> sorts,
                         const std::array<std::int64_t, 4>& facilityCounts);

}  // namespace rendo
