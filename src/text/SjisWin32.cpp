// The Shift_JIS converter of Windows: code page 932, one character at a time
// where a text holds anything it refuses, so that a bad character costs one
// replacement exactly as with iconv on POSIX systems. Best-fit mappings are
// refused: a character 932 lacks is never written as a look-alike.
#include "text/Sjis.h"

#include <windows.h>

#include <new>
#include <string>

#include "text/SjisInternal.h"

namespace rendo {
namespace {

constexpr UINT kCodePage = 932;

// The JIS X 0208 characters that code page 932 maps to other code points
// (WAVE DASH, DOUBLE VERTICAL LINE, ...), and the two of JIS X 0201's roman
// set: texts typed elsewhere use them. As iconv's SHIFT_JIS writes them.
struct JisExtra {
    char32_t code;
    const char* bytes;
};
constexpr JisExtra kJisExtras[] = {
    {U'\u00A2', "\x81\x91"}, {U'\u00A3', "\x81\x92"}, {U'\u00A5', "\x5C"},
    {U'\u00AC', "\x81\xCA"}, {U'\u2014', "\x81\x5C"}, {U'\u2016', "\x81\x61"},
    {U'\u203E', "\x7E"},     {U'\u2212', "\x81\x7C"}, {U'\u301C', "\x81\x60"},
};

const char* JisExtraBytes(char32_t code) {
    for (const JisExtra& e : kJisExtras)
        if (e.code == code) return e.bytes;
    return nullptr;
}

void AppendUtf8(std::string& out, const wchar_t* w, int n) {
    if (n <= 0) return;
    const int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    if (len <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(len));
    WideCharToMultiByte(CP_UTF8, 0, w, n, out.data() + at, len, nullptr, nullptr);
}

// Single bytes 932 maps on Windows but iconv's CP932 refuses: 0x80 (U+0080),
// 0xA0 and 0xFD-0xFF (U+F8F0-U+F8F3, private use). Refused here as well, so
// that the two systems read and write the same texts; none of them is a
// character of the books' SJIS_0208.
bool WindowsOnlySingle(unsigned char c) {
    return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

// One character of code page 932 as UTF-16; 0 units when it has none.
int DecodeOne(std::string_view bytes, wchar_t (&w)[2]) {
    if (bytes.size() == 1 && WindowsOnlySingle(static_cast<unsigned char>(bytes[0]))) return 0;
    return MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), w, 2);
}

// One well-formed UTF-8 character as bytes of 932; false when it has none.
bool EncodeOne(std::string_view utf8, std::string& out) {
    wchar_t w[2];
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), w, 2);
    if (n <= 0) return false;
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int len = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, w, n, bytes, sizeof bytes,
                                        nullptr, &usedDefault);
    const bool refused = len == 1 && WindowsOnlySingle(static_cast<unsigned char>(bytes[0]));
    if (len > 0 && !usedDefault && !refused) {
        out.append(bytes, static_cast<std::size_t>(len));
        return true;
    }
    const char32_t code = n == 2 ? 0x10000 + ((w[0] - 0xD800) << 10) + (w[1] - 0xDC00) : w[0];
    if (const char* extra = JisExtraBytes(code)) {
        out += extra;
        return true;
    }
    return false;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    try {
        std::string out;
        out.reserve(sjis.size() * 3 / 2 + 4);
        std::wstring run;
        auto flush = [&] {
            AppendUtf8(out, run.data(), static_cast<int>(run.size()));
            run.clear();
        };
        for (std::size_t i = 0; i < sjis.size();) {
            const auto c = static_cast<unsigned char>(sjis[i]);
            if (c < 0x80) {
                flush();
                out += static_cast<char>(c);
                ++i;
                continue;
            }
            const std::size_t len = SjisCharLen(sjis, i);
            wchar_t w[2];
            const int n = DecodeOne(sjis.substr(i, len), w);
            if (n > 0) {
                run.append(w, static_cast<std::size_t>(n));
            } else {
                flush();
                out += sjis::kReplacement;
            }
            i += len;
        }
        flush();
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string Utf8ToSjis(std::string_view utf8) {
    try {
        std::string out;
        out.reserve(utf8.size());
        while (!utf8.empty()) {
            const auto c = static_cast<unsigned char>(utf8[0]);
            if (c < 0x80) {
                out += static_cast<char>(c);
                utf8.remove_prefix(1);
                continue;
            }
            const std::size_t len = sjis::Utf8SeqLen(utf8);
            if (len == 0) {
                out += '?';
                utf8.remove_prefix(sjis::Utf8BadLen(utf8));
                continue;
            }
            if (!EncodeOne(utf8.substr(0, len), out)) out += '?';
            utf8.remove_prefix(len);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace rendo
