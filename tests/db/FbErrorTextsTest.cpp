/*
 * Checks DescribeFbError, which turns an engine error code and an SQL code into a text wrapped in
 * full-width brackets, or into a single blank when the code has no entry. DescribedCodes lists the
 * codes expected to have a text: each code from kFirst to kLast that is not in kMissingFromRange,
 * plus three codes outside that block. The tests check exact texts for a sample of entries, the
 * bracketed shape of every text, the blank for codes without an entry, the block's edges, which
 * entries depend on the SQL code, and which codes may share one text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/FbErrorTexts.h"

namespace rendo {
namespace {

// Both ends are inclusive, as RangeBoundaries checks: kFirst and kLast give a text, and the codes
// one step outside them give the blank.
constexpr int kFirst = 335544321;
constexpr int kLast = 335544701;

// Sixteen codes inside the block that have no entry, so the block contributes 381 - 16 = 365
// described codes and DescribedCodes returns 368 pairs.
const std::set<int> kMissingFromRange = {
    335544379, 335544385, 335544387, 335544398, 335544399, 335544400, 335544401, 335544402,
    335544417, 335544422, 335544423, 335544440, 335544448, 335544449, 335544468, 335544505,
};

// Every described code with an SQL code it is described under.
std::vector<std::pair<int, int>> DescribedCodes() {
    // Each pair holds a code and the SQL code it is asked with, so every test that walks this list
    // asks the same question the entry is meant to answer.
    std::vector<std::pair<int, int>> codes;
    for (int code = kFirst; code <= kLast; ++code)
        if (!kMissingFromRange.contains(code)) codes.emplace_back(code, -901);
    // Of the three codes added after the block, 335544788 answers only to -901 and 336330817 only
    // to -902, as EntriesBoundToAnSqlCodeNeedThatCode shows, so their pairs must carry exactly
    // these SQL codes.
    codes.emplace_back(335544788, -901);
    codes.emplace_back(336330766, -902);
    codes.emplace_back(336330817, -902);
    return codes;
}

// compare clamps the length to what s holds, so an s shorter than prefix compares unequal instead
// of throwing.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The size check comes first because s.size() - suffix.size() would wrap around to a huge value
// for a shorter s.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Compares the whole text for a sample of entries, each asked with the SQL code it is reported
// under.
TEST(FbErrorTextsTest, TellingEntriesHaveTheirTexts) {
    struct Case {
        int code;
        int sqlCode;
        const char* text;
    };
    const Case cases[] = {
        {335544325, -902, "（データベースの接続または作成に関するパラメータが間違っています）"},
        {335544333, -902, "（isc 内部のソフトウェア一貫性チェック）"},
        {335544344, -902, "（ファイルの入出力エラーが発生しました）"},
        {335544345, -901, "（NO WAIT トランザクションのロックが衝突しています）"},
        {335544347, -625, "（他のテーブルが参照しています。『列の値で検査エラーが発生しました』）"},
        {335544349, -803,
         "（指定のコード（索引）は既に登録されています。『索引は重複値を格納できません』）"},
        {335544352, -551, "（アクセスは許可されていません）"},
        {335544466, -530,
         "（他のテーブルが参照しているか？ "
         "又は、マスターが登録されていません。,『キーの追加・削除・変更はできません』）"},
        {335544665, -803,
         "（同じコードが登録されています。「PRIMARY KEY またはUNIQUE KEY 制約に違反」）"},
        {335544788, -901,
         "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりま"
         "せん。）"},
        {336330766, -902, "（データベースの上書きはできません。）"},
        {336330817, -902, "（ディレクトリ名・データーベスに全角文字は使用できません。）"},
    };
    // Streaming c.code into the failure names the entry that went wrong.
    for (const auto& c : cases) EXPECT_EQ(DescribeFbError(c.code, c.sqlCode), c.text) << c.code;
}

TEST(FbErrorTextsTest, EveryDescribedCodeHasAParenthesisedText) {
    for (const auto& [code, sqlCode] : DescribedCodes()) {
        const std::string text = DescribeFbError(code, sqlCode);
        EXPECT_TRUE(StartsWith(text, "（")) << code << " " << text;
        EXPECT_TRUE(EndsWith(text, "）")) << code << " " << text;
        // The bracket characters take more than one byte each, so the comparison is in bytes: a
        // text must be longer than an empty bracket pair and so holds something between them.
        EXPECT_GT(text.size(), std::string("（）").size()) << code;
    }
}

TEST(FbErrorTextsTest, CodesLeftOutOfTheRangeGiveABlank) {
    for (int code : kMissingFromRange) {
        // The blank is one space, not an empty string; asking with three SQL codes shows that no
        // SQL code brings a text back for these codes.
        EXPECT_EQ(DescribeFbError(code, 0), " ") << code;
        EXPECT_EQ(DescribeFbError(code, -901), " ") << code;
        EXPECT_EQ(DescribeFbError(code, -902), " ") << code;
    }
}

TEST(FbErrorTextsTest, RangeBoundaries) {
    EXPECT_NE(DescribeFbError(kFirst, 0), " ");
    EXPECT_NE(DescribeFbError(kLast, 0), " ");
    EXPECT_EQ(DescribeFbError(kFirst - 1, 0), " ");
    EXPECT_EQ(DescribeFbError(kLast + 1, 0), " ");
}

// Covers zero, both signs, the int extremes and codes right beside the three entries that lie
// outside the block.
TEST(FbErrorTextsTest, UnknownCodesGiveABlank) {
    const int codes[] = {0,         -1,        1,         INT_MIN,   INT_MAX,   335544721,
                         335544787, 335544789, 336330765, 336330767, 336330816, 336330818};
    for (int code : codes) EXPECT_EQ(DescribeFbError(code, -902), " ") << code;
}

TEST(FbErrorTextsTest, EntriesBoundToAnSqlCodeNeedThatCode) {
    struct Case {
        int code;
        int sqlCode;
        bool described;
    };
    const Case cases[] = {
        {335544788, -901, true}, {335544788, -902, false}, {335544788, 0, false},
        {335544788, 901, false}, {336330817, -902, true},  {336330817, -901, false},
        {336330817, 0, false},   {336330817, 902, false},
    };
    for (const auto& c : cases) {
        const std::string text = DescribeFbError(c.code, c.sqlCode);
        if (c.described)
            EXPECT_NE(text, " ") << c.code << " " << c.sqlCode;
        else
            EXPECT_EQ(text, " ") << c.code << " " << c.sqlCode;
    }
    // Beyond being non-blank, the -901 pairing gives the full text checked in
    // TellingEntriesHaveTheirTexts.
    EXPECT_EQ(
        DescribeFbError(335544788, -901),
        "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなり"
        "ません。）");
}

TEST(FbErrorTextsTest, OtherEntriesIgnoreTheSqlCode) {
    const int codes[] = {kFirst, 335544344, 335544665, kLast, 336330766};
    for (int code : codes) {
        // The text given with SQL code 0 is the reference; every other SQL code, INT_MIN included,
        // must give the same bytes.
        const std::string text = DescribeFbError(code, 0);
        EXPECT_NE(text, " ") << code;
        for (int sqlCode : {-901, -902, -803, 100, INT_MIN})
            EXPECT_EQ(DescribeFbError(code, sqlCode), text) << code << " " << sqlCode;
    }
}

TEST(FbErrorTextsTest, InternalErrorServesTheInternalErrorCodes) {
    // Exactly these five codes give the internal-error text; any other described code giving it
    // fails.
    const std::set<int> internal = {335544384, 335544392, 335544397, 335544416, 335544579};
    for (const auto& [code, sqlCode] : DescribedCodes()) {
        if (internal.contains(code))
            EXPECT_EQ(DescribeFbError(code, sqlCode), "（内部エラー）") << code;
        else
            EXPECT_NE(DescribeFbError(code, sqlCode), "（内部エラー）") << code;
    }
}

// Codes whose standard messages are the same word for word share a text; any
// other coincidence is a slip in the table.
TEST(FbErrorTextsTest, TextsAreSharedOnlyByCodesWithTheSameMessage) {
    const std::vector<std::set<int>> sharing = {
        {335544322, 335544354},                                   // invalid database key
        {335544382, 335544450},                                   // the bare message argument
        {335544404, 335544415},                                   // database corrupted
        {335544384, 335544392, 335544397, 335544416, 335544579},  // internal error
    };
    // Groups every described code by its text, so any text with more than one code shows up as a
    // set larger than one.
    std::map<std::string, std::set<int>> byText;
    for (const auto& [code, sqlCode] : DescribedCodes())
        byText[DescribeFbError(code, sqlCode)].insert(code);
    for (const auto& [text, codes] : byText) {
        if (codes.size() == 1) continue;
        // A sharing set must equal a listed group exactly; a set that is only part of a group, or
        // that mixes two groups, is not found and fails.
        EXPECT_TRUE(std::find(sharing.begin(), sharing.end(), codes) != sharing.end())
            << text << " is shared by " << *codes.begin() << " and " << *codes.rbegin();
    }
    // Checks the other direction: each listed group really shares one text. Its first member is
    // looked up with SQL code 0, which works because none of these codes depend on the SQL code;
    // operator[] adds an empty set for an absent text, which then fails the comparison.
    for (const auto& group : sharing) EXPECT_EQ(byText[DescribeFbError(*group.begin(), 0)], group);
}

}  // namespace
}  // namespace rendo
