/*
 * Checks Shift_JIS bytes against the assigned characters of JIS X 0208 and measures UTF-8
 * sequences for the converters. IsSjis0208 walks the text, pairs each lead byte with its trail and
 * hands the pair to IsJis0208Pair. That function turns the pair into a row and cell and tests the
 * cell against per-row ranges.
 */
#include "text/Sjis.h"

#include <cstdint>
#include <initializer_list>

#include "text/SjisInternal.h"

namespace rendo {
namespace {

// JIS X 0208 row/cell of a lead/trail pair, and whether that cell is assigned
// (the 6,879 characters of JIS X 0208-1990).
bool IsJis0208Pair(unsigned char lead, unsigned char trail) {
    // Each lead byte covers two rows. A trail below 0x9F selects the odd row, with cells 1-94
    // taken from 0x40-0x9E skipping 0x7F; a trail from 0x9F up selects the even row. Lead 0x82
    // with trail 0xA0 gives row 3, then row 4 and cell 2.
    int row = lead <= 0x9F ? (lead - 0x81) * 2 + 1 : (lead - 0xC1) * 2 + 1;
    int cell;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x9E;
    } else {
        cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
    }
    struct Span {
        std::uint8_t from, to;
    };
    auto in = [cell](std::initializer_list<Span> spans) {
        for (const Span& s : spans)
            if (cell >= s.from && cell <= s.to) return true;
        return false;
    };
    switch (row) {
        case 1:
            return true;
        case 2:
            return in({{1, 14}, {26, 33}, {42, 48}, {60, 74}, {82, 89}, {94, 94}});
        case 3:
            return in({{16, 25}, {33, 58}, {65, 90}});  // digits, A-Z, a-z
        case 4:
            return cell <= 83;  // hiragana
        case 5:
            return cell <= 86;  // katakana
        case 6:
            return in({{1, 24}, {33, 56}});  // Greek
        case 7:
            return in({{1, 33}, {49, 81}});  // Cyrillic
        case 8:
            return cell <= 32;  // box drawing
        case 47:
            return cell <= 51;
        case 84:
            return cell <= 6;
        default:
            return row >= 16 && row <= 83;  // kanji levels 1 and 2
    }
}

}  // namespace

namespace sjis {

// Reads s[0], so s must not be empty. It gives 0 for a lead outside C2-F4, a sequence longer than
// s, or a following byte without the 10xxxxxx continuation bits.
std::size_t Utf8SeqLen(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    std::size_t len = b < 0x80                 ? 1
                      : b >= 0xC2 && b <= 0xDF ? 2
                      : b >= 0xE0 && b <= 0xEF ? 3
                      : b >= 0xF0 && b <= 0xF4 ? 4
                                               : 0;
    if (len == 0 || len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
    return len;
}

std::size_t Utf8BadLen(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    std::size_t want = b >= 0xC2 && b <= 0xDF   ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 1;
    // At least one byte is skipped, plus only the continuation bytes that follow, up to the
    // expected length. "\xE3\x81A" skips two bytes and keeps the A.
    std::size_t n = 1;
    while (n < want && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace sjis

bool IsSjis0208(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        auto c = static_cast<unsigned char>(sjis[i]);
        if (IsSjisLead(c)) {
            if (i + 1 >= sjis.size()) return false;
            auto t = static_cast<unsigned char>(sjis[i + 1]);
            if (!IsSjisTrail(t) || !IsJis0208Pair(c, t)) return false;
            ++i;
        } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
            return false;
        }
    }
    return true;
}

}  // namespace rendo
