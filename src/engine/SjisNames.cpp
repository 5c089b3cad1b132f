/*
 * Replaces words in Shift_JIS names, moving one whole character at a time.
 */
#include "engine/SjisNames.h"

#include "text/Sjis.h"

namespace rendo::sjis {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.substr(pos, from.size()) == from) {
            out += to;
            pos += from.size();
            continue;
        }
        // With no match here, the whole character is copied, so its trail byte is never tried as
        // the start of a match.
        const std::size_t len = SjisCharLen(text, pos);
        out += text.substr(pos, len);
        pos += len;
    }
    return out;
}

}  // namespace rendo::sjis
