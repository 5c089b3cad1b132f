// The preview of the link file as a table: its columns, the text of each
// cell, the orders it can be sorted in, and the rows as tab-separated text
// (copied, printed by the batch program) and as a CSV file. The window
// draws what this gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/LinkRows.h"

namespace rendo {

enum class PreviewColumn { Code, Name, Opening, Debit, Credit, Closing };
inline constexpr int kPreviewColumnCount = 6;

// UTF-8 heading of a column.
const char* PreviewHeading(PreviewColumn column);
// UTF-8 text of a cell: codes as "122" and "122-001", a sub-account's name
// indented, amounts in whole yen with separators. The opening is shown only
// where the statement has one (balance-sheet lines), else blank.
std::string PreviewCell(const LinkRow& row, PreviewColumn column);
// Amount columns are right-aligned.
bool IsAmountColumn(PreviewColumn column);

// Row indices in the order of a column (the file's order for equal keys);
// codes and names compare as the books' bytes, amounts as numbers.
std::vector<std::size_t> PreviewOrder(const std::vector<LinkRow>& rows, PreviewColumn column,
                                      bool descending);

// An order of the table: a column's, or the file's own (column -1).
struct PreviewSort {
    int column = -1;
    bool descending = false;
    bool operator==(const PreviewSort&) const = default;
};
// The orders offered as a list, for the keyboard as for the headings: the
// file's own first, then each column ascending and descending.
inline constexpr int kPreviewSortCount = 1 + 2 * kPreviewColumnCount;
PreviewSort PreviewSortAt(int index);
// The list's index of an order; the file's own for a column out of range.
int PreviewSortIndex(PreviewSort sort);
// UTF-8: "ファイルの順", "コード (昇順)", "期末残高 (降順)".
std::string PreviewSortLabel(PreviewSort sort);

// Whole yen of an amount, rounded half away from zero as the file rounds.
std::int64_t WholeYen(Money amount);

// The given rows as tab-separated UTF-8 lines ending in "\n", the fields
// of the CSV (kind, account code, sub-account code, name, opening, debit,
// credit, closing; plain whole yen); with the heading line first when
// asked.
std::string PreviewTsv(const std::vector<LinkRow>& rows, const std::vector<std::size_t>& which,
                       bool heading);
// Every row in the file's order as CSV: Shift_JIS (the books' own bytes,
// what a Japanese spreadsheet opens as it is), CR LF, a heading line, fields
// quoted where they hold a comma, a quote or a line break.
std::string PreviewCsv(const std::vector<LinkRow>& rows);

}  // namespace rendo
