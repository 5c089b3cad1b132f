// The sixteen balance slots of a fiscal year: three accounting months and a
// settlement slot (決算), four times. Slot numbers run 1..16, slot indexes
// 0..15; every function says which one it takes or gives.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/Date.h"

namespace rendo {

inline constexpr int kSlotCount = 16;
inline constexpr int kYearEndSettlementSlot = 16;

// Accounting months covered from the year start through the slot with this
// index; a settlement slot counts as the month before it.
inline constexpr std::array<std::int32_t, kSlotCount> MonthsThroughSlot = {
    1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};
inline constexpr std::array<std::int32_t, kSlotCount> IsSettlementSlot = {0, 0, 0, 1, 0, 0, 0, 1,
                                                                          0, 0, 0, 1, 0, 0, 0, 1};

// Month index 0..11 to slot number; −1 for anything else.
int MonthIndexToSlot(int monthIndex);
// Accounting month 1..12 to slot index; 0 for anything else.
int MonthToSlotIndex(int month);

// The slot number of a date in the fiscal year; with withSettlement = 1 the
// last month of a quarter gives the settlement slot after it and the year end
// itself gives 16. −1 for a date in an accounting month before the year
// start's; a date after the year end counts as the year's last month.
int SlotOfDate(int closing, std::int32_t withSettlement, Date yearStart, Date date, Date yearEnd);

// The end date shown for a slot index (clamped into 0..15).
Date SlotEndDate(int slotIndex, int closing, Date yearStart);

// The period figures of a company data set, derived once when it is opened.
struct FiscalYearFigures {
    int inputStartSlotIndex = 0;  // slot index of the month bookkeeping started
    int yearEndSlot = 0;          // slot number; 15 for a twelve-month year
    std::int32_t monthsToInputStart = 0;
    std::int32_t monthsToYearEnd = 0;  // months in the year minus one
};

// kishu/kimatu: fiscal-year start and end; kaisi: input start date; kaisiNo:
// the accounting month at which bookkeeping started; sime: closing day.
FiscalYearFigures ComputeFiscalYearFigures(int sime, Date kishu, Date kimatu, Date kaisi,
                                           int kaisiNo);

}  // namespace rendo
