// A question asked while the connecting window stands: the window manager
// must stack the question above it, where the operator can see and answer
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "desktop/Desktop.h"
#include "desktop/WizardProgram.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo::desktop {
namespace {

std::string Describe(const std::vector<Window>& order) {
    std::string text = "stacking, bottom first:";
    for (const Window w : order) text += "\n  " + std::to_string(w) + " " + Title(w);
    return text;
}

// Operator 20 has no right to the short-year data set (0003): the wizard
// asks whether to choose another one while the connecting window stands.
class QuestionStackingDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::CopyDemoBooks(root_.path());
        wizard_.Start();
        ASSERT_TRUE(wizard_.LogOn("20", "Tanto20")) << wizard_.Log();
        ASSERT_TRUE(wizard_.OpenSelectionAt("0003")) << wizard_.Log();
        Keys("Return");
        question_ = WaitForWindow("^確認");
        ASSERT_NE(question_, 0u) << "no question came\n" << Shown() << "\n" << wizard_.Log();
        // Whatever the window manager does with a new window is done once it
        // has the focus or has been left without it.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    test::TempDir root_;
    WizardProgram wizard_{root_.path()};
    Window question_ = 0;
};

TEST_F(QuestionStackingDesktopTest, TheQuestionOnADataSetWithoutTheRightIsOnTop) {
    const std::vector<Window> order = Stacking();
    const auto at = std::find(order.begin(), order.end(), question_);
    ASSERT_NE(at, order.end()) << Describe(order);
    EXPECT_EQ(at + 1, order.end()) << "the question is not on top\n" << Describe(order);
    for (const Window progress : Windows("^接続中")) {
        const auto under = std::find(order.begin(), order.end(), progress);
        EXPECT_LT(under, at) << "the question is under the connecting window\n" << Describe(order);
    }
    // キャンセル gives the selection up; the run is then ended from outside.
    X("xdotool windowactivate --sync " + std::to_string(question_));
    Keys("Escape");
    EXPECT_EQ(wizard_.End(), 1) << Shown() << "\n" << wizard_.Log();
}

// A signal (a logout, a kill) while the question is open closes the box and
// ends the run as cancelled.
TEST_F(QuestionStackingDesktopTest, ASignalOverTheQuestionEndsTheRun) {
    EXPECT_EQ(wizard_.End(), 1) << "the program did not end\n" << Shown() << "\n" << wizard_.Log();
}

}  // namespace
}  // namespace rendo::desktop
