// The check of the link file's figures before they are written: the
// bookkeeping identities recomputed from the account records alone, never
// from the total lines, so that a fault in the statement totals or in the
// account figures shows as a difference instead of passing into the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Balance.h"
#include "engine/Money.h"

namespace rendo {

enum class SelfCheckKind {
    TrialBalance,    // booked debits and credits of the span
    OpeningBalance,  // the fiscal-year opening balance sheet
    BalanceSheet,    // assets against liabilities and net assets at the end
    Profit,          // the profit against the growth of retained earnings
    SubAccounts,     // sub-account closings against their account's
    BalanceSide,     // a balance on the wrong side: a note rather than a fault
};

struct SelfCheckFinding {
    SelfCheckKind kind = SelfCheckKind::TrialBalance;
    std::string line;                   // UTF-8, one line for the preview
    Money difference = 0;               // the first figure of the line less the second
    std::vector<std::string> accounts;  // USERCODEs (Shift_JIS) concerned; may be empty
};

struct SelfCheckContext {
    // Medical code system: the group code is GROUPM1 and the year's profit is
    // no account's (前期繰越利益 does not take it); general: GROUPM2, and the
    // "3340" accounts (繰越利益剰余金) take it.
    bool medical = false;
    // The span's slots as handed to ComputePeriod (after any preset).
    std::int32_t startSlot = 1;
    std::int32_t endSlot = 15;
};

struct SelfCheckResult {
    std::vector<SelfCheckFinding> findings;

    bool Clean() const { return findings.empty(); }
    // UTF-8: the line saying all is well, or one line per finding.
    std::vector<std::string> Lines() const;
};

// Reads only the account records (from FirstAccountIndex() on) of the active
// code system.
SelfCheckResult CheckLinkFigures(const std::vector<TBALANCE>& balances, const SelfCheckContext& c);

}  // namespace rendo
