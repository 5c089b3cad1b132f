// Period balances and statement totals: the figures of one span of slots for
// every account and sub-account, then the total lines built from them. Pure
// arithmetic on a loaded array; it can run any number of times on one load.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "controls/DataKind.h"
#include "engine/Balance.h"

namespace rendo {

// The sign-dependent names of a total line (ACCTOTALNAME).
struct TotalNameRow {
    std::string PLUSNAME;
    std::string MINUSNAME;
    std::int32_t MODIFY = 0;
};

// What the computation needs from the company and its settings.
struct PeriodContext {
    // A corporation's retained earnings take the balancing figure.
    DataKind dataKind = DataKind::Corporation;
    std::int32_t KAISINO = 1;   // the accounting month at which bookkeeping started
    bool tegataSousai = false;  // setting 決算書手形相殺区分 is 1
    bool kingakuPlus = false;   // operator setting KingakuPlus is 1
    // Medical: the slot of the fiscal year's last month,
    // MonthIndexToSlot(MonthsBetween(SIME, KISHU, KIMATU)); and the KCODE of
    // 繰越利益剰余金.
    std::int32_t yearEndSlot = 15;
    std::string retainedEarningsCode;
    // The ACCTOTALNAME names of a line code (the medical form also filters by
    // division); nullopt when there is no row. Without a lookup names stay.
    std::function<std::optional<TotalNameRow>(const std::string& kgroup, std::int32_t division)>
        totalName;
};

// Span presets (kind): 1..4 the quarters with their settlements, 5 the first
// half, 6 the second; anything else keeps start and end.
void ApplySpanPreset(std::int32_t kind, std::int32_t& start, std::int32_t& end);

// Computes every figure for the span start..end (slot numbers). mode 1 opens
// the span at 0; any other mode at the fiscal-year opening plus the slots
// before the span. division is used by the medical code system only.
void ComputePeriod(std::span<TBALANCE> balances, std::int32_t mode, std::int32_t kind,
                   std::int32_t start, std::int32_t end, std::int32_t division,
                   const PeriodContext& context);

// The account's debit and credit added into the line and its kind taken
// over; opening, closing and comparative added for kinds 1 and 3, subtracted
// for the contra kinds 2 and 4.
void AddToTotal(TBALANCE& line, const TBALANCE& account);

// The name of a profit line by the sign of its closing, when its
// ACCTOTALNAME row says the name changes with the sign.
void SignedLineName(TBALANCE& line, const PeriodContext& context);

}  // namespace rendo
