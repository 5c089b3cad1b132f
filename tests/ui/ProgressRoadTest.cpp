// The progress window of a run's long steps on a copy of the demo books: the
// questions asked while the data set is being opened come over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/LinkRoad.h"
#include "app/LogonController.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "controls/gui/AnimeProgressDialog.h"
#include "datalist/DataRebuild.h"
#include "env/AppEnvironment.h"
#include "support/DemoInstall.h"
#include "support/TestSupport.h"
#include "ui/SyosaiUiBooks.h"

namespace rendo {
namespace {

// What the progress window looked like when each box came.
class LookingMessenger : public IMessenger {
public:
    // This messenger installs itself while it lives. At each box it records what the progress
    // window showed, and it answers every box with mrCancel.
    explicit LookingMessenger(TxAnimeProgressDialog& view)
        : view_(view), previous_(SetMessenger(this)) {}
    ~LookingMessenger() override { SetMessenger(previous_); }
    MessageReply Show(const Message& m) override {
        Seen seen;
        seen.text = m.text;
        // Compares the current thread with the application's thread, so a box raised from a worker
        // would be noticed.
        seen.onWindowThread = QThread::currentThread() == qApp->thread();
        seen.progressOpen = view_.window() != nullptr;
        // `window()` is checked first because there is no window when no progress is open.
        seen.progressShown = view_.window() && view_.window()->isVisible();
        seen.turning = view_.animating();
        boxes.push_back(seen);
        return {mrCancel, false};
    }

    struct Seen {
        std::string text;
        bool onWindowThread = false;
        bool progressOpen = false;
        bool progressShown = false;
        bool turning = false;
    };
    std::vector<Seen> boxes;

private:
    TxAnimeProgressDialog& view_;
    IMessenger* previous_;
};

// Operator 20 logs on and picks data set 0003. The chooser gives it once and then std::nullopt, so
// SelectData ends with NotSelected instead of offering the choice again.
TEST(ProgressRoadTest, TheRightsQuestionWhileConnectingComesOverTheProgressWindow) {
    test::DemoInstall inst;
    QWidget wizard;
    wizard.resize(677, 439);
    wizard.show();
    TxAnimeProgressDialog view(&wizard);
    IProgressView* previousView = SetProgressView(&view);
    // Declared after `view`, so it is destroyed first and puts the old messenger back while the
    // view still exists.
    LookingMessenger boxes(view);
    {
        TLinkRoad road(test::DemoInstall::programFile());
        ASSERT_TRUE(road.Start(std::vector<std::string>{}));
        TLogonController logon(AppEnvironment().appName);
        logon.SelectMode(ConnectionMode::StandAlone);
        ASSERT_EQ(logon.Logon("20", "Tanto20").outcome, LogonOutcome::LoggedOn);
        ASSERT_TRUE(road.AfterLogon());
        // Operator 20 has no right to the short year's data set.
        bool asked = false;
        const SelectionOutcome chosen =
            road.SelectData([&](const std::string&) -> std::optional<std::string> {
                if (asked) return std::nullopt;
                asked = true;
                return inst.data("0003");
            });
        EXPECT_EQ(chosen, SelectionOutcome::NotSelected);
        road.Cancel();
        road.Close();
    }
    SetProgressView(previousView);

    // The loop keeps the last box whose text holds the rights message.
    const LookingMessenger::Seen* question = nullptr;
    for (const auto& seen : boxes.boxes)
        if (seen.text.find("このデータを扱う権限がありません。") != std::string::npos)
            question = &seen;
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->onWindowThread);
    EXPECT_TRUE(question->progressOpen) << "asked while connecting";
    // While the question is up, the progress window is expected open but hidden and not turning,
    // and the wizard is enabled again afterwards.
    EXPECT_FALSE(question->progressShown) << "the progress window covers the question";
    EXPECT_FALSE(question->turning);
    EXPECT_TRUE(wizard.isEnabled());
}

using RebuildWindowTest = test::SyosaiUiBooks;

// The engine's backup and restore take their time: the window keeps
// turning throughout, and the details dialog below stays disabled.
TEST_F(RebuildWindowTest, TheWindowKeepsTurningWhileTheEngineWorks) {
    std::filesystem::create_directories(Home() / "temp");
    // The rebuild is pointed at a temp folder inside this test's home.
    AppEnvironment().tempFolder = (Home() / "temp").string();
    QWidget details;
    details.resize(500, 400);
    details.show();
    TxAnimeProgressDialog view(&details);
    IProgressView* previousView = SetProgressView(&view);
    test::RecordingMessenger boxes;
    boxes.setNextAnswer(mrOk);  // the question

    std::set<int> turnsSeen;
    bool detailsEnabled = false;
    QTimer look;
    // Every 20 ms, while a progress window exists, this records the indicator's turn and whether
    // the details window was ever enabled.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!view.window()) return;
        turnsSeen.insert(view.turns());
        detailsEnabled = detailsEnabled || details.isEnabled();
    });
    look.start(20);
    RebuildRequest r;
    r.folder = Slot("0002");
    // Each step of the engine a little longer, as on larger books.
    r.stepHook = [](BackupRestoreStep, const BackupRestoreJob&) {
        // Each engine step sleeps 120 ms, enough for several 20 ms samples, so at least 4
        // different turn values are expected.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    };
    const RebuildResult result = RebuildDataSet(r);
    look.stop();
    SetProgressView(previousView);

    EXPECT_EQ(result, RebuildResult::Rebuilt) << ::testing::PrintToString(boxes.texts());
    EXPECT_GE(turnsSeen.size(), 4u) << "the indicator stood still";
    EXPECT_FALSE(detailsEnabled);
    // Once the rebuild has ended, the details window must be enabled again.
    EXPECT_TRUE(details.isEnabled());
}

}  // namespace
}  // namespace rendo
