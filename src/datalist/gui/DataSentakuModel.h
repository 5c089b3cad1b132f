// The grid of the data selection over the controller's shown rows.
#pragma once

#include <QAbstractTableModel>

#include "datalist/DataSentakuController.h"

namespace rendo {

class DataSentakuModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSentakuModel(TDataSentakuController& controller, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The controller's rows changed (loaded, sorted, refreshed).
    void Reload();
    // One row changed in place (marked damaged).
    void RowChanged(int row);

private:
    TDataSentakuController& controller_;
};

}  // namespace rendo
