// Small hand-built books for the engine tests: account and sub-account rows
// as the trial-balance procedure returns them, and the total lines.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Balance.h"
#include "engine/CodeSystem.h"
#include "engine/TotalLines.h"
#include "engine/TrialBalanceRows.h"

namespace rendo::test {

inline constexpr Money Y(long long yen) {
    return yen * kYen;
}

// Slot number and amount in yen.
using SlotAmounts = std::initializer_list<std::pair<int, long long>>;

inline TrialBalanceRow Account(std::string gm2, std::string usercode, std::string kcode,
                               std::int32_t taishaku, long long kaisizan, SlotAmounts debits = {},
                               SlotAmounts credits = {}, std::string bspl = "B") {
    TrialBalanceRow r;
    r.GROUPM1 = gm2;
    r.GROUPM2 = std::move(gm2);
    r.USERCODE = std::move(usercode);
    r.KCODE = std::move(kcode);
    r.KNAME = "name" + r.KCODE;
    r.BSPL = std::move(bspl);
    r.TAISHAKU = taishaku;
    r.KAISIZAN = Y(kaisizan);
    for (auto [slot, yen] : debits) r.KAR[slot - 1] = Y(yen);
    for (auto [slot, yen] : credits) r.KAS[slot - 1] = Y(yen);
    return r;
}

inline TrialBalanceRow Sub(const TrialBalanceRow& account, std::string hcode, long long kaisizan,
                           SlotAmounts debits = {}, SlotAmounts credits = {}) {
    TrialBalanceRow r = account;
    r.HOJCNT = 0;
    r.HCODE = std::move(hcode);
    r.HNAME = "sub" + r.HCODE;
    r.KAISIZAN = Y(kaisizan);
    r.KAR = {};
    r.KAS = {};
    for (auto [slot, yen] : debits) r.KAR[slot - 1] = Y(yen);
    for (auto [slot, yen] : credits) r.KAS[slot - 1] = Y(yen);
    return r;
}

// The general total lines 1..49 with the codes that bound their ranges.
inline std::vector<TotalLineRow> GeneralTotalLines() {
    const char* codes[] = {"",     "1120", "1180", "1280", "1380", "1390", "1580", "1680", "1780",
                           "1790", "1880", "1900", "2180", "2280", "2380", "2800", "3180", "3210",
                           "3270", "3280", "3310", "3330", "3370", "3480", "3580", "3680", "3800",
                           "3900", "4800", "5250", "5400", "5580", "5680", "5780", "5830", "5790",
                           "5900", "6180", "6200", "7180", "7280", "7300", "8180", "8280", "8290",
                           "8400", "5688", "8500", "8510", "8520"};
    std::vector<TotalLineRow> rows;
    for (int n = 1; n <= 49; ++n)
        rows.push_back({n, codes[n], "line" + std::to_string(n), 0, 0, ""});
    return rows;
}

// A corporation's books. Opening: cash 1000 + receivables 500 − allowance 20
// = payables 600 + capital 500 + retained earnings 380. Movements: cash sale
// 300 and expense 100 (slot 1), credit sale 100 (2), allowance 10 (3),
// collection 200 (5), treasury stock 30 (6), payment of payables 50 (16).
struct Books {
    TrialBalanceRow cash = Account("1110", "101", "K101", kDebit, 1000, {{1, 300}, {5, 200}},
                                   {{1, 100}, {6, 30}, {16, 50}});
    TrialBalanceRow receivable =
        Account("1130", "135", "K135", kDebit, 500, {{2, 100}}, {{5, 200}});
    TrialBalanceRow allowance = Account("1130", "139", "K139", kCreditContra, 20, {}, {{3, 10}});
    TrialBalanceRow payable = Account("2010", "201", "K201", kCredit, 600, {{16, 50}}, {});
    TrialBalanceRow capital = Account("3190", "301", "K301", kCredit, 500);
    TrialBalanceRow retained = Account("3340", "334", "K334", kCredit, 380);
    TrialBalanceRow treasury = Account("3290", "329", "K329", kDebitContra, 0, {{6, 30}}, {});
    TrialBalanceRow sales =
        Account("4100", "401", "K401", kCredit, 0, {}, {{1, 300}, {2, 100}}, "P");
    TrialBalanceRow expense =
        Account("5500", "501", "K501", kDebit, 0, {{1, 100}, {3, 10}}, {}, "P");

    // Receivables by customer: an unassigned part and two customers.
    std::vector<TrialBalanceRow> Rows() const {
        TrialBalanceRow ar = receivable;
        ar.HOJCNT = 2;
        return {cash,
                ar,
                Sub(receivable, " ", 100),
                Sub(receivable, "C1", 300, {{2, 100}}),
                Sub(receivable, "C2", 100, {}, {{5, 200}}),
                allowance,
                payable,
                capital,
                retained,
                treasury,
                sales,
                expense};
    }
};

// Record numbers of the accounts after a load of Books::Rows().
enum BookRecord {
    kCash = 51,
    kReceivable,
    kAllowance,
    kPayable,
    kCapital,
    kRetained,
    kTreasury,
    kSales,
    kExpense
};

// Selects a code system for one test and returns to the general one.
class CodeSystemScope {
public:
    explicit CodeSystemScope(bool medical) { SelectCodeSystem(medical); }
    ~CodeSystemScope() { SelectCodeSystem(false); }
    CodeSystemScope(const CodeSystemScope&) = delete;
    CodeSystemScope& operator=(const CodeSystemScope&) = delete;
};

// Arrays sized for the active code system.
struct Arrays {
    std::vector<TBALANCE> balances = std::vector<TBALANCE>(BalanceCount());
    std::vector<TQSORT> sorts = std::vector<TQSORT>(BalanceCount());

    void Build(const std::vector<TotalLineRow>& totals, std::vector<TrialBalanceRow> rows,
               TrialBalanceLoad load = {}) {
        const std::vector<std::vector<TrialBalanceRow>> sets = {std::move(rows)};
        BuildTrialBalance(balances, sorts, totals, sets, load);
    }
    // Record indexes in statement order, up to the first hidden entry.
    std::vector<int> VisibleOrder() const {
        std::vector<int> order;
        for (const TQSORT& s : sorts) {
            if (s.key == kHiddenKey) break;
            order.push_back(s.index);
        }
        return order;
    }
};

}  // namespace rendo::test
