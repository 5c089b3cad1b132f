// What the two Shift_JIS converters (iconv's and Windows') share, so that
// both take and refuse the same bytes in the same steps.
#pragma once

#include <cstddef>
#include <string_view>

namespace rendo::sjis {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Bytes of the UTF-8 sequence at the front of s, or 0 when it is malformed.
std::size_t Utf8SeqLen(std::string_view s);

// Bytes to skip over a malformed UTF-8 sequence: its lead and whatever
// continuation bytes follow, so that one bad character gives one '?'.
std::size_t Utf8BadLen(std::string_view s);

}  // namespace rendo::sjis
