// The wizard from the keyboard: what Enter presses, and that the focus
// shows wherever it stands.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <vector>

#include "controls/gui/TxKikanPanel16.h"
#include "support/RecordingUi.h"
#include "ui/WizardFixture.h"

namespace rendo {
namespace {

using WizardKeysTest = WizardFixture;

QImage Look(QWidget* widget) {
    QApplication::processEvents();
    return widget->grab().toImage();
}

void Activate(WizardWindow& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_F(WizardKeysTest, EnterPressesTheFocusedButtonElseNext) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    LogOn(window);
    Next(window);
    ASSERT_EQ(window.currentPage(), "page2");
    // An empty page puts the focus on "データ選択を開く".
    ASSERT_EQ(window.focusWidget(), window.selectButton());
    bool opened = false;
    {
        auto selection = test::WhenModal::Of<TDataSentakuBox>([&](TDataSentakuBox* box) {
            opened = true;
            box->reject();
        });
        QTest::keyClick(window.selectButton(), Qt::Key_Return);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(window.currentPage(), "page2");
    EXPECT_TRUE(rec.texts().empty()) << "Next was pressed and refused";

    Choose(window, inst.data("0001"));
    Next(window);
    Next(window);
    ASSERT_EQ(window.currentPage(), "page4");
    test::RecordingFileChooser chooser;
    window.browseButton()->setFocus();
    QTest::keyClick(window.browseButton(), Qt::Key_Return);
    EXPECT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(window.currentPage(), "page4");

    // Anywhere else Enter goes on.
    window.fileField()->setText(QStringLiteral("keys.xml"));
    window.fileField()->setFocus();
    QTest::keyClick(window.fileField(), Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), "page5");

    rec.setNextAnswer(mrYes);
    window.cancelButton()->click();
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
}

// A dialog over the wizard closes on the press of Esc; the key's repeats
// while it is held then reach the wizard, which must not take them for a
// cancel.
TEST_F(WizardKeysTest, OnlyAFreshEscAsksToEndTheRun) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    LogOn(window);
    const struct {
        const char* name;
        bool autoRepeat;
        bool asks;
    } cases[] = {{"held", true, false}, {"pressed", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        if (c.asks) rec.setNextAnswer(mrNo);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), c.autoRepeat);
        QApplication::sendEvent(window.focusWidget(), &press);
        EXPECT_EQ(!rec.texts().empty(), c.asks);
        EXPECT_TRUE(window.isVisible());
    }
    rec.setNextAnswer(mrYes);
    window.cancelButton()->click();
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
}

// A control focused by a click or by the program, before any Tab was
// pressed in the window, looks otherwise than without the focus.
TEST_F(WizardKeysTest, TheFocusShowsWhereverItStands) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    LogOn(window);
    Next(window);
    Choose(window, inst.data("0001"));
    Activate(window);

    QTreeWidget* list = window.dataInfoList();
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    const QImage listFocused = Look(list);
    window.nextButton()->setFocus();
    EXPECT_NE(Look(list), listFocused) << "the data-information list";

    Next(window);
    ASSERT_EQ(window.currentPage(), "page3");
    QRadioButton* radio = window.taxExclusive();
    QTest::mouseClick(radio, Qt::LeftButton);
    ASSERT_TRUE(radio->hasFocus());
    const QImage radioFocused = Look(radio);
    window.periodPanel()->setFocus();
    EXPECT_NE(Look(radio), radioFocused) << "the tax choice after a click";

    rec.setNextAnswer(mrYes);
    window.cancelButton()->click();
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
}

}  // namespace
}  // namespace rendo
