// The Shift_JIS routines on arbitrary bytes: the conversions both ways and
// their round trips, and the routines that walk a text character by character.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "text/MojiBunkatu.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace {

using namespace rendo;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Code points of well-formed UTF-8 (shortest form, no surrogates), or -1.
long CodePoints(std::string_view s) {
    long n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80                 ? 1
                          : b >= 0xC2 && b <= 0xDF ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
        if (len == 0 || i + len > s.size()) return -1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
        const auto b1 = static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
            (b == 0xF4 && b1 >= 0x90))
            return -1;
        i += len;
    }
    return n;
}

std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    for (std::size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// Character starts of a text, as the routines walk it.
std::vector<std::size_t> CharStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < s.size(); pos += SjisCharLen(s, pos)) starts.push_back(pos);
    return starts;
}

// Every lead byte has its trail: the text needs no repair.
bool WellFormed(std::string_view s) {
    return RepairSjis(s) == s;
}

bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

void CheckConversions(std::string_view text) {
    const std::string utf8 = SjisToUtf8(text);
    FUZZ_CHECK(CodePoints(utf8) >= 0);
    // What Shift_JIS gave, Shift_JIS takes back: the same text where it was
    // JIS X 0208 (CP932 has duplicates only outside it), and in any case the
    // same characters, with '?' for what could not be read.
    const std::string back = Utf8ToSjis(utf8);
    if (IsSjis0208(text)) FUZZ_CHECK(back == text);
    FUZZ_CHECK(SjisToUtf8(back) == ReplaceAll(utf8, kReplacement, "?"));

    // The bytes taken as UTF-8: one character out for each character in,
    // and '?' for each malformed sequence; ASCII passes unchanged.
    const std::string sjis = Utf8ToSjis(text);
    const std::string round = SjisToUtf8(sjis);
    const long in = CodePoints(text);
    if (in >= 0) FUZZ_CHECK(CodePoints(round) == in);
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) FUZZ_CHECK(sjis == text && utf8 == text);
}

void CheckTrimming(std::string_view text) {
    const std::string t = TrimWide(text);
    FUZZ_CHECK(text.find(t) != std::string_view::npos);
    FUZZ_CHECK(TrimWide(t) == t);
    if (!t.empty()) {
        FUZZ_CHECK(!IsBlankByte(t.front()) && !IsBlankByte(t.back()));
        FUZZ_CHECK(!std::string_view(t).starts_with(kWideSpace));
        FUZZ_CHECK(std::string_view(t).substr(CharStarts(t).back()) != kWideSpace);
    }

    const std::string r = RemoveSpaces(text);
    FUZZ_CHECK(r.size() <= text.size());
    if (WellFormed(text)) {
        FUZZ_CHECK(RemoveSpaces(r) == r);
        for (std::size_t pos : CharStarts(r)) {
            const std::string_view ch = std::string_view(r).substr(pos, SjisCharLen(r, pos));
            FUZZ_CHECK(ch != " " && ch != kWideSpace);
        }
    }

    const std::string repaired = RepairSjis(text);
    FUZZ_CHECK(repaired.size() == text.size());
    FUZZ_CHECK(RepairSjis(repaired) == repaired);
    for (std::size_t i = 0; i < text.size(); ++i)
        FUZZ_CHECK(repaired[i] == text[i] || repaired[i] == ' ');
}

void CheckFitting(std::string_view text, int width) {
    const std::string left = LeftFit(text, width);
    const std::string right = RightFit(text, width);
    if (width <= 0) {
        FUZZ_CHECK(left.empty() && right.empty());
        return;
    }
    const auto w = static_cast<std::size_t>(width);
    FUZZ_CHECK(left.size() == w && right.size() == w);
    FUZZ_CHECK(WellFormed(left));
    if (WellFormed(text)) {
        if (w >= text.size()) {
            FUZZ_CHECK(left == std::string(text) + std::string(w - text.size(), ' '));
        } else {
            // Cut inside a character: its lead byte becomes a blank.
            const std::vector<std::size_t> starts = CharStarts(text);
            bool boundary = false;
            for (std::size_t s : starts) boundary = boundary || s == w;
            const std::string expected = boundary ? std::string(text.substr(0, w))
                                                  : std::string(text.substr(0, w - 1)) + ' ';
            FUZZ_CHECK(left == expected);
        }
    }
    const std::size_t kept = std::min(w, text.size());
    FUZZ_CHECK(std::string_view(right).substr(w - kept) == text.substr(text.size() - kept));
    FUZZ_CHECK(right.find_first_not_of(' ') == std::string::npos ||
               right.find_first_not_of(' ') >= w - kept);

    const std::string spaces = Spaces(width);
    FUZZ_CHECK(spaces == (width > 510 ? std::string() : std::string(w, ' ')));
}

void CheckSplitting(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces{"stale"};
    const int n = SplitLine(text, delimiter, pieces);
    std::string joined;
    if (pieces.empty()) {
        FUZZ_CHECK(n == 0);
    } else {
        FUZZ_CHECK(n == static_cast<int>(pieces.size()) - 1);
        FUZZ_CHECK(delimiter.size() > 0 || pieces.size() == 1);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) joined += delimiter;
            joined += pieces[i];
        }
    }
    // The pieces are the line up to its comment, if any.
    FUZZ_CHECK(text.starts_with(joined));
    const std::string_view rest = text.substr(joined.size());
    FUZZ_CHECK(rest.empty() || rest.starts_with("//"));
    FUZZ_CHECK(!pieces.empty() || joined.empty());

    // GetField picks the same items from the text without its comment.
    for (int k = -1; k <= static_cast<int>(pieces.size()) + 1; ++k) {
        const std::string field = GetField(joined, delimiter, k);
        if (k >= 1 && k <= static_cast<int>(pieces.size()))
            FUZZ_CHECK(field == pieces[static_cast<std::size_t>(k) - 1]);
        else
            FUZZ_CHECK(field.empty());
    }

    TMojiBunkatu parts(delimiter.empty() ? ',' : delimiter[0]);
    parts.Split(text);
    FUZZ_CHECK(parts.Count() >= 1);
    FUZZ_CHECK(parts.Part(-1).empty() && parts.Part(parts.Count()).empty());
    std::size_t total = 0;
    for (const std::string& p : parts.Parts()) total += p.size();
    FUZZ_CHECK(total <= text.size());
}

void CheckThousands(std::int64_t n) {
    const std::string s = FormatThousands(n);
    const std::string digits = std::to_string(n);
    std::string plain;
    for (char c : s)
        if (c != ',') plain += c;
    FUZZ_CHECK(plain == digits);
    // A comma before every group of three digits from the right.
    const std::size_t first = n < 0 ? 1 : 0;
    for (std::size_t i = first; i < s.size(); ++i)
        FUZZ_CHECK((s[i] == ',') == ((s.size() - i) % 4 == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange<int>(-2, 600);
    const std::string delimiter = in.ConsumeRandomLengthString(4);
    const auto number = in.ConsumeIntegral<std::int64_t>();
    const std::string text = in.ConsumeRemainingBytesAsString();

    CheckConversions(text);
    CheckTrimming(text);
    CheckFitting(text, width);
    CheckSplitting(text, delimiter);
    CheckThousands(number);
    return 0;
}
