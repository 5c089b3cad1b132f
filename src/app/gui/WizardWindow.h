// The wizard window: the system's only window. Its pages show what the road
// controller holds and hand the operator's choices to it; every check and
// every refusal is the controller's.
#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace rendo {

class PreviewPane;
class TLinkRoad;
class TxKikanPanel16;
class TxWizard;

class WizardWindow : public QDialog {
    Q_OBJECT
public:
    explicit WizardWindow(TLinkRoad& road, QWidget* parent = nullptr);

    // The first showing: the logon box, then the operator's settings. False
    // means the program ends (the window is closed).
    bool Logon();

    // For the tests and the keyboard: the controls by their role.
    QPushButton* nextButton() const { return next_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* selectButton() const { return select_; }
    TxKikanPanel16* periodPanel() const { return panel_; }
    QLineEdit* fileField() const { return file_; }
    QPushButton* browseButton() const { return browse_; }
    QTreeWidget* dataInfoList() const { return dataInfo_; }
    QPlainTextEdit* summaryText() const { return summary_; }
    QTabWidget* page5Tabs() const { return tabs_; }
    PreviewPane* previewPane() const { return preview_; }
    QPlainTextEdit* findingsText() const { return findings_; }
    QRadioButton* taxExclusive() const { return taxExclusive_; }
    QString currentPage() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QWidget* MakePage1();
    QWidget* MakePage2();
    QWidget* MakePage3();
    QWidget* MakePage4();
    QWidget* MakePage5();

    void OnNextClicking(bool* allow);
    void OnNextClick(bool final);
    void OnPageChanged();
    void OnSelectData();
    void OnBrowse();
    void OnCancel();
    void FillDataInfo();
    void SetUpPeriod();
    void ShowSummary();

    TLinkRoad& road_;
    TxWizard* wizard_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* select_ = nullptr;
    QTreeWidget* dataInfo_ = nullptr;
    TxKikanPanel16* panel_ = nullptr;
    QRadioButton* taxInclusive_ = nullptr;
    QRadioButton* taxExclusive_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    PreviewPane* preview_ = nullptr;
    QPlainTextEdit* findings_ = nullptr;
    bool closing_ = false;
};

}  // namespace rendo
