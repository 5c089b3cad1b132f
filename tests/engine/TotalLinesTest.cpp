/*
 * Tests how total-line rows are placed into the balance and sort arrays. LoadTotalLines writes
 * each row's name and group into the record of its number and keys that sort entry by the group
 * code, or by kHiddenKey when the statement kind or the row's keskubun hides it; the summary unit
 * decides whether names are decorated. LoadTotalLinesMedical does the same under the medical code
 * system and also rewrites some names, keys and groups. AdjustDivisionLines hides division entries
 * according to facility counts.
 */
#include "engine/TotalLines.h"

#include <gtest/gtest.h>

#include "BooksFixture.h"

namespace rendo {
namespace {

using test::Arrays;

// Builds a row from its number, group code, name and keskubun, leaving the last two fields zero
// and empty; the settlement test fills them with 1 and "T" instead.
TotalLineRow Line(int n, std::string kgroup, std::string name, int keskubun = 0) {
    return {n, std::move(kgroup), std::move(name), keskubun, 0, ""};
}

TEST(TotalLinesTest, LinesOfAnotherStatementKeepTheirNameButStayHidden) {
    Arrays a;
    ResetBalances(a.balances, a.sorts);
    const std::vector<TotalLineRow> rows = {Line(1, "1120", "cash"), Line(2, "1180", "notes", 3),
                                            Line(0, "0000", "none"), Line(51, "9999", "beyond"),
                                            Line(-1, "0001", "negative")};
    LoadTotalLines(a.balances, a.sorts, rows, 2, SummaryUnit::Company);
    EXPECT_EQ(a.sorts[1].key, "1120");
    EXPECT_EQ(a.balances[1].BSPL, "B");
    EXPECT_EQ(a.balances[2].KNAME, "notes");
    EXPECT_EQ(a.balances[2].GROUPM2, "1180");
    EXPECT_EQ(a.sorts[2].key, kHiddenKey);
    EXPECT_TRUE(a.balances[0].KNAME.empty());
    EXPECT_TRUE(a.balances[51].KNAME.empty());
    EXPECT_EQ(a.sorts[51].key, kHiddenKey);
}

TEST(TotalLinesTest, LineNamesAndStatementKindOne) {
    Arrays a;
    ResetBalances(a.balances, a.sorts);
    std::vector<TotalLineRow> rows = test::GeneralTotalLines();
    // Under statement kind 1, entries 2 to 4 are hidden and lose both groups.
    LoadTotalLines(a.balances, a.sorts, rows, 1, SummaryUnit::Company);
    EXPECT_EQ(a.balances[29].KNAME, "line35");
    EXPECT_EQ(a.balances[28].BSPL, "P");
    EXPECT_EQ(a.balances[27].BSPL, "B");
    for (int n : {2, 3, 4}) {
        EXPECT_EQ(a.sorts[n].key, kHiddenKey) << n;
        EXPECT_TRUE(a.balances[n].GROUPM1.empty()) << n;
        EXPECT_TRUE(a.balances[n].GROUPM2.empty()) << n;
    }
    EXPECT_EQ(a.sorts[5].key, "1390");
}

TEST(TotalLinesTest, SettlementStatementsDecorateNames) {
    std::vector<TotalLineRow> rows;
    for (int n : {1, 5, 6, 19}) rows.push_back({n, std::to_string(1000 + n), "plus", 0, 1, "T"});
    struct Case {
        SummaryUnit unit;
        std::vector<std::string> names;  // of lines 1, 5, 6, 19
    };
    const Case cases[] = {
        {SummaryUnit::Settlement, {"plus", "\x81\x79T\x81\x7A", "\x81\x69T\x81\x6A", "T"}},
        {SummaryUnit::SettlementWithPreviousYear,
         {"plus", "\x81\x79T\x81\x7A", "\x81\x69T\x81\x6A", "T"}},
        {SummaryUnit::Company, {"plus", "plus", "plus", "plus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        Arrays a;
        ResetBalances(a.balances, a.sorts);
        LoadTotalLines(a.balances, a.sorts, rows, 2, c.unit);
        EXPECT_EQ(a.balances[1].KNAME, c.names[0]);
        EXPECT_EQ(a.balances[5].KNAME, c.names[1]);
        EXPECT_EQ(a.balances[6].KNAME, c.names[2]);
        EXPECT_EQ(a.balances[19].KNAME, c.names[3]);
    }
}

TEST(TotalLinesTest, MedicalNamesForAllDivisions) {
    test::CodeSystemScope medical(true);
    Arrays a;
    ResetBalances(a.balances, a.sorts);
    const std::string igyou = "\x88\xE3\x8B\xC6", jigyou = "\x8E\x96\x8B\xC6";
    const std::string rinji = "\x97\xD5\x8E\x9E", tokubetu = "\x93\xC1\x95\xCA";
    // The bytes of 医業 after a lead byte are no 医業.
    const std::string straddling = "\x82\x88\xE3\x8B\xC6";
    const std::vector<TotalLineRow> rows = {
        Line(1, "1000", "first"),  Line(2, "3180", "fund"),
        Line(3, "3800", "x"),      Line(4, "3900", "y"),
        Line(5, "4180", igyou),    Line(6, "4200", igyou + rinji + igyou),
        Line(7, "4480", igyou),    Line(8, "4500", straddling),
        Line(9, "4600", igyou, 1),
    };
    LoadTotalLinesMedical(a.balances, a.sorts, rows, 2, 0, true);
    EXPECT_EQ(a.sorts[1].key, kHiddenKey);
    EXPECT_EQ(a.sorts[2].key, "3680");
    EXPECT_EQ(a.balances[2].KNAME, "\x8A\xEE\x8B\xE0\x8D\x87\x8C\x76");
    EXPECT_EQ(a.balances[3].KNAME, "\x8F\x83\x8E\x91\x8E\x59\x82\xCC\x95\x94\x8D\x87\x8C\x76");
    EXPECT_EQ(a.balances[4].KNAME,
              "\x95\x89\x8D\xC2\x8F\x83\x8E\x91\x8E\x59\x82\xCC\x95\x94\x8D\x87\x8C\x76");
    EXPECT_EQ(a.balances[5].KNAME, igyou);
    EXPECT_EQ(a.balances[6].KNAME, jigyou + tokubetu + jigyou);
    EXPECT_EQ(a.balances[7].KNAME,
              "\x82\xBB\x82\xCC\x91\xBC\x8E\x96\x8B\xC6\x8E\xFB\x89\x76\x8D\x87\x8C\x76");
    EXPECT_EQ(a.balances[8].KNAME, straddling);
    EXPECT_EQ(a.balances[9].KNAME, igyou);  // hidden lines keep their name
    EXPECT_EQ(a.balances[6].groupCode3, "4200");
    // Records 18, 32 and 39 get fixed GROUPM1 codes although no row names them. groupCode3 follows
    // the group on records 6 and 18 but stays empty on 39.
    EXPECT_EQ(a.balances[18].GROUPM1, "3460");
    EXPECT_EQ(a.balances[18].groupCode3, "3460");
    EXPECT_EQ(a.balances[32].GROUPM1, "4800");
    EXPECT_EQ(a.balances[39].GROUPM1, "6780");
    EXPECT_TRUE(a.balances[39].groupCode3.empty());
}

TEST(TotalLinesTest, MedicalNamesOfOneDivisionStay) {
    test::CodeSystemScope medical(true);
    Arrays a;
    ResetBalances(a.balances, a.sorts);
    const std::string igyou = "\x88\xE3\x8B\xC6";
    LoadTotalLinesMedical(a.balances, a.sorts, std::vector{Line(6, "4200", igyou)}, 2, 1, false);
    EXPECT_EQ(a.balances[6].KNAME, igyou);
}

TEST(TotalLinesTest, DivisionLinesFollowTheFacilities) {
    struct Case {
        std::array<std::int64_t, 4> counts;  // divisions 8, 4, 2, 1
        std::array<bool, 5> visible;         // entries 26, 28, 30, 31, 32
    };
    // In these cases, entries 26, 28, 30 and 31 show exactly when divisions 8, 4, 2 and 1 have a
    // non-zero count, and entry 32 shows only when two or more divisions do. For example,
    // {0,0,1,1} shows 30, 31 and 32.
    const Case cases[] = {
        {{1, 2, 0, 3}, {true, true, false, true, true}},
        {{0, 0, 0, 5}, {false, false, false, true, false}},
        {{0, 0, 1, 1}, {false, false, true, true, true}},
        {{0, 0, 0, 0}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<TQSORT> sorts(40);
        // Every checked entry starts visible, so any kHiddenKey found afterwards comes from
        // AdjustDivisionLines.
        for (int n : {26, 28, 30, 31, 32}) sorts[n].key = std::to_string(4000 + n);
        AdjustDivisionLines(sorts, c.counts);
        const int entries[] = {26, 28, 30, 31, 32};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(sorts[entries[k]].key != kHiddenKey, c.visible[k]) << entries[k];
    }
}

}  // namespace
}  // namespace rendo
