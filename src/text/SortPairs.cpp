#include "text/SortPairs.h"

#include <utility>

namespace rendo {
namespace {

// std::string compares through char_traits<char>, which orders bytes as
// unsigned char and a prefix first: exactly the order of the keys.
void QuickSort(std::span<TQSORT> a, int lo, int hi) {
    // The two halves are independent; recursing into the smaller one and
    // looping on the other keeps the depth small without changing the result.
    while (lo < hi) {
        const std::string pivot = a[static_cast<std::size_t>((lo + hi) / 2)].key;
        int i = lo;
        int j = hi;
        do {
            while (a[static_cast<std::size_t>(i)].key < pivot) ++i;
            while (a[static_cast<std::size_t>(j)].key > pivot) --j;
            if (i <= j) {
                std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) QuickSort(a, lo, j);
            lo = i;
        } else {
            if (i < hi) QuickSort(a, i, hi);
            hi = j;
        }
    }
}

}  // namespace

void SortPairs(std::span<TQSORT> entries, int lo, int hi) {
    if (lo < 0 || hi < lo || static_cast<std::size_t>(hi) >= entries.size()) return;
    QuickSort(entries, lo, hi);
}

}  // namespace rendo
