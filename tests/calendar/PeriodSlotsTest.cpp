/*
 * Checks how accounting months map onto slots, and how dates, fiscal years and slot ends are
 * placed in them. As the tables here show, months 1 to 12 fill slot numbers 1 to 15 and skip 4, 8
 * and 12. A quarter's last month moves to settlement slot 4, 8, 12 or 16 when the settlement flag
 * is 1. SlotOfDate and SlotEndDate are checked against the three fiscal years from Years(), and
 * ComputeFiscalYearFigures against worked figures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "calendar/CalendarTestUtil.h"
#include "calendar/MonthArithmetic.h"
#include "calendar/PeriodSlots.h"

namespace rendo {
namespace {

using test::D;
using test::Iso;

TEST(PeriodSlotsTest, MonthAndSlotMappings) {
    // A month index m maps to slot m + m / 3 + 1, so index 3, the fourth month, skips slot 4 and
    // lands in 5, and index 11 lands in 15.
    const int slotOfMonthIndex[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(MonthIndexToSlot(i), slotOfMonthIndex[i]) << i;
        // Accounting month i + 1 lies in the slot with index slot − 1.
        EXPECT_EQ(MonthToSlotIndex(i + 1), slotOfMonthIndex[i] - 1) << i + 1;
        EXPECT_EQ(IsSettlementSlot[MonthToSlotIndex(i + 1)], 0) << i + 1;
        // At a month's own slot index, MonthsThroughSlot gives that month's number, so index 14
        // holds 12.
        EXPECT_EQ(MonthsThroughSlot[MonthToSlotIndex(i + 1)], i + 1) << i + 1;
    }
    for (int bad : {-1, 12, 16, -2147483647 - 1}) EXPECT_EQ(MonthIndexToSlot(bad), -1) << bad;
    // Out-of-range months give index 0, the first slot, where MonthIndexToSlot gives −1.
    for (int bad : {0, 13, -1}) EXPECT_EQ(MonthToSlotIndex(bad), 0) << bad;
}

struct YearCase {
    const char* name;
    int closing;
    Date yearStart;
    Date yearEnd;
    std::vector<Date> monthEnds;  // last day of accounting months 1..
};

// A March year end with month-end closing, a closing day of 20, and a short
// first year (founded in July) that still ends in March.
std::vector<YearCase> Years() {
    // The short first year has nine month ends. Its first accounting month runs from 2024-07-10 to
    // 2024-07-31, and February 2025 ends on the 28th.
    return {
        {"month end, leap February",
         99,
         D(2023, 4, 1),
         D(2024, 3, 31),
         {D(2023, 4, 30), D(2023, 5, 31), D(2023, 6, 30), D(2023, 7, 31), D(2023, 8, 31),
          D(2023, 9, 30), D(2023, 10, 31), D(2023, 11, 30), D(2023, 12, 31), D(2024, 1, 31),
          D(2024, 2, 29), D(2024, 3, 31)}},
        {"closing 20",
         20,
         D(2023, 3, 21),
         D(2024, 3, 20),
         {D(2023, 4, 20), D(2023, 5, 20), D(2023, 6, 20), D(2023, 7, 20), D(2023, 8, 20),
          D(2023, 9, 20), D(2023, 10, 20), D(2023, 11, 20), D(2023, 12, 20), D(2024, 1, 20),
          D(2024, 2, 20), D(2024, 3, 20)}},
        {"short first year",
         99,
         D(2024, 7, 10),
         D(2025, 3, 31),
         {D(2024, 7, 31), D(2024, 8, 31), D(2024, 9, 30), D(2024, 10, 31), D(2024, 11, 30),
          D(2024, 12, 31), D(2025, 1, 31), D(2025, 2, 28), D(2025, 3, 31)}},
    };
}

TEST(PeriodSlotsTest, SlotOfDateInEachMonthOfTheYear) {
    const int ownSlot[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
    // With flag 1, the third month of each quarter moves to the settlement slot after it: month 3
    // goes from slot 3 to 4, and month 12 from 15 to 16.
    const int settledSlot[] = {1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16};
    for (const auto& y : Years()) {
        SCOPED_TRACE(y.name);
        for (size_t g = 0; g < y.monthEnds.size(); ++g) {
            const Date end = y.monthEnds[g];
            // The first day of the accounting month and its last day agree.
            const Date first = g == 0 ? y.yearStart : y.monthEnds[g - 1] + 1;
            for (Date d : {first, end}) {
                EXPECT_EQ(SlotOfDate(y.closing, 0, y.yearStart, d, y.yearEnd), ownSlot[g])
                    << Iso(d);
            }
            // The year end under flag 1 gives 16 even off a quarter's end. In the short year, its
            // ninth month would otherwise go to 12.
            const int settled = end == y.yearEnd ? 16 : settledSlot[g];
            EXPECT_EQ(SlotOfDate(y.closing, 1, y.yearStart, end, y.yearEnd), settled) << Iso(end);
            // Any flag other than 1 means no settlement.
            EXPECT_EQ(SlotOfDate(y.closing, 2, y.yearStart, end, y.yearEnd), ownSlot[g])
                << Iso(end);
        }
        // Before the year start's accounting month (slots go by month, so a
        // day earlier in the start's own month is still slot 1).
        const Date monthBefore = ClosingDate(-1, y.closing, y.yearStart);
        EXPECT_EQ(SlotOfDate(y.closing, 0, y.yearStart, monthBefore, y.yearEnd), -1);
        EXPECT_EQ(SlotOfDate(y.closing, 1, y.yearStart, y.yearStart - 400, y.yearEnd), -1);
        // After the year end: the last month of the year.
        const int lastOwn = ownSlot[y.monthEnds.size() - 1];
        // Dates after the year end stay in the last month's own slot: 15 for a twelve-month year
        // and 11 for the nine-month one.
        EXPECT_EQ(SlotOfDate(y.closing, 0, y.yearStart, y.yearEnd + 60, y.yearEnd), lastOwn);
    }
}

TEST(PeriodSlotsTest, AYearStartingMidMonthOwnsTheWholeMonth) {
    EXPECT_EQ(SlotOfDate(99, 0, D(2024, 7, 10), D(2024, 7, 1), D(2025, 3, 31)), 1);
    EXPECT_EQ(SlotOfDate(99, 0, D(2024, 7, 10), D(2024, 6, 30), D(2025, 3, 31)), -1);
}

TEST(PeriodSlotsTest, SettlementFlagOnTheYearEndAlwaysGivesSixteen) {
    // Even when the year end falls in the middle of a quarter (short year).
    EXPECT_EQ(SlotOfDate(99, 1, D(2024, 8, 1), D(2025, 3, 31), D(2025, 3, 31)), 16);
    EXPECT_EQ(SlotOfDate(20, 1, D(2023, 3, 21), D(2024, 3, 20), D(2024, 3, 20)), 16);
}

TEST(PeriodSlotsTest, SlotEndDateFollowsTheAccountingMonths) {
    for (const auto& y : Years()) {
        SCOPED_TRACE(y.name);
        for (int i = 0; i < kSlotCount; ++i) {
            const size_t month = static_cast<size_t>(MonthsThroughSlot[i]);
            // Slots past the year's last month have no month end to compare, so the short year
            // checks fewer slots.
            if (month > y.monthEnds.size()) continue;
            EXPECT_EQ(Iso(SlotEndDate(i, y.closing, y.yearStart)), Iso(y.monthEnds[month - 1]))
                << "slot index " << i;
        }
    }
    const Date start = D(2023, 4, 1);
    // Slot indexes outside 0 to 15 are clamped to the nearest end.
    EXPECT_EQ(SlotEndDate(-3, 99, start), SlotEndDate(0, 99, start));
    EXPECT_EQ(SlotEndDate(40, 99, start), SlotEndDate(15, 99, start));
}

TEST(PeriodSlotsTest, FiscalYearFigures) {
    struct Case {
        const char* name;
        int sime;
        Date kishu, kimatu, kaisi;
        int kaisiNo;
        FiscalYearFigures expected;
    };
    // inputStartSlotIndex is zero-based and the month counts are months after the first.
    // yearEndSlot is the last month's own slot number. Input from month 5 gives slot 6, index 5,
    // with 4 months before it, and a nine-month year ends in slot 11 after 8 months.
    const Case cases[] = {
        {"twelve months, month end",
         99,
         D(2024, 4, 1),
         D(2025, 3, 31),
         D(2024, 4, 1),
         1,
         {0, 15, 0, 11}},
        {"closing 20, input from month 5",
         20,
         D(2023, 3, 21),
         D(2024, 3, 20),
         D(2023, 7, 21),
         5,
         {5, 15, 4, 11}},
        {"short first year", 99, D(2024, 7, 10), D(2025, 3, 31), D(2024, 7, 10), 1, {0, 11, 0, 8}},
        {"input from month 10",
         99,
         D(2024, 1, 1),
         D(2024, 12, 31),
         D(2024, 10, 1),
         10,
         {12, 15, 9, 11}},
    };
    for (const auto& c : cases) {
        const auto f = ComputeFiscalYearFigures(c.sime, c.kishu, c.kimatu, c.kaisi, c.kaisiNo);
        EXPECT_EQ(f.inputStartSlotIndex, c.expected.inputStartSlotIndex) << c.name;
        EXPECT_EQ(f.yearEndSlot, c.expected.yearEndSlot) << c.name;
        EXPECT_EQ(f.monthsToInputStart, c.expected.monthsToInputStart) << c.name;
        EXPECT_EQ(f.monthsToYearEnd, c.expected.monthsToYearEnd) << c.name;
    }
}

}  // namespace
}  // namespace rendo
