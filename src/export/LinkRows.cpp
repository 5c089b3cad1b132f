#include "export/LinkRows.h"

#include <algorithm>

#include "export/UtiwakesyoDataMake.h"
#include "text/TextRoutines.h"

namespace rendo {

Money FileDirection(Money figure, std::int32_t taishaku) {
    return taishaku == kCreditContra || taishaku == kDebitContra ? -figure : figure;
}

std::vector<LinkRow> MakeLinkRows(const std::vector<TBALANCE>& balances,
                                  const std::vector<TQSORT>& sorts) {
    // Sized once: a large data set has tens of thousands of rows, kept for
    // the rest of the run.
    std::size_t count = 0;
    for (const TQSORT& entry : sorts) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= balances.size()) continue;
        const TBALANCE& b = balances[entry.index];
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
            total.opening = b.opening;
            total.debit = b.debit;
            total.credit = b.credit;
            total.closing = b.closing;
            total.zandaka = ZandakaText(b.closing, kDebit);
            continue;
        }
        LinkRow& account = rows.emplace_back();
        account.kind = LinkRowKind::Account;
        account.code = b.USERCODE;
        account.name = TrimWide(b.KNAME);
        account.taishaku = b.TAISHAKU;
        account.balanceSheet = b.BSPL == "B";
        account.opening = FileDirection(b.opening, b.TAISHAKU);
        account.debit = b.debit;
        account.credit = b.credit;
        account.closing = FileDirection(b.closing, b.TAISHAKU);
        account.zandaka = ZandakaText(b.closing, b.TAISHAKU);
        account.count = ++accounts;
        int subs = 0;
        for (std::int32_t j = 0; j < b.HOJCNT && j < static_cast<std::int32_t>(b.hojo.size());
             ++j) {
            const THOJOUTIWAKE& s = b.hojo[j];
            LinkRow& sub = rows.emplace_back();
            sub.kind = LinkRowKind::SubAccount;
            sub.code = s.HCODE;
            sub.name = TrimWide(s.HNAME);
            sub.accountCode = b.USERCODE;
            sub.taishaku = b.TAISHAKU;
            sub.balanceSheet = b.BSPL == "B";
            sub.opening = FileDirection(s.opening, b.TAISHAKU);
            sub.debit = s.debit;
            sub.credit = s.credit;
            sub.closing = FileDirection(s.closing, b.TAISHAKU);
            sub.zandaka = ZandakaText(s.closing, b.TAISHAKU);
            sub.count = ++subs;
        }
    }
    return rows;
}

}  // namespace rendo
