/*
 * Keeps two constant catalogues of version steps, one for each TDbUpdateKind; both the display
 * list and the version check read them. DbUpdateList copies the chosen catalogue into records,
 * putting the product title in front of titles whose step sets productPrefix. CheckDataVersion
 * splits the version text on dots, parses three integers, and reports whether any step is newer.
 * Steps are compared by major, then minor, then revision.
 */
#include "datalist/DataVersionCheck.h"

#include <charconv>
#include <span>

#include "env/ProductInfo.h"
#include "text/MojiBunkatu.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

struct Step {
    int major, minor, revision;
    // Copied into TDbUpdateListRec::backupFirst as it stands; the checks here do not read it.
    int backupFirst;
    bool productPrefix;  // the title begins with the accounting product's name
    const char* title;
};

// The entries run in ascending version order, which is the order DbUpdateList shows.
// CheckDataVersion scans every entry, so its answer does not depend on that order.
constexpr Step kAccountingSteps[] = {
    {0, 1, 1, 1, false, "減価償却処理を追加　他"},
    {0, 1, 2, 1, false, "当座残高調整表を追加"},
    {0, 1, 3, 1, false, "監査処理機能を追加"},
    {0, 1, 4, 1, false, "キャッシュ・フロー計算書を追加"},
    {0, 1, 5, 1, false, "ページ辞書機能の仕様変更 他"},
    {0, 2, 0, 0, false, "マーデル財務０９評価版 Ver0.2.0"},
    {0, 2, 1, 1, false, "過年度残高の修復 "},
    {0, 2, 2, 1, false, "科目マスタの構造変更 他"},
    {0, 3, 0, 0, false, "マーデル財務０９評価版 Ver0.3.0"},
    {0, 3, 1, 1, false, "３期比較集計プログラムの更新 他"},
    {0, 3, 2, 0, false, "電子帳簿用ユーザーの追加"},
    {0, 3, 3, 1, false, "経営ケルダン機能の追加 他"},
    {0, 3, 4, 1, false, "特定科目コード取得プログラムの変更 他"},
    {0, 4, 0, 0, false, "マーデル財務０９評価版 Ver0.4.0"},
    {0, 4, 1, 1, false, "監査処理項目の変更"},
    {1, 0, 0, 1, false, "マーデル財務０９ Ver1.0.0"},
    {1, 0, 1, 1, false, "財務分析で期中開始データが適正に集計されない不具合を修正 他"},
    {1, 0, 2, 1, false, "コンバートデータの減価償却資産の修復 他"},
    {1, 0, 3, 1, false, "本・支店管理データの予算または過年度残高を調整 他"},
    {1, 0, 5, 1, false, "合計残高試算表の集計項目名称の変更機能を追加"},
    {2, 0, 0, 1, false, "マーデル財務１０のデータ形式に変換"},
    {2, 0, 4, 1, false, "出納帳スペシャル機能の追加"},
    {3, 0, 0, 1, false, "マーデル財務１１のデータ形式に変換"},
    {3, 0, 1, 1, false, "仕訳更新プログラムの改修"},
    {3, 0, 3, 1, false, "科目設定プログラムの改修 他"},
    {3, 0, 4, 1, false, "現金出納帳の送受信処理の改修"},
    {3, 0, 6, 1, false, "医療法人データの既定科目数の増加 他"},
    {3, 0, 7, 1, false, "医療法人データの施設グループ集計を追加 他"},
    {4, 0, 0, 1, true, "１２のデータ形式に変換"},
    {4, 0, 2, 1, false, "消費税の仕入税額控除制度における追加要件に対応 他"},
    {5, 0, 0, 1, true, "１３のデータ形式に変換"},
    {5, 0, 2, 1, false, "法人・個人データの日報入力に対応 他"},
    {5, 0, 5, 1, false, "法人決算書の手形相殺機能に対応"},
    {6, 0, 0, 1, true, "１４のデータ形式に変換 他"},
    {6, 1, 0, 1, true, "１４ 消費税改正版のデータ形式に変換 他"},
    {6, 1, 3, 1, false, "仕訳変更時の並び順の調整 他"},
    {7, 0, 0, 1, true, "１５のデータ形式に変換 他"},
    {7, 0, 2, 1, false, "簡易課税制度のみなし仕入率の見直し"},
    {7, 0, 3, 1, false, "医療法人データの決算書レイアウトを変更"},
    {7, 0, 4, 1, false, "消費税・特定課税仕入れ に対応"},
    {8, 0, 0, 1, true, "１６のデータ形式に変換 他"},
};

// Whether a system step backs up first is the accounting product's concern;
// nothing here reads it.
constexpr Step kSystemSteps[] = {
    {0, 3, 1, 0, false, "共有サーバー機能の追加"},
    {0, 3, 2, 0, false, "電子帳簿用ユーザーの追加"},
    {0, 3, 3, 0, false, "経営ケルダンユーザーの追加"},
    {1, 0, 1, 0, false, "データリスト上のデータフォルダ名を大文字に統一"},
    {3, 0, 0, 0, false, "旧バージョンデータの更新を禁止する機能を追加"},
    {3, 0, 5, 0, false, "データ合算機能の追加"},
    {3, 0, 7, 0, false, "処理コントロールデータの改修"},
    {4, 0, 0, 0, false, "データ選択に会社コード列を追加 他"},
    {4, 0, 2, 0, false, "データ選択でデータの破損検証"},
    {5, 0, 0, 0, false, "Ｃ／Ｓ版でフォルダ毎にデータを管理する機能を追加"},
    {7, 0, 0, 0, true, "１５のデータ形式に変換"},
    {7, 0, 4, 0, false, "消費税・特定課税仕入れ に対応"},
    {8, 0, 0, 0, false, "マイナンバー制度に対応"},
};

// Every kind other than System gets the accounting catalogue.
std::span<const Step> Steps(TDbUpdateKind kind) {
    if (kind == TDbUpdateKind::System) return kSystemSteps;
    return kAccountingSteps;
}

int ToInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number. For example, "4a", an empty text or an out-of-range value
    // all give 0.
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// Only the first differing part decides. For example, step 3.0.7 against version 3.1.0: the majors
// are equal and minor 0 is less than 1, so the step is not newer.
bool IsNewer(const Step& step, const int (&v)[3]) {
    if (step.major != v[0]) return step.major > v[0];
    if (step.minor != v[1]) return step.minor > v[1];
    return step.revision > v[2];
}

}  // namespace

TArrayDbUpdateListRec DbUpdateList(TDbUpdateKind kind) {
    // The product title is converted once and shared by every prefixed title.
    const std::string product = SjisToUtf8(ProductInfo().appTitle);
    TArrayDbUpdateListRec list;
    for (const Step& s : Steps(kind))
        list.push_back({s.major, s.minor, s.revision, s.backupFirst,
                        s.productPrefix ? product + s.title : std::string(s.title)});
    return list;
}

bool CheckDataVersion(TDbUpdateKind kind, std::string_view version) {
    TMojiBunkatu parts('.');
    parts.Split(version);
    int v[3] = {0, 0, 0};
    // For example, "8.0" has two parts, so it stays 0.0.0 and every step is newer. With "8.0.0",
    // no accounting step is newer, because equal versions do not count.
    if (parts.Count() == 3)
        for (int i = 0; i < 3; ++i) v[i] = ToInt(parts.Part(i));
    for (const Step& s : Steps(kind))
        if (IsNewer(s, v)) return true;
    return false;
}

}  // namespace rendo
