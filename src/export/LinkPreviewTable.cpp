/*
 * Builds the preview of the link file's rows: the cells of the on-screen table, sort orders over
 * row indexes, a tab-separated copy and a CSV export. Sort choices share one index: 0 keeps the
 * file's order, then each column takes two, ascending then descending, which PreviewSortAt and
 * PreviewSortIndex map both ways. The copy and the CSV both take each row through Fields, so they
 * carry the same eight fields under the same headings. The copy turns the fields into UTF-8 on one
 * line each, while the CSV keeps them Shift_JIS and quotes them where needed.
 */
#include "export/LinkPreviewTable.h"

#include <algorithm>
#include <numeric>

#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// The CSV's and the copy's fields, UTF-8 headings.
constexpr const char* kFieldHeadings[] = {"区分",     "科目コード", "補助コード", "名称",
                                          "期首残高", "借方",       "貸方",       "期末残高"};

const char* KindText(LinkRowKind kind) {
    switch (kind) {
        case LinkRowKind::Account:
            return "科目";
        case LinkRowKind::SubAccount:
            return "補助";
        case LinkRowKind::Total:
            return "合計";
    }
    return "";
}

// A total row shows an opening balance only when it is not zero; any other row shows one only when
// it is a balance-sheet row. Where there is none, the opening column stays blank on screen and in
// both files.
bool HasOpening(const LinkRow& row) {
    return row.kind == LinkRowKind::Total ? row.opening != 0 : row.balanceSheet;
}

// The code the table shows and sorts by, Shift_JIS.
std::string ShownCode(const LinkRow& row) {
    // An account's code is a prefix of each of its sub-accounts' shown codes, so in a code sort
    // every sub comes after its own account.
    if (row.kind == LinkRowKind::SubAccount) return row.accountCode + "-" + row.code;
    return row.code;
}

// A row without an opening balance counts as zero here, so it sorts among the zero balances.
Money Amount(const LinkRow& row, PreviewColumn column) {
    switch (column) {
        case PreviewColumn::Opening:
            return HasOpening(row) ? row.opening : 0;
        case PreviewColumn::Debit:
            return row.debit;
        case PreviewColumn::Credit:
            return row.credit;
        case PreviewColumn::Closing:
            return row.closing;
        default:
            return 0;
    }
}

// The fields of one row: Shift_JIS texts and plain numbers.
std::vector<std::string> Fields(const LinkRow& row) {
    const bool sub = row.kind == LinkRowKind::SubAccount;
    return {Utf8ToSjis(KindText(row.kind)),
            sub ? row.accountCode : row.code,
            sub ? row.code : std::string(),
            row.name,
            HasOpening(row) ? std::to_string(WholeYen(row.opening)) : std::string(),
            std::to_string(WholeYen(row.debit)),
            std::to_string(WholeYen(row.credit)),
            std::to_string(WholeYen(row.closing))};
}

// A tab or a line break inside a field would break the row.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles each quote
// inside it: a"b becomes "a""b".
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

// Example: index 4 gives column (4-1)/2 = 1 and descending, since (4-1)%2 is 1; PreviewSortIndex
// maps column 1 descending back to 1+2+1 = 4. Index 0 and any index out of range give the default
// sort.
PreviewSort PreviewSortAt(int index) {
    if (index <= 0 || index >= kPreviewSortCount) return {};
    return {(index - 1) / 2, (index - 1) % 2 == 1};
}

int PreviewSortIndex(PreviewSort sort) {
    if (sort.column < 0 || sort.column >= kPreviewColumnCount) return 0;
    return 1 + 2 * sort.column + (sort.descending ? 1 : 0);
}

std::string PreviewSortLabel(PreviewSort sort) {
    if (sort.column < 0 || sort.column >= kPreviewColumnCount) return "ファイルの順";
    return std::string(PreviewHeading(static_cast<PreviewColumn>(sort.column))) +
           (sort.descending ? " (降順)" : " (昇順)");
}

const char* PreviewHeading(PreviewColumn column) {
    switch (column) {
        case PreviewColumn::Code:
            return "コード";
        case PreviewColumn::Name:
            return "名称";
        case PreviewColumn::Opening:
            return "期首残高";
        case PreviewColumn::Debit:
            return "借方";
        case PreviewColumn::Credit:
            return "貸方";
        case PreviewColumn::Closing:
            return "期末残高";
    }
    return "";
}

bool IsAmountColumn(PreviewColumn column) {
    return column != PreviewColumn::Code && column != PreviewColumn::Name;
}

// The same rounding and division FlattenNew uses as the fallback for a row's balance, so the
// preview and the change list agree in whole yen.
std::int64_t WholeYen(Money amount) {
    return RoundMoney(1, amount) / kYen;
}

std::string PreviewCell(const LinkRow& row, PreviewColumn column) {
    switch (column) {
        case PreviewColumn::Code:
            return SjisToUtf8(ShownCode(row));
        case PreviewColumn::Name:
            // Sub-account names are indented by an ideographic space.
            return (row.kind == LinkRowKind::SubAccount ? "　" : "") + SjisToUtf8(row.name);
        case PreviewColumn::Opening:
            if (!HasOpening(row)) return {};
            [[fallthrough]];
        default:
            return FormatThousands(WholeYen(Amount(row, column)));
    }
}

std::vector<std::size_t> PreviewOrder(const std::vector<LinkRow>& rows, PreviewColumn column,
                                      bool descending) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Descending swaps the operands instead of negating the result, so the comparison stays a
    // strict ordering. Rows that compare equal keep the file's order in both directions under
    // stable_sort.
    const auto less = [&](std::size_t a, std::size_t b) {
        const LinkRow& x = descending ? rows[b] : rows[a];
        const LinkRow& y = descending ? rows[a] : rows[b];
        switch (column) {
            case PreviewColumn::Code:
                return ShownCode(x) < ShownCode(y);
            case PreviewColumn::Name:
                return x.name < y.name;
            default:
                return Amount(x, column) < Amount(y, column);
        }
    };
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

std::string PreviewTsv(const std::vector<LinkRow>& rows, const std::vector<std::size_t>& which,
                       bool heading) {
    std::string out;
    if (heading) {
        for (std::size_t i = 0; i < std::size(kFieldHeadings); ++i)
            out += (i ? "\t" : "") + std::string(kFieldHeadings[i]);
        out += '\n';
    }
    for (std::size_t index : which) {
        // An index past the last row is skipped, not an error.
        if (index >= rows.size()) continue;
        const std::vector<std::string> fields = Fields(rows[index]);
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += (i ? "\t" : "") + OneLine(SjisToUtf8(fields[i]));
        out += '\n';
    }
    return out;
}

// Writes every row in the given order, with Shift_JIS headings and CRLF line ends.
std::string PreviewCsv(const std::vector<LinkRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < std::size(kFieldHeadings); ++i)
        out += (i ? "," : "") + Utf8ToSjis(kFieldHeadings[i]);
    out += "\r\n";
    for (const LinkRow& row : rows) {
        const std::vector<std::string> fields = Fields(row);
        for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
        out += "\r\n";
    }
    return out;
}

}  // namespace rendo
