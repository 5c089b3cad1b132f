// Dates as whole days since 1899-12-30, the convention of the accounting
// product's desktop code (day 0 = 1899-12-30, day 2 = 1900-01-01). Time of
// day never matters to the books, so the count is an integer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rendo {

using Date = std::int32_t;

// Days of each month, indexed 1..12 ([0] unused); February is not corrected
// for leap years here.
inline constexpr std::array<std::uint16_t, 13> DaysInMonth = {0,  31, 28, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Ymd&, const Ymd&) = default;
};

// The day count of a valid Gregorian date in years 1..9999, or nullopt.
std::optional<Date> TryEncodeDate(int year, int month, int day);
// As TryEncodeDate; throws std::invalid_argument for an invalid date.
Date EncodeDate(int year, int month, int day);
// Any day count, proleptic Gregorian.
Ymd DecodeDate(Date date);

// "yyyy/mm/dd" (one- or two-digit month and day accepted), independent of
// any locale setting; nullopt when the text is not such a date.
std::optional<Date> ParseSlashDate(std::string_view text);

bool IsLeapYearSafe(int year);
// Days of a month of a year, February corrected for leap years; 0 for a month
// outside 1..12.
int DaysOfMonth(int year, int month);

inline Date AddDays(std::int32_t n, Date date) {
    return date + n;
}
inline int DayOf(Date date) {
    return DecodeDate(date).day;
}

}  // namespace rendo
