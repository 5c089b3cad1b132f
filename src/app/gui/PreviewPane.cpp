/*
 * The preview page: a table over a LinkPreviewModel of LinkRow rows, a sort list kept in step with
 * the header's sort indicator, a copy shortcut that puts the selected rows on the clipboard as
 * tab-separated text, a CSV save button and a one-line check summary. Show loads a preview and
 * resets the order to the file's own, and Clear empties the page. FindingsText joins the check and
 * change lines for display elsewhere.
 */
#include "app/gui/PreviewPane.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/LinkPreview.h"
#include "app/PreviewCsvSave.h"
#include "export/LinkPreviewTable.h"
#include "export/gui/LinkPreviewModel.h"

namespace rendo {

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
    model_ = new LinkPreviewModel(this);
    // The headings sort by the mouse; the list does the same from the
    // keyboard, and leads back to the file's own order.
    order_ = new QComboBox;
    order_->setObjectName("previewOrder");
    // The list entries follow PreviewSortAt's index order. A list index maps to a sort through
    // PreviewSortAt, and a column and direction map back through PreviewSortIndex.
    for (int i = 0; i < kPreviewSortCount; ++i)
        order_->addItem(QString::fromStdString(PreviewSortLabel(PreviewSortAt(i))));
    auto* orderLabel = new QLabel(QStringLiteral("並べ替え(&O):"));
    orderLabel->setBuddy(order_);
    table_ = new QTableView;
    table_->setObjectName("previewTable");
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSortingEnabled(true);
    // Unsorted until a heading is clicked: the file's own order.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->verticalHeader()->setVisible(false);
    // Each row is one font line tall plus 6 px.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setWordWrap(false);
    // Every column within the page's width, the vertical scroll bar beside.
    table_->setColumnWidth(0, 76);
    table_->setColumnWidth(1, 156);
    for (int c = 2; c < kPreviewColumnCount; ++c) table_->setColumnWidth(c, 88);
    // activated fires only on the operator's choice, not on setCurrentIndex, so the sync below
    // does not sort again.
    connect(order_, &QComboBox::activated, this, [this](int index) {
        const PreviewSort sort = PreviewSortAt(index);
        table_->sortByColumn(sort.column,
                             sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // The list's signals are blocked while its index is set from the header.
                const QSignalBlocker quiet(order_);
                order_->setCurrentIndex(PreviewSortIndex({column, order == Qt::DescendingOrder}));
            });
    // WidgetShortcut makes the copy work only while the table has focus.
    auto* copy = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &PreviewPane::CopySelection);

    checkLine_ = new QLabel;
    checkLine_->setObjectName("checkLine");
    csv_ = new QPushButton(QStringLiteral("CSV保存"));
    csv_->setObjectName("saveCsv");
    csv_->setAutoDefault(true);
    // The button stays disabled until Show gets a ready preview.
    csv_->setEnabled(false);
    connect(csv_, &QPushButton::clicked, this, &PreviewPane::OnSaveCsv);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(checkLine_, 1);
    bottom->addWidget(csv_);
    auto* top = new QHBoxLayout;
    top->addWidget(orderLabel);
    top->addWidget(order_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
}

void PreviewPane::Clear() {
    // With no rows, SelectedText and OnSaveCsv do nothing.
    model_->SetRows(nullptr);
    csv_->setEnabled(false);
    checkLine_->clear();
}

void PreviewPane::Show(const LinkPreview& preview, const std::string& startFolder) {
    startFolder_ = startFolder;
    // The order is reset to the file's own before new rows come in.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->SetRows(preview.rows);
    // The rows are shown even when the preview is not ready; saving is offered only when it is.
    csv_->setEnabled(preview.ready());
    if (!preview.ready()) {
        checkLine_->setText(QStringLiteral("金額を集計できませんでした。"));
        return;
    }
    const std::vector<std::string> lines = preview.check.Lines();
    // A clean check, or one with no lines, shows its first line or nothing. Otherwise the number
    // of findings is shown; for example, 3 findings give "検算: 3 件の問題があります …".
    checkLine_->setText(preview.check.Clean() || lines.empty()
                            ? QString::fromStdString(lines.empty() ? std::string() : lines.front())
                            : QStringLiteral("検算: %1 件の問題があります (「検算・差異」を参照)")
                                  .arg(preview.check.findings.size()));
}

QString PreviewPane::SelectedText() const {
    const std::vector<LinkRow>* rows = model_->rows();
    if (!rows) return {};
    // selectedRows follows the selection order, so the rows are sorted by view row and the copy
    // follows the order on screen. RowIndex then maps each view row to its index in the rows
    // vector.
    QModelIndexList selected = table_->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::size_t> which;
    for (const QModelIndex& index : selected) which.push_back(model_->RowIndex(index.row()));
    return QString::fromStdString(PreviewTsv(*rows, which, false));
}

void PreviewPane::CopySelection() {
    const QString text = SelectedText();
    // An empty selection leaves the clipboard as it is.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void PreviewPane::OnSaveCsv() {
    // Messages about the save come from SavePreviewCsv; focus returns to the button whatever the
    // outcome.
    if (const std::vector<LinkRow>* rows = model_->rows()) SavePreviewCsv(*rows, startFolder_);
    csv_->setFocus();
}

QString FindingsText(const LinkPreview& preview) {
    QStringList lines;
    for (const std::string& line : preview.check.Lines()) lines << QString::fromStdString(line);
    const std::vector<std::string> changes = preview.changes.Lines();
    // A blank line separates the check lines from the change lines, but only when there are change
    // lines.
    if (!changes.empty()) lines << QString();
    for (const std::string& line : changes) lines << QString::fromStdString(line);
    return lines.join('\n');
}

}  // namespace rendo
