// The preview's rows as a Qt table model. Cells, order and copied text come
// from export/LinkPreviewTable; this only hands them to the view.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "export/LinkRows.h"

namespace rendo {

class LinkPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows shown (none: empty); kept by the caller while shown.
    void SetRows(const std::vector<LinkRow>* rows);
    const std::vector<LinkRow>* rows() const { return rows_; }
    // The index into rows() of a view row.
    std::size_t RowIndex(int viewRow) const { return order_.at(static_cast<std::size_t>(viewRow)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column's order; the file's own for column -1.
    void sort(int column, Qt::SortOrder order) override;

private:
    const std::vector<LinkRow>* rows_ = nullptr;
    std::vector<std::size_t> order_;
};

}  // namespace rendo
