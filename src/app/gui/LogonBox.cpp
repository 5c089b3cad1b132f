/*
 * Builds the operator logon dialog over a TLogonController, which does the logon itself. The
 * dialog passes the code, the password and the chosen connection mode to the controller. It turns
 * the controller's outcome into accept, reject or another try. The radio buttons report the mode
 * to the controller and enable the server settings button as the controller says. Enter in the
 * password field moves focus to OK instead of logging on. The server dialog is a child opened
 * modally on demand.
 */
#include "app/gui/LogonBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include "app/LogonController.h"
#include "app/gui/DataServerDialog.h"
#include "controls/gui/AppStyle.h"
#include "db/gui/TBSDI.h"

namespace rendo {

namespace {

// The field takes single-byte text only, and keeps it out of the input
// method's history.
void SecretField(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

}  // namespace

TLogonBox::TLogonBox(const std::string& appTitleUtf8, QWidget* parent)
    : QDialog(parent), controller_(std::make_unique<TLogonController>(appTitleUtf8)) {
    setWindowTitle("ログイン");
    setFont(TBSDI::DialogFont());
    InstallAppStyle();

    auto* label1 = new QLabel(QString::fromStdString(controller_->PromptText()), this);
    auto* label2 = new QLabel("オペレータコードとパスワードを入力して下さい。", this);
    label1->setObjectName("Label1");
    label2->setObjectName("Label2");

    txtOpCode_ = new QLineEdit(this);
    txtOpCode_->setObjectName("txtOpCode");
    // The code is limited to kOperatorCodeMaxChars characters. The validator accepts digits only,
    // but "[0-9]*" also allows an empty code, which then goes to the controller.
    txtOpCode_->setMaxLength(static_cast<int>(kOperatorCodeMaxChars));
    txtOpCode_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtOpCode_));
    txtOpCode_->setToolTip("オペレータコードを入力します。");
    TBSDI::SetInputMethodOff(txtOpCode_);
    // The digits hint is added to the hints already set, not in place of them.
    txtOpCode_->setInputMethodHints(txtOpCode_->inputMethodHints() | Qt::ImhDigitsOnly);

    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName("txtPassword");
    txtPassword_->setMaxLength(static_cast<int>(kPasswordMaxChars));
    txtPassword_->setToolTip("パスワードを入力します。");
    SecretField(txtPassword_);
    // The filter catches Enter in the password field; see eventFilter.
    txtPassword_->installEventFilter(this);

    btnSA_ = new QRadioButton("スタンドアロン", this);
    btnSA_->setToolTip("このコンピュータで管理しているデータを処理します。");
    btnCS_ = new QRadioButton("クライアント(C/S)", this);
    btnCS_->setToolTip("ネットワークに接続して、サーバーで管理しているデータを処理します。");
    btnServerSettei_ = new QPushButton("サーバー設定", this);
    btnSA_->setObjectName("btnSA");
    btnCS_->setObjectName("btnCS");
    btnServerSettei_->setObjectName("btnServerSettei");
    btnServerSettei_->setToolTip("データサーバーの情報を設定します。");

    okBtn_ = new QPushButton("OK", this);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton("キャンセル", this);
    okBtn_->setObjectName("OKBtn");
    cancelBtn_->setObjectName("CancelBtn");
    hint_ = new QLabel(this);
    hint_->setObjectName("hint");
    hint_->setWordWrap(true);
    // Two lines of room are kept for hint text.
    hint_->setMinimumHeight(hint_->fontMetrics().height() * 2);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("コード:", this), 0, 0);
    fields->addWidget(txtOpCode_, 0, 1);
    fields->addWidget(new QLabel("パスワード:", this), 1, 0);
    fields->addWidget(txtPassword_, 1, 1);

    auto* mode = new QGroupBox(this);
    auto* modeBox = new QHBoxLayout(mode);
    modeBox->addWidget(btnSA_);
    modeBox->addWidget(btnCS_);
    modeBox->addStretch();
    modeBox->addWidget(btnServerSettei_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);

    auto* box = new QVBoxLayout(this);
    box->addWidget(label1);
    box->addWidget(label2);
    box->addLayout(fields);
    box->addWidget(mode);
    box->addWidget(hint_);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    // Created once as a child and run modally on each button click.
    serverDialog_ = new DataServerDialog(this);

    (controller_->mode() != ConnectionMode::StandAlone ? btnCS_ : btnSA_)->setChecked(true);
    // Called directly because setChecked ran before the toggled connections, so the starting mode
    // reaches the controller once here. Any mode other than StandAlone checks the client button.
    ModeClicked();

    // Switching between the exclusive radio buttons emits toggled on both, so ModeClicked runs
    // twice. Each run reads btnCS_, so both give the same mode.
    connect(btnSA_, &QRadioButton::toggled, this, &TLogonBox::ModeClicked);
    connect(btnCS_, &QRadioButton::toggled, this, &TLogonBox::ModeClicked);
    connect(btnServerSettei_, &QPushButton::clicked, this, [this] { serverDialog_->exec(); });
    connect(okBtn_, &QPushButton::clicked, this, &TLogonBox::Logon);
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) TBSDI::ShowFocusHint(now, hint_);
    });
}

TLogonBox::~TLogonBox() = default;

void TLogonBox::showEvent(QShowEvent* event) {
    // Refreshed on every show from the controller's current state.
    btnServerSettei_->setEnabled(controller_->serverSettingsEnabled());
    QDialog::showEvent(event);
    // Centring runs after the base showEvent so that rect() has the final fixed size. For example,
    // a 400×300 dialog on a 1920×1080 screen moves its top-left corner to (760, 390).
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    txtOpCode_->setFocus();
}

bool TLogonBox::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Return in the password field only moves focus to OK and is consumed, so logging on
    // needs another Enter or a click.
    if (watched == txtPassword_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            okBtn_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLogonBox::ModeClicked() {
    controller_->SelectMode(btnCS_->isChecked() ? ConnectionMode::ClientServer
                                                : ConnectionMode::StandAlone);
    btnServerSettei_->setEnabled(controller_->serverSettingsEnabled());
}

void TLogonBox::Logon() {
    const LogonResult result =
        controller_->Logon(txtOpCode_->text().toStdString(), txtPassword_->text().toStdString());
    switch (result.outcome) {
        case LogonOutcome::LoggedOn:
            accept();
            return;
        case LogonOutcome::Abandon:
            reject();
            return;
        case LogonOutcome::TryAgain:
            // On TryAgain the dialog stays open. The code field is focused and selected only when
            // the controller asks; otherwise focus stays where it is.
            if (result.focusOperatorCode) {
                txtOpCode_->setFocus();
                txtOpCode_->selectAll();
            }
            return;
    }
}

}  // namespace rendo
