// The period panel as the wizard uses it, driven with real keys and clicks:
// the start fixed at the data's start, the operator moving only the end.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "calendar/Date.h"
#include "controls/gui/FontFaces.h"
#include "controls/gui/TxKikanPanel16.h"

namespace rendo {
namespace {

// The panel sits between a line edit and a button, so focus leaving it in either direction can be
// observed.
class KikanPanelWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        before_ = new QLineEdit(&window_);
        panel_ = new TxKikanPanel16(&window_);
        after_ = new QPushButton("next", &window_);
        layout->addWidget(before_);
        layout->addWidget(panel_);
        layout->addWidget(after_);
        panel_->setFixedSize(248, 22);
        panel_->SetKikanMove(false);
        // April to March, bookkeeping from August (the fifth month, cell 5).
        panel_->Setup(99, EncodeDate(2023, 8, 1), EncodeDate(2024, 3, 31), EncodeDate(2023, 4, 1));
        // Start at cell 5 and end at cell 15, with the start fixed, so only the end can move.
        panel_->SetStartSlot(5);
        panel_->SetEndSlot(15);
        panel_->SetStartFixed(true);
        window_.show();
        // The window must be active before the panel is given focus and receives key events.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        panel_->setFocus();
        ASSERT_TRUE(panel_->hasFocus());
    }

    // The 248-pixel panel has 15-pixel cells starting at x=4. The point is 7 pixels into the cell
    // and halfway down the 22-pixel height. For example, cell 9 gives (146, 11).
    static QPoint CellCentre(int cell) { return QPoint(4 + cell * 15 + 7, 11); }

    QWidget window_;
    QLineEdit* before_ = nullptr;
    TxKikanPanel16* panel_ = nullptr;
    QPushButton* after_ = nullptr;
};

// Three Left presses take the end from 15 to 12 without a commit. Return commits once and moves
// the focus to the next widget, while LastSlot stays at 15.
TEST_F(KikanPanelWidgetTest, KeysMoveTheEndAndEnterCommits) {
    QSignalSpy committed(panel_, &KikanPanelWidget::committed);
    for (int i = 0; i < 3; ++i) QTest::keyClick(panel_, Qt::Key_Left);
    EXPECT_EQ(panel_->EndSlot(), 12);
    EXPECT_EQ(committed.count(), 0);
    QTest::keyClick(panel_, Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(panel_->StartSlot(), 5);
    EXPECT_EQ(panel_->EndSlot(), 12);
    EXPECT_EQ(panel_->LastSlot(), 15);
    EXPECT_TRUE(after_->hasFocus());
}

// Home goes to the fixed start, 5, not cell 0, and Left there stays at 5. Shift+Right moves like a
// plain Right. Right past End stays at 15. Every step leaves the start at 5.
TEST_F(KikanPanelWidgetTest, HomeAndEndStayWithinTheYear) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int end;
    } steps[] = {
        {Qt::Key_Home, Qt::NoModifier, 5},     {Qt::Key_Left, Qt::NoModifier, 5},
        {Qt::Key_Right, Qt::ShiftModifier, 6}, {Qt::Key_End, Qt::NoModifier, 15},
        {Qt::Key_Right, Qt::NoModifier, 15},   {Qt::Key_Left, Qt::NoModifier, 14},
    };
    for (const auto& s : steps) {
        QTest::keyClick(panel_, s.key, s.mods);
        EXPECT_EQ(panel_->StartSlot(), 5);
        EXPECT_EQ(panel_->EndSlot(), s.end);
    }
}

// Tab with a moved but uncommitted end sends exactly one commit.
TEST_F(KikanPanelWidgetTest, LeavingThePanelCommitsAPendingChoice) {
    QSignalSpy committed(panel_, &KikanPanelWidget::committed);
    QTest::keyClick(panel_, Qt::Key_Left);
    QTest::keyClick(panel_, Qt::Key_Tab);
    EXPECT_FALSE(panel_->hasFocus());
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(panel_->EndSlot(), 14);
}

// Down keeps the focus in the panel, and Up hands it to the widget before it. Neither key moves
// the end.
TEST_F(KikanPanelWidgetTest, UpMovesTheFocusBackAndDownIsLeftToTheWindow) {
    QTest::keyClick(panel_, Qt::Key_Down);
    EXPECT_TRUE(panel_->hasFocus());
    QTest::keyClick(panel_, Qt::Key_Up);
    EXPECT_TRUE(before_->hasFocus());
    EXPECT_EQ(panel_->EndSlot(), 15);
}

TEST_F(KikanPanelWidgetTest, ClicksChooseTheEnd) {
    QSignalSpy committed(panel_, &KikanPanelWidget::committed);
    // A click commits at once with a single signal.
    QTest::mouseClick(panel_, Qt::LeftButton, {}, CellCentre(9));
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(panel_->StartSlot(), 5);
    EXPECT_EQ(panel_->EndSlot(), 9);

    // Cells before the data's start take no clicks.
    QTest::mouseClick(panel_, Qt::LeftButton, {}, CellCentre(2));
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(panel_->EndSlot(), 9);

    // A right-button click is ignored.
    QTest::mouseClick(panel_, Qt::RightButton, {}, CellCentre(12));
    EXPECT_EQ(panel_->EndSlot(), 9);

    QTest::mouseClick(panel_, Qt::LeftButton, {}, CellCentre(15));
    EXPECT_EQ(panel_->EndSlot(), 15);
    EXPECT_EQ(panel_->EndMonthNo(), 15);
}

TEST_F(KikanPanelWidgetTest, ClickOnAShortYearsClosingCell) {
    // A first year of six months: its closing cell 7 stands for slot 15.
    panel_->Setup(99, EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30), EncodeDate(2024, 1, 1));
    panel_->SetStartSlot(0);
    panel_->SetEndSlot(7);
    QTest::mouseClick(panel_, Qt::LeftButton, {}, CellCentre(3));
    EXPECT_EQ(panel_->EndSlot(), 3);
    // Cell 10 lies past this short year's closing cell 7, so the click is ignored and the end
    // stays at 3.
    QTest::mouseClick(panel_, Qt::LeftButton, {}, CellCentre(10));
    EXPECT_EQ(panel_->EndSlot(), 3);
    // End goes to the closing cell 7. After the commit, EndMonthNo reports 15 for it.
    QTest::keyClick(panel_, Qt::Key_End);
    QTest::keyClick(panel_, Qt::Key_Return);
    EXPECT_EQ(panel_->EndSlot(), 7);
    EXPECT_EQ(panel_->LastSlot(), 7);
    EXPECT_EQ(panel_->EndMonthNo(), 15);
}

TEST_F(KikanPanelWidgetTest, TwoDigitMonthsKeepOffTheCellBorders) {
    // "10", "11" and "12" stand in cells 8 to 10 of this year. Each cell's
    // first column is its own background and its last one the border line,
    // in a new panel's width (14-pixel cells) and in the wizard's (15).
    const QString faces[] = {panel_->font().family(), JapaneseFamily()};
    for (int width : {242, 248}) {
        for (const QString& face : faces) {
            if (face.isEmpty()) continue;
            SCOPED_TRACE(face.toStdString() + " " + std::to_string(width));
            panel_->setFixedSize(width, 22);
            QFont font = panel_->font();
            font.setFamily(face);
            panel_->setFont(font);
            const QImage image = panel_->grab().toImage();
            const QRgb border = panel_->palette().color(QPalette::Mid).rgb();
            // The background colour is rebuilt as a QRgb so it can be compared pixel by pixel with
            // the grabbed image.
            const PanelRgb back = panel_->Model().BackColor();
            const QRgb span = qRgb(back.r, back.g, back.b);
            for (int cell : {8, 9, 10}) {
                SCOPED_TRACE(cell);
                const PanelRect r = panel_->Model().CellRect(cell);
                int inked = 0;
                // On every row of the cell, the first column must be the background and the last
                // column the border. Any other pixel there counts as ink.
                for (int y = r.y; y < r.y + r.height; ++y) {
                    if (image.pixel(r.x, y) != span) ++inked;
                    if (image.pixel(r.x + r.width - 1, y) != border) ++inked;
                }
                EXPECT_EQ(inked, 0);
            }
        }
    }
}

}  // namespace
}  // namespace rendo
