// Unchecked civil-date encoding shared by the calendar arithmetic.
#pragma once

#include <cstdint>

#include "calendar/Date.h"

namespace rendo {

// Day count of year/month/day for any year; month and day must be valid.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
// DaysFromCivil narrowed to Date (wraps far outside the supported years).
Date ToDate(std::int64_t year, int month, int day);

}  // namespace rendo
