#include "export/LinkSelfCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/BooksFixture.h"
#include "engine/PeriodBalances.h"

namespace rendo {
namespace {

using test::Y;

const std::string kClean = "検算: 異常はありません。";

// Rows as the trial-balance procedure returns them, computed for the span as
// the export computes them: the figures the link file would carry.
std::vector<TBALANCE> Computed(std::vector<TrialBalanceRow> rows, const SelfCheckContext& c,
                               std::vector<TotalLineRow> totals = test::GeneralTotalLines(),
                               TrialBalanceLoad load = {}) {
    test::Arrays a;
    a.Build(totals, std::move(rows), load);
    ComputePeriod(a.balances, 0, 0, c.startSlot, c.endSlot, load.division, PeriodContext{});
    return std::move(a.balances);
}

std::vector<SelfCheckKind> Kinds(const SelfCheckResult& r) {
    std::vector<SelfCheckKind> kinds;
    for (const SelfCheckFinding& f : r.findings) kinds.push_back(f.kind);
    return kinds;
}

// Books fixture rows: 0 cash, 1 receivables, 2..4 its sub-accounts, 5
// allowance, 6 payables, 7 capital, 8 retained earnings, 9 treasury stock,
// 10 sales, 11 expenses.
enum Row { kCashRow = 0, kAllowanceRow = 5, kRetainedRow = 8, kExpenseRow = 11 };

void Move(std::vector<TrialBalanceRow>& rows, int slot, Row debit, Row credit, long long yen) {
    rows[debit].KAR[slot - 1] += Y(yen);
    rows[credit].KAS[slot - 1] += Y(yen);
}

TEST(LinkSelfCheckTest, ComputedBooksAreCleanInEverySpan) {
    struct Case {
        const char* what;
        std::int32_t start, end;
        std::function<void(std::vector<TrialBalanceRow>&)> book;
    };
    const Case cases[] = {
        {"full year", 1, 16, {}},
        // The profit before the span is in the profit accounts' closings and in
        // the retained earnings' opening alike.
        {"span after the first slot", 4, 6, {}},
        {"dividend booked on retained earnings", 1, 16,
         [](auto& rows) { Move(rows, 7, kRetainedRow, kCashRow, 50); }},
        // The engine clears the first "3340" account and takes its booking
        // into the last one's balancing figure.
        {"two retained-earnings accounts", 1, 16,
         [](auto& rows) {
             rows.insert(rows.begin() + kRetainedRow,
                         test::Account("3340", "333", "K333", kCredit, 0, {{2, 5}}, {}));
             rows[kCashRow].KAS[1] += Y(5);
         }},
    };
    for (const Case& c : cases) {
        std::vector<TrialBalanceRow> rows = test::Books().Rows();
        if (c.book) c.book(rows);
        const SelfCheckContext context{false, c.start, c.end};
        const SelfCheckResult r = CheckLinkFigures(Computed(rows, context), context);
        EXPECT_TRUE(r.Clean()) << c.what << ": " << r.Lines().front();
        EXPECT_EQ(r.Lines(), std::vector<std::string>{kClean}) << c.what;
    }
}

TEST(LinkSelfCheckTest, EachFaultIsFoundAlone) {
    struct Case {
        const char* what;
        std::function<void(std::vector<TBALANCE>&)> spoil;
        std::optional<SelfCheckKind> kind;
        Money difference;
        std::vector<std::string> accounts = {};
        std::string line = {};  // checked when given
    };
    using K = SelfCheckKind;
    const Case cases[] = {
        {"a booking the figures lack", [](auto& b) { b[test::kExpense].debitSlots[3] += Y(7); },
         K::TrialBalance, Y(7)},
        {"opening out of balance",
         [](auto& b) { b[test::kReceivable].KAISIZAN += Y(5); },
         K::OpeningBalance,
         Y(5),
         {},
         "検算: 期首残高の貸借が一致しません。 (差額 5 円)"},
        {"asset closing off by half a yen and more",
         [](auto& b) { b[test::kCash].closing += 125'000; },
         K::BalanceSheet,
         125'000,
         {},
         "検算: 資産と負債・純資産の合計が一致しません。 資産 1,703 円 / 負債・純資産 1,690 円 "
         "(差額 13 円)"},
        {"profit account off",
         [](auto& b) { b[test::kSales].closing += Y(20); },
         K::Profit,
         Y(20),
         {"334"}},
        {"sub-account off",
         [](auto& b) {
             b[test::kReceivable].KNAME = "\x94\x84\x8a\x7c\x8b\xe0\x81\x40";  // "売掛金　"
             b[test::kReceivable].hojo[1].closing -= Y(40);
         },
         K::SubAccounts,
         -Y(40),
         {"135"},
         "検算: 補助科目の合計が科目の残高と一致しません。 135 売掛金: 補助合計 360 円 / "
         "残高 400 円 (差額 -40 円)"},
        {"entries past HOJCNT are not in use",
         [](auto& b) { b[test::kReceivable].HOJCNT = 2; },
         K::SubAccounts,
         Y(100),
         {"135"}},
        {"HOJCNT past the entries", [](auto& b) { b[test::kReceivable].HOJCNT = 9; }, std::nullopt,
         0},
        {"total lines are not read",
         [](auto& b) {
             b[0].closing = b[11].closing = b[27].closing = Y(1);
             b[2].debitSlots[1] = Y(3);
         },
         std::nullopt, 0},
    };
    const SelfCheckContext context{false, 1, 16};
    const std::vector<TBALANCE> computed = Computed(test::Books().Rows(), context);
    for (const Case& c : cases) {
        std::vector<TBALANCE> b = computed;
        c.spoil(b);
        const SelfCheckResult r = CheckLinkFigures(b, context);
        if (!c.kind) {
            EXPECT_TRUE(r.Clean()) << c.what << ": " << r.Lines().front();
            continue;
        }
        ASSERT_EQ(Kinds(r), std::vector<SelfCheckKind>{*c.kind}) << c.what;
        const SelfCheckFinding& f = r.findings.front();
        EXPECT_EQ(f.difference, c.difference) << c.what;
        EXPECT_EQ(f.accounts, c.accounts) << c.what;
        if (!c.line.empty()) {
            EXPECT_EQ(f.line, c.line) << c.what;
        }
        EXPECT_EQ(r.Lines(), std::vector<std::string>{f.line}) << c.what;
    }
}

// An allowance reversed beyond its balance: the books agree, yet the balance
// stands on the debit side.
TEST(LinkSelfCheckTest, BalanceOnTheWrongSideIsShownPerAccount) {
    std::vector<TrialBalanceRow> rows = test::Books().Rows();
    rows[kAllowanceRow].KNAME = "\x91\xdd\x93\x7c\x88\xf8\x93\x96\x8b\xe0";  // 貸倒引当金
    Move(rows, 7, kAllowanceRow, kExpenseRow, 50);
    const SelfCheckContext context{false, 1, 16};
    const SelfCheckResult r = CheckLinkFigures(Computed(rows, context), context);
    ASSERT_EQ(Kinds(r), std::vector<SelfCheckKind>{SelfCheckKind::BalanceSide});
    EXPECT_EQ(r.findings[0].difference, -Y(20));
    EXPECT_EQ(r.findings[0].accounts, std::vector<std::string>{"139"});
    EXPECT_EQ(r.findings[0].line, "検算: 残高が本来と逆の側にあります。 139 貸倒引当金: -20 円");

    // A loss beyond the retained earnings is a deficit, not a wrong side.
    std::vector<TrialBalanceRow> loss = test::Books().Rows();
    Move(loss, 7, kExpenseRow, kCashRow, 100000);
    const std::vector<TBALANCE> deficit = Computed(loss, context);
    bool negative = false;
    for (const TBALANCE& b : deficit) negative |= b.GROUPM2 == "3340" && b.closing < 0;
    ASSERT_TRUE(negative);
    for (const SelfCheckFinding& f : CheckLinkFigures(deficit, context).findings)
        EXPECT_NE(f.accounts, std::vector<std::string>{"334"}) << f.line;
}

// Medical books: grouped by GROUPM1, and the year's profit stands on a total
// line, so the sheet's accounts fall short of it by design; 前期繰越利益 does
// not grow with it.
TEST(LinkSelfCheckTest, MedicalBooksCountTheProfitWithTheNetAssets) {
    const test::CodeSystemScope medical(true);
    const std::vector<TrialBalanceRow> rows = {
        test::Account("1050", "101", "K101", kDebit, 1000, {{1, 500}, {3, 100}}, {{2, 200}}),
        test::Account("1150", "131", "K131", kDebit, 300),
        test::Account("1150", "139", "K139", kCreditContra, 50),
        test::Account("2050", "201", "K201", kCredit, 400),
        test::Account("3050", "301", "K301", kCredit, 600),
        test::Account("3060", "306", "K306", kCredit, 250),
        test::Account("4150", "415", "K415", kCredit, 0, {}, {{1, 500}, {3, 100}}, "P"),
        test::Account("5050", "505", "K505", kDebit, 0, {{2, 200}}, {}, "P")};
    TrialBalanceLoad load;
    load.division = load.totalLineDivision = 16;
    const SelfCheckContext context{true, 1, 16};
    const std::vector<TBALANCE> computed = Computed(rows, context, {}, load);
    const int cash = FirstAccountIndex();

    EXPECT_EQ(CheckLinkFigures(computed, context).Lines(), std::vector<std::string>{kClean});

    // 前期繰越利益 kept among the profit and loss accounts with the opening
    // that balances the sheet, as the books keep it.
    std::vector<TrialBalanceRow> carried = rows;
    carried[5].BSPL = "P";
    EXPECT_EQ(CheckLinkFigures(Computed(carried, context, {}, load), context).Lines(),
              std::vector<std::string>{kClean});

    // Neither the grouping nor the retained earnings go by GROUPM2 here.
    std::vector<TBALANCE> b = computed;
    for (int i = cash; i < cash + 8; ++i) b[i].GROUPM2 = "3340";
    EXPECT_TRUE(CheckLinkFigures(b, context).Clean());

    b[cash].closing += Y(3);
    const SelfCheckResult r = CheckLinkFigures(b, context);
    ASSERT_EQ(Kinds(r), std::vector<SelfCheckKind>{SelfCheckKind::BalanceSheet});
    EXPECT_EQ(r.findings[0].difference, Y(3));
}

}  // namespace
}  // namespace rendo
