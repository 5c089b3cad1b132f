/*
 * Table tests for the rounding of money and ratios: RoundMoney's modes and the ends of the Money
 * range, RatioRound's one-decimal percentage with clamping, and SubAccountRatio's extra rounding
 * step. The amounts round to whole steps of 10'000.
 */
#include "engine/Money.h"

#include <gtest/gtest.h>

#include <limits>

namespace rendo {
namespace {

struct RoundCase {
    int mode;
    Money value;
    Money expected;
};

TEST(RoundMoneyTest, Modes) {
    // Mode 0 cuts toward zero. Mode 1 rounds halves away from zero. Mode 2 lifts positive amounts
    // to the next step (10'001 becomes 20'000). Modes 3 and −1 match mode 1 in these cases.
    const RoundCase cases[] = {
        {0, 15'000, 10'000},   {0, -15'000, -10'000}, {0, 9'999, 0},       {0, 20'000, 20'000},
        {2, 15'000, 20'000},   {2, -15'000, 0},       {2, 10'001, 20'000}, {2, 20'000, 20'000},
        {2, -20'000, -20'000}, {1, 15'000, 20'000},   {1, 14'999, 10'000}, {1, -15'000, -20'000},
        {1, -14'999, -10'000}, {3, 5'000, 10'000},    {1, 0, 0},           {-1, -5'000, -10'000},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundMoney(c.mode, c.value), c.expected) << c.mode << " " << c.value;
}

TEST(RoundMoneyTest, EdgesOfTheRangeDoNotOverflow) {
    constexpr Money max = std::numeric_limits<Money>::max();
    constexpr Money min = std::numeric_limits<Money>::min();
    // Rounding up at the top would pass the largest Money, so the result is the last whole step
    // below it. At the bottom, the result is the step just above min.
    EXPECT_EQ(RoundMoney(1, max), max / kYen * kYen);
    EXPECT_EQ(RoundMoney(2, max), max / kYen * kYen);
    EXPECT_EQ(RoundMoney(1, min), min / kYen * kYen);
}

struct RatioCase {
    Money part, whole, expected;
};

TEST(RatioRoundTest, PerMilleHalfAwayFromZero) {
    // 1'000'000 stands for 100.0 %, so every result is the percentage to one decimal times 10,000.
    const RatioCase cases[] = {
        {12'345, 100'000, 123'000},  // 0.12345 -> 12.3
        {-5, 10'000, -1'000},        // -0.0005 -> -0.1
        {5, 10'000, 1'000},          // 0.0005 -> 0.1
        {4, 10'000, 0},              // 0.0004 -> 0.0
        {123, 1'000, 123'000},       // 123 yen of 1,000 yen
        {-1, 1'000'000, 0},          // -1 yen of 1,000,000 yen
        {1, 1, 1'000'000},           // 100.0
        {-3, 2, -1'500'000},         // -150.0
        {1, 3, 333'000},             // 33.3
        {2, 3, 667'000},             // 66.7
        {4'000'000'000'000'000'000, 3'000'000'000'000'000'000, 1'333'000},  // no overflow
    };
    for (const RatioCase& c : cases)
        EXPECT_EQ(RatioRound(c.part, c.whole), c.expected) << c.part << "/" << c.whole;
}

TEST(RatioRoundTest, ResultBeyondTheRangeIsCut) {
    constexpr Money max = std::numeric_limits<Money>::max();
    // A result past either end of the range is clamped: −max comes out as min, one below −max.
    EXPECT_EQ(RatioRound(max, 1), max);
    EXPECT_EQ(RatioRound(-max, 1), std::numeric_limits<Money>::min());
    // The product still fits 64 bits unsigned, the quotient not the money range.
    EXPECT_EQ(RatioRound(10'000'000'000'000'000, 1), max);
    EXPECT_EQ(RatioRound(-10'000'000'000'000'000, 1), std::numeric_limits<Money>::min());
    // Equal amounts of opposite sign give −100.0 % even at this size.
    EXPECT_EQ(SubAccountRatio(1'844'674'407'370, -1'844'674'407'370), -1'000'000);
}

TEST(SubAccountRatioTest, RoundsToSevenDecimalsFirst) {
    // 0.0124999996: one rounding gives 1.2, the seven-decimal step lifts it to 1.3.
    EXPECT_EQ(SubAccountRatio(124'999'996, 10'000'000'000), 13'000);
    // RatioRound alone rounds the same input down to 1.2 %.
    EXPECT_EQ(RatioRound(124'999'996, 10'000'000'000), 12'000);
    // Sub-account ratios keep their sign and are not capped: 3 of 1 gives 300 %.
    EXPECT_EQ(SubAccountRatio(-1, 4), -250'000);
    EXPECT_EQ(SubAccountRatio(3, 1), 3'000'000);
}

}  // namespace
}  // namespace rendo
