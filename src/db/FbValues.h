// Value conversions between the books' representations and Firebird's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rendo {

// Firebird's ISC_DATE counts days from 1858-11-17; the system counts from 1899-12-30.
inline constexpr std::int32_t kIscDateOfDayZero = 15018;
// Money counts 1/10,000 yen: scale -4 in Firebird's terms.
inline constexpr int kMoneyScale = -4;
// ISC_TIME counts 1/10,000 seconds since midnight.
inline constexpr std::uint32_t kTimeTicksPerSecond = 10000;

struct FbTimestamp {
    std::int32_t days = 0;        // since 1899-12-30
    std::uint32_t timeTicks = 0;  // 1/10,000 seconds since midnight
};

// value * 10^fromScale expressed at toScale (scales as Firebird writes them:
// -4 means four decimals). Dropped digits round half away from zero; a result
// outside int64 throws std::overflow_error.
std::int64_t RescaleExact(std::int64_t value, int fromScale, int toScale);

// CHAR columns come back padded with blanks to their byte length.
std::string TrimTrailingBlanks(std::string_view text);

}  // namespace rendo
