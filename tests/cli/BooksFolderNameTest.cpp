// The demo books made in a folder with a Japanese name, and the batch
// program logging on to them there. (The company data sets are left out:
// opening a user database in such a folder is the data module's test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

TEST(BooksFolderNameTest, TheDemoBooksAreMadeAndUsedInAJapaneseFolder) {
    test::TempDir dir;
    const fs::path common = dir / "帳簿データ";
    const fs::path dataRoot = common / "norvel/vadadorozor";
    std::string out;
    // Under the C locale, as the tests' book cache runs the scripts.
    const int made = test::RunCommand(
        "LC_ALL=C MAKE_COMPANY=/nonexistent bash '" + std::string(RENDO_SOURCE_DIR) +
            "/books/make-demo-books.sh' --root '" + common.string() + "' 2>&1",
        out);
    ASSERT_EQ(made, 0) << out;
    // The settings file names the system folder as the file system does.
    EXPECT_NE(test::ReadFileBytes(dataRoot / "qxzaimu.ini")
                  .find("SYSDIR=" + (dataRoot / "data").string() + "\r\n"),
              std::string::npos);

    const std::string env = "ORVANE_COMMON_APPDATA='" + common.string() + "' ORVANE_DOCUMENTS='" +
                            dir.str() + "' ORVANE_REGISTRY='" + common.string() +
                            "/registry.ini' XDG_RUNTIME_DIR='" + dir.str() +
                            "' ORVANE_PASSWORD=Kanri10 ";
    const int listed = test::RunCommand(
        env + std::string(RENDO_BIN_DIR) + "/orvane-rendo-batch --operator 10 --list 2>&1", out);
    EXPECT_EQ(listed, 0) << out;
    EXPECT_FALSE(fs::exists(dataRoot / "log" / "ErrFbAccess.log"))
        << test::ReadFileBytes(dataRoot / "log" / "ErrFbAccess.log");
}

}  // namespace
}  // namespace rendo
