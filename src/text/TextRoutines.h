// Text routines over Shift_JIS bytes. They walk a text character by character
// so that a trail byte is never taken for a blank, a delimiter or a lead byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rendo {

// The full-width space "　".
inline constexpr std::string_view kWideSpace = "\x81\x40";

// Blanks (and control bytes) trimmed, and full-width spaces removed from both ends.
std::string TrimWide(std::string_view text);

// Every blank and every full-width space removed.
std::string RemoveSpaces(std::string_view text);

// n blanks; empty when n is negative or above 510.
std::string Spaces(int n);

// The first `width` bytes, padded with blanks; a double-byte character cut in
// half leaves a blank in place of its lead byte.
std::string LeftFit(std::string_view text, int width);

// The last `width` bytes, padded with blanks on the left.
std::string RightFit(std::string_view text, int width);

// A lead byte followed by a byte that cannot be its trail: both become
// blanks. A lead byte at the end becomes a blank.
std::string RepairSjis(std::string_view text);

// Drops everything from the first "//", then splits the rest at each delimiter.
// Returns the number of delimiters found; pieces gets that number + 1 items,
// or none at all when nothing is left to split.
int SplitLine(std::string_view line, std::string_view delimiter, std::vector<std::string>& pieces);

// The n-th item (1-based) of the text split at the delimiter; empty when there
// is no such item.
std::string GetField(std::string_view text, std::string_view delimiter, int n);

// The integer with thousands separators ("#,##0"): -1234567 -> "-1,234,567".
std::string FormatThousands(std::int64_t n);

}  // namespace rendo
