/*
 * A table model that holds no rows of its own: counts, cells, tips, colours and headers are all
 * read from TDataSentakuController each time the view asks. When the controller's rows change, the
 * dialog calls Reload for a full reset or RowChanged for one row; until it does, the view keeps
 * showing what it read last.
 */
#include "datalist/gui/DataSentakuModel.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QStyle>

namespace rendo {

namespace {

// Damaged rows are drawn in red text; outdated rows are drawn in grey.
const QColor kDamaged(220, 0, 0);
const QColor kOutdated(128, 128, 128);

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The desktop's lock icons when its theme has them.
QVariant MarkIcon(SentakuMark mark) {
    QStyle* style = QApplication::style();
    switch (mark) {
        case SentakuMark::Locked:
            return QIcon::fromTheme(QStringLiteral("object-locked"),
                                    style->standardIcon(QStyle::SP_DialogNoButton));
        case SentakuMark::Unlocked:
            return QIcon::fromTheme(QStringLiteral("object-unlocked"),
                                    style->standardIcon(QStyle::SP_DialogYesButton));
        case SentakuMark::OnServer:
            return style->standardIcon(QStyle::SP_DriveNetIcon);
        case SentakuMark::None:
            break;
    }
    return {};
}

}  // namespace

DataSentakuModel::DataSentakuModel(TDataSentakuController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {}

int DataSentakuModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : controller_.RowCount();
}

int DataSentakuModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSentakuColumnCount;
}

QVariant DataSentakuModel::data(const QModelIndex& index, int role) const {
    // Guards against a view asking about a row the controller no longer has before Reload has run.
    if (!index.isValid() || index.row() >= controller_.RowCount()) return {};
    const auto column = static_cast<SentakuColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole: {
            // The mark column draws its mark as an icon.
            if (column == SentakuColumn::Mark) return {};
            // Cells gives one string for each column, indexed by column number in SentakuColumn
            // order.
            return Q(controller_.Cells(index.row())[index.column()]);
        }
        case Qt::DecorationRole:
            if (column != SentakuColumn::Mark) return {};
            return MarkIcon(controller_.Mark(index.row()));
        case Qt::ToolTipRole: {
            const std::string tip = controller_.CellTip(index.row(), column);
            return tip.empty() ? QVariant() : QVariant(Q(tip));
        }
        case Qt::TextAlignmentRole:
            // The No and Nendo columns are aligned right, the mark is centred and every other
            // column is aligned left.
            if (column == SentakuColumn::No || column == SentakuColumn::Nendo)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            if (column == SentakuColumn::Mark) return QVariant(Qt::AlignCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            switch (controller_.Look(index.row())) {
                case SentakuRowLook::Damaged:
                    return kDamaged;
                case SentakuRowLook::Outdated:
                    return kOutdated;
                case SentakuRowLook::Normal:
                    return {};
            }
            return {};
        default:
            return {};
    }
}

QVariant DataSentakuModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal sections within the column count have a header, and only display text is
    // given.
    if (orientation != Qt::Horizontal || section < 0 || section >= kSentakuColumnCount) return {};
    if (role == Qt::DisplayRole)
        return Q(controller_.HeaderText(static_cast<SentakuColumn>(section)));
    return {};
}

void DataSentakuModel::Reload() {
    // Nothing runs between the two calls: the controller already holds the new rows, and the reset
    // just makes views read everything again.
    beginResetModel();
    endResetModel();
}

void DataSentakuModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kSentakuColumnCount - 1));
}

}  // namespace rendo
