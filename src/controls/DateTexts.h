// How dates and accounting periods are written for people: Western
// ("2024/04/01") or, with the operator's era display switch on, in the
// Japanese era form ("H 31/04/01", "令和  6年 4月 1日"). All results are UTF-8
// and none of these functions throws.
#pragma once

#include <string>
#include <string_view>

#include "calendar/Date.h"

namespace rendo {

// The era-kind argument: which part of the era leads the text.
inline constexpr int kEraPrefixName = 1;
inline constexpr int kEraPrefixSign = 2;

// "start ～ end", each date as FormatSlashDate("yyyy/mm/dd", kEraPrefixSign, d).
std::string FormatPeriod(Date start, Date end);

// form "yyyy/mm/dd" (the only one): "2024/04/01", or with the era display on
// "H 31/04/01". Falls back to the Western form when no era applies.
std::string FormatSlashDate(std::string_view form, int eraKind, Date date);

// form "yyyy年m月d日", "yyyy年m月" or "yy年m月": month and day blank-padded
// ("2024年 4月 1日", "24年 4月"), with the era display on led by the era
// ("令和  6年 4月"). Anything else, or no era for the date, gives
// "2024年04月01日".
std::string FormatKanjiDate(std::string_view form, int eraKind, Date date);

}  // namespace rendo
