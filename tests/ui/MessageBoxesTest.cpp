// The three message boxes shown through the Qt messenger, answered with keys
// and clicks as an operator would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "WhenModal.h"
#include "controls/MessageBox2.h"
#include "controls/MessageInfo.h"
#include "controls/gui/MessageDialog.h"
#include "controls/gui/QtMessenger.h"

namespace rendo {
namespace {

using test::KeyTarget;
using test::WhenModal;

// Each test routes ShowMessage through a QtMessenger and puts the earlier messenger back
// afterwards. Members start in declaration order, so messenger_ exists before previous_'s
// initialiser installs it.
class MessageBoxesTest : public ::testing::Test {
protected:
    MessageBoxesTest() : previous_(SetMessenger(&messenger_)) {}
    // The destructor body runs before messenger_ is destroyed, so the old messenger is back before
    // this one goes away.
    ~MessageBoxesTest() override { SetMessenger(previous_); }

    QtMessenger messenger_;
    IMessenger* previous_;
};

// Uses EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
// a value. On a wrong widget the failure is recorded and nullptr comes back.
MessageDialog* AsBox(QWidget* w) {
    auto* box = qobject_cast<MessageDialog*>(w);
    EXPECT_NE(box, nullptr);
    return box;
}

// The literals are UTF-8 source text. Converting them with fromUtf8 lets them be compared with the
// widgets' Japanese captions.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One row per case: the Btn flags of the box, one key with its modifiers pressed once, and the
// modal result expected back.
struct KeyCase {
    unsigned buttons;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int expected;
};

TEST_F(MessageBoxesTest, StandardBoxAnswersKeysByItsRules) {
    // The rows show the standard box's rules. Return and keypad Enter press OK, Yes or Retry. Esc
    // answers Cancel, or No without Cancel, or Ok when OK stands alone. A bare letter or
    // Alt+letter is a button's mnemonic.
    const KeyCase cases[] = {
        {Btn::Ok | Btn::Cancel, Qt::Key_Return, {}, mrOk},
        {Btn::Ok | Btn::Cancel, Qt::Key_Escape, {}, mrCancel},
        {Btn::Yes | Btn::No, Qt::Key_Enter, Qt::KeypadModifier, mrYes},
        {Btn::Yes | Btn::No, Qt::Key_Escape, {}, mrNo},
        {Btn::Ok, Qt::Key_Escape, {}, mrOk},
        {Btn::Abort | Btn::Retry | Btn::Ignore, Qt::Key_Return, {}, mrRetry},
        {Btn::Yes | Btn::No | Btn::Cancel, Qt::Key_N, {}, mrNo},
        {Btn::Yes | Btn::No | Btn::Cancel, Qt::Key_Y, Qt::AltModifier, mrYes},
        {Btn::Abort | Btn::Retry | Btn::Ignore, Qt::Key_I, {}, mrIgnore},
        // A letter no button carries does nothing; Esc then answers.
        {Btn::Yes | Btn::No, Qt::Key_Q, {}, mrNo},
    };
    for (const auto& c : cases) {
        // If the box is still open after the key, the handler presses Esc. This keeps the loop
        // from waiting forever, and the Key_Q row depends on it to get mrNo.
        WhenModal when([&](QWidget* w) {
            QTest::keyClick(KeyTarget(w), c.key, c.mods);
            if (w->isVisible()) QTest::keyClick(KeyTarget(w), Qt::Key_Escape);
        });
        // Streaming the flags and the key into the failure message shows which row broke.
        EXPECT_EQ(ShowMessage("本文", MsgType::Confirmation, c.buttons), c.expected)
            << c.buttons << " key " << c.key;
    }
}

// The Help button is the one whose result is mrNone. Clicking it must leave the box open; only the
// Retry click below ends it.
TEST_F(MessageBoxesTest, StandardBoxShowsCaptionsAndTheHelpButtonStaysOpen) {
    QString title;
    QStringList captions;
    bool openAfterHelp = false;
    WhenModal when([&](QWidget* w) {
        title = w->windowTitle();
        // Captions are gathered in child order, which the expected list fixes as Retry, Cancel,
        // Help.
        for (auto* b : w->findChildren<QPushButton*>()) captions << b->text();
        MessageDialog* box = AsBox(w);
        QTest::mouseClick(box->button(mrNone), Qt::LeftButton);
        openAfterHelp = w->isVisible();
        QTest::mouseClick(box->button(mrRetry), Qt::LeftButton);
    });
    // MsgType::Warning gives the title 警告. Of the three captions, only Cancel has no mnemonic.
    EXPECT_EQ(ShowMessage("a\rb", MsgType::Warning, Btn::Retry | Btn::Cancel | Btn::Help), mrRetry);
    EXPECT_EQ(title, Text("警告"));
    EXPECT_EQ(captions, (QStringList{Text("再試行(&R)"), Text("キャンセル"), Text("ヘルプ(&H)")}));
    EXPECT_TRUE(openAfterHelp);
}

TEST_F(MessageBoxesTest, StandardBoxTextBreaksAtCarriageReturns) {
    QStringList texts;
    WhenModal when([&](QWidget* w) {
        for (auto* l : w->findChildren<QLabel*>()) texts << l->text();
        // Closing the window instead of pressing a button answers a Yes/No box with mrNo, the same
        // answer Esc gives.
        w->close();
    });
    EXPECT_EQ(ShowMessage("一行目\r二行目", MsgType::Error, Btn::Yes | Btn::No), mrNo);
    // The \r in the message must reach the label as \n. The joined labels are printed if it does
    // not.
    EXPECT_TRUE(texts.contains(Text("一行目\n二行目"))) << texts.join("|").toStdString();
}

TEST_F(MessageBoxesTest, MultiLineBoxUsesItsOwnCaptionsAndFocusesTheFirstButton) {
    TMessage2InfoRec rec;
    // Four flags are set, yet only three captions are expected, so Cancel gets no button in this
    // box. Focus is expected on Yes, the first button, before any key. O is OK's mnemonic.
    InitMessage2Info(3, rec);
    rec.buttons = Btn::Yes | Btn::No | Btn::Ok | Btn::Cancel;
    rec.lines[0].text = "一行目";
    QStringList captions;
    QString focused;
    WhenModal when([&](QWidget* w) {
        for (auto* b : w->findChildren<QPushButton*>()) captions << b->text();
        if (auto* b = qobject_cast<QPushButton*>(w->focusWidget())) focused = b->text();
        QTest::keyClick(KeyTarget(w), Qt::Key_O);
    });
    EXPECT_EQ(ShowMessage2(rec), mrOk);
    EXPECT_EQ(captions, (QStringList{Text("はい(&Y)"), Text("いいえ(&N)"), Text("OK(&O)")}));
    EXPECT_EQ(focused, Text("はい(&Y)"));
}

TEST_F(MessageBoxesTest, MultiLineBoxAnswers) {
    // Unlike the standard box, this box answers Esc and a closed window with mrCancel even when it
    // has no Cancel button. C is Cancel's mnemonic here.
    struct Case {
        const char* name;
        unsigned buttons;
        std::function<void(QWidget*)> act;
        int expected;
    };
    const Case cases[] = {
        {"Enter presses OK", Btn::Ok | Btn::Cancel,
         [](QWidget* w) { QTest::keyClick(KeyTarget(w), Qt::Key_Return); }, mrOk},
        {"mnemonic C cancels", Btn::Ok | Btn::Cancel,
         [](QWidget* w) { QTest::keyClick(KeyTarget(w), Qt::Key_C); }, mrCancel},
        {"Esc on a Yes/No box", Btn::Yes | Btn::No,
         [](QWidget* w) { QTest::keyClick(KeyTarget(w), Qt::Key_Escape); }, mrCancel},
        {"closing the window", Btn::Yes | Btn::No, [](QWidget* w) { w->close(); }, mrCancel},
        {"click on the third button", Btn::Abort | Btn::Retry | Btn::Ignore,
         [](QWidget* w) { QTest::mouseClick(AsBox(w)->button(mrIgnore), Qt::LeftButton); },
         mrIgnore},
    };
    for (const auto& c : cases) {
        TMessage2InfoRec rec;
        InitMessage2Info(2, rec);
        // The cast keeps only the low 16 bits of the flags.
        rec.buttons = static_cast<std::uint16_t>(c.buttons);
        rec.lines[0].text = "本文";
        // A new WhenModal is built in each pass, so each handler serves only its own case's box.
        WhenModal when(c.act);
        EXPECT_EQ(ShowMessage2(rec), c.expected) << c.name;
    }
}

// The key press alone must leave the box open. The answer mrCancel comes only when Esc is
// released.
TEST_F(MessageBoxesTest, MultiLineBoxClosesOnTheReleaseOfEsc) {
    TMessage2InfoRec rec;
    InitMessage2Info(2, rec);
    bool openAfterPress = false;
    WhenModal when([&](QWidget* w) {
        QTest::keyPress(KeyTarget(w), Qt::Key_Escape);
        openAfterPress = w->isVisible();
        QTest::keyRelease(KeyTarget(w), Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMessage2(rec), mrCancel);
    EXPECT_TRUE(openAfterPress);
}

// The clipboard is cleared first so that stale text cannot pass. The expected text is built by the
// same Message2CopyText from the record, so only what Ctrl+C copied is under test. Return then
// ends the box with mrOk.
TEST_F(MessageBoxesTest, CtrlCCopiesTheMultiLineBox) {
    TMessage2InfoRec rec;
    InitMessage2Info(1, rec);
    rec.lines[0].text = "接続できません。";
    rec.lines[1].text = "管理者に連絡して下さい。";
    QApplication::clipboard()->clear();
    WhenModal when([&](QWidget* w) {
        QTest::keyClick(KeyTarget(w), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(KeyTarget(w), Qt::Key_Return);
    });
    EXPECT_EQ(ShowMessage2(rec), mrOk);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              Message2CopyText(Message2ToMessage(rec)));
}

// agreeMode 1 holds OK until the check box is ticked. The vector records, in order: OK enabled at
// the start (false), the box still open after Return (true), OK after ticking (true), and OK after
// unticking (false). The final tick is written back to rec.agreeChecked.
TEST_F(MessageBoxesTest, RequiredAgreementHoldsTheFirstButton) {
    TMessage2InfoRec rec;
    InitMessage2Info(3, rec);
    rec.lines[0].text = "内容を確認して下さい。";
    rec.agreeMode = 1;
    rec.agreeCaption = "確認しました";
    std::vector<bool> enabled;
    WhenModal when([&](QWidget* w) {
        MessageDialog* box = AsBox(w);
        QPushButton* ok = box->button(mrOk);
        enabled.push_back(ok->isEnabled());
        // Enter cannot press a button that is held.
        QTest::keyClick(KeyTarget(w), Qt::Key_Return);
        // This entry is visibility, not enabledness: Return must not close the box while OK is
        // held.
        enabled.push_back(w->isVisible());
        box->agreeBox()->click();
        enabled.push_back(ok->isEnabled());
        box->agreeBox()->click();
        enabled.push_back(ok->isEnabled());
        box->agreeBox()->click();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessage2(rec), mrOk);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}));
    EXPECT_TRUE(rec.agreeChecked);
}

// agreeMode 2 leaves OK enabled whatever the tick. The box starts from rec.agreeChecked (true
// here), and after one click the cleared state is copied back into rec.
TEST_F(MessageBoxesTest, OptionalAgreementLeavesTheButtonAndReportsTheState) {
    TMessage2InfoRec rec;
    InitMessage2Info(2, rec);
    rec.agreeMode = 2;
    rec.agreeCaption = "次回から表示しない";
    rec.agreeChecked = true;
    bool okEnabled = false;
    WhenModal when([&](QWidget* w) {
        MessageDialog* box = AsBox(w);
        okEnabled = box->button(mrOk)->isEnabled();
        EXPECT_TRUE(box->agreeBox()->isChecked());
        box->agreeBox()->click();
        QTest::keyClick(KeyTarget(w), Qt::Key_Return);
    });
    EXPECT_EQ(ShowMessage2(rec), mrOk);
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(rec.agreeChecked);
}

TEST_F(MessageBoxesTest, LinkLineOpensAndTurnsPurple) {
    QTextBrowser opened;
    // Registering the test scheme with the browser's setSource slot makes a link click land in
    // `opened` rather than in the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("rendotest"), &opened, "setSource");
    TMessage2InfoRec rec;
    InitMessage2Info(2, rec);
    rec.lines[0].text = "詳しくはこちら";
    rec.lines[0].link = "rendotest://help/page";
    rec.lines[1].text = "赤い行";
    // With colour 255 the line is expected in QColor(255, 0, 0).
    rec.lines[1].colour = 255;
    QColor before, after, red;
    bool underlined = false;
    WhenModal when([&](QWidget* w) {
        for (auto* l : w->findChildren<QLabel*>()) {
            if (l->text() == Text("赤い行")) red = l->palette().color(QPalette::WindowText);
            if (l->text() != Text("詳しくはこちら")) continue;
            before = l->palette().color(QPalette::WindowText);
            underlined = l->font().underline();
            QTest::mouseClick(l, Qt::LeftButton);
            // The link label is expected blue (0, 0, 255) and underlined before the click, and
            // (128, 0, 128) after it.
            after = l->palette().color(QPalette::WindowText);
        }
        QTest::keyClick(KeyTarget(w), Qt::Key_Return);
    });
    ShowMessage2(rec);
    // The handler is removed before `opened` goes out of scope, since the registration points at
    // it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("rendotest"));
    EXPECT_EQ(opened.source(), QUrl(QStringLiteral("rendotest://help/page")));
    EXPECT_TRUE(underlined);
    EXPECT_EQ(before, QColor(0, 0, 255));
    EXPECT_EQ(after, QColor(128, 0, 128));
    EXPECT_EQ(red, QColor(255, 0, 0));
}

TEST_F(MessageBoxesTest, ListBoxForms) {
    struct Case {
        int kind;
        bool withLines;
        QStringList captions;
        QString focused;
        bool okEnabled;
        bool checkBox;
    };
    // Status has OK alone, focused, with no list. The other kinds focus Cancel, yet Return still
    // answers mrOk. Agreement starts with OK disabled and needs the check box; Optional has the
    // box with OK enabled.
    const Case cases[] = {
        {MessageInfoKind::Status, false, {Text("OK")}, Text("OK"), true, false},
        {MessageInfoKind::OkCancel,
         true,
         {Text("OK"), Text("キャンセル")},
         Text("キャンセル"),
         true,
         false},
        {MessageInfoKind::Agreement,
         true,
         {Text("OK"), Text("キャンセル")},
         Text("キャンセル"),
         false,
         true},
        {MessageInfoKind::Optional,
         true,
         {Text("OK"), Text("キャンセル")},
         Text("キャンセル"),
         true,
         true},
    };
    for (const auto& c : cases) {
        TMessageInfoRec rec;
        InitMessageInfo(rec);
        rec.kind = c.kind;
        rec.caption = "データの状態";
        rec.text = "次のデータは選択できません。";
        rec.agreeCaption = "了解しました";
        // The list appears as a QPlainTextEdit only when lines are given, joined with \n.
        if (c.withLines) rec.lines = {"0001 株式会社A", "0002 株式会社B"};
        QStringList captions;
        QString focused, title, lines;
        bool okEnabled = false, checkBox = false, listShown = false;
        WhenModal when([&](QWidget* w) {
            MessageDialog* box = AsBox(w);
            title = w->windowTitle();
            for (auto* b : w->findChildren<QPushButton*>()) captions << b->text();
            if (auto* b = qobject_cast<QPushButton*>(w->focusWidget())) focused = b->text();
            okEnabled = box->button(mrOk)->isEnabled();
            checkBox = box->agreeBox() != nullptr;
            if (auto* list = w->findChild<QPlainTextEdit*>()) {
                listShown = true;
                lines = list->toPlainText();
            }
            // Ticking the box first lets Return end the Agreement form with mrOk like the others.
            if (box->agreeBox()) box->agreeBox()->click();
            QTest::keyClick(KeyTarget(w), Qt::Key_Return);
        });
        EXPECT_EQ(ShowMessageInfo(rec), mrOk) << c.kind;
        EXPECT_EQ(title, Text("データの状態"));
        EXPECT_EQ(captions, c.captions) << c.kind;
        EXPECT_EQ(focused, c.focused) << c.kind;
        EXPECT_EQ(okEnabled, c.okEnabled) << c.kind;
        EXPECT_EQ(checkBox, c.checkBox) << c.kind;
        EXPECT_EQ(listShown, c.withLines) << c.kind;
        if (c.withLines) {
            EXPECT_EQ(lines, Text("0001 株式会社A\n0002 株式会社B"));
        }
    }
}

TEST_F(MessageBoxesTest, ListBoxEscapeAndClose) {
    struct Case {
        int kind;
        std::function<void(QWidget*)> act;
        int expected;
    };
    // Esc cancels an OkCancel box, but a Status box answers Esc with mrOk. Only closing the Status
    // window gives mrCancel.
    const Case cases[] = {
        {MessageInfoKind::OkCancel,
         [](QWidget* w) { QTest::keyClick(KeyTarget(w), Qt::Key_Escape); }, mrCancel},
        {MessageInfoKind::Status, [](QWidget* w) { QTest::keyClick(KeyTarget(w), Qt::Key_Escape); },
         mrOk},
        {MessageInfoKind::Status, [](QWidget* w) { w->close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        TMessageInfoRec rec;
        InitMessageInfo(rec);
        rec.kind = c.kind;
        WhenModal when(c.act);
        EXPECT_EQ(ShowMessageInfo(rec), c.expected) << c.kind;
    }
}

}  // namespace
}  // namespace rendo
