// The data selection dialog: the operator chooses the company data set the
// wizard reads. It draws what TDataSentakuController answers. Create it with
// new: the base dialog frees it once it has closed.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <string>
#include <vector>

#include "datalist/DataSentakuController.h"
#include "db/gui/TBSDI.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace rendo {

class DataSentakuModel;

class TDataSentakuBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataSentakuBox(QWidget* parent = nullptr);
    ~TDataSentakuBox() override;

    // Applies the parameter lines and loads the list; false when the
    // parameters were refused (the reason was shown).
    bool Load(const std::vector<std::string>& paramLines);

    TDataSentakuController& Controller() { return controller_; }
    QTableView* Grid() const { return grid_; }

    // Esc and closing the window: the data set of the opening is checked
    // again, and the dialog closes as cancelled.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void FormShow() override;
    void FormClose() override;

private:
    void BuildWindow();
    void ApplyMode();
    void ApplyColumnWidths();
    void ShowRows();
    void ShowCurrent(int above);
    void SelectCurrent();
    void SearchKey(char c);
    void SearchTimeout();
    void HeaderClicked(int column);
    void RefreshList();
    void ShowDetails();

    TDataSentakuController controller_;
    DataSentakuModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* searchBox_ = nullptr;
    QLabel* hint_ = nullptr;
    QCheckBox* autoShare_ = nullptr;
    QWidget* sharedButtons_ = nullptr;
    QWidget* placePanel_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QTimer searchTimer_;
    QElapsedTimer sinceKey_;
    bool closing_ = false;
};

// Registers the dialog under the name the wizard opens it by.
void RegisterDataSentakuBox();

}  // namespace rendo
