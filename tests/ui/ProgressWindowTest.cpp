// The progress window over a real window: what it shows, the window it
// disables, and the cancel button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "controls/BusyWork.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "controls/gui/AnimeProgressDialog.h"
#include "controls/gui/MessageDialog.h"
#include "controls/gui/QtMessenger.h"
#include "ui/WhenModal.h"

namespace rendo {
namespace {

// Each test runs with view_ as the progress view over a shown, active parent_, the window a
// progress scope disables. view_ is built before previous_'s initialiser installs it and is
// destroyed before parent_.
class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest() : previous_(SetProgressView(&view_)) {
        parent_.resize(400, 300);
        parent_.show();
        parent_.activateWindow();
        // EXPECT is used because an ASSERT cannot stop a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&parent_));
    }
    ~ProgressWindowTest() override { SetProgressView(previous_); }

    QWidget parent_;
    TxAnimeProgressDialog view_;
    IProgressView* previous_;
};

// The exception leaves the scope by unwinding. The scope's destructor must still close the window
// and enable the parent.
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
    // A window that was disabled before the scope keeps that state. It is re-enabled for the
    // following tests.
    parent_.setEnabled(false);
    { ProgressScope scope("c", "t"); }
    EXPECT_FALSE(parent_.isEnabled());
    parent_.setEnabled(true);
}

// An inner scope takes over the title and text, and the outer text returns when it ends. The
// parent stays disabled until Close, which enables it before the scope itself ends.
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
        // The third argument asks for the cancel button. Its click is only remembered and read
        // through CancelRequested; nothing is stopped.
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
    // Without the button the label's top is half the window height less 8: in a 120-pixel window
    // that is 52.
    EXPECT_EQ(label->y(), view_.window()->height() / 2 - 8);
}

// Destroying a view while it is shown must enable the parent again.
TEST_F(ProgressWindowTest, DestroyingTheViewGivesTheWindowBack) {
    auto view = std::make_unique<TxAnimeProgressDialog>(&parent_);
    view->Show(ProgressLook{"c", "t", false});
    EXPECT_FALSE(parent_.isEnabled());
    view.reset();
    EXPECT_TRUE(parent_.isEnabled());
}

// Right after a dialog closed, the window system may not have activated the
// window below it yet.
TEST_F(ProgressWindowTest, WithoutAnActiveWindowTheOnlyOneShownIsTheParent) {
    // Away from the screen's middle, where a window without a parent goes.
    parent_.move(20, 30);
    // With no active window, the parent, as the only shown window, is disabled and the progress
    // window is centred on it. The tolerance is 8 pixels of Manhattan distance.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ProgressScope scope("接続中", "会計データに接続中です…");
    EXPECT_FALSE(parent_.isEnabled());
    // Within the frame's margins.
    const QPoint off = view_.window()->geometry().center() - parent_.geometry().center();
    EXPECT_LE(off.manhattanLength(), 8) << "not centred on its parent";
}

// Counts the paints of the widgets of one name.
class PaintCount : public QObject {
public:
    // Filters every event of the application and counts the paint events of objects named name_.
    // It returns false, so no event is stopped. name_ must outlive the counter.
    explicit PaintCount(const char* name) : name_(name) { qApp->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String(name_)) ++paints;
        return false;
    }

private:
    const char* name_;
};

TEST_F(ProgressWindowTest, WhileAStepRunsTheWindowPaintsItsTextAndKeepsTurning) {
    PaintCount textPaints("progressText");
    ProgressScope scope("接続中", "会計データに接続中です…");
    ASSERT_NE(view_.window(), nullptr);
    std::set<int> turnsSeen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] { turnsSeen.insert(view_.turns()); });
    look.start(20);
    // A step as long as a slow connection: it holds its own thread only.
    RunBusy([] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); });
    look.stop();
    EXPECT_GE(turnsSeen.size(), 3u) << "the indicator stood still";
    EXPECT_GT(textPaints.paints, 0);
    EXPECT_EQ(view_.label()->text(), QString::fromUtf8("会計データに接続中です…"));
    EXPECT_FALSE(parent_.isEnabled());
}

TEST_F(ProgressWindowTest, ABoxOverTheWindowComesOnTopWithTheWindowOutOfItsWay) {
    QtMessenger messenger;
    IMessenger* previous = SetMessenger(&messenger);
    ProgressScope scope("接続中", "会計データに接続中です…");
    bool windowShown = true;
    bool turning = true;
    // While the box is up, the window must be hidden and not turning. The handler ends the box
    // with mrCancel.
    auto answer = test::WhenModal::Of<MessageDialog>([&](MessageDialog* box) {
        windowShown = view_.window()->isVisible();
        turning = view_.animating();
        box->done(mrCancel);
    });
    int result = mrNone;
    // The box is asked from inside RunBusy, as in a long step. After the box, the window shows and
    // turns again.
    RunBusy([&] {
        result = ShowMessage("このデータを扱う権限がありません。", MsgType::Confirmation,
                             Btn::Ok | Btn::Cancel);
    });
    SetMessenger(previous);
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(windowShown);
    EXPECT_FALSE(turning);
    // Back once the box has gone, the work going on.
    EXPECT_TRUE(view_.window()->isVisible());
    EXPECT_TRUE(view_.animating());
}

// The window system's ways out of the window: they end nothing without a
// cancel button (the window says so), with one they are its click.
struct CloseAttemptCase {
    // Names the case in failure messages.
    const char* what;
    // Whether the scope shows a cancel button.
    bool cancelButton;
    // Tries Esc when true and the window's close() when false.
    bool byEscape;
};

// Derives from ProgressWindowTest so that each parameter gets the shown, active parent.
class ProgressCloseTest : public ProgressWindowTest,
                          public ::testing::WithParamInterface<CloseAttemptCase> {};

TEST_P(ProgressCloseTest, TheWindowStays) {
    const CloseAttemptCase c = GetParam();
    ProgressScope scope("再構築中", "再構築中、しばらくお待ちください…", c.cancelButton);
    QWidget* window = view_.window();
    ASSERT_NE(window, nullptr);
    if (c.byEscape)
        QTest::keyClick(window, Qt::Key_Escape);
    else
        window->close();
    // Neither way closes the window. With a button, either way counts as its click; without one,
    // the note explains that the work cannot be stopped.
    EXPECT_TRUE(window->isVisible()) << c.what;
    EXPECT_EQ(scope.CancelRequested(), c.cancelButton) << c.what;
    EXPECT_EQ(view_.note()->isVisible(), !c.cancelButton) << c.what;
    if (!c.cancelButton) {
        EXPECT_EQ(view_.note()->text(),
                  QString::fromUtf8("この処理は中断できません。終わるまでお待ちください。"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressCloseTest,
                         ::testing::Values(CloseAttemptCase{"close box", false, false},
                                           CloseAttemptCase{"Esc", false, true},
                                           CloseAttemptCase{"close box, cancellable", true, false},
                                           CloseAttemptCase{"Esc, cancellable", true, true}));

TEST_F(ProgressWindowTest, AMinimisedOrMaximisedWindowComesBackAsItWas) {
    ProgressScope scope("接続中", "会計データに接続中です…");
    QWidget* window = view_.window();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        window->setWindowState(state);
        QTest::qWait(50);
        // After the 50 ms wait the window is expected back in its normal state and still visible.
        EXPECT_EQ(window->windowState(), Qt::WindowNoState) << state;
        EXPECT_TRUE(window->isVisible()) << state;
    }
}

}  // namespace
}  // namespace rendo
