/*
 * Maps accounting months to the sixteen slots, where a settlement slot follows every third month.
 * Offset g goes to g + 1 + g / 3, plus 1 for a settlement slot. Examples: g = 2 gives 3, or 4 with
 * settlement, and g = 11 gives 15, or 16 with settlement. SlotOfDate measures g with
 * MonthsBetween, and SlotEndDate turns a slot back into a closing date.
 */
#include "calendar/PeriodSlots.h"

#include <algorithm>

#include "calendar/MonthArithmetic.h"

namespace rendo {

namespace {

// Slot number of accounting-month offset g (0..11) from the year start.
int SlotOfMonthOffset(int g, int settlement) {
    if (g < 0 || g > 11) return -1;
    return g + 1 + g / 3 + settlement;
}

}  // namespace

int MonthIndexToSlot(int monthIndex) {
    // As unsigned, a negative index becomes huge, so a single comparison rejects it.
    const unsigned i = static_cast<unsigned>(monthIndex);
    if (i > 11) return -1;
    return static_cast<int>(i + 1 + i / 3);
}

int MonthToSlotIndex(int month) {
    if (month < 1 || month > 12) return 0;
    return month - 1 + (month - 1) / 3;
}

int SlotOfDate(int closing, std::int32_t withSettlement, Date yearStart, Date date, Date yearEnd) {
    // A date after the year end counts as the last month.
    const int g = std::min(MonthsBetween(closing, yearStart, date),
                           MonthsBetween(closing, yearStart, yearEnd));
    int flag = withSettlement == 1 ? 1 : 0;
    if (flag == 1) {
        if (date == yearEnd) return kYearEndSettlementSlot;
        // A negative g leaves a remainder other than 2, so the flag drops and SlotOfMonthOffset
        // returns -1.
        if (g % 3 != 2) flag = 0;
    }
    return SlotOfMonthOffset(g, flag);
}

Date SlotEndDate(int slotIndex, int closing, Date yearStart) {
    const int i = std::clamp(slotIndex, 0, kSlotCount - 1);
    // A settlement index repeats the month before it: indexes 2 and 3 both give the closing date 2
    // months after the start's.
    return ClosingDate(MonthsThroughSlot[i] - 1, closing, yearStart);
}

FiscalYearFigures ComputeFiscalYearFigures(int sime, Date kishu, Date kimatu, Date kaisi,
                                           int kaisiNo) {
    FiscalYearFigures f;
    f.inputStartSlotIndex = MonthToSlotIndex(kaisiNo);
    // Without settlement, a twelve-month year ends at g = 11, slot 15.
    f.yearEndSlot = SlotOfDate(sime, 0, kishu, kimatu, kimatu);
    f.monthsToInputStart = MonthsBetween(sime, kishu, kaisi);
    f.monthsToYearEnd = MonthsBetween(sime, kishu, kimatu);
    return f;
}

}  // namespace rendo
