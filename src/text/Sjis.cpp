#include "text/Sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace rendo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per thread and direction; opening one costs more than
// converting a typical field.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts from `in` until the end or the first byte it cannot take,
    // appending to out. Returns 0 when all was taken, else the errno.
    int convert(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = (r == static_cast<std::size_t>(-1)) ? errno : 0;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in.remove_prefix(in.size() - srcLeft);
            if (err != 0 && err != E2BIG) return err;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

Converter& SjisDecoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& SjisEncoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
// Plain Shift_JIS maps a few JIS X 0208 characters to other code points than
// CP932 does (WAVE DASH, DOUBLE VERTICAL LINE, ...); texts typed elsewhere use them.
Converter& JisEncoder() {
    thread_local Converter c("SHIFT_JIS", "UTF-8");
    return c;
}

// Bytes of the UTF-8 sequence at the front of s, or 0 when it is malformed.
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

// Bytes to skip over a malformed UTF-8 sequence: its lead and whatever
// continuation bytes follow, so that one bad character gives one '?'.
std::size_t Utf8BadLen(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    std::size_t want = b >= 0xC2 && b <= 0xDF   ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 1;
    std::size_t n = 1;
    while (n < want && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::string DecodeWithoutIconv(std::string_view sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size();) {
        auto c = static_cast<unsigned char>(sjis[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            out += kReplacement;
            i += SjisCharLen(sjis, i);
        }
    }
    return out;
}

// JIS X 0208 row/cell of a lead/trail pair, and whether that cell is assigned
// (the 6,879 characters of JIS X 0208-1990).
bool IsJis0208Pair(unsigned char lead, unsigned char trail) {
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

std::string SjisToUtf8(std::string_view sjis) {
    try {
        Converter& dec = SjisDecoder();
        if (!dec.ok()) return DecodeWithoutIconv(sjis);
        std::string out;
        out.reserve(sjis.size() * 3 / 2 + 4);
        while (dec.convert(sjis, out) != 0) {
            out += kReplacement;
            sjis.remove_prefix(SjisCharLen(sjis, 0));
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string Utf8ToSjis(std::string_view utf8) {
    try {
        Converter& enc = SjisEncoder();
        Converter& jis = JisEncoder();
        std::string out;
        out.reserve(utf8.size());
        if (!enc.ok()) {
            for (char c : utf8) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
            return out;
        }
        while (enc.convert(utf8, out) != 0) {
            std::size_t len = Utf8SeqLen(utf8);
            if (len == 0) {
                out += '?';
                utf8.remove_prefix(Utf8BadLen(utf8));
                continue;
            }
            std::string_view one = utf8.substr(0, len);
            std::string bytes;
            if (jis.ok() && jis.convert(one, bytes) == 0 && !bytes.empty())
                out += bytes;
            else
                out += '?';
            utf8.remove_prefix(len);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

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
