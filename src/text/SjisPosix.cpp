// The Shift_JIS converter of POSIX systems: iconv's CP932, with its SHIFT_JIS
// for the JIS X 0208 characters CP932 maps elsewhere.
#include "text/Sjis.h"

#include <iconv.h>

#include <cerrno>
#include <new>

#include "text/SjisInternal.h"

namespace rendo {
namespace {

using sjis::kReplacement;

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
            std::size_t len = sjis::Utf8SeqLen(utf8);
            if (len == 0) {
                out += '?';
                utf8.remove_prefix(sjis::Utf8BadLen(utf8));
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

}  // namespace rendo
