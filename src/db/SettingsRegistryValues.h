// Registry values: the five type names the accounting product stores beside
// each value, and the text forms the values are stored in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/Date.h"

namespace rendo {

// Type names as the registries store them (UTF-8 here, Shift_JIS in the books).
inline constexpr const char* kRegText = "文字";
inline constexpr const char* kRegBool = "論理";
inline constexpr const char* kRegDate = "日付";
inline constexpr const char* kRegInteger = "整数";
inline constexpr const char* kRegAmount = "金額";

// What a value read under a type name that is none of the five reads as.
inline constexpr const char* kRegTypeError = "Data Type Error";

// DateValue, not Date: the enumerator would hide the type Date (-Wshadow).
enum class RegKind { Text, Bool, DateValue, Integer, Amount };

// One registry value. Only the member of its kind means anything.
struct TRegValue {
    RegKind kind = RegKind::Text;
    std::string text;  // Shift_JIS bytes
    bool boolean = false;
    Date date = 0;
    std::int32_t integer = 0;
    std::int64_t amount = 0;  // 1/10,000 yen

    static TRegValue Text(std::string value);
    static TRegValue Bool(bool value);
    static TRegValue DateValue(Date value);
    static TRegValue Integer(std::int32_t value);
    static TRegValue Amount(std::int64_t tenThousandths);

    friend bool operator==(const TRegValue&, const TRegValue&) = default;
};

// The kind a type name (UTF-8) stands for; false for any other name.
bool RegKindOf(std::string_view typeName, RegKind& kind);

// The text a value is stored as.
std::string RegValueToText(const TRegValue& value);

// A stored text read under a type name (UTF-8). Empty text reads as " "
// first. ACCREG takes "true" in any case, SYSREG only "TRUE" as it stands.
TRegValue RegValueFromText(std::string_view typeName, std::string_view stored,
                           bool boolIgnoresCase);

// Empty for the zero date; otherwise "yy/mm/dd" (kind 2), "yyyy/mm/dd"
// (kind 4) or "yyyy/mm/dd hh:nn" (any other kind; dates carry no time).
std::string DateToText(int kind, Date date);
// A date in the short date format ("yyyy/mm/dd"), or 0.
Date TextToDate(std::string_view text);
// A currency text such as "-1234.5" in 1/10,000, or 0.
std::int64_t TextToAmount(std::string_view text);
// The shortest text of a currency value: "1234.5", "-0.0001", "0".
std::string AmountToText(std::int64_t tenThousandths);
// A decimal integer, or 0.
std::int32_t TextToInteger(std::string_view text);
std::string BoolToText(bool value);

}  // namespace rendo
