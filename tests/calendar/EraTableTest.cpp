/*
 * Checks the era table and DateToWareki, which turns a date into an era name, sign and era year.
 * It covers the default table's rows and newest-first order, and the era chosen on each side of
 * every era's first day. It also covers the Gregorian year given back when no row covers a date or
 * the table is empty, and how a replaced table with a blank row is walked. The era year is the
 * Gregorian year minus the row's firstYear plus one, and month and day pass through unchanged.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarTestUtil.h"
#include "calendar/EraTable.h"

namespace rendo {
namespace {

using test::D;
using test::Iso;

class EraTableTest : public ::testing::Test {
protected:
    test::EraStateGuard guard_;
};

TEST_F(EraTableTest, DefaultTableIsNewestFirstAndEndsWithReiwa) {
    // Emptied first so the build starts from a known state, whatever an earlier test left in the
    // table.
    SetGengoTable({});
    BuildDefaultEraTable();
    struct Row {
        const char* name;
        const char* sign;
        Date start;
        int firstYear;
    };
    const Row rows[] = {
        {"令和", "R", D(2019, 5, 1), 2019},   {"平成", "H", D(1989, 1, 8), 1989},
        {"昭和", "S", D(1926, 12, 25), 1926}, {"大正", "T", D(1912, 7, 30), 1912},
        {"明治", "M", D(1868, 9, 8), 1868},
    };
    const TGengoArray& table = GengoTable();
    // ASSERT rather than EXPECT, because the loop below reads rows[i] for every index of the
    // table.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, rows[i].name) << i;
        EXPECT_EQ(table[i].sign, rows[i].sign) << i;
        EXPECT_EQ(Iso(table[i].startDate), Iso(rows[i].start)) << i;
        EXPECT_EQ(table[i].firstYear, rows[i].firstYear) << i;
    }
    // Building again replaces rather than appends.
    BuildDefaultEraTable();
    EXPECT_EQ(GengoTable().size(), std::size(rows));
}

TEST_F(EraTableTest, DateToWarekiAtEachEraBoundary) {
    BuildDefaultEraTable();
    struct Case {
        Date date;
        const char* name;
        const char* sign;
        int year;
    };
    // Each era's first day is paired with the day before it. For 2019-04-30 under the row starting
    // in 1989, the year is 2019 − 1989 + 1 = 31, and 1989-01-07 under the 1926 row gives 64.
    const Case cases[] = {
        {D(2019, 4, 30), "平成", "H", 31}, {D(2019, 5, 1), "令和", "R", 1},
        {D(2024, 4, 1), "令和", "R", 6},   {D(1989, 1, 7), "昭和", "S", 64},
        {D(1989, 1, 8), "平成", "H", 1},   {D(1926, 12, 24), "大正", "T", 15},
        {D(1926, 12, 25), "昭和", "S", 1}, {D(1912, 7, 29), "明治", "M", 45},
        {D(1912, 7, 30), "大正", "T", 1},  {D(1900, 1, 1), "明治", "M", 33},
    };
    for (const auto& c : cases) {
        const TWarekiRec w = DateToWareki(c.date);
        EXPECT_EQ(w.name, c.name) << Iso(c.date);
        EXPECT_EQ(w.sign, c.sign) << Iso(c.date);
        EXPECT_EQ(w.year, c.year) << Iso(c.date);
        const Ymd ymd = DecodeDate(c.date);
        EXPECT_EQ(w.month, ymd.month) << Iso(c.date);
        EXPECT_EQ(w.day, ymd.day) << Iso(c.date);
    }
}

TEST_F(EraTableTest, NoEraGivesTheGregorianYear) {
    BuildDefaultEraTable();
    // Date{0}, Date{-1} and 1868-01-01 all fall before the oldest row's start, 1868-09-08, so no
    // era applies to any of them.
    for (Date d : {Date{0}, Date{-1}, D(1868, 1, 1)}) {
        const TWarekiRec w = DateToWareki(d);
        const Ymd ymd = DecodeDate(d);
        EXPECT_TRUE(w.name.empty()) << Iso(d);
        EXPECT_TRUE(w.sign.empty()) << Iso(d);
        EXPECT_EQ(w.year, ymd.year) << Iso(d);
        EXPECT_EQ(w.month, ymd.month) << Iso(d);
        EXPECT_EQ(w.day, ymd.day) << Iso(d);
    }

    SetGengoTable({});
    const TWarekiRec w = DateToWareki(D(2024, 4, 1));
    EXPECT_TRUE(w.name.empty());
    EXPECT_EQ(w.year, 2024);
    EXPECT_EQ(w.month, 4);
    EXPECT_EQ(w.day, 1);
}

TEST_F(EraTableTest, ReplacedRowsDecide) {
    // A table as the system database might hold it, with a newer era on top
    // and a blank row that ends the list.
    SetGengoTable({
        {"新元号", "N", D(2040, 1, 1), 2040},
        {"令和", "R", D(2019, 5, 1), 2019},
        {"", "", D(1989, 1, 8), 1989},
        {"昭和", "S", D(1926, 12, 25), 1926},
    });
    EXPECT_EQ(DateToWareki(D(2040, 1, 1)).name, "新元号");
    // 2040-01-01 is the new row's own first day, so its year is 1; a day earlier, the 2019 row
    // gives 2039 − 2019 + 1 = 21.
    EXPECT_EQ(DateToWareki(D(2040, 1, 1)).year, 1);
    EXPECT_EQ(DateToWareki(D(2039, 12, 31)).name, "令和");
    EXPECT_EQ(DateToWareki(D(2039, 12, 31)).year, 21);
    // The blank row stops the walk: the last era seen stays, counted from its own year.
    const TWarekiRec before = DateToWareki(D(1990, 1, 1));
    EXPECT_EQ(before.name, "令和");
    // The era year is not kept positive: 1990 − 2019 + 1 gives −28.
    EXPECT_EQ(before.year, 1990 - 2019 + 1);
}

}  // namespace
}  // namespace rendo
