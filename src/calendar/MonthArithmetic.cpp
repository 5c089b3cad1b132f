/*
 * Moves dates by calendar months or by accounting months under a closing day. Each function
 * decodes the date, moves year and month with ShiftMonths, settles the day, and encodes the result
 * again with ToDate. MonthsBetween compares the months of the two dates' closing dates.
 */
#include "calendar/MonthArithmetic.h"

#include "calendar/DateInternal.h"

namespace rendo {

namespace {

struct YearMonth {
    std::int64_t year;
    int month;
};

// Floor division keeps the month in 1..12 even for month counts that reach
// before year 1, where truncating division would not.
YearMonth ShiftMonths(int year, int month, std::int64_t n) {
    // Example: 2024-01 moved by -1 gives t = 24287, so the year is 2023 and the month is 12.
    const std::int64_t t = static_cast<std::int64_t>(year) * 12 + month + n - 1;
    std::int64_t y = t / 12;
    std::int64_t m = t % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    return {y, static_cast<int>(m + 1)};
}

bool IsLeap(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

bool IsValidClosingDay(int closing) {
    return (closing >= 1 && closing <= 28) || closing == kClosingMonthEnd;
}

Date AddMonthsClamped(std::int32_t n, Date date) {
    const Ymd d = DecodeDate(date);
    const YearMonth ym = ShiftMonths(d.year, d.month, n);
    int day = d.day;
    // Example: January 31 plus one month gives 2024-02-29 or 2023-02-28.
    if (ym.month == 2 && day > 28) {
        day = IsLeap(ym.year) ? 29 : 28;
    } else if (DaysInMonth[ym.month] < day) {
        day = DaysInMonth[ym.month];
    }
    return ToDate(ym.year, ym.month, day);
}

Date ClosingDate(std::int32_t n, int closing, Date date) {
    if (!IsValidClosingDay(closing)) return date;
    const Ymd d = DecodeDate(date);
    std::int64_t shift = n;
    // Past this month's closing day the accounting month ends next month.
    if (closing < d.day) ++shift;
    const YearMonth ym = ShiftMonths(d.year, d.month, shift);
    int day = closing;
    if (closing == kClosingMonthEnd) {
        day = (ym.month == 2 && IsLeap(ym.year)) ? 29 : DaysInMonth[ym.month];
    }
    return ToDate(ym.year, ym.month, day);
}

std::int32_t MonthsBetween(int closing, Date from, Date to) {
    const Ymd a = DecodeDate(ClosingDate(0, closing, from));
    const Ymd b = DecodeDate(ClosingDate(0, closing, to));
    // Both dates are first moved to their closing dates, so two days of the same accounting month
    // give 0.
    return (b.year - a.year) * 12 + (b.month - a.month);
}

}  // namespace rendo
