// The logon dialog on a real system database with the demo operators.
#include "app/gui/LogonBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/LogonBooks.h"
#include "app/gui/DataServerDialog.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"

namespace rendo::test {
namespace {

// The exact text recorded for a refused code or password. The \r separates its two lines.
constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";

// Each case builds its own TLogonBox and reads back the messages it showed through messenger.
class LogonBoxTest : public LogonFixture {
protected:
    // The box must be active before the helpers set focus and send keys.
    void Open(TLogonBox& box) {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    // Keys are typed rather than set, so they pass through the field's input limits as an
    // operator's would.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    RecordingMessenger messenger;
};

TEST_F(LogonBoxTest, CodeBelowTenIsRefusedWithTheFocusOnTheCode) {
    for (const char* code : {"9", "", "0009"}) {
        SCOPED_TRACE(code);
        // One messenger serves every round, so it is cleared each time.
        messenger.clear();
        TLogonBox box(kAppTitle);
        Open(box);
        Type(box.codeField(), code);
        Type(box.passwordField(), "Kanri10");
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
        EXPECT_EQ(messenger.texts(), std::vector<std::string>{kWrongCode});
        EXPECT_TRUE(box.isVisible());
        // The box is still shown and no result has been set, so result stays Rejected.
        EXPECT_EQ(box.result(), QDialog::Rejected);
        EXPECT_TRUE(box.codeField()->hasFocus());
        EXPECT_FALSE(DM().IBDatabaseDEF.isOpen()) << "went to the database";
    }
}

TEST_F(LogonBoxTest, RightPasswordAcceptsTheDialog) {
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "10");
    Type(box.passwordField(), "Kanri10");
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_TRUE(messenger.texts().empty());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(AppEnvironment().operatorCode, 100000010);
    // After logon, the operator's logon row holds this computer's name.
    EXPECT_EQ(LogonRow(100000010), kPcName);
}

TEST_F(LogonBoxTest, WrongPasswordKeepsTheDialogOpen) {
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "10");
    Type(box.passwordField(), "kanri10");  // case counts
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(), std::vector<std::string>{kWrongCode});
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.codeField()->hasFocus());
}

// OK is grabbed once as the default button only and once holding focus. Different images show that
// the focus is drawn.
TEST_F(LogonBoxTest, OkWithTheFocusLooksOtherThanTheDefaultButtonAlone) {
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "10");
    Type(box.passwordField(), "Kanri10");
    // Events are processed so the button is fully painted before the grab.
    QApplication::processEvents();
    const QImage defaultOnly = box.okButton()->grab().toImage();
    // Enter in the password field hands the focus to OK.
    QTest::keyClick(box.passwordField(), Qt::Key_Return);
    ASSERT_TRUE(box.okButton()->hasFocus());
    QApplication::processEvents();
    EXPECT_NE(box.okButton()->grab().toImage(), defaultOnly);
}

// Non-digits are dropped and the digits are cut at nine: "1a2-3 4567890123" keeps 1 to 9, giving
// "123456789". Twenty password characters are cut to sixteen.
TEST_F(LogonBoxTest, CodeFieldTakesNineDigitsAndNothingElse) {
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "1a2-3 4567890123");
    EXPECT_EQ(box.codeField()->text(), "123456789");
    Type(box.passwordField(), QString(20, 'p'));
    EXPECT_EQ(box.passwordField()->text(), QString(16, 'p'));
    EXPECT_EQ(box.passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(LogonBoxTest, EnterInThePasswordMovesToOkWithoutLoggingOn) {
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "10");
    Type(box.passwordField(), "Kanri10");
    QTest::keyClick(box.passwordField(), Qt::Key_Return);
    // Return in the password field only moves the focus: the text is kept, the box stays open and
    // no message appears.
    EXPECT_TRUE(box.okButton()->hasFocus());
    EXPECT_EQ(box.passwordField()->text(), "Kanri10");
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(messenger.texts().empty());
    // Enter on OK then logs on.
    QTest::keyClick(box.okButton(), Qt::Key_Return);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(LogonBoxTest, ServerSettingsOnlyForClientServer) {
    // With these settings the box opens in client-server mode.
    WriteSettings(1, sysFolder.string(), "", "");
    TLogonBox box(kAppTitle);
    Open(box);
    EXPECT_TRUE(box.clientServerButton()->isChecked());
    EXPECT_TRUE(box.serverSettingsButton()->isEnabled());
    EXPECT_EQ(AppEnvironment().connectionMode, ConnectionMode::ClientServer);
    // The radio buttons change AppEnvironment's connection mode at once, not only on OK.
    QTest::mouseClick(box.standAloneButton(), Qt::LeftButton);
    EXPECT_FALSE(box.serverSettingsButton()->isEnabled());
    EXPECT_EQ(AppEnvironment().connectionMode, ConnectionMode::StandAlone);
    QTest::mouseClick(box.clientServerButton(), Qt::LeftButton);
    EXPECT_TRUE(box.serverSettingsButton()->isEnabled());
    EXPECT_EQ(AppEnvironment().connectionMode, ConnectionMode::ClientServer);
}

// No host name is set, so OK stops with a message and the database stays closed.
TEST_F(LogonBoxTest, ClientServerWithoutAHostStopsBeforeConnecting) {
    WriteSettings(1, sysFolder.string(), "", "");
    TLogonBox box(kAppTitle);
    Open(box);
    Type(box.codeField(), "10");
    Type(box.passwordField(), "Kanri10");
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(),
              std::vector<std::string>{"データサーバーのコンピュータ名が設定されていません。\r"
                                       "[サーバー設定]ボタンを押して正しい情報を入力して下さい。"});
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(DM().IBDatabaseDEF.isOpen());
}

// The hint text follows whichever field holds the focus.
TEST_F(LogonBoxTest, HintAreaExplainsTheFocusedField) {
    TLogonBox box(kAppTitle);
    Open(box);
    box.passwordField()->setFocus();
    EXPECT_EQ(box.hintArea()->text(), "パスワードを入力します。");
    box.codeField()->setFocus();
    EXPECT_EQ(box.hintArea()->text(), "オペレータコードを入力します。");
}

TEST_F(LogonBoxTest, ServerDialogShowsAndSavesTheServerSection) {
    WriteSettings(1, "", "", "");
    TLogonBox box(kAppTitle);
    Open(box);
    DataServerDialog* dialog = box.serverDialog();
    dialog->show();
    EXPECT_EQ(dialog->computerNameField()->text(), "");
    // Without a name OK says so and stays.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(),
              std::vector<std::string>{"コンピュータ名が指定されていません。\r入力してください。"});
    EXPECT_TRUE(dialog->isVisible());
    // The host name is stored in lower case. The system folder becomes the place followed by
    // vadadorozor/data.
    dialog->computerNameField()->setText("DataServer");
    dialog->placeField()->setText("/srv/Norvel");
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(AppEnvironment().hostName, "dataserver");
    EXPECT_EQ(AppEnvironment().systemFolder, "/srv/Norvel/vadadorozor/data");
    // The settings file on disk holds the new SYSDIR line.
    const std::string ini = ReadFileBytes(AppEnvironment().settingsFilePath);
    EXPECT_NE(ini.find("SYSDIR=/srv/Norvel/vadadorozor/data"), std::string::npos) << ini;
    // Shown again, it reads what was saved.
    dialog->show();
    EXPECT_EQ(dialog->computerNameField()->text(), "dataserver");
    EXPECT_EQ(dialog->placeField()->text(), "/srv/Norvel");
    dialog->reject();
}

// The box itself is never shown here, only its server dialog. Browse shows one information message
// asking for a name or an IP address and leaves the dialog open.
TEST_F(LogonBoxTest, BrowseAsksForTheNameInstead) {
    WriteSettings(1, "", "", "");
    TLogonBox box(kAppTitle);
    DataServerDialog* dialog = box.serverDialog();
    dialog->show();
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    ASSERT_EQ(messenger.messages().size(), 1u);
    EXPECT_EQ(messenger.messages()[0].type, MsgType::Information);
    EXPECT_NE(messenger.messages()[0].text.find("コンピュータ名またはIPアドレス"),
              std::string::npos);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

}  // namespace
}  // namespace rendo::test
