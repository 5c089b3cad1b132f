// A long step beside the progress window: it runs off the calling thread
// while a window is up, and everything it asks of the windows comes back to
// the calling thread.
#include "controls/BusyWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "controls/FileChooser.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "support/RecordingUi.h"

namespace rendo {
namespace {

using Texts = std::vector<std::string>;

// Answers from the thread it is asked on and says which one that was.
class ThreadMessenger : public IMessenger {
public:
    ThreadMessenger() : previous_(SetMessenger(this)) {}
    ~ThreadMessenger() override { SetMessenger(previous_); }
    MessageReply Show(const Message& m) override {
        askedOn = std::this_thread::get_id();
        progressHidden = progress && progress->hidden();
        progressAnimating = progress && progress->animating();
        texts.push_back(m.text);
        return {answer, false};
    }

    test::RecordingProgress* progress = nullptr;
    int answer = mrNo;
    std::thread::id askedOn;
    bool progressHidden = false;
    bool progressAnimating = false;
    Texts texts;

private:
    IMessenger* previous_;
};

TEST(BusyWorkTest, WithAWindowTheStepRunsOffThisThreadAndItsQuestionsOnIt) {
    test::RecordingProgress view;
    ThreadMessenger boxes;
    ProgressScope scope("接続中", "会計データに接続中です…");
    std::thread::id stepOn;
    int answer = mrNone;
    RunBusy([&] {
        stepOn = std::this_thread::get_id();
        answer = ShowMessage("続けますか？", MsgType::Confirmation, Btn::Yes | Btn::No);
    });
    EXPECT_NE(stepOn, std::this_thread::get_id());
    EXPECT_EQ(boxes.askedOn, std::this_thread::get_id());
    EXPECT_EQ(answer, mrNo);
    EXPECT_EQ(boxes.texts, Texts{"続けますか？"});
}

TEST(BusyWorkTest, WithoutAnOpenWindowTheStepRunsHere) {
    ThreadMessenger boxes;
    for (const bool withView : {false, true}) {
        // A view without an open window disables nothing: no events may run.
        std::optional<test::RecordingProgress> view;
        if (withView) view.emplace();
        std::thread::id stepOn;
        RunBusy([&] {
            stepOn = std::this_thread::get_id();
            ShowMessage("x", MsgType::Information);
        });
        EXPECT_EQ(stepOn, std::this_thread::get_id()) << withView;
        EXPECT_EQ(boxes.askedOn, std::this_thread::get_id()) << withView;
    }
}

// The view itself fails the test when called from the worker.
TEST(BusyWorkTest, ScopesOpenedByTheStepNestInTheWindowOnThisThread) {
    test::RecordingProgress view;
    {
        ProgressScope outer("接続中", "a");
        RunBusy([&] {
            ProgressScope inner("共有データ受信中", "b");
            inner.SetText("c");
            EXPECT_FALSE(inner.CancelRequested());
            view.requestCancel();
            EXPECT_TRUE(inner.CancelRequested());
            outer.SetText("d");
        });
        EXPECT_TRUE(view.open());
        EXPECT_EQ(view.captions().back(), "接続中");
    }
    EXPECT_FALSE(view.open());
    EXPECT_EQ(view.texts(), (Texts{"a", "b", "c", "d"}));
}

TEST(BusyWorkTest, WhatTheStepThrowsIsThrownHereAndItsWindowIsClosed) {
    test::RecordingProgress view;
    ProgressScope outer("c", "t");
    EXPECT_THROW(RunBusy([] {
                     ProgressScope scope("内", "t");
                     throw std::runtime_error("lost");
                 }),
                 std::runtime_error);
    EXPECT_EQ(view.captions().back(), "c");
    // What a window call throws reaches the step.
    test::RecordingFileChooser chooser;
    bool reached = false;
    RunBusy([&] {
        reached = !ChooseSaveFile(FileChooserRequest{}).has_value();
        EXPECT_THROW(OnWindowThread([] { throw std::logic_error("x"); }), std::logic_error);
    });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(chooser.requests().empty());
}

TEST(BusyWorkTest, AStepStartedByAStepRunsOnTheSameWorker) {
    test::RecordingProgress view;
    ProgressScope scope("c", "t");
    std::thread::id outerOn;
    std::thread::id innerOn;
    RunBusy([&] {
        outerOn = std::this_thread::get_id();
        RunBusy([&] { innerOn = std::this_thread::get_id(); });
    });
    EXPECT_EQ(innerOn, outerOn);
    EXPECT_NE(outerOn, std::this_thread::get_id());
}

// The display goes while a step runs: its handler, inside the window's
// events, waits for the step, answering what it asks, before the closing
// sequence may give the data set back.
class LosingDisplay : public test::RecordingProgress {
public:
    void RunEvents(std::chrono::milliseconds most) override {
        if (lost) return RecordingProgress::RunEvents(most);
        lost = true;
        FinishBusyWork();
        stepEndedFirst = stepDone.load();
    }
    bool lost = false;
    bool stepEndedFirst = false;
    std::atomic<bool> stepDone{false};
};

TEST(BusyWorkTest, ALostDisplayWaitsForTheStepAndAnswersItsQuestions) {
    LosingDisplay view;
    ThreadMessenger boxes;
    ProgressScope scope("接続中", "会計データに接続中です…");
    RunBusy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ShowMessage("続けますか？", MsgType::Confirmation, Btn::Yes | Btn::No);
        view.stepDone = true;
    });
    EXPECT_TRUE(view.lost);
    EXPECT_TRUE(view.stepEndedFirst);
    EXPECT_EQ(boxes.askedOn, std::this_thread::get_id());
}

// A box over the progress window: the window is out of its way while it
// waits and comes back afterwards; under an error the indicator stays stopped.
struct BoxOverWindowCase {
    MsgType type;
    bool onWorker;
    bool animatingAfter;
};

class BoxOverWindowTest : public ::testing::TestWithParam<BoxOverWindowCase> {};

TEST_P(BoxOverWindowTest, TheWindowStepsAsideWhileTheBoxWaits) {
    const BoxOverWindowCase c = GetParam();
    test::RecordingProgress view;
    ThreadMessenger boxes;
    boxes.progress = &view;
    ProgressScope scope("接続中", "会計データに接続中です…");
    const auto ask = [&] { ShowMessage("このデータを扱う権限がありません。", c.type, Btn::Ok); };
    if (c.onWorker)
        RunBusy(ask);
    else
        ask();
    EXPECT_TRUE(boxes.progressHidden);
    EXPECT_FALSE(boxes.progressAnimating);
    EXPECT_FALSE(view.hidden());
    EXPECT_TRUE(view.open());
    EXPECT_EQ(view.animating(), c.animatingAfter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoxOverWindowTest,
                         ::testing::Values(BoxOverWindowCase{MsgType::Confirmation, true, true},
                                           BoxOverWindowCase{MsgType::Warning, false, true},
                                           BoxOverWindowCase{MsgType::Error, true, false},
                                           BoxOverWindowCase{MsgType::Error, false, false}));

TEST(BusyWorkTest, ABoxWithoutAProgressWindowHidesNothing) {
    test::RecordingProgress view;
    ThreadMessenger boxes;
    boxes.progress = &view;
    ShowMessage("x", MsgType::Error);
    EXPECT_FALSE(boxes.progressHidden);
    EXPECT_FALSE(view.open());
}

}  // namespace
}  // namespace rendo
