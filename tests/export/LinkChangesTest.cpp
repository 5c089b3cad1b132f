// What the run shows before it writes over a link file: which file it is,
// and for the same books which balances change, appear or go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/LinkChanges.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// One line of either file: an account, a sub-account of the account above
// it, or a total line (new rows only). Names are UTF-8 here.
struct Item {
    // Total items are only ever current rows: Old skips them, while Rows keeps them and the
    // comparison must pass over them.
    LinkRowKind kind;
    std::string code, name, zandaka;
};

// The builders stay one letter long so that each case table reads like the file's own lines; T
// leaves the code empty because a total line has none.
Item A(std::string code, std::string name, std::string zandaka) {
    return {LinkRowKind::Account, std::move(code), std::move(name), std::move(zandaka)};
}
Item S(std::string code, std::string name, std::string zandaka) {
    return {LinkRowKind::SubAccount, std::move(code), std::move(name), std::move(zandaka)};
}
Item T(std::string name, std::string zandaka) {
    return {LinkRowKind::Total, "", std::move(name), std::move(zandaka)};
}

// Passed as the current company in every comparison and used as Old's default, so a case differs
// only where it passes another name.
const std::string kTrade = Utf8ToSjis("株式会社オルヴァン商事");
// kStart and kEnd are the year passed for the current run; they must agree with Old's default
// "20240401" and "20250331", or every case would come out as OtherYear.
constexpr int kStart = 45383;  // 2024-04-01
constexpr int kEnd = 45747;    // 2025-03-31

// Builds the previous file as the reader hands it back: names in Shift_JIS, balances left as text,
// and each sub-account nested under the last account before it. A sub-account listed before any
// account would call back() on an empty vector, so every case opens with an account.
LinkFileContents Old(const std::vector<Item>& items, const std::string& trade = kTrade,
                     const std::string& from = "20240401", const std::string& to = "20250331") {
    LinkFileContents old;
    old.kind = LinkFileKind::LinkFile;
    old.tradeName = trade;
    old.yearFrom = from;
    old.yearTo = to;
    for (const Item& i : items) {
        // Total items match neither branch and are dropped, as an old file holds no total lines.
        if (i.kind == LinkRowKind::Account)
            old.accounts.push_back({i.code, Utf8ToSjis(i.name), i.zandaka, {}});
        else if (i.kind == LinkRowKind::SubAccount)
            old.accounts.back().subs.push_back({i.code, Utf8ToSjis(i.name), i.zandaka});
    }
    return old;
}

// Builds the current run's flat rows, giving each sub-account the code of the nearest account
// above it through `account`.
std::vector<LinkRow> Rows(const std::vector<Item>& items) {
    std::vector<LinkRow> rows;
    std::string account;
    for (const Item& i : items) {
        LinkRow& row = rows.emplace_back();
        row.kind = i.kind;
        row.code = i.code;
        row.name = Utf8ToSjis(i.name);
        row.zandaka = i.zandaka;
        if (i.kind == LinkRowKind::Account) account = i.code;
        // For example, S("001") after A("122") gets accountCode "122", so it is keyed 122-001; the
        // case "an account code is no sub-account code" depends on this.
        if (i.kind == LinkRowKind::SubAccount) row.accountCode = account;
    }
    return rows;
}

// The demo corporation's file, cut short.
const std::vector<Item> kBooks = {
    A("101", "現金", "1102610"),
    A("114", "定期積金", ""),
    A("122", "売掛金", "293622070"),
    S("", "補助科目なし", "1523976"),
    S("001", "株式会社青葉商会", "16776541"),
    A("129", "貸倒引当金", "-2936200"),
};

// The only line Lines() gives when every paired balance is equal and nothing was added or dropped,
// including when both files are empty.
const std::string kSame = "前回の中間ファイルと同じ内容です。";

// Every case passes the same trade name and year as the old file, so only the pairing is tested:
// rows pair by code, not by name or position, and each account code and each account-plus-sub code
// is its own key. An empty sub code is a key like any other. Duplicate codes pair first with
// first. Lines lists changes and additions in the new order, with each deletion placed where the
// old row stood.
TEST(LinkChangesTest, SameBooksListEveryChangeInTheNewOrder) {
    // `what` labels a failure; `old` and `rows` use the same Item form, and `lines` is the whole
    // expected output.
    const struct {
        const char* what;
        std::vector<Item> old, rows;
        std::vector<std::string> lines;
    } cases[] = {
        {"same, total lines ignored",
         kBooks,
         {A("101", "現金", "1102610"), A("114", "定期積金", ""), T("現金預金計", "1102610"),
          A("122", "売掛金", "293622070"), S("", "補助科目なし", "1523976"),
          S("001", "株式会社青葉商会", "16776541"), A("129", "貸倒引当金", "-2936200"),
          T("流動資産計", "1")},
         {kSame}},
        {"numbers, not texts",
         {A("101", "a", "0"), A("102", "b", "-0"), A("103", "c", "000123"), A("104", "d", "+5")},
         {A("101", "a", ""), A("102", "b", ""), A("103", "c", "123"), A("104", "d", "5")},
         {kSame}},
        {"a new name alone, another order",
         {A("101", "現金", "100"), A("102", "小口現金", "200")},
         {A("102", "小口", "200"), A("101", "現金及び預金", "100")},
         {kSame}},
        {"changed, both ways",
         kBooks,
         {A("101", "現金", "1102610"), A("114", "定期積金", ""), A("122", "売掛金", "300000000"),
          S("", "補助科目なし", "1523976"), S("001", "株式会社青葉商会", "16776541"),
          A("129", "貸倒引当金", "-3000000")},
         {"前回の中間ファイルとの差異: 変更 2 件、追加 0 件、削除 0 件",
          "変更 122 売掛金: 293,622,070 → 300,000,000 (差額 6,377,930)",
          "変更 129 貸倒引当金: -2,936,200 → -3,000,000 (差額 -63,800)"}},
        {"changed from and to empty",
         {A("101", "a", ""), A("102", "b", "7")},
         {A("101", "a", "1000"), A("102", "b", "")},
         {"前回の中間ファイルとの差異: 変更 2 件、追加 0 件、削除 0 件",
          "変更 101 a: 0 → 1,000 (差額 1,000)", "変更 102 b: 7 → 0 (差額 -7)"}},
        {"added in the middle and at the end",
         {A("101", "a", "1"), A("131", "c", "3")},
         {A("101", "a", "1"), A("130", "未収入金", "12000"), A("131", "c", "3"), A("140", "z", "")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 2 件、削除 0 件",
          "追加 130 未収入金: 12,000", "追加 140 z: 0"}},
        {"dropped where it stood, with its sub-accounts",
         kBooks,
         {A("101", "現金", "1102610"), A("114", "定期積金", ""), A("129", "貸倒引当金", "-2936200"),
          A("131", "仮払金", "5000")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 1 件、削除 3 件",
          "削除 122 売掛金: 293,622,070", "削除 122- 補助科目なし: 1,523,976",
          "削除 122-001 株式会社青葉商会: 16,776,541", "追加 131 仮払金: 5,000"}},
        {"dropped first and last",
         {A("100", "x", "1"), A("101", "a", "2"), A("102", "y", "3")},
         {A("101", "a", "2"), A("103", "b", "4")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 1 件、削除 2 件", "削除 100 x: 1",
          "削除 102 y: 3", "追加 103 b: 4"}},
        {"sub-accounts changed, dropped and added",
         kBooks,
         {A("101", "現金", "1102610"), A("114", "定期積金", ""), A("122", "売掛金", "293622070"),
          S("", "補助科目なし", "1600000"), S("002", "株式会社桜井工業", "500"),
          A("129", "貸倒引当金", "-2936200")},
         {"前回の中間ファイルとの差異: 変更 1 件、追加 1 件、削除 1 件",
          "変更 122- 補助科目なし: 1,523,976 → 1,600,000 (差額 76,024)",
          "削除 122-001 株式会社青葉商会: 16,776,541", "追加 122-002 株式会社桜井工業: 500"}},
        {"the empty sub code is a code of its own",
         {A("122", "a", "10"), S("", "none", "4"), S("001", "one", "6")},
         {A("122", "a", "10"), S("001", "one", "6"), S("", "none", "4")},
         {kSame}},
        {"a sub-account pairs within its account only",
         {A("122", "a", "6"), S("001", "one", "6"), A("135", "b", "")},
         {A("122", "a", "6"), A("135", "b", ""), S("001", "one", "6")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 1 件、削除 1 件", "削除 122-001 one: 6",
          "追加 135-001 one: 6"}},
        {"an account code is no sub-account code",
         {A("001", "a", "1"), A("122", "b", "5")},
         {A("122", "b", "5"), S("001", "a", "1")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 1 件、削除 1 件", "削除 001 a: 1",
          "追加 122-001 a: 1"}},
        {"duplicate codes pair in order",
         {A("500", "x", "1"), A("500", "y", "2"), S("9", "s", "1"), S("9", "t", "2")},
         {A("500", "x", "1"), A("500", "y", "3"), S("9", "s", "1"), S("9", "t", "5"),
          A("500", "z", "4")},
         {"前回の中間ファイルとの差異: 変更 2 件、追加 1 件、削除 0 件",
          "変更 500 y: 2 → 3 (差額 1)", "変更 500-9 t: 2 → 5 (差額 3)", "追加 500 z: 4"}},
        {"duplicate codes, one fewer",
         {A("500", "x", "1"), A("500", "y", "2"), A("500", "z", "3"), A("600", "w", "")},
         {A("500", "x", "1"), A("500", "y", "2"), A("600", "w", "")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 0 件、削除 1 件", "削除 500 z: 3"}},
        {"empty files", {}, {}, {kSame}},
        {"everything new",
         {},
         {A("101", "a", "1"), S("", "b", "1")},
         {"前回の中間ファイルとの差異: 変更 0 件、追加 2 件、削除 0 件", "追加 101 a: 1",
          "追加 101- b: 1"}},
    };
    // Amounts compare as numbers: "", "0" and "-0" are all zero, "000123" equals "123", and "+5"
    // equals "5". A renamed or reordered row that keeps its code and balance is not reported.
    for (const auto& c : cases) {
        const LinkChanges changes =
            CompareWithPrevious(Old(c.old), Rows(c.rows), kTrade, kStart, kEnd);
        // Trade name and year match in every case, so the file counts as the same books even when
        // nothing pairs, as in "empty files".
        EXPECT_EQ(changes.previous, PreviousFile::SameBooks) << c.what;
        // A worked difference is new minus old: 300,000,000 − 293,622,070 gives 6,377,930, and
        // −3,000,000 − (−2,936,200) gives −63,800. An empty balance prints as 0.
        EXPECT_EQ(changes.Lines(), c.lines) << c.what;
    }
}

// Looks past the printed lines at the fields of one change.
TEST(LinkChangesTest, ChangeCarriesCodesAndAmounts) {
    std::vector<Item> rows = kBooks;
    // Index 3 of kBooks is 122's sub-account with the empty code; no other row changes, so exactly
    // one change is expected.
    rows[3].zandaka = "-476024";  // 122's part booked to no sub-account
    const LinkChanges changes = CompareWithPrevious(Old(kBooks), Rows(rows), kTrade, kStart, kEnd);
    ASSERT_EQ(changes.changes.size(), 1u);
    const LinkChange& c = changes.changes[0];
    EXPECT_EQ(c.kind, ChangeKind::Changed);
    EXPECT_TRUE(c.subAccount);
    EXPECT_EQ(c.accountCode, "122");
    // The empty sub code stays empty and is not replaced by any placeholder.
    EXPECT_EQ(c.code, "");
    EXPECT_EQ(c.name, Utf8ToSjis("補助科目なし"));
    EXPECT_EQ(c.oldYen, 1523976);
    EXPECT_EQ(c.newYen, -476024);
    // Difference is newYen − oldYen: −476,024 − 1,523,976 = −2,000,000.
    EXPECT_EQ(c.Difference(), -2000000);
}

// When the old file does not hold the same books, the run only names the kind of file it is about
// to overwrite and pairs no rows.
TEST(LinkChangesTest, OtherFilesListNoChanges) {
    // Left at its default; the "missing" case expects PreviousFile::None and no line at all.
    LinkFileContents missing;
    LinkFileContents notLink;
    notLink.kind = LinkFileKind::NotLinkFile;
    // An unreadable file is reported the same way as a file that is not a link file.
    LinkFileContents unreadable;
    unreadable.kind = LinkFileKind::Unreadable;
    // Differs from kBooks, so an empty change list in the company and year cases shows that no
    // pairing took place.
    const std::vector<Item> changed = {A("101", "現金", "1")};
    const struct {
        const char* what;
        LinkFileContents old;
        PreviousFile previous;
        std::vector<std::string> lines;
    } cases[] = {
        {"missing", missing, PreviousFile::None, {}},
        {"not a link file", notLink, PreviousFile::NotLinkFile, {}},
        {"unreadable", unreadable, PreviousFile::NotLinkFile, {}},
        {"a balance that is no number",
         Old({A("101", "現金", "1,102,610")}),
         PreviousFile::NotLinkFile,
         {}},
        {"a balance beyond the range",
         Old({A("101", "現金", "1000000000000000000")}),
         PreviousFile::NotLinkFile,
         {}},
        {"another company",
         Old(changed, Utf8ToSjis("有限会社オルヴァン")),
         PreviousFile::OtherCompany,
         {"上書きする中間ファイルは別の会社のものです。 (有限会社オルヴァン)"}},
        {"another company in the same year",
         Old(changed, kTrade + " "),
         PreviousFile::OtherCompany,
         {"上書きする中間ファイルは別の会社のものです。 (株式会社オルヴァン商事 )"}},
        {"another year",
         Old(changed, kTrade, "20230401", "20240331"),
         PreviousFile::OtherYear,
         {"上書きする中間ファイルは別の事業年度のものです。 (2023/04/01～2024/03/31)"}},
        {"another year end",
         Old(changed, kTrade, "20240401", "20250228"),
         PreviousFile::OtherYear,
         {"上書きする中間ファイルは別の事業年度のものです。 (2024/04/01～2025/02/28)"}},
        {"a year that is no date",
         Old(changed, kTrade, "", "2025"),
         PreviousFile::OtherYear,
         {"上書きする中間ファイルは別の事業年度のものです。 (～2025)"}},
    };
    // A balance that is not a plain number ("1,102,610") or that lies outside the range turns the
    // whole old file into NotLinkFile. The trade name is compared exactly, so a single trailing
    // space makes it another company. Year texts are shown as YYYY/MM/DD, or as they stand when
    // they are not dates.
    for (const auto& c : cases) {
        // The current side is always kBooks under kTrade, kStart and kEnd; only the old file
        // varies.
        const LinkChanges changes = CompareWithPrevious(c.old, Rows(kBooks), kTrade, kStart, kEnd);
        EXPECT_EQ(changes.previous, c.previous) << c.what;
        // Even OtherCompany and OtherYear, whose balances differ from kBooks, list no changes.
        EXPECT_TRUE(changes.changes.empty()) << c.what;
        EXPECT_EQ(changes.Lines(), c.lines) << c.what;
    }
}

}  // namespace
}  // namespace rendo
