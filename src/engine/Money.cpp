/*
 * Implements the only rounding of money values: a·m ÷ d is formed through an exact 64×64→128-bit
 * product and a bitwise 128÷64 division, so it is rounded once without intermediate overflow.
 * Results beyond the int64 range are cut to its bounds. RoundMoney works on whole yen directly.
 */
#include "engine/Money.h"

#include <limits>

namespace rendo {

namespace {

constexpr Money kMax = std::numeric_limits<Money>::max();
constexpr Money kMin = std::numeric_limits<Money>::min();

struct U128 {
    std::uint64_t hi = 0, lo = 0;
};

// Long multiplication on 32-bit halves; mid gathers the carries into the upper word.
U128 Mul64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aL = a & 0xFFFFFFFFu, aH = a >> 32;
    const std::uint64_t bL = b & 0xFFFFFFFFu, bH = b >> 32;
    const std::uint64_t ll = aL * bL, lh = aL * bH, hl = aH * bL, hh = aH * bH;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    U128 r;
    r.lo = (ll & 0xFFFFFFFFu) | (mid << 32);
    r.hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    return r;
}

// Quotient and remainder of a 128-bit value by a 64-bit one, bit by bit.
// The quotient saturates when it does not fit 64 bits.
void Div128(U128 n, std::uint64_t d, std::uint64_t& q, std::uint64_t& r, bool& overflow) {
    // The quotient fits 64 bits only if the high word is below d; with d = 0 this is always true,
    // so a zero divisor reports overflow.
    overflow = n.hi >= d;
    q = 0;
    r = 0;
    for (int bit = 127; bit >= 0; --bit) {
        // A set top bit means the shifted remainder is at least 2^64, above any d, so d is
        // subtracted and the wrap-around leaves the true remainder.
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | ((bit >= 64 ? n.hi >> (bit - 64) : n.lo >> bit) & 1u);
        q <<= 1;
        if (carry || r >= d) {
            r -= d;
            q |= 1;
        }
    }
}

// Negating as unsigned gives 2^63 for the minimum value instead of overflowing.
std::uint64_t Magnitude(Money v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// a·m ÷ d rounded half away from zero, saturated to the money range.
Money MulDivRound(Money a, Money m, Money d) {
    // The result is negative when an odd number of the operands are.
    const bool negative = ((a < 0) != (m < 0)) != (d < 0);
    std::uint64_t q, r;
    bool overflow;
    const std::uint64_t ud = Magnitude(d);
    const U128 n = Mul64(Magnitude(a), Magnitude(m));
    if (n.hi == 0 && ud != 0) {
        // The usual case: the product fits 64 bits and one division does.
        q = n.lo / ud;
        r = n.lo % ud;
        overflow = false;
    } else {
        Div128(n, ud, q, r, overflow);
    }
    // Tests 2r ≥ d without overflow: 7 ÷ 2 gives q 3 and r 1, and 1 ≥ 1 raises q to 4.
    if (!overflow && r >= ud - r) {
        if (q == std::numeric_limits<std::uint64_t>::max())
            overflow = true;
        else
            ++q;
    }
    const std::uint64_t limit = negative ? Magnitude(kMin) : static_cast<std::uint64_t>(kMax);
    // A zero divisor or a quotient beyond the signed range saturates to the bound with the
    // result's sign.
    if (overflow || q > limit) return negative ? kMin : kMax;
    return negative ? static_cast<Money>(0 - q) : static_cast<Money>(q);
}

Money RoundHalfAway(Money value, Money unit) {
    // Division truncates toward zero and the remainder keeps the value's sign: −15 by 10 gives q
    // −1 and r −5, and 2r ≤ −10 lowers q to −2.
    Money q = value / unit;
    const Money r = value % unit;
    if (2 * r >= unit)
        ++q;
    else if (2 * r <= -unit)
        --q;
    return q;
}

}  // namespace

Money RoundMoney(int mode, Money value) {
    // Mode 1 on 25,000 gives q 2 and r 5,000, rounded up to 3 yen; mode 2 on −15,000 gives q −1
    // and r −5,000, raised to 0.
    Money q = value / kYen;
    const Money r = value % kYen;
    if (mode == 2) {
        if (r != 0) ++q;
    } else if (mode != 0) {
        if (r >= kYen / 2)
            ++q;
        else if (r <= -kYen / 2)
            --q;
    }
    // Only the outermost yen of the range cannot take the step outward.
    if (q > kMax / kYen) q = kMax / kYen;
    if (q < kMin / kYen) q = kMin / kYen;
    return q * kYen;
}

Money RatioRound(Money part, Money whole) {
    const Money perMille = MulDivRound(part, 1000, whole);
    if (perMille > kMax / 1000) return kMax;
    if (perMille < kMin / 1000) return kMin;
    // kYen / 10 is 1,000 per per-mille step, so 123 per mille becomes 123,000, 12.3 yen's worth;
    // the bounds are checked first so that this multiply cannot overflow.
    return perMille * (kYen / 10);
}

Money SubAccountRatio(Money part, Money whole) {
    // Scaling by 10,000,000 keeps seven decimals of the fraction, and dividing by 10,000 then
    // leaves the per-mille.
    const Money scaled = MulDivRound(part, 10'000'000, whole);
    const Money perMille = RoundHalfAway(scaled, 10'000);
    if (perMille > kMax / 1000) return kMax;
    if (perMille < kMin / 1000) return kMin;
    return perMille * (kYen / 10);
}

}  // namespace rendo
