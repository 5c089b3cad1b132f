// The operator logon dialog: code, password and connection mode over the
// logon controller. Closed with Accepted the operator is logged on; with
// Rejected the program ends.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rendo {

class TLogonController;
class DataServerDialog;

class TLogonBox : public QDialog {
    Q_OBJECT
public:
    // The prompt and messages name the application title (the wizard's
    // caption).
    explicit TLogonBox(const std::string& appTitleUtf8, QWidget* parent = nullptr);
    ~TLogonBox() override;

    QLineEdit* codeField() const { return txtOpCode_; }
    QLineEdit* passwordField() const { return txtPassword_; }
    QRadioButton* standAloneButton() const { return btnSA_; }
    QRadioButton* clientServerButton() const { return btnCS_; }
    QPushButton* serverSettingsButton() const { return btnServerSettei_; }
    QPushButton* okButton() const { return okBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    DataServerDialog* serverDialog() const { return serverDialog_; }
    QLabel* hintArea() const { return hint_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ModeClicked();
    void Logon();

    std::unique_ptr<TLogonController> controller_;
    QLineEdit* txtOpCode_;
    QLineEdit* txtPassword_;
    QRadioButton* btnSA_;
    QRadioButton* btnCS_;
    QPushButton* btnServerSettei_;
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
    QLabel* hint_;
    DataServerDialog* serverDialog_;
};

}  // namespace rendo
