#include "text/MojiBunkatu.h"

#include "text/Sjis.h"

namespace rendo {
namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads a quoted part starting at the opening quote; stops after the closing
// quote, or at the end when the quote is never closed.
std::string ReadQuoted(std::string_view s, std::size_t& p) {
    std::string out;
    ++p;
    while (p < s.size()) {
        std::size_t len = SjisCharLen(s, p);
        if (len == 1 && s[p] == '"') {
            if (p + 1 < s.size() && s[p + 1] == '"') {
                out += '"';
                p += 2;
                continue;
            }
            ++p;
            break;
        }
        out.append(s.substr(p, len));
        p += len;
    }
    return out;
}

}  // namespace

void TMojiBunkatu::Split(std::string_view s) {
    parts_.clear();
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < s.size() && IsBlank(s[p])) ++p;
    };
    skipBlanks();
    while (p < s.size()) {
        if (s[p] == '"') {
            parts_.push_back(ReadQuoted(s, p));
        } else {
            // A double-byte character is taken whole, so a trail byte never
            // counts as the delimiter.
            std::size_t start = p;
            while (p < s.size() && !IsBlank(s[p]) && s[p] != delimiter_) p += SjisCharLen(s, p);
            parts_.emplace_back(s.substr(start, p - start));
        }
        skipBlanks();
        if (p < s.size() && s[p] == delimiter_) {
            ++p;
            // A delimiter at the very end still opens one more (empty) part.
            if (p == s.size()) parts_.emplace_back();
            skipBlanks();
        }
    }
    if (parts_.empty()) parts_.emplace_back();
}

std::string TMojiBunkatu::Part(int i) const {
    if (i < 0 || i >= Count()) return {};
    return parts_[static_cast<std::size_t>(i)];
}

}  // namespace rendo
