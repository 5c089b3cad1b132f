/*
 * Tests ComputePeriod with the medical code system, which the fixture member selects before each
 * test body and resets to the general system afterwards. Each test builds fresh Arrays from a
 * small chart of total lines and rows. It then checks grouping into lines, ratios, line names by
 * sign and division, quarter presets, short years, and the message for an unknown division.
 * Records 61 onward are the accounts in the order they were loaded, and lower indexes are total
 * lines.
 */
#include <gtest/gtest.h>

#include "BooksFixture.h"
#include "engine/PeriodBalances.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

using test::Account;
using test::Arrays;
using test::Y;

// Total lines of a small medical chart; lines without a row have no code.
std::vector<TotalLineRow> MedicalLines() {
    const std::pair<int, const char*> lines[] = {
        {1, "1100"},  {2, "1200"},  {11, "1900"}, {12, "2100"}, {13, "2200"},
        {15, "3100"}, {20, "3470"}, {25, "4100"}, {26, "4200"}, {31, "4500"},
        {33, "5100"}, {41, "5900"}, {49, "9280"}};
    std::vector<TotalLineRow> rows;
    for (auto [n, code] : lines) rows.push_back({n, code, "line" + std::to_string(n), 0, 0, ""});
    return rows;
}

// Cash 1000, receivables 300 less allowance 50 = payables 400 + capital 600
// + the balancing figure 250. Revenue 500 (slot 1) and 100 (slot 3),
// expenses 200 (slot 2).
std::vector<TrialBalanceRow> MedicalRows() {
    // Loaded in this order, the rows become records 61 to 69. Cash closes at 1000 + 500 + 100 −
    // 200 = 1400.
    return {Account("1050", "101", "K101", kDebit, 1000, {{1, 500}, {3, 100}}, {{2, 200}}),
            Account("1150", "131", "K131", kDebit, 300),
            Account("1150", "139", "K139", kCreditContra, 50),
            Account("2050", "201", "K201", kCredit, 400),
            Account("3050", "301", "K301", kCredit, 600),
            Account("3465", "346", "K346", kCredit, 70),
            Account("4050", "405", "K405", kCredit, 0, {}, {{3, 100}}, "P"),
            Account("4150", "415", "K415", kCredit, 0, {}, {{1, 500}}, "P"),
            Account("5050", "505", "K505", kDebit, 0, {{2, 200}}, {}, "P")};
}

class MedicalPeriodTest : public ::testing::Test {
protected:
    // Being a member, the scope is built before any Arrays in the test body, so BalanceCount sizes
    // the arrays for the medical system.
    test::CodeSystemScope medical_{true};

    // The same division goes to both the row grouping and the total lines.
    Arrays Loaded(std::int32_t division = 16) {
        Arrays a;
        TrialBalanceLoad load;
        load.division = division;
        load.totalLineDivision = division;
        a.Build(MedicalLines(), MedicalRows(), load);
        return a;
    }
};

TEST_F(MedicalPeriodTest, GroupsByTheLinesOwnCodes) {
    Arrays a = Loaded();
    // The arguments are mode 0, kind 0, slots 1 to 16, and division 16.
    ComputePeriod(a.balances, 0, 0, 1, 16, 16, PeriodContext{});
    const auto& b = a.balances;
    EXPECT_EQ(b[61].closing, Y(1400));
    EXPECT_EQ(b[1].closing, Y(1400));
    EXPECT_EQ(b[2].closing, Y(1650));  // receivables 300 − allowance 50, plus line 1
    EXPECT_EQ(b[11].closing, Y(1650));
    EXPECT_EQ(b[12].closing, Y(400));
    EXPECT_EQ(b[14].closing, Y(400));
    EXPECT_EQ(b[15].closing, Y(600));
    // Line 19 balances the sheet: assets less everything on the other side.
    EXPECT_EQ(b[19].opening, Y(250));
    // The closing is 1650 − 400 − 600 = 650, which is the opening 250 plus the period's profit 400
    // shown as credit. The 70 of account 3465 counts in neither figure.
    EXPECT_EQ(b[19].closing, Y(650));
    EXPECT_EQ(b[19].debit, 0);
    EXPECT_EQ(b[19].credit, Y(400));
    EXPECT_EQ(b[24].closing, b[11].closing);
    EXPECT_EQ(b[25].closing, Y(100));
    EXPECT_EQ(b[26].closing, Y(600));
    EXPECT_EQ(b[32].closing, Y(600));
    EXPECT_EQ(b[41].closing, Y(200));
    for (int n : {42, 45, 48, 49, 50, 53}) EXPECT_EQ(b[n].closing, Y(400)) << n;
    EXPECT_EQ(b[54].closing, 0);
    // Line 20 took the "3465" account and is then cleared.
    EXPECT_EQ(b[20].closing, 0);
    EXPECT_EQ(b[20].credit, 0);
    // The comparative is computed for accounts but never combined.
    EXPECT_EQ(b[61].comparative, Y(1000));
    // The cash record's comparative, 1000, is its opening; every total line keeps 0.
    for (int n = 1; n <= 60; ++n) EXPECT_EQ(b[n].comparative, 0) << n;
}

TEST_F(MedicalPeriodTest, Ratios) {
    Arrays a = Loaded();
    ComputePeriod(a.balances, 0, 0, 1, 16, 16, PeriodContext{});
    const auto& b = a.balances;
    EXPECT_EQ(b[61].ratio, 848'000);  // 1400 / 1650
    EXPECT_EQ(b[64].ratio, 242'000);  // 400 / 1650
    EXPECT_EQ(b[68].ratio, 833'000);  // 500 / 600
    EXPECT_EQ(b[69].ratio, 333'000);  // 200 / 600
    EXPECT_EQ(b[11].ratio, 1'000'000);
}

TEST_F(MedicalPeriodTest, SchemeTwoGroupsByTheSecondCodes) {
    std::vector<TrialBalanceRow> rows = {Account("1050", "101", "K101", kDebit, 10)};
    rows[0].GROUPR1 = "1150";
    rows[0].GROUPR2 = "1150";
    for (std::int32_t division : {16, 2}) {
        Arrays a;
        TrialBalanceLoad load;
        load.division = division;
        a.Build(MedicalLines(), rows, load);
        ComputePeriod(a.balances, 0, 0, 1, 16, division, PeriodContext{});
        EXPECT_EQ(a.balances[1].closing, division == 2 ? 0 : Y(10)) << division;
        EXPECT_EQ(a.balances[11].closing, Y(10)) << division;
    }
}

TEST_F(MedicalPeriodTest, NamesBySignAndDivision) {
    const std::string igyou = "\x88\xE3\x8B\xC6", jigyou = "\x8E\x96\x8B\xC6";
    std::vector<std::int32_t> divisions;
    PeriodContext context;
    context.totalName = [&](const std::string& kgroup,
                            std::int32_t division) -> std::optional<TotalNameRow> {
        divisions.push_back(division);
        if (kgroup == "9280") return TotalNameRow{igyou + "+", igyou + "-", 1};
        return std::nullopt;
    };
    Arrays a = Loaded();
    ComputePeriod(a.balances, 0, 0, 1, 16, 16, context);
    EXPECT_EQ(a.balances[49].KNAME, igyou + "+");
    // For division 16 the callback is called exactly once.
    EXPECT_EQ(divisions, std::vector<std::int32_t>{16});

    Arrays all = Loaded(255);
    ComputePeriod(all.balances, 1, 0, 2, 2, 255, context);  // slot 2 has only an expense
    EXPECT_LT(all.balances[49].closing, 0);
    // Under division 255, the expected name uses the other stem string and not the one the
    // callback returned.
    EXPECT_EQ(all.balances[49].KNAME, jigyou + "-");
}

TEST_F(MedicalPeriodTest, QuarterPresetsBalanceTheRetainedEarningsOpening) {
    std::vector<TrialBalanceRow> rows = MedicalRows();
    rows.push_back(Account("3060", "306", "K306", kCredit, 999));
    PeriodContext context;
    // This code names the account that takes the balancing figure.
    context.retainedEarningsCode = "K306";
    Arrays a;
    TrialBalanceLoad load;
    load.division = 16;
    a.Build(MedicalLines(), rows, load);
    // Kind 2 fixes the span at slots 5 to 8 and ignores the start and end arguments.
    ComputePeriod(a.balances, 0, 2, 0, 0, 16, context);  // slots 5..8
    // Openings: assets 1400 + 300 − 50; payables 400, capital 600, "3465" 70.
    EXPECT_EQ(a.balances[70].opening, Y(580));
    EXPECT_EQ(a.balances[70].closing, Y(580));
    EXPECT_EQ(a.balances[68].opening, 0);  // profit and loss open at 0

    context.retainedEarningsCode = "none";
    // The second call recomputes the same arrays. With no account matching the code, record 70
    // keeps 999 and record 0 takes 1650 − 1070 − 999 = −419.
    ComputePeriod(a.balances, 0, 2, 0, 0, 16, context);
    EXPECT_EQ(a.balances[0].opening, Y(1650 - 1070 - 999));
    EXPECT_EQ(a.balances[70].opening, Y(999));
}

TEST_F(MedicalPeriodTest, ShortYearExtendsPresetsToTheYearEnd) {
    struct Case {
        std::int32_t yearEndSlot, kind;
        Money debit;
    };
    // The account has debits of 1 in slot 6 and 10 in slot 16. With the year end at slot 7, preset
    // 5..8 takes both (11). With the year end at 15 it takes only 1. An explicit span of 7 to 8
    // under kind 0 takes neither.
    const Case cases[] = {{7, 2, 10}, {15, 2, 0}, {7, 0, 0}};
    for (const Case& c : cases) {
        Arrays a;
        // Even with no total lines, the single account becomes record 61.
        a.Build({}, {Account("1050", "1", "K1", kDebit, 0, {{6, 1}, {16, 10}}, {})});
        PeriodContext context;
        context.yearEndSlot = c.yearEndSlot;
        ComputePeriod(a.balances, 0, c.kind, 7, 8, 16, context);
        EXPECT_EQ(a.balances[61].debit, Y(c.debit + (c.kind == 2 ? 1 : 0)))
            << c.yearEndSlot << "/" << c.kind;
    }
}

TEST_F(MedicalPeriodTest, UnknownDivisionIsReportedAndGroupedAsSchemeOne) {
    test::RecordingMessenger messages;
    Arrays a = Loaded();
    // The messages are cleared after loading, so only those from ComputePeriod are counted.
    messages.clear();
    ComputePeriod(a.balances, 0, 0, 1, 16, 3, PeriodContext{});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "事業区分の設定が必要です。");
    EXPECT_EQ(a.balances[11].closing, Y(1650));
}

}  // namespace
}  // namespace rendo
