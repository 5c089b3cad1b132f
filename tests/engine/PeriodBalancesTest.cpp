/*
 * Tests ComputePeriod on the corporate Books fixture with the general total lines. It covers
 * account figures, the cumulative total lines, ratios, spans and preset kinds, comparatives,
 * contra accounts, the balancing figure, individuals, overlapping ranges, signed line names,
 * recomputation, and spans outside the slots. Each case loads fresh Arrays through Loaded. Records
 * 51 onward are the accounts, and lower indexes are total lines. Record 0 takes the balancing
 * figure when no retained-earnings account exists. Fig holds opening, debit, credit and closing in
 * yen, and ExpectFigures scales each one by Y before comparing.
 */
#include "engine/PeriodBalances.h"

#include <gtest/gtest.h>

#include <map>

#include "BooksFixture.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

using test::Account;
using test::Arrays;
using test::Books;
using test::Y;

// The books of the fixture loaded with the general total lines.
Arrays Loaded(std::vector<TrialBalanceRow> rows = Books().Rows()) {
    // The default load sets no division.
    Arrays a;
    a.Build(test::GeneralTotalLines(), std::move(rows));
    return a;
}

struct Fig {
    Money O, D, C, Z;
};

void ExpectFigures(const TBALANCE& b, Fig f, const char* what) {
    EXPECT_EQ(b.opening, Y(f.O)) << what;
    EXPECT_EQ(b.debit, Y(f.D)) << what;
    EXPECT_EQ(b.credit, Y(f.C)) << what;
    EXPECT_EQ(b.closing, Y(f.Z)) << what;
}

TEST(PeriodBalancesTest, FullYearOfACorporation) {
    Arrays a = Loaded();
    // Division 0 is used for the general books.
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
    const auto& b = a.balances;
    // Debits are 300 + 200 and credits 100 + 30 + 50, so the closing is 1000 + 500 − 180 = 1320.
    ExpectFigures(b[test::kCash], {1000, 500, 180, 1320}, "cash");
    // runningSlots[16] is the running balance after slot 16, which is the closing of a full-year
    // span.
    EXPECT_EQ(b[test::kCash].closing, b[test::kCash].runningSlots[16]);
    // A credit-contra account grows with credits: 20 + 10 = 30.
    ExpectFigures(b[test::kAllowance], {20, 0, 10, 30}, "allowance");
    ExpectFigures(b[test::kTreasury], {0, 30, 0, 30}, "treasury");
    // Assets: cash 1320 + receivables 400 − allowance 30.
    EXPECT_EQ(b[1].closing, Y(1320));
    EXPECT_EQ(b[2].closing, Y(1690));
    EXPECT_EQ(b[11].closing, Y(1690));
    // Payables are 600 − 50.
    EXPECT_EQ(b[15].closing, Y(550));
    // The debit-contra treasury stock shows as −30 on the credit side.
    EXPECT_EQ(b[20].closing, Y(-30));
    // Retained earnings: opening 380 plus the profit 290 balance the sheet.
    ExpectFigures(b[test::kRetained], {380, 0, 290, 670}, "retained");
    EXPECT_EQ(b[21].closing, Y(670));
    EXPECT_EQ(b[22].closing, Y(640));
    EXPECT_EQ(b[23].closing, Y(1140));
    EXPECT_EQ(b[26].closing, Y(1140));
    EXPECT_EQ(b[27].closing, b[11].closing);
    EXPECT_EQ(b[27].opening, b[11].opening);
    // Profit and loss: sales 400, expenses 110.
    EXPECT_EQ(b[28].closing, Y(400));
    EXPECT_EQ(b[35].closing, Y(110));
    EXPECT_EQ(b[30].closing, Y(110));
    EXPECT_EQ(b[29].closing, Y(110));
    ExpectFigures(b[36], {0, 0, 290, 290}, "line 36");
    for (int n : {38, 41, 44, 45}) EXPECT_EQ(b[n].closing, Y(290)) << n;
    // Comparatives: the balance at the same slot a year earlier is this year's opening.
    EXPECT_EQ(b[test::kCash].comparative, Y(1000));
    EXPECT_EQ(b[11].comparative, Y(1480));
    EXPECT_EQ(b[test::kRetained].comparative, Y(380));
    EXPECT_EQ(b[27].comparative, b[11].comparative);
}

TEST(PeriodBalancesTest, RatiosOfAccountsAndSubAccounts) {
    Arrays a = Loaded();
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
    const auto& b = a.balances;
    EXPECT_EQ(b[test::kCash].ratio, 781'000);        // 1320 / 1690
    EXPECT_EQ(b[test::kReceivable].ratio, 237'000);  // 400 / 1690
    // 1.775 % rounds half away from zero to 1.8 %.
    EXPECT_EQ(b[test::kAllowance].ratio, 18'000);    // 30 / 1690 = 1.775 %
    EXPECT_EQ(b[test::kPayable].ratio, 325'000);     // 550 / 1690
    // Profit-and-loss records are divided by sales, not by total assets.
    EXPECT_EQ(b[test::kExpense].ratio, 275'000);     // 110 / 400
    for (int n : {11, 27, 28}) EXPECT_EQ(b[n].ratio, 1'000'000) << n;
    // The receivables split into the unassigned part, C1 and C2, closing at 100, 300 + 100 and 100
    // − 200. Their ratios are taken against the account's own 400.
    const auto& subs = b[test::kReceivable].hojo;
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].closing, Y(100));
    EXPECT_EQ(subs[1].closing, Y(400));
    EXPECT_EQ(subs[1].debit, Y(100));
    EXPECT_EQ(subs[2].closing, Y(-100));
    EXPECT_EQ(subs[2].credit, Y(200));
    EXPECT_EQ(subs[0].ratio, 250'000);
    EXPECT_EQ(subs[1].ratio, 1'000'000);
    EXPECT_EQ(subs[2].ratio, -250'000);
}

TEST(PeriodBalancesTest, RatioRoundingAndLimits) {
    struct Case {
        std::vector<TrialBalanceRow> rows;
        Money ratio;  // of the first account
    };
    // The cases are: 123 of 1000 gives 12.3 %. −1 of the remaining 1'000'000 rounds to 0.0 %. A
    // cost of 1000 against sales of 1 is out of range and gives 0. With no sales there is no base,
    // so the ratio is 0.
    const Case cases[] = {
        {{Account("1110", "1", "A", kDebit, 123), Account("1115", "2", "B", kDebit, 877)}, 123'000},
        {{Account("1110", "1", "A", kDebit, -1), Account("1115", "2", "B", kDebit, 1'000'001)}, 0},
        // 100,000 % of the sales is out of range.
        {{Account("5500", "1", "A", kDebit, 0, {{1, 1000}}, {}, "P"),
          Account("4100", "2", "B", kCredit, 0, {}, {{1, 1}}, "P")},
         0},
        // No sales: no ratio.
        {{Account("5500", "1", "A", kDebit, 0, {{1, 1000}}, {}, "P")}, 0},
    };
    for (const Case& c : cases) {
        Arrays a = Loaded(c.rows);
        ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
        EXPECT_EQ(a.balances[51].ratio, c.ratio) << a.balances[51].closing;
    }
}

TEST(PeriodBalancesTest, SpansAndPresets) {
    struct Case {
        std::int32_t mode, kind, start, end;
        Fig cash;
        Money salesOpening, salesClosing;
    };
    // Mode 1 shows only the movement: the opening is 0 and the closing is debit − credit. A start
    // after slot 1 brings sales into the opening, but preset kinds open profit and loss at 0. An
    // end at slot 7 leaves out slot 16's payment of 50.
    const Case cases[] = {
        {0, 0, 1, 16, {1000, 500, 180, 1320}, 0, 400},
        {0, 0, 1, 7, {1000, 500, 130, 1370}, 0, 400},  // ends before the year end
        {0, 0, 4, 6, {1200, 200, 30, 1370}, 400, 400},
        {0, 2, 0, 0, {1200, 200, 30, 1370}, 0, 0},  // 5..8
        {0, 4, 0, 0, {1370, 0, 50, 1320}, 0, 0},    // 13..16
        {0, 5, 0, 0, {1000, 500, 130, 1370}, 0, 400},
        {0, 6, 0, 0, {1370, 0, 50, 1320}, 0, 0},
        {0, 7, 4, 6, {1200, 200, 30, 1370}, 0, 0},  // KAISINO 1 and start after 1
        {0, 7, 1, 16, {1000, 500, 180, 1320}, 0, 400},
        {1, 0, 1, 16, {0, 500, 180, 320}, 0, 400},
        {1, 0, 4, 6, {0, 200, 30, 170}, 0, 0},
    };
    for (const Case& c : cases) {
        Arrays a = Loaded();
        ComputePeriod(a.balances, c.mode, c.kind, c.start, c.end, 0, PeriodContext{});
        const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.kind) + "/" +
                                 std::to_string(c.start) + "-" + std::to_string(c.end);
        ExpectFigures(a.balances[test::kCash], c.cash, what.c_str());
        EXPECT_EQ(a.balances[test::kSales].opening, Y(c.salesOpening)) << what;
        EXPECT_EQ(a.balances[test::kSales].closing, Y(c.salesClosing)) << what;
        // Every case keeps the sheet balanced.
        EXPECT_EQ(a.balances[11].closing, a.balances[27].closing) << what;
    }
}

TEST(PeriodBalancesTest, ComparativeOfProfitAccountsSumsLastYearsSlots) {
    Arrays a = Loaded();
    // A negative index reaches last year: index −11 is last year's slot 5.
    a.balances[test::kSales].netSlots[-11] = Y(7);  // last year's slot 5
    a.balances[test::kSales].netSlots[-10] = Y(5);
    a.balances[test::kCash].runningSlots[-8] = Y(900);
    ComputePeriod(a.balances, 0, 2, 0, 0, 0, PeriodContext{});
    // Kind 2 sums last year's slots 5 and 6 of sales (7 + 5). Cash takes the running balance at
    // last year's slot 8, where the span ends.
    EXPECT_EQ(a.balances[test::kSales].comparative, Y(12));
    EXPECT_EQ(a.balances[test::kCash].comparative, Y(900));
}

TEST(PeriodBalancesTest, ContraKindsLowerTheirLine) {
    struct Case {
        std::int32_t kind;
        Money line2;
    };
    const Case cases[] = {{kDebit, 150}, {kCreditContra, 50}, {kCredit, 150}, {kDebitContra, 50}};
    for (const Case& c : cases) {
        Arrays a =
            Loaded({Account("1130", "1", "A", kDebit, 100), Account("1130", "2", "B", c.kind, 50)});
        ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
        EXPECT_EQ(a.balances[52].closing, Y(50)) << c.kind;
        EXPECT_EQ(a.balances[2].closing, Y(c.line2)) << c.kind;
        EXPECT_EQ(a.balances[2].TAISHAKU, c.kind);
    }
}

TEST(PeriodBalancesTest, BalancingFigureWithoutOrWithSeveralRetainedEarningsAccounts) {
    Books books;
    std::vector<TrialBalanceRow> without = books.Rows();
    without.erase(without.begin() + 8);  // the retained-earnings row
    Arrays a = Loaded(without);
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
    EXPECT_EQ(a.balances[0].opening, Y(380));
    EXPECT_EQ(a.balances[0].closing, Y(670));
    EXPECT_EQ(a.balances[21].closing, Y(670));
    EXPECT_EQ(a.balances[27].closing, a.balances[11].closing);

    std::vector<TrialBalanceRow> two = books.Rows();
    // A second account in group 3340, with an opening of 100 and a debit of 5 in slot 2, is
    // inserted before the existing one.
    two.insert(two.begin() + 8, Account("3340", "333", "K333", kCredit, 100, {{2, 5}}, {}));
    Arrays b = Loaded(two);
    ComputePeriod(b.balances, 0, 0, 1, 16, 0, PeriodContext{});
    const TBALANCE& first = b.balances[test::kRetained];
    EXPECT_EQ(first.KCODE, "K333");
    // The first account of the group is cleared to 0 but keeps its debit. The last takes total
    // assets less 550 + 500 − 30.
    EXPECT_EQ(first.opening, 0);
    EXPECT_EQ(first.closing, 0);
    EXPECT_EQ(first.debit, Y(5));
    const TBALANCE& last = b.balances[test::kRetained + 1];
    EXPECT_EQ(last.KCODE, "K334");
    EXPECT_EQ(last.closing, b.balances[11].closing - Y(550 + 500 - 30));
    EXPECT_EQ(b.balances[27].closing, b.balances[11].closing);
}

TEST(PeriodBalancesTest, IndividualsBalanceOnLine23) {
    Arrays a = Loaded();
    PeriodContext context;
    context.dataKind = DataKind::Individual;
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, context);
    const auto& b = a.balances;
    ExpectFigures(b[test::kRetained], {0, 0, 0, 0}, "retained");
    EXPECT_EQ(b[22].closing, Y(-30));
    ExpectFigures(b[23], {380, 0, 290, 670}, "line 23");
    EXPECT_EQ(b[26].closing, Y(1140));
    EXPECT_EQ(b[27].closing, Y(1690));
    EXPECT_EQ(b[27].closing, b[11].closing);
}

TEST(PeriodBalancesTest, OverlappingRangesTakeTheFirstRow) {
    Arrays a = Loaded({Account("5810", "1", "A", kDebit, 0, {{1, 10}}, {}, "P"),
                       Account("5830", "2", "B", kDebit, 0, {{1, 20}}, {}, "P")});
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, PeriodContext{});
    EXPECT_EQ(a.balances[34].closing, Y(10));
    EXPECT_EQ(a.balances[36].debit, Y(20));
    EXPECT_EQ(a.balances[36].closing, Y(-10));  // sales 0 less costs 10
}

TEST(PeriodBalancesTest, SignedLineNames) {
    const std::string kingaku = "\x8B\xE0\x8A\x7A";
    std::vector<std::string> asked;
    PeriodContext context;
    // The callback records each group it is asked about. It gives names only for 8400, with flag
    // 1, and for 5900, with flag 0.
    context.totalName = [&](const std::string& kgroup,
                            std::int32_t) -> std::optional<TotalNameRow> {
        asked.push_back(kgroup);
        if (kgroup == "8400") return TotalNameRow{"profit", "loss", 1};
        if (kgroup == "5900") return TotalNameRow{"gross", "grossloss", 0};
        return std::nullopt;
    };
    Arrays a = Loaded();
    ComputePeriod(a.balances, 0, 0, 1, 16, 0, context);
    EXPECT_EQ(asked, (std::vector<std::string>{"5900", "6200", "7300", "8290", "8400"}));
    EXPECT_EQ(a.balances[45].KNAME, "profit");
    EXPECT_EQ(a.balances[36].KNAME, "gross");
    // Without a name from the callback, a line keeps its own name.
    EXPECT_EQ(a.balances[38].KNAME, "line38");

    Books books;
    // KAR is indexed from zero, so index 15 is slot 16; an expense of 1000 there turns the year
    // into a loss.
    books.expense.KAR[15] = Y(1000);
    context.kingakuPlus = true;
    Arrays loss = Loaded(books.Rows());
    ComputePeriod(loss.balances, 0, 0, 1, 16, 0, context);
    EXPECT_LT(loss.balances[45].closing, 0);
    EXPECT_EQ(loss.balances[45].KNAME, "loss" + kingaku);
    EXPECT_EQ(loss.balances[36].KNAME, "gross");  // no sign change without MODIFY
}

TEST(PeriodBalancesTest, SecondComputationEqualsASingleOne) {
    PeriodContext context;
    context.totalName = [](const std::string& kgroup, std::int32_t) -> std::optional<TotalNameRow> {
        if (kgroup == "8400") return TotalNameRow{"profit", "loss", 1};
        return std::nullopt;
    };
    Books books;
    books.expense.KAR[15] = Y(1000);  // a loss only over the full year
    Arrays twice = Loaded(books.Rows());
    // Slots 1 to 8 still show a profit. The full-year call on the same arrays must then match a
    // fresh computation, figures and names alike, including the change to "loss".
    ComputePeriod(twice.balances, 0, 0, 1, 8, 0, context);
    EXPECT_EQ(twice.balances[45].KNAME, "profit");
    ComputePeriod(twice.balances, 0, 0, 1, 16, 0, context);
    Arrays once = Loaded(books.Rows());
    ComputePeriod(once.balances, 0, 0, 1, 16, 0, context);
    for (std::size_t i = 0; i < once.balances.size(); ++i) {
        const TBALANCE& x = twice.balances[i];
        const TBALANCE& y = once.balances[i];
        EXPECT_EQ(x.opening, y.opening) << i;
        EXPECT_EQ(x.debit, y.debit) << i;
        EXPECT_EQ(x.credit, y.credit) << i;
        EXPECT_EQ(x.closing, y.closing) << i;
        EXPECT_EQ(x.comparative, y.comparative) << i;
        EXPECT_EQ(x.ratio, y.ratio) << i;
        EXPECT_EQ(x.KNAME, y.KNAME) << i;
        EXPECT_EQ(x.TAISHAKU, y.TAISHAKU) << i;
        // The sub-accounts are compared up to HOJCNT of the fresh computation.
        for (std::size_t j = 0; j < static_cast<std::size_t>(y.HOJCNT); ++j) {
            EXPECT_EQ(x.hojo[j].opening, y.hojo[j].opening) << i << "/" << j;
            EXPECT_EQ(x.hojo[j].closing, y.hojo[j].closing) << i << "/" << j;
            EXPECT_EQ(x.hojo[j].ratio, y.hojo[j].ratio) << i << "/" << j;
        }
    }
    EXPECT_EQ(once.balances[45].KNAME, "loss");
}

TEST(PeriodBalancesTest, SpanOutsideTheSlotsIsReportedAndAddsNothing) {
    test::RecordingMessenger messages;
    Arrays reference = Loaded();
    ComputePeriod(reference.balances, 0, 0, 1, 16, 0, PeriodContext{});
    struct Case {
        std::int32_t start, end;
        const char* message;
    };
    // Spans that start before slot 1 are reported once, as errors that quote the span in brackets.
    // An end past 16 is accepted without a message.
    const Case cases[] = {{0, 16, "期間番号は「1～16」です。 [0-16]"},
                          {-100, 40, "期間番号は「1～16」です。 [-100-40]"},
                          {1, 1000, nullptr}};
    for (const Case& c : cases) {
        messages.clear();
        Arrays a = Loaded();
        ComputePeriod(a.balances, 0, 0, c.start, c.end, 0, PeriodContext{});
        if (c.message) {
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages()[0].text, c.message);
            EXPECT_EQ(messages.messages()[0].type, MsgType::Error);
        } else {
            EXPECT_TRUE(messages.messages().empty());
        }
        // In every case these closings equal the full-year reference, so slots outside 1 to 16 add
        // nothing.
        for (int i : {int(test::kCash), 11, 27, 45})
            EXPECT_EQ(a.balances[i].closing, reference.balances[i].closing) << c.start << " " << i;
    }
}

}  // namespace
}  // namespace rendo
