/*
 * Tests the Shift_JIS-aware text helpers: trimming, removing spaces, fitting to a byte width,
 * blanking broken double-byte characters, splitting lines, picking one field and grouping digits.
 * Each test walks a table of input and expected output through one function and streams the input
 * into the failure message. The byte constants are characters whose trail byte could pass for a
 * blank, a delimiter or a lead byte, so most tables check that the helpers step through whole
 * characters, lead and trail together, and never cut or match on half of one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "text/TextRoutines.h"

namespace rendo {
namespace {

// Shift_JIS characters whose trail byte is a blank-looking, delimiter or
// lead-looking byte.
const std::string kSo = "\x83\x5c";   // ソ, trail is "\"
const std::string kHyo = "\x95\x5c";  // 表, trail is "\"
// Two of these in a row give four identical bytes, so only a scan that pairs bytes from the start
// of the string can tell where each character begins.
const std::string kEq = "\x81\x81";   // ＝, trail looks like a lead byte
const std::string kZai = "\x8d\xe0";  // 財
const std::string kA = "\x82\xa0";    // あ
const std::string kW = "\x81\x40";    // full-width space
const std::string kKa = "\x83\x4a";   // カ, trail is "J"

TEST(TextRoutinesTest, TrimWideStripsBlanksAndWideSpacesAtBothEnds) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Only blanks and full-width spaces at the two ends go, one whole character at a time; each
    // ending shows a trail byte that must not be read as the first half of a full-width space.
    const Case cases[] = {
        {"", ""},
        {"  abc  ", "abc"},
        {"\tabc\r\n", "abc"},
        {kW + " " + kW + kZai + kW + " " + kW, kZai},
        {" " + kW + "a " + kW + "b" + kW + " ", "a " + kW + "b"},  // inner spaces stay
        {kW + kW, ""},
        // 0x88 0x81 is one character; the "@" after it is not half of a full-width space.
        {"\x88\x81\x40", "\x88\x81\x40"},
        {kEq + kW, kEq},
    };
    // Streaming c.in names the failing case, since the table has no labels.
    for (const auto& c : cases) EXPECT_EQ(TrimWide(c.in), c.out) << c.in;
}

TEST(TextRoutinesTest, RemoveSpacesRemovesEveryBlankAndWideSpace) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A tab inside the text is kept, so only the space character and the full-width space count as
    // blanks here, unlike in TrimWide.
    const Case cases[] = {
        {"", ""},
        {" a b ", "ab"},
        {kZai + kW + " " + kA + kW, kZai + kA},
        {"\x88\x81\x40" + kW, "\x88\x81\x40"},  // "@" after a lead-looking trail stays
        {"a\tb", "a\tb"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveSpaces(c.in), c.out) << c.in;
}

TEST(TextRoutinesTest, SpacesStopsAbove510) {
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(-1), "");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(510), std::string(510, ' '));
    // One past 510 gives an empty string instead of 510 blanks, the same result as zero or a
    // negative count.
    EXPECT_EQ(Spaces(511), "");
}

TEST(TextRoutinesTest, LeftFitCutsPadsAndRepairs) {
    struct Case {
        std::string in;
        int width;
        std::string out;
    };
    // The cut is made at width bytes, then a lead byte left without its trail is blanked: "12"
    // plus kZai cut at 3 keeps "12" and a lone lead, which becomes a space. A short input is
    // padded with spaces on the right.
    const Case cases[] = {
        {"12", 4, "12  "},         {"123456", 4, "1234"}, {"1" + kZai, 3, "1" + kZai},
        {"12" + kZai, 3, "12 "},    // lead byte cut off its trail
        {kEq + kEq, 3, kEq + " "},  // trail that looks like a lead
        {kZai + kA, 4, kZai + kA}, {"", 2, "  "},         {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftFit(c.in, c.width), c.out) << c.in << "/" << c.width;
}

TEST(TextRoutinesTest, RightFitKeepsTheLastBytes) {
    struct Case {
        std::string in;
        int width;
        std::string out;
    };
    // Padding goes on the left and the cut keeps the rightmost bytes, so "123456" at width 3 gives
    // "456".
    const Case cases[] = {
        {"12", 5, "   12"},
        {"123456", 3, "456"},
        {"1,234", 5, "1,234"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RightFit(c.in, c.width), c.out) << c.in << "/" << c.width;
}

TEST(TextRoutinesTest, RepairSjisBlanksBrokenCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A lead byte at the end, or one followed by a byte that cannot be a trail (blank, digit,
    // 0x7f, 0xfd), is blanked along with that byte. In "\x81\x81\x81" the first two bytes pair up
    // as kEq and only the third, left alone, is blanked.
    const Case cases[] = {
        {"", ""},
        {"abc" + kZai, "abc" + kZai},
        {kZai + "\x81", kZai + " "},  // lead byte last
        {"\x81 a", "  a"},            // lead + blank: both blank
        {"\x81"
         "1" +
             kA,
         "  " + kA},  // lead + digit: both blank
        {"\x81\x7f", "  "},
        {"\x81\xfd", "  "},
        {kEq + kEq, kEq + kEq},  // never taken for broken
        {"\x81\x81\x81", kEq + " "},
        {"\xb1\xdf", "\xb1\xdf"},  // half-width katakana are single bytes
    };
    for (const auto& c : cases) EXPECT_EQ(RepairSjis(c.in), c.out) << c.in;
}

TEST(TextRoutinesTest, SplitLineDropsCommentsAndCountsDelimiters) {
    struct Case {
        std::string line;
        std::string delim;
        int count;
        std::vector<std::string> pieces;
    };
    // The returned count is the number of delimiters, not of pieces. Text from "//" on is dropped
    // before splitting, so "a,b, // c,d" yields three pieces, the last a single blank. Delimiter
    // bytes inside a double-byte character do not split.
    const std::vector<Case> cases = {
        {"", ",", 0, {}},
        {"// only a comment", ",", 0, {}},
        {"abc", ",", 0, {"abc"}},
        {"a,b,,c", ",", 3, {"a", "b", "", "c"}},
        {"a,b, // c,d", ",", 2, {"a", "b", " "}},
        {"a,", ",", 1, {"a", ""}},
        {"C:\\" + kSo + kHyo + "\\x", "\\", 2, {"C:", kSo + kHyo, "x"}},
        {kKa + "J" + kKa, "J", 1, {kKa, kKa}},
    };
    for (const auto& c : cases) {
        // Seeded with a stale piece so the test shows SplitLine replaces the vector's content
        // instead of appending to it.
        std::vector<std::string> pieces{"stale"};
        EXPECT_EQ(SplitLine(c.line, c.delim, pieces), c.count) << c.line;
        EXPECT_EQ(pieces, c.pieces) << c.line;
    }
}

TEST(TextRoutinesTest, GetFieldTakesTheNthItem) {
    struct Case {
        std::string text;
        std::string delim;
        int n;
        std::string out;
    };
    // Fields count from 1; 0 or a number past the last field gives an empty string, as does the
    // empty field between two adjacent delimiters. A delimiter can be longer than one character.
    const Case cases[] = {
        {"12,34,5,C:\\a.xml", ",", 4, "C:\\a.xml"},
        {"12,34,5,C:\\a.xml", ",", 1, "12"},
        {"12,34,5,C:\\a.xml", ",", 5, ""},
        {"12,34", ",", 0, ""},
        {"a,,b", ",", 2, ""},
        {"a,,b", ",", 3, "b"},
        {"", ",", 1, ""},
        {"D:\\" + kSo + "\\" + kHyo, "\\", 2, kSo},
        {"D:\\" + kSo + "\\" + kHyo, "\\", 3, kHyo},
        {"a::b::c", "::", 3, "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.text, c.delim, c.n), c.out) << c.text << "#" << c.n;
}

TEST(TextRoutinesTest, FormatThousandsGroupsDigits) {
    struct Case {
        std::int64_t n;
        std::string out;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {1234567, "1,234,567"},
        {-123456, "-123,456"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.n), c.out) << c.n;
}

}  // namespace
}  // namespace rendo
