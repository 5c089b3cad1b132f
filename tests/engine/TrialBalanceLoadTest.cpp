/*
 * Tests BuildTrialBalance, mostly through the fixture's Arrays::Build. Account rows fill records
 * from 51 onward (61 under the medical code system) with per-slot net and running balances and
 * sub-account lists, and the sort table interleaves accounts with total lines by key. Each account
 * row is followed by as many sub-account rows as its HOJCNT says, and the row after those is read
 * as an account again. A later Build replaces an earlier one, and records it leaves unfilled end
 * up empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BooksFixture.h"
#include "engine/TrialBalanceRows.h"

namespace rendo {
namespace {

using test::Account;
using test::Arrays;
using test::Books;
using test::Sub;
using test::Y;

TEST(TrialBalanceLoadTest, NetAndRunningFollowTheBalanceKind) {
    struct Case {
        std::int32_t taishaku;
        Money net1, running1;
    };
    // Opening 100, debit 30 and credit 10 in slot 1.
    const Case cases[] = {{kDebit, Y(20), Y(120)},
                          {kDebitContra, Y(20), Y(120)},
                          {kCredit, Y(-20), Y(80)},
                          {kCreditContra, Y(-20), Y(80)}};
    // Debit kinds net 30 - 10 = 20 and run to 100 + 20 = 120; credit kinds net -20 and run to 80.
    // Slot 0 holds the opening balance, and slot 16 still holds slot 1's running value because no
    // later slot moves.
    for (const Case& c : cases) {
        Arrays a;
        a.Build({}, {Account("1110", "1", "K1", c.taishaku, 100, {{1, 30}}, {{1, 10}})});
        const TBALANCE& r = a.balances[51];
        EXPECT_EQ(r.netSlots[0], Y(100)) << c.taishaku;
        EXPECT_EQ(r.runningSlots[0], Y(100));
        EXPECT_EQ(r.netSlots[1], c.net1) << c.taishaku;
        EXPECT_EQ(r.runningSlots[1], c.running1) << c.taishaku;
        EXPECT_EQ(r.runningSlots[16], c.running1);
        EXPECT_EQ(r.kaisizanCopy, Y(100));
    }
}

TEST(TrialBalanceLoadTest, RunningBalanceOverTheYear) {
    Arrays a;
    a.Build({}, Books().Rows());
    const TBALANCE& cash = a.balances[test::kCash];
    EXPECT_EQ(cash.KCODE, "K101");
    // A running balance carries unchanged through slots without movement: 1200 from slot 1 to 4,
    // then 1370 from slot 6 to 15.
    EXPECT_EQ(cash.runningSlots[1], Y(1200));
    EXPECT_EQ(cash.runningSlots[4], Y(1200));
    EXPECT_EQ(cash.runningSlots[5], Y(1400));
    EXPECT_EQ(cash.runningSlots[6], Y(1370));
    EXPECT_EQ(cash.runningSlots[15], Y(1370));
    EXPECT_EQ(cash.runningSlots[16], Y(1320));
    const TBALANCE& allowance = a.balances[test::kAllowance];
    EXPECT_EQ(allowance.runningSlots[16], Y(30));
    EXPECT_EQ(a.balances[test::kExpense].KCODE, "K501");
    // The record after the last account has an empty KCODE, so filling stops with the rows.
    EXPECT_TRUE(a.balances[test::kExpense + 1].KCODE.empty());
}

TEST(TrialBalanceLoadTest, BlankHcodeRowBecomesTheFirstSubAccount) {
    Arrays a;
    a.Build({}, Books().Rows());
    const TBALANCE& ar = a.balances[test::kReceivable];
    // The sub-account with a blank HCODE ends up first, its HCODE stored as a single space, ahead
    // of C1 and C2.
    ASSERT_EQ(ar.HOJCNT, 3);
    ASSERT_EQ(ar.hojo.size(), 3u);
    EXPECT_EQ(ar.hojo[0].HCODE, " ");
    EXPECT_EQ(ar.hojo[0].runningSlots[16], Y(100));
    EXPECT_EQ(ar.hojo[1].HCODE, "C1");
    EXPECT_EQ(ar.hojo[1].runningSlots[16], Y(400));
    EXPECT_EQ(ar.hojo[2].HCODE, "C2");
    EXPECT_EQ(ar.hojo[2].runningSlots[5], Y(-100));
    // The account after the sub-accounts is read as an account.
    EXPECT_EQ(a.balances[test::kAllowance].KCODE, "K139");
}

TEST(TrialBalanceLoadTest, MissingSubAccountRowStaysEmpty) {
    TrialBalanceRow ar = Account("1130", "135", "K135", kDebit, 500);
    ar.HOJCNT = 2;
    const TrialBalanceRow next = Account("1910", "201", "K201", kCredit, 600);
    Arrays a;
    // HOJCNT asks for two sub-accounts but only C1 follows. The second keeps an empty HCODE and a
    // zero opening, and the next account row is not taken for it but lands in record 52.
    a.Build({}, {ar, Sub(ar, "C1", 500), next});
    const TBALANCE& r = a.balances[51];
    ASSERT_EQ(r.HOJCNT, 2);
    EXPECT_EQ(r.hojo[0].HCODE, "C1");
    EXPECT_EQ(r.hojo[0].KAISIZAN, Y(500));
    EXPECT_TRUE(r.hojo[1].HCODE.empty());
    EXPECT_EQ(r.hojo[1].KAISIZAN, 0);
    EXPECT_EQ(a.balances[52].KCODE, "K201");
    EXPECT_EQ(a.balances[52].KAISIZAN, Y(600));
}

TEST(TrialBalanceLoadTest, NextAccountsBlankHcodeIsNotTakenAsUnassignedPart) {
    // Account rows carry no HCODE; a sub-account count without sub-account
    // rows must not count the next account's row as an unassigned part.
    TrialBalanceRow ar = Account("1130", "135", "K135", kDebit, 500);
    ar.HOJCNT = 1;
    Arrays a;
    a.Build({}, {ar, Account("1910", "201", "K201", kCredit, 600)});
    EXPECT_EQ(a.balances[51].HOJCNT, 1);
    EXPECT_EQ(a.balances[52].KCODE, "K201");
}

TEST(TrialBalanceLoadTest, Rows9900AreSkipped) {
    Arrays a;
    // A "9900" row takes no record, so K2 fills record 52 right after K1.
    a.Build({}, {Account("1110", "1", "K1", kDebit, 1), Account("9900", "99", "K99", kDebit, 9),
                 Account("1120", "2", "K2", kDebit, 2)});
    EXPECT_EQ(a.balances[51].KCODE, "K1");
    EXPECT_EQ(a.balances[52].KCODE, "K2");
    EXPECT_TRUE(a.balances[53].KCODE.empty());
    // Line 30 keeps its fixed key "5882" even without total-line rows.
    EXPECT_EQ(a.VisibleOrder(), (std::vector<int>{51, 52, 30}));
}

TEST(TrialBalanceLoadTest, KeysAndTheirOrder) {
    Arrays a;
    TrialBalanceRow moved = Account("5300", "531", "K531", kDebit, 0, {}, {}, "P");
    moved.GROUPM2 = "5310";
    // A key joins the four-character group with the code cut or space-padded to four characters:
    // "12" gives "111012  ", and "1234567" gives "11101234". The "P" row with GROUPM2 is keyed
    // "5881531 ", so entry 30's key "5882" sorts right after it.
    a.Build({}, {Account("1110", "12", "K12", kDebit, 0),
                 Account("1110", "1234567", "K1234", kDebit, 0), moved});
    EXPECT_EQ(a.sorts[0].key, "111012  ");
    EXPECT_EQ(a.sorts[1].key, "11101234");
    EXPECT_EQ(a.sorts[2].key, "5881531 ");
    EXPECT_EQ(a.sorts[3].index, 30);
    EXPECT_EQ(a.sorts[4].key, kHiddenKey);
}

TEST(TrialBalanceLoadTest, EqualKeysTakeTheQuicksortOrder) {
    struct Case {
        std::vector<TrialBalanceRow> rows;
        std::vector<int> order;
    };
    // Orders traced through the quicksort's steps over entries 0..last.
    const Case cases[] = {
        {{Account("1110", "01", "A", kDebit, 0), Account("1130", "0200A", "B", kDebit, 0),
          Account("1130", "0200B", "C", kDebit, 0)},
         {51, 53, 52, 30}},
        {{Account("1130", "0200A", "A", kDebit, 0), Account("1130", "0200B", "B", kDebit, 0),
          Account("1130", "0200C", "C", kDebit, 0), Account("1130", "0200D", "D", kDebit, 0)},
         {52, 51, 54, 53, 30}},
    };
    // Codes "0200A" to "0200D" all cut to "0200", which gives equal keys "11300200". The sort is
    // not stable, so record 53 precedes 52 in the first case, and four equal keys come out 52, 51,
    // 54, 53.
    for (const Case& c : cases) {
        Arrays a;
        a.Build({}, c.rows);
        EXPECT_EQ(a.VisibleOrder(), c.order);
    }
}

TEST(TrialBalanceLoadTest, TotalLinesAndAccountsInterleave) {
    Arrays a;
    TrialBalanceLoad load;
    load.genkaUse = false;
    a.Build(test::GeneralTotalLines(), Books().Rows(), load);
    const std::vector<int> order = a.VisibleOrder();
    ASSERT_GE(order.size(), 6u);
    // cash (1110) before line 1 (1120), then receivables and allowance before line 2 (1180).
    EXPECT_EQ(order[0], test::kCash);
    EXPECT_EQ(order[1], 1);
    EXPECT_EQ(order[2], test::kReceivable);
    EXPECT_EQ(order[3], test::kAllowance);
    EXPECT_EQ(order[4], 2);
    for (int hidden : {29, 35}) EXPECT_EQ(std::count(order.begin(), order.end(), hidden), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), 30), 1);
}

TEST(TrialBalanceLoadTest, NoRowsLeavesAccountsEmptyAndSortsTotalLinesOnly) {
    Arrays a;
    // A stale KCODE in record 60 has to be cleared by the build.
    a.balances[60].KCODE = "stale";
    a.Build(test::GeneralTotalLines(), {});
    for (std::size_t i = 51; i < a.balances.size(); ++i) EXPECT_FALSE(a.balances[i].IsAccount());
    // With no account rows, every entry from 51 keeps kHiddenKey and its own index.
    for (std::size_t i = 51; i < a.sorts.size(); ++i) {
        EXPECT_EQ(a.sorts[i].key, kHiddenKey);
        EXPECT_EQ(a.sorts[i].index, static_cast<int>(i));
    }
    EXPECT_EQ(a.sorts[0].index, 1);  // line 1 has the lowest code
}

TEST(TrialBalanceLoadTest, RowsBeyondTheArrayAreDropped) {
    std::vector<TrialBalanceRow> rows;
    for (int n = 0; n < 460; ++n)
        rows.push_back(
            Account("1110", std::to_string(1000 + n), "K" + std::to_string(n), kDebit, 1));
    Arrays a;
    // Records 51 to the last hold 449 accounts, so rows 0 to 448 are kept, K448 ends in the last
    // record, and the other 11 rows are dropped.
    a.Build({}, rows);
    EXPECT_EQ(a.balances.back().KCODE, "K448");
    EXPECT_EQ(a.VisibleOrder().size(), 449u + 1);  // and line 30
}

TEST(TrialBalanceLoadTest, DepartmentsAddIntoTheSameRecords) {
    TrialBalanceRow first = Account("1130", "135", "K135", kDebit, 100, {{1, 30}}, {});
    first.HOJCNT = 1;
    TrialBalanceRow second = Account("1130", "135", "K135", kDebit, 50, {}, {{2, 10}});
    second.HOJCNT = 1;
    const std::vector<std::vector<TrialBalanceRow>> sets = {
        {first, Sub(first, "C1", 100, {{1, 30}})}, {second, Sub(second, "C1", 50, {}, {{2, 10}})}};
    Arrays a;
    TrialBalanceLoad load;
    load.unit = SummaryUnit::DepartmentGroup;
    // Under DepartmentGroup both row sets add into record 51: openings 100 + 50 = 150, then 150 +
    // 30 - 10 = 170 by slot 16. Sub-account C1 sums the same way and reaches 170 at slot 2, where
    // the credit falls.
    BuildTrialBalance(a.balances, a.sorts, {}, sets, load);
    const TBALANCE& r = a.balances[51];
    EXPECT_EQ(r.KAISIZAN, Y(150));
    EXPECT_EQ(r.runningSlots[16], Y(170));
    ASSERT_EQ(r.HOJCNT, 1);
    EXPECT_EQ(r.hojo[0].KAISIZAN, Y(150));
    EXPECT_EQ(r.hojo[0].runningSlots[2], Y(170));
}

TEST(TrialBalanceLoadTest, SecondLoadReplacesTheFirst) {
    Arrays a;
    a.Build({}, Books().Rows());
    TrialBalanceRow ar = Books().receivable;
    ar.HOJCNT = 2;
    // This rewrites record 51 with C9 and an empty second sub-account, and clears record 52, which
    // the first Build had filled.
    a.Build({}, {ar, Sub(ar, "C9", 500)});
    const TBALANCE& r = a.balances[51];
    EXPECT_EQ(r.KAISIZAN, Y(500));
    ASSERT_EQ(r.HOJCNT, 2);
    EXPECT_EQ(r.hojo[0].HCODE, "C9");
    EXPECT_EQ(r.hojo[0].KAISIZAN, Y(500));
    EXPECT_TRUE(r.hojo[1].HCODE.empty());
    EXPECT_EQ(r.hojo[1].KAISIZAN, 0);
    EXPECT_FALSE(a.balances[52].IsAccount());
}

TEST(TrialBalanceLoadTest, MedicalLoadStartsAtRecord61AndKeepsRows9900) {
    test::CodeSystemScope medical(true);
    EXPECT_EQ(BalanceCount(), 700);
    Arrays a;
    ASSERT_EQ(a.balances.size(), 700u);
    TrialBalanceRow capital = Account("3110", "311", "K311", kCredit, 100);
    capital.KNAME = "\x8E\x91\x96\x7B\x8B\xE0";  // 資本金
    TrialBalanceRow scheme2 = Account("1110", "101", "K101", kDebit, 0);
    scheme2.GROUPR1 = "1210";
    scheme2.GROUPR2 = "1220";
    TrialBalanceLoad load;
    load.hasFoundationFund = true;
    load.division = 16;
    // The foundation fund renames the capital row, the "9900" row is kept in record 62, and
    // division 16 groups scheme2 by its own group rather than by GROUPR1.
    a.Build({}, {capital, Account("9900", "99", "K99", kDebit, 0), scheme2}, load);
    EXPECT_EQ(a.balances[61].KNAME, "\x8A\xEE\x8B\xE0");  // 基金
    EXPECT_EQ(a.balances[62].KCODE, "K99");
    EXPECT_EQ(a.balances[63].GROUPM1, "1110");
    EXPECT_EQ(a.balances[63].groupCode3, "1110");
    // The medical sort starts at entry 1.
    EXPECT_EQ(a.sorts[0].index, 0);
    EXPECT_EQ(a.sorts[1].index, 63);
    EXPECT_EQ(a.sorts[2].index, 61);
    EXPECT_EQ(a.sorts[3].index, 62);
    EXPECT_EQ(a.sorts[2].key, "3610311 ");

    load.division = 2;  // scheme 2 groups by GROUPR1
    a.Build({}, {scheme2}, load);
    // Under division 2, GROUPR1 becomes both GROUPM1 and groupCode3, and GROUPR2 becomes GROUPM2.
    EXPECT_EQ(a.balances[61].GROUPM1, "1210");
    EXPECT_EQ(a.balances[61].groupCode3, "1210");
    EXPECT_EQ(a.balances[61].GROUPM2, "1220");
}

}  // namespace
}  // namespace rendo
