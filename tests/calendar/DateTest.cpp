/*
 * Tests the date functions, which convert between calendar dates and a signed count of days with
 * 1899-12-30 as day 0. EncodeDate throws on impossible dates, while TryEncodeDate reports them
 * without throwing. ParseSlashDate accepts only strict year/month/day text. The round-trip test
 * walks every day over six centuries and checks that each count decodes to the day after the
 * previous one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "calendar/CalendarTestUtil.h"
#include "calendar/Date.h"

namespace rendo {
namespace {

// 1900-03-01 is 61 = 2 for January 1, plus 31, plus 28, so 1900 has no February 29 in this count.
// Dates before day 0 are negative, down to year 1.
TEST(DateTest, EncodesTheDesktopDayCount) {
    struct Case {
        int y, m, d;
        Date days;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 29, -1},  {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2024, 4, 1, 45383}, {1989, 1, 8, 32516}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(DecodeDate(c.days), (Ymd{c.y, c.m, c.d})) << c.days;
    }
}

TEST(DateTest, DecodeAndEncodeAgreeOnEveryDayAcrossCenturies) {
    // 1800-01-01 .. 2400-12-31 spans the 1900 non-leap and 2000/2400 leap years.
    const Date first = EncodeDate(1800, 1, 1);
    const Date last = EncodeDate(2400, 12, 31);
    // prev starts at the day before first so that the first step has something to compare with.
    Ymd prev = DecodeDate(first - 1);
    for (Date day = first; day <= last; ++day) {
        const Ymd d = DecodeDate(day);
        ASSERT_EQ(EncodeDate(d.year, d.month, d.day), day);
        const bool nextDay = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
        // A month boundary counts only if the previous day was the last of its month, so a skipped
        // or repeated day fails.
        const bool nextMonth = d.day == 1 && prev.day == DaysOfMonth(prev.year, prev.month) &&
                               (d.month == prev.month + 1 ||
                                (d.month == 1 && prev.month == 12 && d.year == prev.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << day;
        prev = d;
    }
}

TEST(DateTest, RejectsInvalidDates) {
    struct Case {
        int y, m, d;
    };
    const Case cases[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                          {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d)) << c.y << "/" << c.m << "/" << c.d;
        // Years run only from 1 to 9999.
        EXPECT_THROW(EncodeDate(c.y, c.m, c.d), std::invalid_argument);
    }
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29));
}

TEST(DateTest, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{2024, true},  {2023, false}, {1900, false}, {2000, true},
                          {2100, false}, {2400, true},  {1988, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLeapYearSafe(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysOfMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    // An invalid month gives 0 days rather than throwing.
    EXPECT_EQ(DaysOfMonth(2024, 13), 0);
}

// Months and days of one or two digits are accepted. A five-digit year, a three-digit month, a
// sign, a dash separator, trailing space, a missing field or non-digits are all refused, and so is
// a date that does not exist.
TEST(DateTest, ParsesSlashDatesWithoutLocale) {
    struct Case {
        const char* text;
        int y, m, d;  // y = 0: not a date
    };
    const Case cases[] = {
        {"1989/01/08", 1989, 1, 8},  {"2019/5/1", 2019, 5, 1},
        {"2024/02/29", 2024, 2, 29}, {"2023/02/29", 0, 0, 0},
        {"1989-01-08", 0, 0, 0},     {"1989/01/08 ", 0, 0, 0},
        {"1989/01", 0, 0, 0},        {"", 0, 0, 0},
        {"1989/-1/08", 0, 0, 0},     {"01989/01/08", 0, 0, 0},
        {"1989/001/08", 0, 0, 0},    {"平成/01/08", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseSlashDate(c.text);
        if (c.y == 0) {
            EXPECT_FALSE(parsed) << c.text;
        } else {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(*parsed, EncodeDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(DateTest, DayOfAndAddDays) {
    using test::D;
    EXPECT_EQ(DayOf(D(2024, 2, 29)), 29);
    // AddDays takes the count first and the date second, and it crosses month and year ends.
    EXPECT_EQ(AddDays(1, D(2024, 2, 28)), D(2024, 2, 29));
    EXPECT_EQ(AddDays(1, D(2023, 2, 28)), D(2023, 3, 1));
    EXPECT_EQ(AddDays(-1, D(2024, 1, 1)), D(2023, 12, 31));
}

}  // namespace
}  // namespace rendo
