// Shift_JIS texts the engine writes into line names, and the replacement of
// one word by another inside a name.
#pragma once

#include <string>
#include <string_view>

namespace rendo::sjis {

inline constexpr std::string_view kShihonkin = "\x8E\x91\x96\x7B\x8B\xE0";  // 資本金
inline constexpr std::string_view kKikin = "\x8A\xEE\x8B\xE0";              // 基金
inline constexpr std::string_view kKingaku = "\x8B\xE0\x8A\x7A";            // 金額
inline constexpr std::string_view kIgyou = "\x88\xE3\x8B\xC6";              // 医業
inline constexpr std::string_view kJigyou = "\x8E\x96\x8B\xC6";             // 事業
inline constexpr std::string_view kRinji = "\x97\xD5\x8E\x9E";              // 臨時
inline constexpr std::string_view kTokubetu = "\x93\xC1\x95\xCA";           // 特別
inline constexpr std::string_view kOpenParen = "\x81\x69";                  // （
inline constexpr std::string_view kCloseParen = "\x81\x6A";                 // ）
inline constexpr std::string_view kOpenLenticular = "\x81\x79";             // 【
inline constexpr std::string_view kCloseLenticular = "\x81\x7A";            // 】
// その他事業収益合計
inline constexpr std::string_view kSonotaJigyouShuekiGoukei =
    "\x82\xBB\x82\xCC\x91\xBC\x8E\x96\x8B\xC6\x8E\xFB\x89\x76\x8D\x87\x8C\x76";
// 基金合計
inline constexpr std::string_view kKikinGoukei = "\x8A\xEE\x8B\xE0\x8D\x87\x8C\x76";
// 純資産の部合計
inline constexpr std::string_view kJunshisanGoukei =
    "\x8F\x83\x8E\x91\x8E\x59\x82\xCC\x95\x94\x8D\x87\x8C\x76";
// 負債純資産の部合計
inline constexpr std::string_view kFusaiJunshisanGoukei =
    "\x95\x89\x8D\xC2\x8F\x83\x8E\x91\x8E\x59\x82\xCC\x95\x94\x8D\x87\x8C\x76";

// Every occurrence of `from` that starts on a character boundary replaced by
// `to`, so that a trail byte never starts a match.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace rendo::sjis
