// The demo books in a folder with a Japanese name: made there by the books'
// generator and logged on to (without company data sets), and a copy with its
// data sets chosen from the data list, whose paths the books keep as
// Shift_JIS.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

TEST(BooksFolderNameTest, TheDemoBooksAreMadeAndUsedInAJapaneseFolder) {
    test::TempDir dir;
    const fs::path common = dir / "帳簿データ";
    const fs::path dataRoot = common / "norvel/vadadorozor";
    std::string out;
    ASSERT_EQ(test::MakeSystemBooks(common, out), 0) << out;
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

// The cells of the --list line whose first cell is `no`, or none.
std::vector<std::string> ListRow(const std::string& output, const std::string& no) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        if (!cells.empty() && cells[0] == no) return cells;
    }
    return {};
}

TEST(BooksFolderNameTest, ADataSetOfTheListIsChosenByItsRow) {
    test::TempDir dir;
    const fs::path common = dir / "帳簿データ";
    test::CopyDemoBooks(common);
    fs::create_directories(dir / "docs");
    const std::string env = "ORVANE_COMMON_APPDATA='" + common.string() + "' ORVANE_DOCUMENTS='" +
                            (dir / "docs").string() + "' ORVANE_REGISTRY='" + common.string() +
                            "/registry.ini' XDG_RUNTIME_DIR='" + dir.str() +
                            "' ORVANE_PASSWORD=Kanri10 ";
    const std::string batch = std::string(RENDO_BIN_DIR) + "/orvane-rendo-batch --operator 10 ";

    std::string out;
    const int made = test::RunCommand(env + batch + "--rec 1 --out link.xml 2>&1", out);
    EXPECT_EQ(made, 0) << out;
    EXPECT_TRUE(fs::exists(dir / "docs" / "link.xml")) << out;

    ASSERT_EQ(test::RunCommand(env + batch + "--list 2>/dev/null", out), 0) << out;
    // A slot below the system folder is shown short, a shared area in full.
    const std::vector<std::string> first = ListRow(out, "1");
    ASSERT_EQ(first.size(), 8u) << out;
    EXPECT_EQ(first[5], "~/0001");
    const std::vector<std::string> shared = ListRow(out, "9");
    ASSERT_EQ(shared.size(), 8u) << out;
    EXPECT_EQ(shared[5].rfind(common.string() + "/", 0), 0u) << shared[5];
}

}  // namespace
}  // namespace rendo
