// Shift_JIS (code page 932) bytes and their Unicode form. The core keeps texts
// as the Shift_JIS bytes read from the books; this is the one place that turns
// them into Unicode and back.
#pragma once

#include <string>
#include <string_view>

namespace rendo {

// First byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsSjisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Second byte of a double-byte character: 0x40-0x7E or 0x80-0xFC.
constexpr bool IsSjisTrail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Byte length of the character that starts at pos: 2 for a lead byte followed
// by a trail byte, else 1. A lead byte without its trail counts as one byte so
// that a broken text is still walked byte by byte.
inline std::size_t SjisCharLen(std::string_view s, std::size_t pos) {
    if (pos + 1 < s.size() && IsSjisLead(static_cast<unsigned char>(s[pos])) &&
        IsSjisTrail(static_cast<unsigned char>(s[pos + 1])))
        return 2;
    return 1;
}

// CP932 to UTF-8 for display. Never throws: a byte or pair that CP932 does not
// map becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to CP932. A character CP932 lacks but JIS X 0208 has (U+301C WAVE
// DASH and its kin) takes its Shift_JIS bytes; anything else that cannot be
// written, and malformed UTF-8, becomes '?'. Never throws.
std::string Utf8ToSjis(std::string_view utf8);

// True when every double-byte character is an assigned character of JIS X
// 0208, i.e. survives the SJIS_0208 character set of the databases. The NEC
// and IBM extensions of CP932 and the user-defined area are not; neither is a
// lead byte without its trail, nor a single byte 0x80, 0xA0 or 0xFD-0xFF.
bool IsSjis0208(std::string_view sjis);

}  // namespace rendo
