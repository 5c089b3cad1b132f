#include "db/FbValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace rendo {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct RescaleCase {
    std::int64_t value;
    int from;
    int to;
    std::int64_t expected;
};

TEST(RescaleExactTest, ConvertsBetweenScales) {
    const RescaleCase cases[] = {
        {12345, -2, -4, 1234500},  // 123.45 as money
        {-12345, -2, -4, -1234500},
        {1234567, -4, -2, 12346},  // 123.4567 rounds up
        {1234549, -4, -2, 12345},  // 123.4549 rounds down
        {1234550, -4, -2, 12346},  // a half rounds away from zero
        {-1234550, -4, -2, -12346},
        {-1234549, -4, -2, -12345},
        {15000, -4, 0, 2},  // 1.5 yen
        {-15000, -4, 0, -2},
        {7, 0, -4, 70000},
        {kMax, -4, -4, kMax},
        {kMin, 0, 0, kMin},
        {922337203685477580LL, -2, -3, 9223372036854775800LL},  // just fits
        {kMax, -24, -4, 0},                                     // every digit dropped
        {kMax, 0, 19, 1},                                       // 0.92 * 10^19 rounds to one
        {-4999999999999999999LL, 0, 19, 0},
        {kMin, 0, 19, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RescaleExact(c.value, c.from, c.to), c.expected)
            << c.value << " from " << c.from << " to " << c.to;
    }
}

TEST(RescaleExactTest, RefusesResultsOutsideInt64) {
    const RescaleCase cases[] = {
        {922337203685477581LL, -2, -3, 0},
        {-922337203685477581LL, -2, -3, 0},
        {1, 0, -19, 0},
        {kMin, -2, -4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(RescaleExact(c.value, c.from, c.to), std::overflow_error) << c.value;
    }
}

TEST(TrimTrailingBlanksTest, DropsOnlyTrailingBlanks) {
    EXPECT_EQ(TrimTrailingBlanks("AB  "), "AB");
    EXPECT_EQ(TrimTrailingBlanks("  A B"), "  A B");
    EXPECT_EQ(TrimTrailingBlanks("    "), "");
    // The second byte of a double-byte character is never a blank, so a
    // full-width character stays whole; tabs are data.
    EXPECT_EQ(TrimTrailingBlanks("\x83\x5c  "), "\x83\x5c");
    EXPECT_EQ(TrimTrailingBlanks("A\t "), "A\t");
}

}  // namespace
}  // namespace rendo
