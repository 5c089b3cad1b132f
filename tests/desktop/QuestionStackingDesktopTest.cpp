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

using QuestionStackingDesktopTest = DesktopTest;

std::string Describe(const std::vector<Window>& order) {
    std::string text = "stacking, bottom first:";
    for (const Window w : order) text += "\n  " + std::to_string(w) + " " + Title(w);
    return text;
}

// Operator 20 has no right to the short-year data set (0003): the wizard
// asks whether to choose another one.
TEST_F(QuestionStackingDesktopTest, TheQuestionOnADataSetWithoutTheRightIsOnTop) {
    test::TempDir root;
    test::CopyDemoBooks(root.path());
    WizardProgram wizard(root.path());
    wizard.Start();
    ASSERT_TRUE(wizard.LogOn("20", "Tanto20")) << wizard.Log();
    ASSERT_TRUE(wizard.OpenSelectionAt("0003")) << wizard.Log();
    Keys("Return");
    const Window question = WaitForWindow("^確認");
    ASSERT_NE(question, 0u) << "no question came\n" << wizard.Log();
    // Whatever the window manager does with a new window is done once it
    // has the focus or has been left without it.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    const std::vector<Window> order = Stacking();
    const auto at = std::find(order.begin(), order.end(), question);
    ASSERT_NE(at, order.end()) << Describe(order);
    EXPECT_EQ(at + 1, order.end()) << "the question is not on top\n" << Describe(order);
    for (const Window progress : Windows("^接続中")) {
        const auto under = std::find(order.begin(), order.end(), progress);
        EXPECT_LT(under, at) << "the question is under the connecting window\n" << Describe(order);
    }
    EXPECT_EQ(wizard.End(), 1) << wizard.Log();
}

}  // namespace
}  // namespace rendo::desktop
