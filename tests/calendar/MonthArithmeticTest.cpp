/*
 * Checks three month operations. AddMonthsClamped shifts a date by n months and cuts the day to
 * the new month's length. ClosingDate finds the end of an accounting month for a closing day: 1 to
 * 28 closes on that day, 99 on the month's last day, and any other value returns the date
 * unchanged. MonthsBetween counts accounting months between two dates. The last test drives the
 * shift count to the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "calendar/CalendarTestUtil.h"
#include "calendar/MonthArithmetic.h"

namespace rendo {
namespace {

using test::D;
using test::Iso;

struct ShiftCase {
    int n;
    Date from;
    Date expected;
};

TEST(MonthArithmeticTest, AddMonthsClampedCutsTheDayToTheNewMonth) {
    // Leap rules decide the clamp: February has 29 days in 2024 and 2000 but 28 in 2023 and 1900,
    // a century year. Shifting −25 from 2024-03-31 goes two years and one month back, to 2022-02,
    // and is cut to the 28th.
    const ShiftCase cases[] = {
        {1, D(2024, 1, 31), D(2024, 2, 29)},   {1, D(2023, 1, 31), D(2023, 2, 28)},
        {1, D(2024, 3, 31), D(2024, 4, 30)},   {-1, D(2024, 1, 15), D(2023, 12, 15)},
        {0, D(2024, 5, 31), D(2024, 5, 31)},   {11, D(2024, 1, 31), D(2024, 12, 31)},
        {12, D(2024, 2, 29), D(2025, 2, 28)},  {48, D(2024, 2, 29), D(2028, 2, 29)},
        {-12, D(2000, 2, 29), D(1999, 2, 28)}, {-25, D(2024, 3, 31), D(2022, 2, 28)},
        {1, D(1900, 1, 29), D(1900, 2, 28)},   {1, D(2024, 8, 31), D(2024, 9, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Iso(AddMonthsClamped(c.n, c.from)), Iso(c.expected))
            << c.n << " from " << Iso(c.from);
    }
}

TEST(MonthArithmeticTest, ClosingDateEndsTheAccountingMonth) {
    struct Case {
        int n;
        int closing;
        Date from;
        Date expected;
    };
    // A date past the closing day belongs to the next accounting month, and n counts from that
    // month's end. For n = −1 from 2024-01-25 with closing 20, the date first lands on 2024-02-20,
    // then moves one month back to 2024-01-20.
    const Case cases[] = {
        // Closing day 20: the 21st already belongs to next month's accounting month.
        {0, 20, D(2024, 3, 25), D(2024, 4, 20)},
        {0, 20, D(2024, 3, 20), D(2024, 3, 20)},
        {0, 20, D(2024, 3, 21), D(2024, 4, 20)},
        {0, 20, D(2024, 3, 1), D(2024, 3, 20)},
        {11, 20, D(2023, 3, 21), D(2024, 3, 20)},
        {0, 20, D(2023, 12, 31), D(2024, 1, 20)},
        {-1, 20, D(2024, 1, 25), D(2024, 1, 20)},
        // Month end.
        {0, 99, D(2024, 2, 10), D(2024, 2, 29)},
        {0, 99, D(2023, 2, 10), D(2023, 2, 28)},
        {0, 99, D(2024, 1, 31), D(2024, 1, 31)},
        {1, 99, D(2024, 1, 31), D(2024, 2, 29)},
        {2, 99, D(2024, 1, 31), D(2024, 3, 31)},
        {3, 99, D(2024, 1, 31), D(2024, 4, 30)},
        {11, 99, D(2024, 4, 1), D(2025, 3, 31)},
        {10, 99, D(1999, 4, 1), D(2000, 2, 29)},
        {10, 99, D(2099, 4, 1), D(2100, 2, 28)},
        // Edges of the valid closing days.
        {0, 28, D(2024, 2, 29), D(2024, 3, 28)},
        {0, 1, D(2024, 2, 1), D(2024, 2, 1)},
        {0, 1, D(2024, 2, 2), D(2024, 3, 1)},
        // No closing-day shift: the date itself, whatever n says.
        {0, 30, D(2024, 3, 25), D(2024, 3, 25)},
        {0, 0, D(2024, 3, 25), D(2024, 3, 25)},
        {5, 29, D(2024, 3, 25), D(2024, 3, 25)},
        {5, 31, D(2024, 3, 25), D(2024, 3, 25)},
        {5, -1, D(2024, 3, 25), D(2024, 3, 25)},
        {5, 100, D(2024, 3, 25), D(2024, 3, 25)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Iso(ClosingDate(c.n, c.closing, c.from)), Iso(c.expected))
            << "n=" << c.n << " closing=" << c.closing << " from " << Iso(c.from);
    }
}

TEST(MonthArithmeticTest, MonthsBetweenCountsAccountingMonths) {
    struct Case {
        int closing;
        Date from;
        Date to;
        int expected;
    };
    // The count runs from the accounting month holding from to the one holding to. With closing
    // 20, 2023-03-21 lies in the month ending 2023-04-20, and 2024-03-20 ends the month eleven
    // later, so 11; 2023-04-21 already opens the next month, so 1.
    const Case cases[] = {
        {20, D(2023, 3, 21), D(2024, 3, 20), 11},
        {20, D(2023, 3, 21), D(2023, 4, 20), 0},
        {20, D(2023, 3, 21), D(2023, 4, 21), 1},
        {20, D(2023, 3, 21), D(2023, 3, 20), -1},
        {99, D(2024, 4, 1), D(2025, 3, 31), 11},
        {99, D(2024, 4, 1), D(2024, 4, 30), 0},
        {99, D(2024, 4, 1), D(2024, 3, 31), -1},
        {99, D(2024, 10, 1), D(2025, 3, 31), 5},
        // An invalid closing day counts calendar months.
        {0, D(2024, 4, 15), D(2024, 6, 1), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonthsBetween(c.closing, c.from, c.to), c.expected)
            << c.closing << " " << Iso(c.from) << " " << Iso(c.to);
    }
}

TEST(MonthArithmeticTest, ExtremeShiftsStayInsideTheCalendar) {
    // Month counts reaching below year 1 must still give a valid month (no
    // out-of-range table read) and must not overflow.
    for (int n : {INT_MIN, INT_MIN + 1, -30000, INT_MAX}) {
        // Each shift count goes through both AddMonthsClamped and ClosingDate with month-end
        // closing, since each does its own month arithmetic.
        const Ymd a = DecodeDate(AddMonthsClamped(n, D(2024, 1, 31)));
        EXPECT_GE(a.month, 1) << n;
        EXPECT_LE(a.month, 12) << n;
        const Ymd c = DecodeDate(ClosingDate(n, 99, D(2024, 1, 31)));
        EXPECT_GE(c.month, 1) << n;
        EXPECT_LE(c.month, 12) << n;
    }
    // 24289 = 2024 × 12 + 1. Going back 24288 months from January 2024 reaches January of year 0,
    // and one more reaches December of year −1, where the 31st fits.
    EXPECT_EQ(Iso(AddMonthsClamped(-24289, D(2024, 1, 31))), "-001-12-31");
}

}  // namespace
}  // namespace rendo
