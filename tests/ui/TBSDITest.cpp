// The base dialog driven as a person would: keys, focus, showing again.
#include "db/gui/TBSDI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "db/SettingsRegistrySysDef.h"

namespace rendo::test {
namespace {

// Subclass of TBSDI with three line edits, a combo box and a hint label. FormShow and FormClose
// only count their calls, so tests can see how often the base dialog runs them.
class ProbeDialog : public TBSDI {
public:
    ProbeDialog() {
        auto* box = new QVBoxLayout(this);
        code = new QLineEdit(this);
        // The hint test expects only the part after the bar to reach the hint label while this
        // field has the focus.
        code->setToolTip("コード|オペレーターのコードを入力します");
        name = new QLineEdit(this);
        // The hint test expects this property's text in the hint label for the name field; plain
        // has neither tooltip nor property and must clear the label.
        name->setProperty("hint", "名前");
        plain = new QLineEdit(this);
        choice = new QComboBox(this);
        choice->addItems({"すべて", "使用中"});
        // Starts with text of its own, so the hint test can see it being replaced and emptied.
        hint = new QLabel("前の表示", this);
        box->addWidget(code);
        box->addWidget(name);
        box->addWidget(plain);
        box->addWidget(choice);
        box->addWidget(hint);
        setHintTarget(hint);
    }
    QLineEdit* code;
    QLineEdit* name;
    QLineEdit* plain;
    QComboBox* choice;
    QLabel* hint;
    // Counters read by the tests.
    int shows = 0;
    int closes = 0;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
};

// processEvents does not run deferred deletes, so the second call is needed for a deleteLater from
// closing to take effect and for a QPointer to turn null.
void Deliver() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// keep is passed to setKeepOnClose; closes says whether the Esc press alone must close the dialog.
struct EscCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool keep;
    bool closes;
};

// For closing cases only the press is sent, so the close must happen on the press and not wait for
// the release.
TEST(TBSDITest, EscAloneClosesOnThePressAndFreesUnlessKept) {
    const EscCase cases[] = {
        {"Esc frees", Qt::NoModifier, false, true},
        {"Esc hides a kept dialog", Qt::NoModifier, true, true},
        {"Shift+Esc", Qt::ShiftModifier, false, false},
        {"Ctrl+Esc", Qt::ControlModifier, false, false},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.name);
        // QPointer lets the test see the dialog being freed instead of holding a dangling pointer.
        QPointer<ProbeDialog> dialog = new ProbeDialog;
        dialog->setKeepOnClose(c.keep);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::keyPress(dialog->code, Qt::Key_Escape, c.modifiers);
        Deliver();
        // With a modifier, the release is sent too, to show that neither press nor release closes
        // the dialog.
        if (!c.closes) {
            ASSERT_TRUE(dialog);
            QTest::keyRelease(dialog->code, Qt::Key_Escape, c.modifiers);
            Deliver();
            EXPECT_TRUE(dialog->isVisible());
            delete dialog;
            continue;
        }
        if (c.keep) {
            ASSERT_TRUE(dialog);
            EXPECT_FALSE(dialog->isVisible());
            // Closing by Esc counts as a rejection and runs FormClose once.
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_EQ(dialog->closes, 1);
            delete dialog;
        } else {
            // A null QPointer here means the deferred delete ran.
            EXPECT_FALSE(dialog);
        }
    }
}

// The input method's conversion, as the input method hands it to the field.
void Compose(QWidget* field, const QString& preedit, const QString& commit = {}) {
    // A non-empty preedit starts a conversion; an empty preedit with a commit string ends it.
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty()) event.setCommitString(commit);
    QCoreApplication::sendEvent(field, &event);
}

// In each case the Esc release reaches the dialog without the dialog having seen a matching press:
// the press went to a popup, or came during a conversion, or never arrived.
TEST(TBSDITest, EscTakenByADropDownOrTheInputMethodKeepsTheDialog) {
    enum class Taker { DropDown, ConversionPressAndRelease, ConversionReleaseOnly };
    const struct {
        const char* name;
        Taker taker;
    } cases[] = {
        {"an open drop-down closes, the release follows", Taker::DropDown},
        {"the conversion sees the press", Taker::ConversionPressAndRelease},
        {"the input method ate the press", Taker::ConversionReleaseOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ProbeDialog> dialog = new ProbeDialog;
        dialog->setKeepOnClose(true);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QWidget* target = dialog->code;
        if (c.taker == Taker::DropDown) {
            target = dialog->choice;
            target->setFocus();
            // The popup takes the Esc press and closes; only the release then reaches the combo
            // box.
            dialog->choice->showPopup();
            Deliver();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyPress(popup, Qt::Key_Escape);
            Deliver();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        } else {
            target->setFocus();
            Compose(target, "へんかん");
            // Only in this case is the press delivered during the conversion; in the other, the
            // release arrives alone.
            if (c.taker == Taker::ConversionPressAndRelease)
                QTest::keyPress(target, Qt::Key_Escape);
        }
        QTest::keyRelease(target, Qt::Key_Escape);
        Deliver();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->closes, 0);

        // With the conversion over, Esc is the dialog's again.
        if (c.taker != Taker::DropDown) Compose(target, "", "変換");
        QTest::keyPress(target, Qt::Key_Escape);
        Deliver();
        // The dialog is kept, so Esc only hides it and the test deletes it.
        EXPECT_FALSE(dialog->isVisible());
        delete dialog;
    }
}

TEST(TBSDITest, HintAreaFollowsTheFocus) {
    auto* dialog = new ProbeDialog;
    dialog->setKeepOnClose(true);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // A widget in an inactive window does not get focus events from setFocus, so the window is
    // activated first.
    dialog->activateWindow();
    const std::pair<QLineEdit*, QString> steps[] = {
        {dialog->code, "オペレーターのコードを入力します"},
        {dialog->name, "名前"},
        {dialog->plain, ""},
    };
    // Order matters: the plain field comes last and must empty the label the name field filled.
    for (const auto& [field, text] : steps) {
        field->setFocus();
        Deliver();
        EXPECT_EQ(dialog->hint->text(), text);
    }
    delete dialog;
}

// The same kept instance is opened and rejected twice: FormShow runs on the first show only,
// FormClose on each close.
TEST(TBSDITest, FirstShowWorkRunsOncePerInstance) {
    auto* dialog = new ProbeDialog;
    dialog->setKeepOnClose(true);
    for (int run = 0; run < 2; ++run) {
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->reject();
        Deliver();
    }
    EXPECT_EQ(dialog->shows, 1);
    EXPECT_EQ(dialog->closes, 2);
    // After showing, the dialog carries a font with a family set.
    EXPECT_FALSE(dialog->font().family().isEmpty());
    delete dialog;
}

TEST(TBSDITest, InputQueuedBeforeShowingIsDropped) {
    auto* dialog = new ProbeDialog;
    dialog->setKeepOnClose(true);
    // This key is posted while the dialog is hidden and must be discarded when it shows.
    QCoreApplication::postEvent(dialog->code,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    dialog->show();
    Deliver();
    EXPECT_EQ(dialog->code->text(), "");
    // What comes after the show is taken.
    QCoreApplication::postEvent(dialog->code,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    Deliver();
    EXPECT_EQ(dialog->code->text(), "b");
    delete dialog;
}

TEST(TBSDITest, GridRowsAndTheAreaBelowTakeTheOperatorsColours) {
    // The settings are global, so they are copied here and restored at the end for later tests.
    const TSysSettings saved = SysSettings();
    TSysDefRec& def = SysSettings().def;
    // Red sits in the low byte, as the expected red rows of mode 1 show.
    def.ClientColor = 0x0000FF;   // red
    def.ClientColor1 = 0x00FF00;  // green
    def.ClientColor2 = 0xFF0000;  // blue
    def.ColHeaderColor = 0x00FFFF;
    // Mode 0 alternates ClientColor1 and ClientColor2 over the rows; mode 1 paints every row in
    // ClientColor.
    const std::pair<int, std::array<QColor, 2>> cases[] = {
        {0, {QColor(0, 255, 0), QColor(0, 0, 255)}},
        {1, {QColor(255, 0, 0), QColor(255, 0, 0)}},
    };
    for (const auto& [mode, rows] : cases) {
        SCOPED_TRACE(mode);
        QStandardItemModel model(2, 2);
        QTableView grid;
        grid.setModel(&model);
        // No selection and no focus, so no highlight or focus frame changes the sampled pixels.
        grid.setSelectionMode(QAbstractItemView::NoSelection);
        grid.setFocusPolicy(Qt::NoFocus);
        grid.horizontalHeader()->setDefaultSectionSize(80);
        grid.resize(200, 200);
        grid.verticalHeader()->setDefaultSectionSize(20);
        ApplyGridColors(&grid, mode);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // x 120 falls in the second 80-pixel column; y 10 and 30 fall in rows 0 and 1, each 20
        // high; y 150 lies below both rows, which end at 40.
        const QImage image = grid.viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(120, 10), rows[0]);
        EXPECT_EQ(image.pixelColor(120, 30), rows[1]);
        const QColor below = image.pixelColor(120, 150);
        EXPECT_NE(below, rows[0]);
        EXPECT_NE(below, rows[1]);
    }
    SysSettings() = saved;
}

}  // namespace
}  // namespace rendo::test
