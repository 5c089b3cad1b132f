// What the link file carries, line by line, with the figures shown beside
// it before the file is written. The rows are made once from the balances
// the DATA section is written from, in the order it writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Balance.h"
#include "engine/Money.h"
#include "text/SortPairs.h"

namespace rendo {

enum class LinkRowKind {
    Account,     // a KANJYOKAMOKU of the file
    SubAccount,  // a HOJYOKAMOKU of the account above it
    Total,       // a total line of the statement; not in the file
};

struct LinkRow {
    LinkRowKind kind = LinkRowKind::Account;
    // Shift_JIS bytes. code: USERCODE of an account, HCODE of a sub-account
    // (empty for the part booked to no sub-account), empty for a total line.
    std::string code;
    std::string name;         // trimmed as the file writes it
    std::string accountCode;  // a sub-account's account (USERCODE)
    std::int32_t taishaku = 0;
    bool balanceSheet = false;  // BSPL "B"
    // Opening and closing in the file's direction (the contra kinds 2 and 4
    // reversed), debit and credit as booked; 1/10,000 yen.
    Money opening = 0;
    Money debit = 0;
    Money credit = 0;
    Money closing = 0;
    // The closing as the file writes it: whole yen, empty for zero.
    std::string zandaka;
    // The file's Count: the account's position in the file, the
    // sub-account's within its account; 0 for a total line.
    int count = 0;
};

// The rows of the DATA section in the file's order, each account followed
// by its sub-accounts, with the statement's shown total lines (those the
// sort keeps visible) at their places among them.
std::vector<LinkRow> MakeLinkRows(const std::vector<TBALANCE>& balances,
                                  const std::vector<TQSORT>& sorts);

// The direction the file writes a figure in: the contra kinds reversed.
Money FileDirection(Money figure, std::int32_t taishaku);

}  // namespace rendo
