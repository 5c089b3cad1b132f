/*
 * Table-driven checks of how TMojiBunkatu splits text. Each case splits a text on a given
 * delimiter and compares the parts with what is expected. The cases cover blanks and control
 * characters acting as separators, quotes that keep a part whole, doubled quotes, an unclosed
 * quote and double-byte characters. Even an empty text yields one empty part. A second test shows
 * that each Split replaces the earlier parts, and that Part gives an empty string for any index
 * outside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/MojiBunkatu.h"

namespace rendo {
namespace {

TEST(MojiBunkatuTest, SplitsAtDelimiterBlanksAndQuotes) {
    struct Case {
        const char* name;
        char delimiter;
        std::string text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"empty text", ',', "", {""}},
        {"blanks only", ',', " \t ", {""}},
        {"plain", ',', "a,b,c", {"a", "b", "c"}},
        {"empty middle part", ',', "a,,b", {"a", "", "b"}},
        {"delimiter at the end", ',', "a,", {"a", ""}},
        {"blanks around parts", ',', "  a , b  ", {"a", "b"}},
        {"blank and control characters split", ',', "a b\tc\rd", {"a", "b", "c", "d"}},
        {"quoted part kept whole", ',', "\"a b,c\",d", {"a b,c", "d"}},
        {"doubled quote inside quotes", ',', "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"unclosed quote runs to the end", ',', "x,\"open, end", {"x", "open, end"}},
        {"version text", '.', "8.0.12", {"8", "0", "12"}},
        // 0x83 0x5C is one character; its trail byte is not the delimiter.
        {"trail byte equal to delimiter", '\\', "\x83\x5C\\x", {"\x83\x5C", "x"}},
        {"double-byte text kept", ',', "\x8a\x94,\x8e\xae", {"\x8a\x94", "\x8e\xae"}},
    };
    for (const auto& c : cases) {
        // A new splitter is made for each case, so the parts of the previous text cannot carry
        // over into this one.
        TMojiBunkatu m(c.delimiter);
        m.Split(c.text);
        EXPECT_EQ(m.Parts(), c.parts) << c.name;
    }
}

TEST(MojiBunkatuTest, SplitReplacesEarlierPartsAndPartOutsideIsEmpty) {
    TMojiBunkatu m;
    m.Split("a,b,c");
    m.Split("x");
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Part(0), "x");
    EXPECT_EQ(m.Part(1), "");
    EXPECT_EQ(m.Part(-1), "");
}

}  // namespace
}  // namespace rendo
