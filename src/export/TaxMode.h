// The consumption-tax mode of a run: whether the balances include the tax
// (税込み) or leave it out (税抜き).
#pragma once

#include <optional>

namespace rendo {

enum class TaxMode { Inclusive, Exclusive };

// The number the books and the trial-balance load use (TAXDEFUH, TAX).
constexpr int TaxModeNumber(TaxMode mode) {
    return mode == TaxMode::Exclusive ? 1 : 0;
}

// A stored number as a mode; none for a number that is neither.
constexpr std::optional<TaxMode> TaxModeOfNumber(int number) {
    if (number == 0) return TaxMode::Inclusive;
    if (number == 1) return TaxMode::Exclusive;
    return std::nullopt;
}

}  // namespace rendo
