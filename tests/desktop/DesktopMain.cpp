// The desktop tests' program: finds the desktop CTest started for the run
// (RENDO_DESKTOP_SESSION names its folder) or starts one of its own, then
// runs the tests with the application on it, on the xcb platform in the
// ja_JP.UTF-8 locale. The programs the tests start inherit all of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Desktop.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using rendo::desktop::DisplayName;
using rendo::desktop::Problem;

const std::string kSessionScript = std::string(RENDO_SOURCE_DIR) + "/tests/desktop/session.sh";

std::string FileText(const fs::path& file) {
    if (!fs::exists(file)) return {};
    std::string text = rendo::test::ReadFileBytes(file);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The session in folder, when it is there and answers.
bool UseSession(const fs::path& folder) {
    const std::string missing = FileText(folder / "missing");
    if (!missing.empty()) {
        Problem() = "needs " + missing + " (bash scripts/setup.sh)";
        return true;
    }
    DisplayName() = FileText(folder / "display");
    if (DisplayName().empty()) return false;
    if (rendo::desktop::X("xprop -root _NET_SUPPORTING_WM_CHECK")) return true;
    DisplayName().clear();
    return false;
}

bool Listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // CTest lists the tests without their environment and without a desktop.
    std::unique_ptr<rendo::test::TempDir> own;
    if (!Listing(argc, argv)) {
        const char* shared = std::getenv("RENDO_DESKTOP_SESSION");
        if (!shared || !UseSession(shared)) {
            own = std::make_unique<rendo::test::TempDir>();
            std::string out;
            rendo::test::RunCommand("bash " + kSessionScript + " start " + own->str() + " 2>&1",
                                    out);
            if (!UseSession(own->path()) && Problem().empty())
                Problem() = "no desktop could be started: " + out;
        }
    }
    const bool onDesktop = Problem().empty() && !DisplayName().empty();
    if (onDesktop) {
        setenv("DISPLAY", DisplayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LANG", "ja_JP.UTF-8", 1);
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        // No input method or session bus of the caller's desktop reaches in.
        unsetenv("QT_IM_MODULE");
        unsetenv("XMODIFIERS");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::setlocale(LC_ALL, "");
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (own) {
        std::string out;
        rendo::test::RunCommand("bash " + kSessionScript + " stop " + own->str() + " 2>&1", out);
    }
    return status;
}
