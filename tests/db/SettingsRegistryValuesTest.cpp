/*
 * Tests the conversions that involve no database. RegValueFromText reads stored text by type name
 * and RegValueToText writes a value back. TextToAmount and AmountToText store amounts as 64-bit
 * integers with four decimal places. DateToText and TextToDate convert dates by kind.
 * SplitSysDefBits and MergeSysDefBits map Reserve2 and Reserve4 to named switches, and SysIniLine
 * takes one KEY=value line from a SYSTEMINI text.
 */
#include "db/SettingsRegistryValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "calendar/Date.h"
#include "db/SettingsRegistrySysDef.h"
#include "db/SettingsRegistrySysIni.h"

namespace rendo {
namespace {

struct ReadCase {
    const char* type;
    const char* stored;
    // Decides whether "true" for a boolean must be in upper case.
    bool ignoresCase;
    TRegValue expected;
};

// Worked cases: an integer that does not parse, or that lies outside 32 bits, reads 0. The
// impossible date 2024/2/30 reads 0. "1234.5" reads 12345000, four decimals scaled into the
// integer. Empty text reads as one blank.
TEST(SettingsRegistryValuesTest, StoredTextReadsByTypeName) {
    const ReadCase cases[] = {
        {kRegBool, "true", true, TRegValue::Bool(true)},
        {kRegBool, "true", false, TRegValue::Bool(false)},
        {kRegBool, "TRUE", false, TRegValue::Bool(true)},
        {kRegBool, "", true, TRegValue::Bool(false)},
        {kRegInteger, "", true, TRegValue::Integer(0)},
        {kRegInteger, "-42", true, TRegValue::Integer(-42)},
        {kRegInteger, "12x", true, TRegValue::Integer(0)},
        {kRegInteger, "99999999999", true, TRegValue::Integer(0)},
        {kRegDate, "2024/03/31", true, TRegValue::DateValue(EncodeDate(2024, 3, 31))},
        {kRegDate, "2024/2/30", true, TRegValue::DateValue(0)},
        {kRegDate, "", true, TRegValue::DateValue(0)},
        {kRegAmount, "1234.5", true, TRegValue::Amount(12345000)},
        {kRegAmount, "-0.0001", true, TRegValue::Amount(-1)},
        {kRegAmount, "1.2.3", true, TRegValue::Amount(0)},
        {kRegText, "", true, TRegValue::Text(" ")},
        {kRegText, "\x8e\x8e\x8e\x5a", true, TRegValue::Text("\x8e\x8e\x8e\x5a")},
        {"数値", "12", true, TRegValue::Text("Data Type Error")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " [" + c.stored + "]");
        EXPECT_EQ(RegValueFromText(c.type, c.stored, c.ignoresCase), c.expected);
    }
}

// Each value, including the 32-bit minimum and the 64-bit maximum, must read back equal from its
// own text form.
TEST(SettingsRegistryValuesTest, EveryKindSurvivesItsTextForm) {
    const std::pair<const char*, TRegValue> cases[] = {
        {kRegText, TRegValue::Text("\x83\x5c\x95\x5c")},
        {kRegBool, TRegValue::Bool(true)},
        {kRegBool, TRegValue::Bool(false)},
        {kRegDate, TRegValue::DateValue(EncodeDate(1989, 1, 8))},
        {kRegInteger, TRegValue::Integer(std::numeric_limits<std::int32_t>::min())},
        {kRegAmount, TRegValue::Amount(-12345678901234)},
        {kRegAmount, TRegValue::Amount(std::numeric_limits<std::int64_t>::max())},
    };
    for (const auto& [type, value] : cases) {
        const std::string text = RegValueToText(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(RegValueFromText(type, text, true), value);
    }
}

TEST(SettingsRegistryValuesTest, TextForms) {
    // Booleans are written in upper case, which the case-sensitive read accepts.
    EXPECT_EQ(RegValueToText(TRegValue::Bool(true)), "TRUE");
    EXPECT_EQ(RegValueToText(TRegValue::Bool(false)), "FALSE");
    EXPECT_EQ(RegValueToText(TRegValue::DateValue(EncodeDate(2024, 4, 1))), "2024/04/01");
    EXPECT_EQ(RegValueToText(TRegValue::DateValue(0)), "");
    EXPECT_EQ(RegValueToText(TRegValue::Integer(-7)), "-7");
    // Trailing zeros of the four decimals are dropped, and zero is written "0".
    EXPECT_EQ(RegValueToText(TRegValue::Amount(12345000)), "1234.5");
    EXPECT_EQ(RegValueToText(TRegValue::Amount(-1)), "-0.0001");
    EXPECT_EQ(RegValueToText(TRegValue::Amount(0)), "0");
    // The 64-bit minimum is printed in full without overflowing.
    EXPECT_EQ(AmountToText(std::numeric_limits<std::int64_t>::min()), "-922337203685477.5808");
}

TEST(SettingsRegistryValuesTest, AmountTextEdges) {
    // Surrounding blanks are ignored and a leading dot is allowed.
    EXPECT_EQ(TextToAmount(" 12 "), 120000);
    EXPECT_EQ(TextToAmount(".5"), 5000);
    // A fifth decimal is rounded to the fourth, so 0.00005 becomes 1 and 0.00004 becomes 0.
    EXPECT_EQ(TextToAmount("0.00005"), 1);  // rounds half away from zero
    EXPECT_EQ(TextToAmount("-0.00005"), -1);
    EXPECT_EQ(TextToAmount("0.00004"), 0);
    // The 64-bit maximum is the largest amount accepted; one more reads as 0.
    EXPECT_EQ(TextToAmount("922337203685477.5807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TextToAmount("922337203685477.5808"), 0);  // out of range
    // A comma, a lone minus sign or empty text reads as 0.
    EXPECT_EQ(TextToAmount("1,000"), 0);
    EXPECT_EQ(TextToAmount("-"), 0);
    EXPECT_EQ(TextToAmount(""), 0);
}

TEST(SettingsRegistryValuesTest, DateToTextByKind) {
    const Date d = EncodeDate(2019, 5, 1);
    // Kind 2 gives a two-digit year, kind 4 a four-digit year, and kind 0 adds the time.
    EXPECT_EQ(DateToText(2, d), "19/05/01");
    EXPECT_EQ(DateToText(4, d), "2019/05/01");
    EXPECT_EQ(DateToText(0, d), "2019/05/01 00:00");
    // Date 0 is written as empty text for every kind tried.
    for (int kind : {0, 2, 4, 7}) EXPECT_EQ(DateToText(kind, 0), "") << kind;
    // Blanks are trimmed and single-digit month and day are accepted; text with a letter before
    // the year reads 0.
    EXPECT_EQ(TextToDate(" 2019/5/1 "), d);
    EXPECT_EQ(TextToDate("R01/05/01"), 0);
}

// Every switch of Reserve2 and Reserve4 with the bits it owns.
struct BitCase {
    const char* name;
    // Picks the switch under test; on is the value it takes when its bit alone is set.
    int TSysDefSwitches::*member;
    int on;
    bool inReserve2;
    std::int32_t mask;
};

// Reserve2 owns bits 1 and 2 and Reserve4 owns bits 1 to 11. Bits 5 and 6 form one switch,
// reserve4Bits56, with values 1 and 2.
const BitCase kBits[] = {
    {"reserve2Bit1", &TSysDefSwitches::reserve2Bit1, 1, true, 1 << 0},
    {"reserve2Bit2", &TSysDefSwitches::reserve2Bit2, 1, true, 1 << 1},
    {"autoSendSharedData", &TSysDefSwitches::autoSendSharedData, 1, false, 1 << 0},
    {"autoUpdateDataList", &TSysDefSwitches::autoUpdateDataList, 1, false, 1 << 1},
    {"reserve4Bit3", &TSysDefSwitches::reserve4Bit3, 1, false, 1 << 2},
    {"reserve4Bit4", &TSysDefSwitches::reserve4Bit4, 1, false, 1 << 3},
    {"reserve4Bits56=1", &TSysDefSwitches::reserve4Bits56, 1, false, 1 << 4},
    {"reserve4Bits56=2", &TSysDefSwitches::reserve4Bits56, 2, false, 1 << 5},
    {"reserve4Bit7", &TSysDefSwitches::reserve4Bit7, 1, false, 1 << 6},
    {"reserve4Bit8", &TSysDefSwitches::reserve4Bit8, 1, false, 1 << 7},
    {"reserve4Bit9", &TSysDefSwitches::reserve4Bit9, 1, false, 1 << 8},
    {"eraDisplay", &TSysDefSwitches::eraDisplay, 1, false, 1 << 9},
    {"reserve4Bit11", &TSysDefSwitches::reserve4Bit11, 1, false, 1 << 10},
};

TEST(SettingsRegistryValuesTest, EachSwitchOwnsItsBitAndLeavesTheOthers) {
    // Bits above 11 (and above 2 in Reserve2) carry no switch and stay as found.
    const std::int32_t others = std::int32_t{1} << 12 | std::int32_t{1} << 20;
    for (const BitCase& c : kBits) {
        SCOPED_TRACE(c.name);
        // Setting the one switch from nothing sets exactly its bit.
        std::int32_t r2 = others, r4 = others;
        // The split is made from the found values, so the merge has the unowned bits in hand to
        // keep.
        TSysDefSwitches s = SplitSysDefBits(r2, r4);
        s.*c.member = c.on;
        MergeSysDefBits(s, r2, r4);
        EXPECT_EQ(c.inReserve2 ? r2 : r4, others | c.mask);
        EXPECT_EQ(c.inReserve2 ? r4 : r2, others);
        EXPECT_EQ(SplitSysDefBits(r2, r4).*c.member, c.on);

        // Clearing it from everything set clears exactly its bit. Bits 5 and 6
        // are one switch, so only one of them is set at a time.
        const std::int32_t other56 = c.mask == (1 << 4) ? (1 << 5) : (1 << 4);
        // 0x7FF covers bits 1 to 11, minus whichever of bits 5 and 6 is not under test. For the
        // case reserve4Bits56 = 2 (mask 32), bit 5 (16) is removed, so the split reads 2.
        const std::int32_t full = others | (0x7FF & ~other56);
        // Reserve2 gets only its two switch bits here, without the extra bits.
        r2 = full & 0x3;
        r4 = full;
        s = SplitSysDefBits(r2, r4);
        ASSERT_EQ(s.*c.member, c.on);
        s.*c.member = 0;
        MergeSysDefBits(s, r2, r4);
        EXPECT_EQ(c.inReserve2 ? r2 : r4, (c.inReserve2 ? full & 0x3 : full) & ~c.mask);
        EXPECT_EQ(c.inReserve2 ? r4 : r2, c.inReserve2 ? full : full & 0x3);
    }
}

TEST(SettingsRegistryValuesTest, BitFiveWinsOverBitSix) {
    // 0x30 sets both bit 5 and bit 6, and bit 5 decides.
    EXPECT_EQ(SplitSysDefBits(0, 0x30).reserve4Bits56, 1);
    EXPECT_EQ(SplitSysDefBits(0, 0x20).reserve4Bits56, 2);
    EXPECT_EQ(SplitSysDefBits(0, 0).reserve4Bits56, 0);
}

TEST(SettingsRegistryValuesTest, SysIniLines) {
    const std::string sstr = "NAME=\x8e\x96\x96\xb1\x8f\x8a\r\nJYUSHO=\r\nTEL=03-1234\r\n";
    // A value runs to the line end, whether that is CR LF or LF alone.
    EXPECT_EQ(SysIniLine(sstr, "NAME"), "\x8e\x96\x96\xb1\x8f\x8a");
    EXPECT_EQ(SysIniLine(sstr, "JYUSHO"), "");
    EXPECT_EQ(SysIniLine(sstr, "TEL"), "03-1234");
    EXPECT_EQ(SysIniLine("TEL=1\nNAME=x", "NAME"), "x");
    // A key matches only at the start of a line, so XNAME=1 gives nothing for NAME.
    EXPECT_EQ(SysIniLine("XNAME=1", "NAME"), "");
}

}  // namespace
}  // namespace rendo
