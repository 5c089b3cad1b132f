// The statement-order entry and its sort.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rendo {

// One entry of the statement order: a sort key and the index of the balance
// record it stands for.
struct TQSORT {
    std::string key;
    std::int32_t index = 0;
};

// Sorts entries lo..hi (inclusive) by key, ascending, in place. Keys compare
// byte by byte as unsigned, a shorter key first on a common prefix, so the
// hidden key "\xDF" follows every key of digits and letters. The quicksort is
// not stable and always takes the same steps, so the order of equal keys is
// the same from run to run. A range that does not lie inside entries is left
// alone.
void SortPairs(std::span<TQSORT> entries, int lo, int hi);

}  // namespace rendo
