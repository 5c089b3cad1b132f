// The wizard's file page on the desktop: a name it refuses, corrected by the
// operator, and the run goes on to its finish as if the name had been right
// at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop/Desktop.h"
#include "desktop/WizardProgram.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo::desktop {
namespace {

namespace fs = std::filesystem;

using FilePageDesktopTest = DesktopTest;

TEST_F(FilePageDesktopTest, ACorrectedNameFinishesWithTheBatchProgramsFile) {
    test::TempDir root;
    test::CopyDemoBooks(root.path());
    WizardProgram wizard(root.path());
    wizard.Start();
    ASSERT_TRUE(wizard.LogOn("10", "Kanri10")) << wizard.Log();
    ASSERT_TRUE(wizard.OpenSelectionAt("0001")) << wizard.Log();
    Keys("Return");
    const Window window = WaitForWindow("Calvex");
    ASSERT_NE(window, 0u) << wizard.Log();
    // The data set is open once the selection and the connecting window are
    // gone and the wizard has the keys again.
    for (int i = 0; i < 200 && !(Windows("^データ選択").empty() && Windows("^接続中").empty()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    X("xdotool windowactivate --sync " + std::to_string(window));
    Keys("alt+n");  // page 3
    Keys("alt+n");  // page 4, the focus in the file field

    const fs::path refused = wizard.docs() / "no-such-folder" / "link.xml";
    Keys("ctrl+a");
    Type(refused.string());
    Keys("alt+n");
    const Window error = WaitForWindow("^エラー", std::chrono::seconds(20));
    ASSERT_NE(error, 0u) << "the name was not refused\n" << wizard.Log();
    X("xdotool windowactivate --sync " + std::to_string(error));
    Keys("Return");

    Keys("ctrl+a");
    Type("link.xml");
    Keys("alt+n");  // page 5
    Keys("alt+f");
    // The finish says how it went, in one box or more; each is answered
    // until the program ends.
    int status = -1000;
    for (int box = 0; box < 4 && status == -1000; ++box) {
        const Window said = WaitForWindow("^(情報|エラー)", std::chrono::seconds(60));
        ASSERT_NE(said, 0u) << "no word on the finish\n" << Shown() << "\n" << wizard.Log();
        X("xdotool windowactivate --sync " + std::to_string(said));
        Keys("Return");
        status = wizard.Wait(std::chrono::seconds(10));
    }
    EXPECT_EQ(status, 0) << wizard.Log();
    const fs::path written = wizard.docs() / "link.xml";
    ASSERT_TRUE(fs::exists(written)) << wizard.Log();
    EXPECT_FALSE(fs::exists(refused.parent_path()));

    std::string output;
    ASSERT_EQ(RunBatch(root.path(), "Kanri10",
                       "--operator 10 --data " + wizard.data("0001").string() + " --out batch.xml",
                       output),
              0)
        << output;
    EXPECT_TRUE(test::ReadFileBytes(written) == test::ReadFileBytes(wizard.docs() / "batch.xml"))
        << "the wizard's link file differs from the batch program's";
}

}  // namespace
}  // namespace rendo::desktop
