/*
 * Clears balance records while keeping their sub-account vectors, and resets the sort array so
 * that each entry is hidden and points at its own record.
 */
#include "engine/Balance.h"

#include <utility>

namespace rendo {

void ClearBalance(TBALANCE& record) {
    // Moved out and back so that the vector's entries survive the reset by assignment.
    std::vector<THOJOUTIWAKE> hojo = std::move(record.hojo);
    record = TBALANCE{};
    record.hojo = std::move(hojo);
}

void ResetBalances(std::span<TBALANCE> balances, std::span<TQSORT> sorts) {
    for (std::size_t i = 0; i < balances.size(); ++i) {
        ClearBalance(balances[i]);
        if (i < sorts.size()) {
            sorts[i].key = std::string(kHiddenKey);
            sorts[i].index = static_cast<std::int32_t>(i);
        }
    }
}

}  // namespace rendo
