/*
 * Converts between Gregorian year/month/day and the signed day count Date, and validates and
 * parses dates. DaysFromCivil and DecodeDate are inverses built on a March-based year and 400-year
 * eras. ToDate narrows the 64-bit count to Date. TryEncodeDate checks the year and the day before
 * encoding, EncodeDate throws where it gives nullopt, and ParseSlashDate splits the text and ends
 * in TryEncodeDate.
 */
#include "calendar/Date.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "calendar/DateInternal.h"

namespace rendo {

namespace {

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochShift = -25569;

}  // namespace

// Civil-date conversions after H. Hinnant's days_from_civil/civil_from_days;
// exact for every year, so arithmetic never has to check ranges first.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of the previous year, so a leap day falls at
    // the end of a year.
    y -= m <= 2 ? 1 : 0;
    // Floor division, so negative years land in the era before them.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = m > 2 ? m - 3 : m + 9;
    // Day of the year counted from March 1, 0..365.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example: 1900-01-01 gives era 4, yoe 299, doy 306 and doe 109513, so 584388 + 109513 -
    // 719468 + 25569 = 2.
    return era * 146097 + doe - 719468 - kEpochShift;
}

Date ToDate(std::int64_t y, int m, int d) {
    // Out-of-range results wrap rather than invoke undefined behaviour.
    return static_cast<Date>(DaysFromCivil(y, m, d));
}

Ymd DecodeDate(Date date) {
    // Undoes the two shifts so that z counts days from 0000-03-01.
    const std::int64_t z = static_cast<std::int64_t>(date) + kEpochShift + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Year of the era, 0..399; the corrections undo the leap days within the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The March-based year turns back into a calendar year for January and February.
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

bool IsLeapYearSafe(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysOfMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYearSafe(year)) return 29;
    // Only February changes with the year, so the fixed table serves every other month.
    return DaysInMonth[month];
}

std::optional<Date> TryEncodeDate(int year, int month, int day) {
    // A month outside 1..12 gives 0 days below, so the day check also rejects it.
    if (year < 1 || year > 9999) return std::nullopt;
    if (day < 1 || day > DaysOfMonth(year, month)) return std::nullopt;
    return ToDate(year, month, day);
}

Date EncodeDate(int year, int month, int day) {
    if (auto d = TryEncodeDate(year, month, day)) return *d;
    throw std::invalid_argument("invalid date " + std::to_string(year) + "/" +
                                std::to_string(month) + "/" + std::to_string(day));
}

std::optional<Date> ParseSlashDate(std::string_view text) {
    int parts[3] = {};
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    const std::size_t maxDigits[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != '/') return std::nullopt;
            ++p;
        }
        const char* start = p;
        // The start is rejected when it is a sign, because from_chars takes a leading '-'. The
        // digit limits are 4, 2 and 2, so "2024/1/5" passes and "02024/01/05" fails. When p is at
        // the end, ec is set and *start is never read.
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc() || next == start || *start == '-' || *start == '+' ||
            static_cast<std::size_t>(next - start) > maxDigits[i]) {
            return std::nullopt;
        }
        p = next;
    }
    // Trailing text fails; "2024/02/30" passes the parse but is refused by TryEncodeDate.
    if (p != end) return std::nullopt;
    return TryEncodeDate(parts[0], parts[1], parts[2]);
}

}  // namespace rendo
