// Month arithmetic under a company's closing day (締め日).
//
// A closing day of 1..28 ends every accounting month on that day of the
// calendar month; 99 ends it on the calendar month's last day. Any other value
// means no closing-day shift.
#pragma once

#include <cstdint>

#include "calendar/Date.h"

namespace rendo {

inline constexpr int kClosingMonthEnd = 99;

bool IsValidClosingDay(int closing);

// The date moved n calendar months, the day cut to the new month's length.
Date AddMonthsClamped(std::int32_t n, Date date);

// The last day of the accounting month that holds the date, moved n
// accounting months on. An invalid closing day returns the date unchanged.
Date ClosingDate(std::int32_t n, int closing, Date date);

// Accounting months from the month of `from` to the month of `to`; negative
// when `to` lies in an earlier accounting month.
std::int32_t MonthsBetween(int closing, Date from, Date to);

}  // namespace rendo
