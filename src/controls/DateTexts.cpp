/*
 * Turns a Date into the slash or kanji text for people, using the era form only when EraDisplayOn
 * is true and DateToWareki gives a non-empty prefix for the chosen era kind, and the Western form
 * otherwise. Every text is built through Format, which writes into a fixed 128-byte buffer and
 * cuts off anything longer instead of growing.
 */
#include "controls/DateTexts.h"

#include <cstdarg>
#include <cstdio>

#include "calendar/EraDisplay.h"
#include "calendar/EraTable.h"

namespace rendo {

namespace {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* fmt, ...) {
    char buf[128];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // An encoding error from vsnprintf gives an empty text rather than a throw.
    if (n < 0) return {};
    // vsnprintf returns the length it wanted, so a result of 128 or more means the text was cut,
    // and only the 127 bytes written before the terminator are kept.
    return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? n : sizeof buf - 1);
}

std::string WesternSlash(Date date) {
    const Ymd d = DecodeDate(date);
    return Format("%.4d/%.2d/%.2d", d.year, d.month, d.day);
}

std::string WesternKanjiFallback(Date date) {
    const Ymd d = DecodeDate(date);
    return Format("%.4d年%.2d月%.2d日", d.year, d.month, d.day);
}

// kEraPrefixName picks the era name; any other value, kEraPrefixSign included, picks the sign.
const std::string& EraPrefix(const TWarekiRec& w, int eraKind) {
    return eraKind == kEraPrefixName ? w.name : w.sign;
}

}  // namespace

std::string FormatPeriod(Date start, Date end) {
    return FormatSlashDate("yyyy/mm/dd", kEraPrefixSign, start) + " ～ " +
           FormatSlashDate("yyyy/mm/dd", kEraPrefixSign, end);
}

std::string FormatSlashDate(std::string_view form, int eraKind, Date date) {
    // Only this one form can get the era; any other form string goes straight to the Western slash
    // text.
    if (form == "yyyy/mm/dd" && EraDisplayOn()) {
        const TWarekiRec w = DateToWareki(date);
        const std::string& prefix = EraPrefix(w, eraKind);
        // An empty prefix means no era applies to the date, so the Western text is used.
        if (!prefix.empty()) {
            return Format("%s %.2d/%.2d/%.2d", prefix.c_str(), w.year, w.month, w.day);
        }
    }
    return WesternSlash(date);
}

std::string FormatKanjiDate(std::string_view form, int eraKind, Date date) {
    const bool full = form == "yyyy年m月d日";
    const bool month = form == "yyyy年m月";
    const bool shortMonth = form == "yy年m月";
    if (!full && !month && !shortMonth) return WesternKanjiFallback(date);

    if (EraDisplayOn()) {
        const TWarekiRec w = DateToWareki(date);
        const std::string& prefix = EraPrefix(w, eraKind);
        if (prefix.empty()) return WesternKanjiFallback(date);
        if (full) {
            return Format("%s %2d年%2d月%2d日", prefix.c_str(), w.year, w.month, w.day);
        }
        // "yyyy年m月" and "yy年m月" give the same text under the era display.
        return Format("%s %2d年%2d月", prefix.c_str(), w.year, w.month);
    }

    const Ymd d = DecodeDate(date);
    if (full) return Format("%4d年%2d月%2d日", d.year, d.month, d.day);
    if (month) return Format("%4d年%2d月", d.year, d.month);
    // (year % 100 + 100) % 100 keeps the two-digit year in 0..99 even for a negative year: 2024
    // gives 24, and -5 gives 95.
    return Format("%.2d年%2d月", (d.year % 100 + 100) % 100, d.month);
}

}  // namespace rendo
