/*
 * Converts registry values between a typed value (TRegValue) and the text they are stored as,
 * keyed by type name. RegValueFromText maps the type name to a RegKind through RegKindOf and
 * parses with TextToDate, TextToInteger or TextToAmount. RegValueToText formats with DateToText,
 * AmountToText or BoolToText. The parsers trim spaces and tabs and return 0 for any text they
 * reject, rather than failing. Amounts are held as integers in 1/10,000 units, so no floating
 * point is involved.
 */
#include "db/SettingsRegistryValues.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace rendo {

namespace {

// The runtime library's number parsers skip blanks on both sides.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The cast to unsigned char keeps bytes above 0x7F, such as Shift_JIS lead bytes, from reaching
// toupper as negative values.
std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

TRegValue TRegValue::Text(std::string value) {
    // Each factory sets only the kind and its own member. The others stay at their defaults, so
    // the defaulted operator== compares equal values as equal.
    TRegValue v;
    v.kind = RegKind::Text;
    v.text = std::move(value);
    return v;
}

TRegValue TRegValue::Bool(bool value) {
    TRegValue v;
    v.kind = RegKind::Bool;
    v.boolean = value;
    return v;
}

TRegValue TRegValue::DateValue(Date value) {
    TRegValue v;
    v.kind = RegKind::DateValue;
    v.date = value;
    return v;
}

TRegValue TRegValue::Integer(std::int32_t value) {
    TRegValue v;
    v.kind = RegKind::Integer;
    v.integer = value;
    return v;
}

TRegValue TRegValue::Amount(std::int64_t tenThousandths) {
    TRegValue v;
    v.kind = RegKind::Amount;
    v.amount = tenThousandths;
    return v;
}

// The comparison is an exact byte match against the UTF-8 names. On false, kind is left untouched.
bool RegKindOf(std::string_view typeName, RegKind& kind) {
    static const std::pair<const char*, RegKind> kNames[] = {
        {kRegText, RegKind::Text},      {kRegBool, RegKind::Bool},
        {kRegDate, RegKind::DateValue}, {kRegInteger, RegKind::Integer},
        {kRegAmount, RegKind::Amount},
    };
    for (const auto& [name, k] : kNames) {
        if (typeName == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string RegValueToText(const TRegValue& value) {
    switch (value.kind) {
        case RegKind::Text:
            return value.text;
        case RegKind::Bool:
            return BoolToText(value.boolean);
        case RegKind::DateValue:
            // Kind 4 gives the four-digit-year "yyyy/mm/dd" form, which TextToDate reads back.
            return DateToText(4, value.date);
        case RegKind::Integer:
            return std::to_string(value.integer);
        case RegKind::Amount:
            return AmountToText(value.amount);
    }
    // This is reached only for an enumerator value outside the five; such a value gives empty
    // text.
    return {};
}

TRegValue RegValueFromText(std::string_view typeName, std::string_view stored,
                           bool boolIgnoresCase) {
    // Because of this substitution, an empty Text value reads back as " ". The parsers then trim
    // it, so Integer and Amount give 0, while Bool gives false since " " is not "TRUE".
    const std::string_view text = stored.empty() ? std::string_view(" ") : stored;
    RegKind kind;
    if (!RegKindOf(typeName, kind)) return TRegValue::Text(kRegTypeError);
    switch (kind) {
        case RegKind::Text:
            return TRegValue::Text(std::string(text));
        case RegKind::Bool:
            // The text is not trimmed, so " TRUE" is false even when case is ignored.
            return TRegValue::Bool((boolIgnoresCase ? AsciiUpper(text) : std::string(text)) ==
                                   "TRUE");
        case RegKind::DateValue:
            return TRegValue::DateValue(TextToDate(text));
        case RegKind::Integer:
            return TRegValue::Integer(TextToInteger(text));
        case RegKind::Amount:
            return TRegValue::Amount(TextToAmount(text));
    }
    return TRegValue::Text(kRegTypeError);
}

std::string DateToText(int kind, Date date) {
    // Date 0 is the empty date and round-trips through TextToDate, which gives 0 for text it
    // cannot parse.
    if (date == 0) return {};
    const Ymd ymd = DecodeDate(date);
    char buf[32];
    if (kind == 2) {
        // The year is reduced modulo 100 and zero-padded to two digits.
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", ymd.year % 100, ymd.month, ymd.day);
    } else if (kind == 4) {
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", ymd.year, ymd.month, ymd.day);
    } else {
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d 00:00", ymd.year, ymd.month, ymd.day);
    }
    return buf;
}

Date TextToDate(std::string_view text) {
    return ParseSlashDate(TrimBlanks(text)).value_or(0);
}

std::int32_t TextToInteger(std::string_view text) {
    text = TrimBlanks(text);
    // std::from_chars rejects a leading '+', so it is dropped here to accept "+12" as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, a value outside the int32 range and empty text all give 0.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

std::int64_t TextToAmount(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t units = 0;  // 1/10,000
    int decimals = -1;        // digits after the point; -1 before it
    int digits = 0;
    bool roundUp = false;
    // For "-1234.5", the digits build units 12345 with one decimal. The padding loop then
    // multiplies three times to give 12345000, and the sign makes it -12345000.
    for (char c : text) {
        if (c == '.') {
            // A second point makes the whole text invalid.
            if (decimals >= 0) return 0;
            decimals = 0;
            continue;
        }
        // Any character other than a digit or a single point, such as a thousands comma or an
        // exponent, rejects the text.
        if (c < '0' || c > '9') return 0;
        ++digits;
        if (decimals >= 4) {
            // Digits past the fourth decimal only round the last one.
            if (decimals == 4) roundUp = c >= '5';
            ++decimals;
            continue;
        }
        const unsigned digit = static_cast<unsigned>(c - '0');
        // The test is the division form of units*10 + digit > kLimit, so the check itself cannot
        // overflow.
        if (units > (kLimit - digit) / 10) return 0;
        units = units * 10 + digit;
        if (decimals >= 0) ++decimals;
    }
    // This rejects a text with no digits at all, such as "", "-" or ".".
    if (digits == 0) return 0;
    // This pads the value to exactly four decimals. A text without a point starts from zero
    // decimals, so "7" becomes 70000.
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
        if (units > kLimit / 10) return 0;
        units *= 10;
    }
    if (roundUp) {
        if (units == kLimit) return 0;
        ++units;
    }
    const auto value = static_cast<std::int64_t>(units);
    return negative ? -value : value;
}

std::string AmountToText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Unsigned so that the most negative value has a magnitude.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    // The integer part comes first. For 12345000, the result is "1234" with fraction 5000, which
    // becomes "5000" and is stripped to "5", giving "1234.5".
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(fraction));
        std::string decimals(buf);
        while (decimals.back() == '0') decimals.pop_back();
        text += "." + decimals;
    }
    return text;
}

std::string BoolToText(bool value) {
    // These are the exact texts RegValueFromText compares against "TRUE", so a stored Bool
    // round-trips under either case mode.
    return value ? "TRUE" : "FALSE";
}

}  // namespace rendo
