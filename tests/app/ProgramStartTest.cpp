/*
 * Tests the two decisions taken at program start. CheckEarlyStart looks at the arguments, whether
 * a display is needed and an environment lookup, then chooses between printing the version,
 * refusing for lack of a display, and running. LoadProductInfo reads AppInfo.ini from beside the
 * program first and from the installed data folder second. Both tests are table-driven and stream
 * each case's name into every expectation, so a failure names its row.
 */
#include "app/ProgramStart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/ProductInfoLoader.h"
#include "env/BuildInfo.h"
#include "env/ProductInfo.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// The cases show several rules. --version wins even when a display is needed and none exists. A
// parent's single comma-separated argument that merely contains --version still runs. An empty
// DISPLAY or WAYLAND_DISPLAY counts as none. Offscreen, vnc or a -platform option remove the need
// for a display, but choosing xcb does not.
TEST(ProgramStartTest, DecidesBeforeAnythingIsSetUp) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool needsDisplay;
        std::map<std::string, std::string> env;
        EarlyStart expected;
    };
    const std::vector<Case> cases = {
        {"version, batch", {"--version"}, false, {}, EarlyStart::Version},
        {"version, wizard without a display", {"--version"}, true, {}, EarlyStart::Version},
        {"a parent's argument is no version",
         {"0,1025,1,/tmp/--version"},
         true,
         {{"DISPLAY", ":0"}},
         EarlyStart::Run},
        {"batch needs no display", {"--operator", "10"}, false, {}, EarlyStart::Run},
        {"no display", {}, true, {}, EarlyStart::NoDisplay},
        {"empty display",
         {},
         true,
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         EarlyStart::NoDisplay},
        {"X11", {}, true, {{"DISPLAY", ":0"}}, EarlyStart::Run},
        {"Wayland", {}, true, {{"WAYLAND_DISPLAY", "wayland-0"}}, EarlyStart::Run},
        {"xcb chosen, no display", {}, true, {{"QT_QPA_PLATFORM", "xcb"}}, EarlyStart::NoDisplay},
        {"offscreen", {}, true, {{"QT_QPA_PLATFORM", "offscreen"}}, EarlyStart::Run},
        {"vnc", {}, true, {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, EarlyStart::Run},
        {"Qt's option", {"-platform", "offscreen"}, true, {}, EarlyStart::Run},
    };
    for (const Case& c : cases) {
        // The environment comes in as a lookup so that each case controls its variables exactly. A
        // name missing from the map reads as unset, which is null.
        const auto env = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(CheckEarlyStart(c.args, c.needsDisplay, env), c.expected) << c.name;
    }
}

// An installed program keeps AppInfo.ini in its data folder, not beside it;
// a copy beside the program (the build tree) is taken first.
TEST(ProgramStartTest, ProductInfoIsFoundBesideOrInstalled) {
    struct Case {
        const char* name;
        bool beside;
        bool installed;
        // This is the count LoadProductInfo returns: 1 when a copy was read and 0 when neither
        // exists.
        int loaded;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"build tree", true, false, 1, "beside"},
        {"installed", false, true, 1, "installed"},
        {"both", true, true, 1, "beside"},
        {"neither", false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path bin = dir / "usr" / "bin";
        // The installed folder is found from the program's folder through build::kDataFromProgram.
        // weakly_canonical resolves any .. in that path even though the folder does not exist yet.
        const fs::path data = fs::weakly_canonical(bin / build::kDataFromProgram);
        fs::create_directories(bin);
        const auto write = [](const fs::path& folder, const std::string& title) {
            test::WriteFileBytes(
                folder / "AppInfo.ini",
                "[Application]\r\nOEM=Norvel\r\n[Zaimu]\r\nAppTitle=" + title + "\r\n");
        };
        if (c.beside) write(bin, "beside");
        if (c.installed) write(data, "installed");
        // The record is process-wide. It is cleared so that a title left by the previous case
        // cannot pass for this one.
        ProductInfo() = TAppInfoRec{};
        EXPECT_EQ(LoadProductInfo((bin / "orvane-rendo-batch").string()), c.loaded) << c.name;
        // With no file, the title stays at the record's default.
        EXPECT_EQ(ProductInfo().appTitle, c.title ? c.title : TAppInfoRec{}.appTitle) << c.name;
    }
    ProductInfo() = TAppInfoRec{};
}

}  // namespace
}  // namespace rendo
