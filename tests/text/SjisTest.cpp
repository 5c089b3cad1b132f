#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/Sjis.h"

namespace rendo {
namespace {

TEST(SjisTest, LeadAndTrailBytesFollowTheCodePage) {
    struct Case {
        unsigned char byte;
        bool lead;
        bool trail;
    };
    const Case cases[] = {
        {0x3F, false, false}, {0x40, false, true},  {0x5C, false, true}, {0x7E, false, true},
        {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},  {0x9F, true, true},
        {0xA0, false, true},  {0xDF, false, true},  {0xE0, true, true},  {0xFC, true, true},
        {0xFD, false, false}, {0xFF, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSjisLead(c.byte), c.lead) << int(c.byte);
        EXPECT_EQ(IsSjisTrail(c.byte), c.trail) << int(c.byte);
    }
}

TEST(SjisTest, DecodesCp932) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"ABC 123", "ABC 123"},
        {"\x83\x7d\x81\x5b\x83\x66\x83\x8b\x8d\xe0\x96\xb1", "マーデル財務"},
        {"C:\\\x83\x5c\x83\x74\x83\x67", "C:\\ソフト"},  // 0x5C stays a backslash
        {"\xB1\xB2\xDF", "ｱｲﾟ"},                         // half-width katakana
        {"\x87\x40\xED\x40\xFA\x40", "①纊ⅰ"},            // NEC and IBM extensions
        {"\x81\x60", "～"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
}

TEST(SjisTest, DecodingReplacesBrokenBytesAndGoesOn) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case cases[] = {
        {"a\x80z", "a\uFFFDz"},
        {"\xA0\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x85\x40z", "\uFFFDz"},      // unassigned pair: one character lost
        {"\x81 z", "\uFFFD z"},        // lead without trail keeps the next byte
        {"\x8d\xe0\x81", "財\uFFFD"},  // lead at the end
        {"\x81\x7f\x82\xa0", "\uFFFD\x7f\u3042"},
    };
    for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
}

TEST(SjisTest, LongTextsConvertWhole) {
    std::string sjis;
    std::string utf8;
    for (int k = 0; k < 3000; ++k) {
        sjis +=
            "\x8d\xe0"
            "a";
        utf8 += "財a";
    }
    sjis += "\x80";
    utf8 += "\uFFFD";
    EXPECT_EQ(SjisToUtf8(sjis), utf8);
    EXPECT_EQ(Utf8ToSjis(utf8.substr(0, utf8.size() - 3)), sjis.substr(0, sjis.size() - 1));
}

TEST(SjisTest, EncodesToCp932) {
    struct Case {
        std::string utf8;
        std::string sjis;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"マーデル財務", "\x83\x7d\x81\x5b\x83\x66\x83\x8b\x8d\xe0\x96\xb1"},
        {"ｱﾟ", "\xB1\xDF"},
        {"①", "\x87\x40"},
        {"～", "\x81\x60"},
        // JIS X 0208 code points that CP932 maps elsewhere take the Shift_JIS bytes.
        {"\u301C", "\x81\x60"},  // WAVE DASH
        {"\u2016", "\x81\x61"},  // DOUBLE VERTICAL LINE
        {"\u2212", "\x81\x7C"},  // MINUS SIGN
        {"\u00A2\u00A3\u00AC", "\x81\x91\x81\x92\x81\xCA"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
}

TEST(SjisTest, EncodingWritesQuestionMarksForWhatCannotBeWritten) {
    struct Case {
        std::string utf8;
        std::string sjis;
    };
    const Case cases[] = {
        {"a€b", "a?b"},         {"😀財", "?\x8d\xe0"}, {"한", "?"},
        {"a\xC3(b", "a?(b"},     // lead without its continuation
        {"a\x80\x80z", "a??z"},  // stray continuation bytes
        {"x\xE8\xB2", "x?"},     // cut at the end
        {"\xED\xA0\x80", "?"},   // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
}

TEST(SjisTest, DecodeThenEncodeKeepsEveryCp932Character) {
    // Every pair CP932 maps comes back as the same character. JIS X 0208
    // characters come back as the same bytes; CP932's duplicates (NEC row 13
    // symbols also in row 2, NEC-selected IBM extensions) come back in the
    // one spelling Windows writes.
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsSjisTrail(static_cast<unsigned char>(trail))) continue;
            std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8 = SjisToUtf8(sjis);
            if (utf8 == "\uFFFD") continue;
            std::string back = Utf8ToSjis(utf8);
            ASSERT_EQ(back.size(), 2u) << lead << "," << trail;
            EXPECT_EQ(SjisToUtf8(back), utf8);
            if (IsSjis0208(sjis)) {
                EXPECT_EQ(back, sjis);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 7000);
}

TEST(SjisTest, Jis0208TellsWhatTheDatabaseCharsetKeeps) {
    struct Case {
        std::string sjis;
        bool ok;
    };
    const Case cases[] = {
        {"", true},
        {"ABC\xB1\xDF", true},               // ASCII and half-width katakana
        {"\x8d\xe0\x96\xb1", true},          // 財務
        {"\x81\x40\x81\xB8\x81\xFC", true},  // row 1, row 2 cell 26, row 2 cell 94
        {"\x81\xAD", false},                 // row 2 cell 15, unassigned
        {"\x82\x4F\x82\x9A", true},          // "０", "ｚ"
        {"\x82\x4E", false},                 // row 3 cell 15, unassigned
        {"\x83\x96", true},                  // ヶ, row 5 cell 86
        {"\x83\x97", false},                 // row 5 cell 87
        {"\x84\xBE", true},                  // box drawing, row 8 cell 32
        {"\x84\xBF", false},
        {"\x85\x40", false},  // row 9
        {"\x87\x40", false},  // NEC row 13: ①
        {"\x87\x9C", false},
        {"\x88\x9E", false},  // row 15
        {"\x88\x9F", true},   // 亜, row 16 cell 1
        {"\x98\x72", true},   // 腕, row 47 cell 51
        {"\x98\x73", false},  // row 47 cell 52
        {"\xEA\xA4", true},   // 熙, row 84 cell 6
        {"\xEA\xA5", false},
        {"\xED\x40", false},  // NEC-selected IBM extension
        {"\xEE\xFC", false},
        {"\xF0\x40", false},  // user-defined area
        {"\xFA\x40", false},  // IBM extension
        {"\xFC\x4B", false},
        {"ab\x8d", false},  // lead at the end
        {"\x8d a", false},  // lead without trail
        {"a\x80", false},
        {"a\xA0", false},  // just below half-width katakana, unassigned
        {"a\xFD", false},
        {"\x8d\xe0\x87\x40\x96\xb1", false},  // one bad character spoils the text
    };
    for (const auto& c : cases) EXPECT_EQ(IsSjis0208(c.sjis), c.ok) << SjisToUtf8(c.sjis);
}

// Windows converts with its code page 932, POSIX systems with iconv's CP932;
// both must read and write the same bytes. Compared over every single byte,
// every lead and trail pair and every code point of the BMP (Wine 8 against
// glibc), they parted only where Windows maps what iconv refuses: the single
// bytes 0x80 (U+0080), 0xA0 and 0xFD-0xFF (U+F8F0-U+F8F3, which Windows
// writes and real Windows also reads). The Windows converter refuses them
// as iconv does: none is a character of the books' SJIS_0208. The extra
// JIS X 0208 spellings (WAVE DASH and its kin) come from iconv's SHIFT_JIS
// there and from a table of the same bytes on Windows.
TEST(SjisTest, WhereTheTwoSystemsTablesPartBothRefuse) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case decoded[] = {
        {"\x80", "\uFFFD"},
        {"\xA0", "\uFFFD"},
        {"\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"\xA1\x80", "\uFF61\uFFFD"},
        {"\xF0\x40\xF9\xFC", "\uE000\uE757"},  // user-defined area: private use
        {"\x81\x5C\x81\x91", "\u2015\uFFE0"},  // CP932's own code points
        {"\x5C\x7E", "\\~"},                   // the single bytes stay ASCII
    };
    for (const auto& c : decoded) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    const Case encoded[] = {
        {"?", "\u0080"},
        {"????", "\uF8F0\uF8F1\uF8F2\uF8F3"},
        {"\x5C\x7E", "\u00A5\u203E"},  // JIS X 0201's yen sign and overline
        {"\x81\x5C\x81\x5C", "\u2014\u2015"},
        {"\x81\x60\x81\x60", "\u301C\uFF5E"},
        {"\x81\xE6\x81\xE0\x81\xCA", "\u2235\u2252\uFFE2"},  // row 2, not NEC row 13
        {"\xFA\x40\xFA\x5C", "\u2170\u7E8A"},                // IBM, not NEC-selected IBM
        {"\xF0\x40", "\uE000"},
        {"?", "\uE758"},  // past the user-defined area
    };
    for (const auto& c : encoded) EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
}

// The whole table in both directions, as one fingerprint: any character the
// two systems convert differently changes it. To find which, write the table
// of each system (RENDO_SJIS_TABLE=<file>) and compare the two files.
TEST(SjisTest, TheWholeTableIsTheSameOnEverySystem) {
    std::string table;
    auto hex = [](std::string_view bytes) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : bytes) {
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
        return out;
    };
    for (int b = 0x80; b <= 0xFF; ++b)
        table += "D " + hex(std::string(1, static_cast<char>(b))) + ' ' +
                 hex(SjisToUtf8(std::string(1, static_cast<char>(b)))) + '\n';
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            table += "D " + hex(pair) + ' ' + hex(SjisToUtf8(pair)) + '\n';
        }
    }
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        std::string utf8;
        if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        table += "E " + hex(utf8) + ' ' + hex(Utf8ToSjis(utf8)) + '\n';
    }
    if (const char* file = std::getenv("RENDO_SJIS_TABLE")) {
        std::FILE* out = std::fopen(file, "wb");
        ASSERT_NE(out, nullptr) << file;
        std::fwrite(table.data(), 1, table.size(), out);
        std::fclose(out);
    }
    std::uint64_t fnv = 0xCBF29CE484222325ull;
    for (unsigned char c : table) fnv = (fnv ^ c) * 0x100000001B3ull;
    EXPECT_EQ(fnv, 0x4BBBB0BD3A93FE18ull);
}

}  // namespace
}  // namespace rendo
