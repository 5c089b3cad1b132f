#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/SortPairs.h"

namespace rendo {
namespace {

std::vector<TQSORT> Entries(const std::vector<std::string>& keys) {
    std::vector<TQSORT> v;
    for (std::size_t i = 0; i < keys.size(); ++i) v.push_back({keys[i], static_cast<int>(i)});
    return v;
}

std::vector<int> Indexes(const std::vector<TQSORT>& v) {
    std::vector<int> out;
    for (const auto& e : v) out.push_back(e.index);
    return out;
}

TEST(SortPairsTest, EqualKeysComeOutInTheQuicksortsOrder) {
    // Worked by hand from the partition steps:
    //   (0,4) pivot B: swap 0<->4, swap 2<->3 -> B4 A1 A3 B2 B0, i=3 j=2
    //   (0,2) pivot A: swap 0<->2, swap 1<->1 -> A3 A1 B4
    //   (3,4) pivot B: swap 3<->4             -> B0 B2
    std::vector<TQSORT> v = Entries({"B", "A", "B", "A", "B"});
    SortPairs(v, 0, 4);
    EXPECT_EQ(Indexes(v), (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(SortPairsTest, AccountsWithTheSameKeyAmongTotalLines) {
    // Two accounts with the same group code and user code between total lines.
    //   (0,4) pivot "1110" (entry 2): i stops at 1, j at 3: swap -> T0 A3 A2 A1 T4;
    //         i=2 j=2: swap 2<->2; i=3 j=1
    //   (0,1) pivot "1000": i=0, j=0 swap -> order kept
    //   (3,4) pivot "1110": i=3, j=3 swap; i=4 j=2 -> order kept
    std::vector<TQSORT> v = Entries({"1000",
                                     "1110"
                                     "12  ",
                                     "1110"
                                     "12  ",
                                     "1110"
                                     "12  ",
                                     "1200"});
    v[1].index = 11;
    v[2].index = 12;
    v[3].index = 13;
    SortPairs(v, 0, 4);
    EXPECT_EQ(Indexes(v), (std::vector<int>{0, 13, 12, 11, 4}));
}

TEST(SortPairsTest, KeysCompareAsUnsignedBytesShorterFirst) {
    const std::string hidden = "\xDF";  // the half-width "ﾟ"
    std::vector<TQSORT> v = Entries({hidden, "5882", "Z9", "1110", hidden, "111", "1110 ", "a"});
    SortPairs(v, 0, static_cast<int>(v.size()) - 1);
    std::vector<std::string> keys;
    for (const auto& e : v) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"111", "1110", "1110 ", "5882", "Z9", "a", hidden,
                                              hidden}));
}

TEST(SortPairsTest, SortsOnlyTheGivenRange) {
    std::vector<TQSORT> v = Entries({"9", "8", "3", "1", "2", "0"});
    SortPairs(v, 1, 4);
    EXPECT_EQ(Indexes(v), (std::vector<int>{0, 3, 4, 2, 1, 5}));
    SortPairs(v, 2, 2);
    SortPairs(v, 3, 2);
    SortPairs(v, 0, 6);  // beyond the end: left alone
    SortPairs(v, -1, 3);
    EXPECT_EQ(Indexes(v), (std::vector<int>{0, 3, 4, 2, 1, 5}));
}

TEST(SortPairsTest, SortsLargeArraysAndKeepsEveryEntry) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> keys;
        std::uniform_int_distribution<int> pick(0, round % 2 ? 5 : 500);
        for (int k = 0; k < 700; ++k) keys.push_back(std::to_string(pick(rng)));
        std::vector<TQSORT> v = Entries(keys);
        SortPairs(v, 0, 699);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end(),
                                   [](const TQSORT& a, const TQSORT& b) { return a.key < b.key; }));
        std::vector<int> idx = Indexes(v);
        std::sort(idx.begin(), idx.end());
        for (int k = 0; k < 700; ++k) ASSERT_EQ(idx[k], k);
        for (const auto& e : v) ASSERT_EQ(e.key, keys[static_cast<std::size_t>(e.index)]);
    }
    // Already sorted and reverse-sorted input.
    std::vector<TQSORT> up;
    std::vector<TQSORT> down;
    for (int k = 0; k < 700; ++k) {
        char key[8];
        std::snprintf(key, sizeof key, "%04d", k);
        up.push_back({key, k});
        down.push_back({key, k});
    }
    std::reverse(down.begin(), down.end());
    SortPairs(up, 0, 699);
    SortPairs(down, 0, 699);
    for (int k = 0; k < 700; ++k) {
        EXPECT_EQ(up[static_cast<std::size_t>(k)].index, k);
        EXPECT_EQ(down[static_cast<std::size_t>(k)].index, k);
    }
}

}  // namespace
}  // namespace rendo
