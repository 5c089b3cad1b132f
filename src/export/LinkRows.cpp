/*
 * Turns the loaded balances into the rows of the link file's preview, walking the sort entries in
 * their order so that the rows follow the DATA section. A first pass counts rows to reserve the
 * vector, and a second pass fills it. In the second pass each account row is followed by its
 * sub-account rows, and each non-account entry becomes a total row unless it carries the hidden
 * key. AddRow fills account and sub-account rows from the owning account's TAISHAKU and BSPL, so a
 * sub-account takes its account's statement.
 */
#include "export/LinkRows.h"

#include <algorithm>

#include "export/UtiwakesyoDataMake.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// An account's or a sub-account's row: a sub-account takes its account's
// kind and statement.
template <typename Figures>
LinkRow& AddRow(std::vector<LinkRow>& rows, LinkRowKind kind, const TBALANCE& account,
                const std::string& code, const std::string& name, const Figures& f) {
    LinkRow& row = rows.emplace_back();
    row.kind = kind;
    row.code = code;
    row.name = TrimWide(name);
    row.taishaku = account.TAISHAKU;
    row.balanceSheet = account.BSPL == "B";
    // Only opening and closing go through FileDirection; debit and credit keep their booked sign.
    row.opening = FileDirection(f.opening, account.TAISHAKU);
    row.debit = f.debit;
    row.credit = f.credit;
    row.closing = FileDirection(f.closing, account.TAISHAKU);
    // ZandakaText gets the closing as booked, with the account's own TAISHAKU, not the reversed
    // figure held in row.closing.
    row.zandaka = ZandakaText(f.closing, account.TAISHAKU);
    return row;
}

}  // namespace

Money FileDirection(Money figure, std::int32_t taishaku) {
    // For example, a closing of 500 on an account whose TAISHAKU is kCreditContra becomes -500,
    // and on kDebit it stays 500.
    return taishaku == kCreditContra || taishaku == kDebitContra ? -figure : figure;
}

std::vector<LinkRow> MakeLinkRows(const std::vector<TBALANCE>& balances,
                                  const std::vector<TQSORT>& sorts) {
    // Sized once: a large data set has tens of thousands of rows, kept for
    // the rest of the run.
    std::size_t count = 0;
    for (const TQSORT& entry : sorts) {
        // An index outside balances is skipped here as in the second loop. The count is an upper
        // bound, because hidden total lines are counted here but dropped later.
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= balances.size()) continue;
        const TBALANCE& b = balances[entry.index];
        // Sub-accounts are bounded as in the loop below: HOJCNT below zero counts as 0, and HOJCNT
        // is capped at hojo's size. For example, HOJCNT 5 with 3 hojo records adds 1 + 3 rows.
        count +=
            1 + (b.IsAccount() ? std::min<std::size_t>(
                                     static_cast<std::size_t>(std::max(b.HOJCNT, 0)), b.hojo.size())
                               : 0);
    }
    std::vector<LinkRow> rows;
    rows.reserve(count);
    int accounts = 0;
    for (const TQSORT& entry : sorts) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= balances.size()) continue;
        const TBALANCE& b = balances[entry.index];
        if (!b.IsAccount()) {
            // A hidden total line is not part of the statement.
            if (entry.key == kHiddenKey) continue;
            LinkRow& total = rows.emplace_back();
            total.kind = LinkRowKind::Total;
            total.name = TrimWide(b.KNAME);
            total.taishaku = b.TAISHAKU;
            // Total lines take the figures unreversed and keep count 0; they have no code.
            total.opening = b.opening;
            total.debit = b.debit;
            total.credit = b.credit;
            total.closing = b.closing;
            // kDebit is passed here, so a total's zandaka is formatted without any contra
            // reversal.
            total.zandaka = ZandakaText(b.closing, kDebit);
            continue;
        }
        LinkRow& account = AddRow(rows, LinkRowKind::Account, b, b.USERCODE, b.KNAME, b);
        // Accounts are numbered from 1 across the whole file, and sub-accounts restart from 1
        // under each account. Total lines do not advance either count.
        account.count = ++accounts;
        int subs = 0;
        for (std::int32_t j = 0; j < b.HOJCNT && j < static_cast<std::int32_t>(b.hojo.size());
             ++j) {
            const THOJOUTIWAKE& s = b.hojo[j];
            LinkRow& sub = AddRow(rows, LinkRowKind::SubAccount, b, s.HCODE, s.HNAME, s);
            sub.accountCode = b.USERCODE;
            sub.count = ++subs;
        }
    }
    return rows;
}

}  // namespace rendo
