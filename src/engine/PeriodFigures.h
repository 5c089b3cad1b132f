// The five figures of a line as one value, for the statement formulas.
#pragma once

#include <span>

#include "engine/Balance.h"
#include "engine/PeriodBalances.h"

namespace rendo::period {

struct Figures {
    Money O = 0, D = 0, C = 0, Z = 0, V = 0;
};

inline Figures Get(const TBALANCE& b) {
    return {b.opening, b.debit, b.credit, b.closing, b.comparative};
}

inline void Put(TBALANCE& b, const Figures& f) {
    b.opening = f.O;
    b.debit = f.D;
    b.credit = f.C;
    b.closing = f.Z;
    b.comparative = f.V;
}

inline Figures operator+(Figures a, const Figures& b) {
    a.O += b.O;
    a.D += b.D;
    a.C += b.C;
    a.Z += b.Z;
    a.V += b.V;
    return a;
}

// The general totals and the medical totals, run after the account figures.
void ComputeGeneralTotals(std::span<TBALANCE> balances, std::int32_t end,
                          const PeriodContext& context);
void ComputeMedicalTotals(std::span<TBALANCE> balances, std::int32_t division, int scheme,
                          const PeriodContext& context);

}  // namespace rendo::period
