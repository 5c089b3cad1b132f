// The built programs answer a few command lines before they set anything up.
#include <gtest/gtest.h>

#include <string>

#include "env/BuildInfo.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

TEST(ProgramLineTest, AnswersWithoutBooksOrDisplay) {
    struct Case {
        const char* command;  // run in RENDO_BIN_DIR, stderr joined to stdout
        int status;
        std::string output;
    };
    const std::string version = build::kVersion;
    // No display at all, whatever the test run has.
    const std::string bare = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    const std::vector<Case> cases = {
        {"./orvane-rendo-batch --version", 0, "orvane-rendo-batch " + version + "\n"},
        {"./orvane-rendo --version", 0, "orvane-rendo " + version + "\n"},
        {"./orvane-rendo", 2,
         "orvane-rendo: 画面がありません。デスクトップで起動するか、orvane-rendo-batch "
         "を使ってください (no display: start it in a desktop session, or use "
         "orvane-rendo-batch)\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        const int status = test::RunCommand(
            "cd " + std::string(RENDO_BIN_DIR) + " && " + bare + c.command + " 2>&1", out);
        EXPECT_EQ(status, c.status) << c.command;
        EXPECT_EQ(out, c.output) << c.command;
    }
}

}  // namespace
}  // namespace rendo
