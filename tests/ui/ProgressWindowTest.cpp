// The progress window over a real window: what it shows, the window it
// disables, and the cancel button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "controls/Progress.h"
#include "controls/gui/AnimeProgressDialog.h"

namespace rendo {
namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest() : previous_(SetProgressView(&view_)) {
        parent_.resize(400, 300);
        parent_.show();
        parent_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&parent_));
    }
    ~ProgressWindowTest() override { SetProgressView(previous_); }

    QWidget parent_;
    TxAnimeProgressDialog view_;
    IProgressView* previous_;
};

TEST_F(ProgressWindowTest, DisablesTheActiveWindowUntilClosedAlsoWhenTheWorkThrows) {
    try {
        ProgressScope scope("接続", "データに接続しています...");
        ASSERT_NE(view_.window(), nullptr);
        EXPECT_TRUE(view_.window()->isVisible());
        EXPECT_FALSE(parent_.isEnabled());
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(parent_.isEnabled());
    EXPECT_EQ(view_.window(), nullptr);
}

TEST_F(ProgressWindowTest, AWindowDisabledBeforeStaysDisabled) {
    parent_.setEnabled(false);
    { ProgressScope scope("c", "t"); }
    EXPECT_FALSE(parent_.isEnabled());
    parent_.setEnabled(true);
}

TEST_F(ProgressWindowTest, ShowsCaptionAndTextAndFollowsNesting) {
    ProgressScope outer("受信", "共有データを受信しています...");
    ASSERT_NE(view_.window(), nullptr);
    EXPECT_EQ(view_.window()->windowTitle(), QString::fromUtf8("受信"));
    EXPECT_TRUE(view_.animating());
    {
        ProgressScope inner("作成", "中間ファイルを作成しています...");
        EXPECT_EQ(view_.window()->windowTitle(), QString::fromUtf8("作成"));
        inner.SetText("勘定科目を集計しています...");
        EXPECT_EQ(view_.label()->text(), QString::fromUtf8("勘定科目を集計しています..."));
        EXPECT_FALSE(parent_.isEnabled());
    }
    EXPECT_EQ(view_.label()->text(), QString::fromUtf8("共有データを受信しています..."));
    EXPECT_FALSE(parent_.isEnabled());
    outer.StopAnimation();
    EXPECT_FALSE(view_.animating());
    outer.Close();
    EXPECT_TRUE(parent_.isEnabled());
}

TEST_F(ProgressWindowTest, CancelButtonIsPolledAndAFreshWindowForgetsIt) {
    {
        ProgressScope scope("c", "t", true);
        QPushButton* cancel = view_.cancelButton();
        ASSERT_TRUE(cancel->isVisible());
        EXPECT_EQ(cancel->text(), QString::fromUtf8("キャンセル"));
        EXPECT_LT(view_.label()->y(), cancel->y());
        EXPECT_FALSE(scope.CancelRequested());
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(scope.CancelRequested());
    }
    ProgressScope again("c", "t");
    EXPECT_FALSE(again.CancelRequested());
    EXPECT_FALSE(view_.cancelButton()->isVisible());
    // Without the button the text stands in the middle.
    const QLabel* label = view_.label();
    EXPECT_EQ(label->y(), view_.window()->height() / 2 - 8);
}

TEST_F(ProgressWindowTest, DestroyingTheViewGivesTheWindowBack) {
    auto view = std::make_unique<TxAnimeProgressDialog>(&parent_);
    view->Show(ProgressLook{"c", "t", false});
    EXPECT_FALSE(parent_.isEnabled());
    view.reset();
    EXPECT_TRUE(parent_.isEnabled());
}

}  // namespace
}  // namespace rendo
