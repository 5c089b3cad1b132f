// The last page's preview: the table of what the link file will carry, with
// "CSV保存", and the self-check and the changes against the file it replaces.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace rendo {

class LinkPreviewModel;
struct LinkPreview;

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    // Shows nothing: called before the road computes again, since the rows
    // shown belong to the computation it replaces.
    void Clear();
    // Shows the road's preview; startFolder is where "CSV保存" opens.
    void Show(const LinkPreview& preview, const std::string& startFolder);

    QTableView* table() const { return table_; }
    QComboBox* orderList() const { return order_; }
    QPushButton* csvButton() const { return csv_; }
    QLabel* checkLine() const { return checkLine_; }
    // The selected rows as the copy puts them on the clipboard.
    QString SelectedText() const;
    void CopySelection();

private:
    void OnSaveCsv();

    LinkPreviewModel* model_ = nullptr;
    QComboBox* order_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* csv_ = nullptr;
    QLabel* checkLine_ = nullptr;
    std::string startFolder_;
};

// The self-check and the changes, one line each, for their own page.
QString FindingsText(const LinkPreview& preview);

}  // namespace rendo
