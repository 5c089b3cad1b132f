/*
 * Byte-level helpers for Shift_JIS text that trim, remove and pad blanks, cut to a width, split at
 * delimiters and put commas into integers. The walking helpers advance with SjisCharLen, so a
 * blank, a delimiter or "//" is looked for only at the start of a character. SplitLine and
 * GetField share SplitAt, and LeftFit passes its cut to RepairSjis. No state is shared between
 * calls.
 */
#include "text/TextRoutines.h"

#include "text/Sjis.h"

namespace rendo {
namespace {

// This is the upper bound for Spaces: Spaces(510) gives 510 blanks, but Spaces(511) gives an empty
// string, as zero or a negative count does.
constexpr int kMaxSpaces = 510;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Start of the last character of s; a trail byte that looks like a lead byte
// can only be told apart by walking from the front.
std::size_t LastCharStart(std::string_view s) {
    std::size_t pos = 0;
    std::size_t last = 0;
    while (pos < s.size()) {
        last = pos;
        pos += SjisCharLen(s, pos);
    }
    return last;
}

// Splits at every delimiter that starts on a character boundary.
std::vector<std::string> SplitAt(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> items;
    // An empty delimiter would match at every position without moving pos, so the whole text
    // becomes the only item.
    if (delimiter.empty()) {
        items.emplace_back(text);
        return items;
    }
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.substr(pos, delimiter.size()) == delimiter) {
            items.emplace_back(text.substr(start, pos - start));
            pos += delimiter.size();
            start = pos;
        } else {
            pos += SjisCharLen(text, pos);
        }
    }
    // The tail after the last delimiter is always added: "a,,b" split at "," gives "a", "" and
    // "b", "a," gives "a" and "", and an empty text gives one empty item.
    items.emplace_back(text.substr(start));
    return items;
}

}  // namespace

std::string TrimWide(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    while (s.starts_with(kWideSpace)) s = TrimBlanks(s.substr(kWideSpace.size()));
    while (!s.empty()) {
        std::size_t last = LastCharStart(s);
        if (s.substr(last) != kWideSpace) break;
        s = TrimBlanks(s.substr(0, last));
    }
    return std::string(s);
}

std::string RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = SjisCharLen(text, pos);
        std::string_view ch = text.substr(pos, len);
        if (ch != " " && ch != kWideSpace) out += ch;
        pos += len;
    }
    return out;
}

std::string Spaces(int n) {
    if (n <= 0 || n > kMaxSpaces) return {};
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string LeftFit(std::string_view text, int width) {
    if (width <= 0) return {};
    auto w = static_cast<std::size_t>(width);
    std::string out(text.substr(0, w));
    // The cut is padded with blanks up to the width, so "ab" at width 4 becomes "ab  ". A lead
    // byte left last by the cut is followed by a pad blank, and RepairSjis turns it into a blank.
    out.resize(w, ' ');
    return RepairSjis(out);
}

std::string RightFit(std::string_view text, int width) {
    if (width <= 0) return {};
    auto w = static_cast<std::size_t>(width);
    // This keeps the rightmost width bytes: "abcdef" at width 4 gives "cdef", and "abc" at width 5
    // gives "  abc".
    if (text.size() >= w) return std::string(text.substr(text.size() - w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string RepairSjis(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!IsSjisLead(static_cast<unsigned char>(out[i]))) continue;
        if (i + 1 == out.size()) {
            out[i] = ' ';
        } else if (IsSjisTrail(static_cast<unsigned char>(out[i + 1]))) {
            ++i;
        } else {
            out[i] = ' ';
            out[++i] = ' ';
        }
    }
    return out;
}

int SplitLine(std::string_view line, std::string_view delimiter, std::vector<std::string>& pieces) {
    pieces.clear();
    std::size_t comment = std::string_view::npos;
    for (std::size_t pos = 0; pos < line.size(); pos += SjisCharLen(line, pos)) {
        if (line.substr(pos, 2) == "//") {
            comment = pos;
            break;
        }
    }
    line = line.substr(0, comment);
    if (line.empty()) return 0;
    pieces = SplitAt(line, delimiter);
    // "a,b//c" split at "," keeps "a,b", fills pieces with "a" and "b", and returns 1. A line that
    // is empty after the cut returns 0 with no pieces, and so does a line with a single field, so
    // the size of pieces tells the two apart.
    return static_cast<int>(pieces.size()) - 1;
}

std::string GetField(std::string_view text, std::string_view delimiter, int n) {
    if (n < 1) return {};
    std::vector<std::string> items = SplitAt(text, delimiter);
    if (static_cast<std::size_t>(n) > items.size()) return {};
    return items[static_cast<std::size_t>(n) - 1];
}

std::string FormatThousands(std::int64_t n) {
    // Work in unsigned so that the most negative value has a magnitude.
    std::uint64_t mag = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(mag);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0) out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for
        // "1234567", i = 1 and i = 4 qualify, which gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace rendo
