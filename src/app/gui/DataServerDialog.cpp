/*
 * A dialog for entering the data server's computer name and the folder prefix in front of the
 * fixed server data folder. Each time it is shown it loads the client/server settings and fills
 * its fields from AppEnvironment(). OK builds a TDataServerForm from the four fields and closes
 * only when AcceptDataServerForm returns true. The browse button only shows a message. Focus hints
 * are shown through the application-wide focusChanged signal.
 */
#include "app/gui/DataServerDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppIniCreate.h"
#include "app/DataServerSettings.h"
#include "controls/Message.h"
#include "controls/gui/Hint.h"
#include "db/gui/TBSDI.h"
#include "env/AppEnvironment.h"

namespace rendo {

namespace {

// Converts UTF-8 std::string text for the Qt widgets.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

DataServerDialog::DataServerDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("データサーバーの設定");
    setFont(TBSDI::DialogFont());

    computerName_ = new QLineEdit(this);
    SetHint(computerName_, "接続先のコンピューター名またはIPアドレスを入力して下さい。");
    // The input method is turned off for the name.
    TBSDI::SetInputMethodOff(computerName_);
    browse_ = new QPushButton("参照", this);
    // This system cannot list the computers of the network: the button says
    // so and asks for the name instead.
    SetHint(browse_,
            "ネットワークに接続されているコンピュータを表示します。|"
            "このコンピュータではネットワーク上のコンピュータを一覧できません。"
            "コンピュータ名またはIPアドレスを入力して下さい。");
    placePrefix_ = new QLineEdit(this);
    SetHint(placePrefix_,
            "データの場所|サーバー上でデータフォルダの前に付くフォルダを入力して下さい。"
            "（例：/srv/norvel）");
    TBSDI::SetInputMethodOff(placePrefix_);
    // The server folder is display-only: it is read-only and never takes focus.
    serverFolder_ = new QLineEdit(Q(ServerDataFolder()), this);
    serverFolder_->setReadOnly(true);
    serverFolder_->setFocusPolicy(Qt::NoFocus);
    // The server folder is shown whole; the prefix gets room for a path.
    const int folderWidth = serverFolder_->fontMetrics().horizontalAdvance(serverFolder_->text());
    serverFolder_->setMinimumWidth(folderWidth + 16);
    placePrefix_->setMinimumWidth(folderWidth * 2);
    user_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    // The user and password fields are neither shown nor editable, but showEvent fills them and Ok
    // passes their values on in the form.
    for (QLineEdit* hidden : {user_, password_}) {
        hidden->setEnabled(false);
        hidden->hide();
    }
    ok_ = new QPushButton("OK", this);
    // As the default button, OK is pressed by Enter.
    ok_->setDefault(true);
    cancel_ = new QPushButton("キャンセル", this);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);

    auto* group = new QGroupBox("データサーバー", this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("コンピュータ名:", group), 0, 0);
    grid->addWidget(computerName_, 0, 1);
    grid->addWidget(browse_, 0, 2);
    grid->addWidget(new QLabel("データの場所:", group), 1, 0);
    auto* place = new QHBoxLayout;
    place->addWidget(placePrefix_, 1);
    place->addWidget(serverFolder_);
    grid->addLayout(place, 1, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel("データサーバーを利用するための設定をおこないます。", this));
    box->addWidget(new QLabel("データサーバーの情報を入力して下さい。", this));
    box->addWidget(group);
    box->addWidget(hint_);
    box->addLayout(buttons);
    // SetFixedSize ties the dialog's size to the layout's size hint, so the operator cannot resize
    // it.
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse_, &QPushButton::clicked, this, &DataServerDialog::Browse);
    connect(ok_, &QPushButton::clicked, this, &DataServerDialog::Ok);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // focusChanged fires for every widget in the application; isAncestorOf limits the hints to
    // this dialog's own widgets.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) TBSDI::ShowFocusHint(now, hint_);
    });
}

void DataServerDialog::showEvent(QShowEvent* event) {
    // The settings are reloaded on every show, so edits left by a cancelled earlier visit are
    // replaced by the saved values.
    LoadConnectionSettings(ConnectionMode::ClientServer);
    const TDataServerForm form = DataServerFormFromEnv(AppEnvironment());
    computerName_->setText(Q(form.computerName));
    placePrefix_->setText(Q(form.placePrefix));
    user_->setText(Q(form.user));
    password_->setText(Q(form.password));
    // Focus is set to the name before the base class shows the dialog.
    computerName_->setFocus();
    QDialog::showEvent(event);
}

void DataServerDialog::Browse() {
    ShowMessage(
        "このコンピュータではネットワーク上のコンピュータを一覧できません。\r"
        "サーバーのコンピュータ名またはIPアドレスを入力して下さい。",
        MsgType::Information, Btn::Ok);
    computerName_->setFocus();
}

void DataServerDialog::Ok() {
    const TDataServerForm form{computerName_->text().toStdString(),
                               placePrefix_->text().toStdString(), user_->text().toStdString(),
                               password_->text().toStdString()};
    // A refused form keeps the dialog open.
    if (AcceptDataServerForm(form)) {
        accept();
    } else if (computerName_->text().trimmed().isEmpty()) {
        computerName_->setFocus();
    }
}

}  // namespace rendo
