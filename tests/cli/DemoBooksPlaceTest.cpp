// The demo books' generator and what it finds in their place: the program
// started before there were books leaves its settings there, which are no
// books and outlive them; anything else still stops the generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

TEST(DemoBooksPlaceTest, TheProgramsSettingsAloneAreNoBooksAndAreKept) {
    test::TempDir dir;
    const fs::path common = dir / "common";
    const fs::path settings = common / "norvel/vadadorozor/ini/Orvane.ini";
    std::string out;
    // Started with no books, the batch program ends and leaves its settings.
    const int started = test::RunCommand(
        "ORVANE_COMMON_APPDATA='" + common.string() + "' ORVANE_DOCUMENTS='" + dir.str() +
            "' ORVANE_REGISTRY='" + (dir / "registry.ini").string() + "' XDG_RUNTIME_DIR='" +
            dir.str() + "' ORVANE_PASSWORD=x " + std::string(RENDO_BIN_DIR) +
            "/orvane-rendo-batch --operator 10 --list 2>&1",
        out);
    EXPECT_NE(started, 0) << out;
    ASSERT_TRUE(fs::exists(settings)) << out;
    const std::string kept = "[UTIWAKESYO]\r\nEXPORTFILE=kept.xml\r\n";
    test::WriteFileBytes(settings, kept);

    ASSERT_EQ(test::MakeSystemBooks(common, out), 0) << out;
    EXPECT_TRUE(fs::exists(common / "norvel/vadadorozor/data/qxaccdef.fdb"));
    EXPECT_EQ(test::ReadFileBytes(settings), kept);
    // Made again over its own books, the settings stay too.
    ASSERT_EQ(test::MakeSystemBooks(common, out), 0) << out;
    EXPECT_EQ(test::ReadFileBytes(settings), kept);

    // Beside anything else, the settings do not make a place free.
    const fs::path other = dir / "other";
    test::WriteFileBytes(other / "norvel/vadadorozor/ini/Orvane.ini", kept);
    test::WriteFileBytes(other / "norvel/vadadorozor/ini/notes.txt", "mine");
    EXPECT_NE(test::MakeSystemBooks(other, out), 0) << out;
    EXPECT_NE(out.find("holds data that this script did not make"), std::string::npos) << out;
    EXPECT_EQ(test::ReadFileBytes(other / "norvel/vadadorozor/ini/notes.txt"), "mine");
}

}  // namespace
}  // namespace rendo
