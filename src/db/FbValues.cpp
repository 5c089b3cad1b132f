/*
 * Converts integers between decimal scales with overflow checks and half-away-from-zero rounding,
 * and strips the blank padding of fetched CHAR text.
 */
#include "db/FbValues.h"

#include <limits>
#include <stdexcept>

namespace rendo {

namespace {

constexpr int kMaxPow10 = 18;  // 10^18 is the largest power of ten in int64

// Only called with n up to kMaxPow10, so the product stays within int64.
std::int64_t Pow10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

}  // namespace

std::int64_t RescaleExact(std::int64_t value, int fromScale, int toScale) {
    if (value == 0 || fromScale == toScale) return value;
    // Gaining decimals multiplies: 123 at scale -2 becomes 12300 at -4. The bounds are checked
    // before multiplying.
    if (fromScale > toScale) {
        int shift = fromScale - toScale;
        if (shift > kMaxPow10) throw std::overflow_error("scaled value out of range");
        std::int64_t factor = Pow10(shift);
        if (value > std::numeric_limits<std::int64_t>::max() / factor ||
            value < std::numeric_limits<std::int64_t>::min() / factor)
            throw std::overflow_error("scaled value out of range");
        return value * factor;
    }
    int shift = toScale - fromScale;
    // With more than 19 dropped digits every int64 is under half the divisor, so the result rounds
    // to zero.
    if (shift > kMaxPow10 + 1) return 0;
    if (shift == kMaxPow10 + 1) {
        // |int64| < 10^19, so only a half or more of 10^19 rounds to one.
        constexpr std::int64_t half = 5'000'000'000'000'000'000;
        if (value >= half) return 1;
        if (value <= -half) return -1;
        return 0;
    }
    std::int64_t divisor = Pow10(shift);
    std::int64_t quotient = value / divisor;
    std::int64_t remainder = value % divisor;
    std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    // Rounds the magnitude up when the dropped part is at least half. 12350 from -4 to -2 gives
    // 123 remainder 50, and 50 >= 50, so 124. -12345 gives -123.
    if (absRemainder >= divisor - absRemainder) quotient += (value < 0) ? -1 : 1;
    return quotient;
}

std::string TrimTrailingBlanks(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

}  // namespace rendo
