// Money: a signed count of 1/10,000 yen. Sums are exact; the functions here
// are the only places that round.
#pragma once

#include <cstdint>

namespace rendo {

using Money = std::int64_t;

inline constexpr Money kYen = 10000;

// Mode 0: truncate to whole yen toward zero. Mode 2: a value that is not whole
// yen is truncated toward zero and raised by one yen (also when negative).
// Any other mode: round half away from zero to whole yen.
Money RoundMoney(int mode, Money value);

// part ÷ whole as a percentage with one decimal, held in the money type
// (12.3 % is 12.3 yen's worth): the per-mille value rounded half away from
// zero. Exact; whole must not be 0. A result beyond the money range is cut
// to the range.
Money RatioRound(Money part, Money whole);

// The sub-account share of its account's closing: the fraction is first
// rounded to seven decimals, then to the per-mille as RatioRound does.
Money SubAccountRatio(Money part, Money whole);

}  // namespace rendo
