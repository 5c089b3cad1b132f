// The preview's rows are made from the balances the DATA section is written
// from; the table, the copy and the CSV show them without changing a figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/LinkPreviewTable.h"
#include "export/LinkRows.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Converts UTF-8 literals to Shift_JIS, the encoding the rows carry.
std::string S(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// A total line shown at the top, a hidden one, a balance-sheet account with
// two sub-accounts, a contra account and a profit-and-loss account; the
// order lists them in reverse and points once outside the array.
struct Books {
    std::vector<TBALANCE> balances;
    std::vector<TQSORT> sorts;

    Books() {
        balances.resize(6);
        TBALANCE& shown = balances[0];
        shown.KNAME = S("資産合計");
        shown.closing = 150 * kYen;
        balances[1].KNAME = S("隠れた行");
        TBALANCE& cash = balances[2];
        cash.KCODE = cash.USERCODE = "122";
        // The full-width leading space and the trailing space are trimmed in the row's name
        // ("売掛金").
        cash.KNAME = S("　売掛金 ");
        cash.TAISHAKU = kDebit;
        cash.BSPL = "B";
        cash.opening = 100 * kYen;
        cash.debit = 80 * kYen;
        cash.credit = 30 * kYen;
        cash.closing = 150 * kYen;
        // Only the first HOJCNT entries become rows, so sub 999 never appears.
        cash.HOJCNT = 2;
        cash.hojo.resize(3);  // the third is not in use
        cash.hojo[0].HNAME = S("補助科目なし");
        cash.hojo[0].closing = 50 * kYen;
        cash.hojo[1].HCODE = "001";
        cash.hojo[1].HNAME = S("青葉, \"商会\"");
        cash.hojo[1].closing = 100 * kYen + 5000;  // 100.5 yen rounds away from zero
        cash.hojo[2].HCODE = "999";
        TBALANCE& allowance = balances[3];
        allowance.KCODE = allowance.USERCODE = "129";
        allowance.KNAME = S("貸倒引当金");
        allowance.TAISHAKU = kCreditContra;
        allowance.BSPL = "B";
        allowance.opening = 20 * kYen;
        allowance.closing = 25 * kYen;
        TBALANCE& sales = balances[4];
        sales.KCODE = sales.USERCODE = "501";
        sales.KNAME = S("売上高");
        sales.TAISHAKU = kCredit;
        sales.BSPL = "P";
        sales.credit = 1234567 * kYen;
        sales.closing = 1234567 * kYen;
        // The kHiddenKey entry leaves balance 1 out, and index 99 falls outside the array and is
        // skipped. The result is six rows: the total, 122, its two subs, 129 and 501.
        sorts = {{"0", 0}, {std::string(kHiddenKey), 1}, {"1", 2}, {"2", 3}, {"3", 99}, {"4", 4}};
    }
};

TEST(LinkRowsTest, FollowTheFileOrderAndDirection) {
    const Books books;
    const std::vector<LinkRow> rows = MakeLinkRows(books.balances, books.sorts);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].kind, LinkRowKind::Total);
    // count follows the file's Count numbering: accounts are numbered in order, each account's
    // subs from 1, and total rows get 0.
    EXPECT_EQ(rows[0].count, 0);
    EXPECT_EQ(rows[1].kind, LinkRowKind::Account);
    EXPECT_EQ(rows[1].name, S("売掛金"));
    EXPECT_EQ(rows[1].count, 1);
    EXPECT_EQ(rows[2].kind, LinkRowKind::SubAccount);
    EXPECT_EQ(rows[2].code, "");
    EXPECT_EQ(rows[2].accountCode, "122");
    EXPECT_EQ(rows[3].count, 2);
    // 100 yen plus 5000 is 100.5 yen, which rounds away from zero to 101.
    EXPECT_EQ(rows[3].zandaka, "101");
    // The contra account is carried as the file writes it: reversed.
    EXPECT_EQ(rows[4].code, "129");
    EXPECT_EQ(rows[4].closing, -25 * kYen);
    EXPECT_EQ(rows[4].opening, -20 * kYen);
    EXPECT_EQ(rows[4].zandaka, "-25");
    EXPECT_EQ(rows[4].count, 2);
    EXPECT_EQ(rows[5].zandaka, "1234567");
    // BSPL "P" marks a profit-and-loss row, which is not balance sheet.
    EXPECT_FALSE(rows[5].balanceSheet);
}

// Cells come back as UTF-8 text: sub-account names gain a leading full-width space, and the code
// column joins account and sub code with "-".
TEST(LinkPreviewTableTest, CellsShowCodesNamesAndWholeYen) {
    const Books books;
    const std::vector<LinkRow> rows = MakeLinkRows(books.balances, books.sorts);
    struct Case {
        std::size_t row;
        PreviewColumn column;
        const char* text;
    };
    const Case cases[] = {
        {1, PreviewColumn::Code, "122"},
        {3, PreviewColumn::Code, "122-001"},
        {2, PreviewColumn::Code, "122-"},
        {3, PreviewColumn::Name, "　青葉, \"商会\""},
        {1, PreviewColumn::Opening, "100"},
        {5, PreviewColumn::Opening, ""},  // profit and loss: no opening
        {5, PreviewColumn::Closing, "1,234,567"},
        {4, PreviewColumn::Closing, "-25"},
        {0, PreviewColumn::Code, ""},
        {0, PreviewColumn::Closing, "150"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewCell(rows[c.row], c.column), c.text)
            << c.row << " " << static_cast<int>(c.column);
}

TEST(LinkPreviewTableTest, SortsByCodeAndAmountKeepingTheFileOrderForTies) {
    std::vector<LinkRow> rows(4);
    rows[0].code = "2";
    rows[0].closing = 5;
    rows[1].code = "10";
    rows[1].closing = -7;
    rows[2].code = "2";
    rows[2].closing = 5;
    rows[3].kind = LinkRowKind::SubAccount;
    rows[3].accountCode = "10";
    rows[3].code = "001";
    rows[3].closing = 9;
    using V = std::vector<std::size_t>;
    // Codes sort as text with subs keyed account-code then "-" then sub code: "10" < "10-001" <
    // "2". Equal rows 0 and 2 keep file order even when descending. Closing sorts by amount: −7,
    // 5, 5, 9.
    EXPECT_EQ(PreviewOrder(rows, PreviewColumn::Code, false), (V{1, 3, 0, 2}));
    EXPECT_EQ(PreviewOrder(rows, PreviewColumn::Code, true), (V{0, 2, 3, 1}));
    EXPECT_EQ(PreviewOrder(rows, PreviewColumn::Closing, false), (V{1, 0, 2, 3}));
    EXPECT_EQ(PreviewOrder(rows, PreviewColumn::Closing, true), (V{3, 0, 2, 1}));
}

TEST(LinkPreviewTableTest, TheListOfOrdersNamesEachOnceAndFindsItsPlace) {
    std::vector<std::string> labels;
    for (int i = 0; i < kPreviewSortCount; ++i) {
        // PreviewSortAt and PreviewSortIndex invert each other across all kPreviewSortCount
        // entries.
        EXPECT_EQ(PreviewSortIndex(PreviewSortAt(i)), i) << i;
        labels.push_back(PreviewSortLabel(PreviewSortAt(i)));
    }
    EXPECT_EQ(labels.front(), "ファイルの順");
    EXPECT_EQ(labels[1], "コード (昇順)");
    EXPECT_EQ(labels.back(), "期末残高 (降順)");
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end());
    // What a heading cannot be is the file's own order.
    EXPECT_EQ(PreviewSortIndex({kPreviewColumnCount, false}), 0);
    EXPECT_EQ(PreviewSortAt(kPreviewSortCount), PreviewSort{});
}

TEST(LinkPreviewTableTest, CopyAndCsvCarryTheSameFields) {
    const Books books;
    const std::vector<LinkRow> rows = MakeLinkRows(books.balances, books.sorts);
    // TSV lists only the chosen row indices, with plain digits and no quoting, in UTF-8. The final
    // flag adds the header line.
    EXPECT_EQ(PreviewTsv(rows, {3, 4}, false),
              "補助\t122\t001\t青葉, \"商会\"\t0\t0\t0\t101\n"
              "科目\t129\t\t貸倒引当金\t-20\t0\t0\t-25\n");
    EXPECT_EQ(PreviewTsv(rows, {}, true).rfind("区分\t科目コード\t補助コード\t名称\t", 0), 0u);

    // CSV covers every row with a header and CRLF endings. The field with a comma is quoted with
    // its inner quotes doubled, a profit-and-loss opening is left empty, and the whole text is
    // Shift_JIS.
    const std::string csv = PreviewCsv(rows);
    const std::string expected =
        "区分,科目コード,補助コード,名称,期首残高,借方,貸方,期末残高\r\n"
        "合計,,,資産合計,,0,0,150\r\n"
        "科目,122,,売掛金,100,80,30,150\r\n"
        "補助,122,,補助科目なし,0,0,0,50\r\n"
        "補助,122,001,\"青葉, \"\"商会\"\"\",0,0,0,101\r\n"
        "科目,129,,貸倒引当金,-20,0,0,-25\r\n"
        "科目,501,,売上高,,0,1234567,1234567\r\n";
    EXPECT_EQ(csv, Utf8ToSjis(expected));
}

}  // namespace
}  // namespace rendo
