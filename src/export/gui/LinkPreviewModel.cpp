/*
 * Shows a caller-owned vector of LinkRow as a flat Qt table, reading each view row through order_,
 * a permutation from view rows to indices in that vector. SetRows and sort rebuild order_ inside a
 * model reset, and rowCount, data and RowIndex read it, so order_ has to match the vector
 * currently shown.
 */
#include "export/gui/LinkPreviewModel.h"

#include <QFont>
#include <numeric>

#include "export/LinkPreviewTable.h"

namespace rendo {

void LinkPreviewModel::SetRows(const std::vector<LinkRow>* rows) {
    beginResetModel();
    rows_ = rows;
    // A null pointer leaves order_ empty, so rowCount is 0 and data returns nothing; otherwise
    // iota fills the identity order 0, 1, 2, and so on.
    order_.resize(rows ? rows->size() : 0);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    endResetModel();
}

int LinkPreviewModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int LinkPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPreviewColumnCount;
}

QVariant LinkPreviewModel::data(const QModelIndex& index, int role) const {
    // The row check keeps RowIndex, whose at() throws past the end of order_, from being reached
    // with a bad row.
    if (!rows_ || !index.isValid() || index.row() >= rowCount()) return {};
    // After a sort, view row 0 may map to, say, index 4 of the vector.
    const LinkRow& row = (*rows_)[RowIndex(index.row())];
    const auto column = static_cast<PreviewColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(PreviewCell(row, column));
        case Qt::TextAlignmentRole:
            return IsAmountColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            // Total rows are shown bold; every other row uses the view's default font.
            if (row.kind == LinkRowKind::Total) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant LinkPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Vertical headers number view rows from 1, whatever the current sort.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= kPreviewColumnCount) return {};
    return QString::fromUtf8(PreviewHeading(static_cast<PreviewColumn>(section)));
}

void LinkPreviewModel::sort(int column, Qt::SortOrder order) {
    // Column -1, Qt's "unsorted", passes this check and restores the file's own order.
    if (!rows_ || column >= kPreviewColumnCount) return;
    // A reset rather than a moved layout: the selection would otherwise
    // stay on the rows' old places.
    beginResetModel();
    if (column < 0) {
        std::iota(order_.begin(), order_.end(), std::size_t{0});
    } else {
        order_ =
            PreviewOrder(*rows_, static_cast<PreviewColumn>(column), order == Qt::DescendingOrder);
    }
    endResetModel();
}

}  // namespace rendo
