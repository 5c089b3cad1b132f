// The period of a run on real fiscal years: the slots its balances are
// computed for, and the month its span is said to end in.
#include "calendar/SlotPeriod.h"

#include <gtest/gtest.h>

#include "calendar/CalendarTestUtil.h"

namespace rendo {
namespace {

using test::D;

TEST(SlotPeriodTest, SlotsAndEndMonthOfFiscalYears) {
    struct Case {
        const char* name;
        Date kishu, kimatu, kaisi;
        int kaisiNo;
        int endCell;  // -1: the year's last cell
        int startSlot, endSlot;
        int endMonth;  // accounting month 1..12 the span is said to end in
    };
    const Case cases[] = {
        {"twelve months", D(2024, 4, 1), D(2025, 3, 31), D(2024, 4, 1), 1, -1, 1, 16, 12},
        {"to the second settlement", D(2024, 4, 1), D(2025, 3, 31), D(2024, 4, 1), 1, 7, 1, 8, 6},
        {"input from month 5", D(2023, 4, 1), D(2024, 3, 31), D(2023, 8, 1), 5, 9, 6, 10, 8},
        // Seven months: the last cell, the one after October's, is the
        // year-end settlement, and the span ends in October.
        {"short year to its end", D(2024, 4, 1), D(2024, 10, 31), D(2024, 4, 1), 1, -1, 1, 16, 7},
        {"short year before its end", D(2024, 4, 1), D(2024, 10, 31), D(2024, 4, 1), 1, 8, 1, 9, 7},
        // Nine months end on a quarter: the last cell is the settlement.
        {"short year on a quarter", D(2024, 7, 10), D(2025, 3, 31), D(2024, 7, 10), 1, -1, 1, 16,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FiscalYearFigures f =
            ComputeFiscalYearFigures(99, c.kishu, c.kimatu, c.kaisi, c.kaisiNo);
        SlotPeriod period = SlotPeriod::OfYear(f.inputStartSlotIndex, f.yearEndSlot);
        if (c.endCell >= 0) {
            ASSERT_TRUE(period.MayEndAt(c.endCell));
            period.endCell = c.endCell;
        }
        EXPECT_EQ(period.StartSlot(), c.startSlot);
        EXPECT_EQ(period.EndSlot(), c.endSlot);
        EXPECT_EQ(MonthsThroughSlot[period.EndMonthCell()], c.endMonth);
        EXPECT_FALSE(period.MayEndAt(period.startCell - 1));
        EXPECT_FALSE(period.MayEndAt(period.lastCell + 1));
    }
}

}  // namespace
}  // namespace rendo
