/*
 * Tests the file and screen helpers. A fixture moves the working directory into a fresh temp
 * folder, so any stray relative folder would show up there. Folder creation is checked for
 * parents, separators, drives and shares. The temp folder and subfolder listings come from a TEMP
 * value set through ScopedEnv and from temp directories. DPI scaling is traced with exact numbers,
 * including the screen DPI that stands in for a zero base.
 */
#include "controls/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/TestSupport.h"

namespace rendo {
namespace {
namespace fs = std::filesystem;

// Runs a test inside a fresh folder, so that a drive-letter path such as
// "X:\sub" would show up there if it were ever created as a relative folder.
class InTempDir : public ::testing::Test {
protected:
    // The working directory is switched for the test and restored on destruction.
    InTempDir() : old_(fs::current_path()) { fs::current_path(dir.path()); }
    ~InTempDir() override { fs::current_path(old_); }
    test::TempDir dir;

private:
    fs::path old_;
};

using EnsureFolderTest = InTempDir;

// Missing parents are created. An existing folder also gives true, backslash separators are
// accepted, and "/" counts as existing.
TEST_F(EnsureFolderTest, CreatesMissingParentsAndAcceptsExistingFolders) {
    const std::string deep = (dir / "a" / "b" / "c").string();
    EXPECT_TRUE(EnsureFolder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(EnsureFolder(deep));
    EXPECT_TRUE(EnsureFolder(dir.str() + "\\a\\b2"));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b2"));
    EXPECT_TRUE(EnsureFolder("/"));
}

// Blank paths, bare or missing drives, shares, a file and a path under a file all give false.
TEST_F(EnsureFolderTest, BareOrMissingDrivesAndSharesAreNotCreated) {
    test::WriteFileBytes(dir / "file", "x");
    for (const char* path : {"", "  ", "X:\\", "X:", "X:\\sub\\deeper", "\\\\server\\share",
                             "\\\\server\\share\\sub"}) {
        EXPECT_FALSE(EnsureFolder(path)) << path;
    }
    EXPECT_FALSE(EnsureFolder((dir / "file").string()));
    EXPECT_FALSE(EnsureFolder((dir / "file" / "sub").string()));
    // Nothing but the file was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A TEMP value with a trailing slash comes back without it. A missing TEMP folder returns the
// fallback unchanged, and an unset TEMP with an empty fallback gives "".
TEST(UtilsTest, TempFolderOnlyWhenItExists) {
    test::TempDir dir;
    {
        test::ScopedEnv temp("TEMP", dir.str() + "/");
        EXPECT_EQ(GetTempFolder("fallback"), dir.str());
    }
    {
        test::ScopedEnv temp("TEMP", dir.str() + "/missing");
        EXPECT_EQ(GetTempFolder("fall\\back\\"), "fall\\back\\");
    }
    test::ScopedEnv temp("TEMP", std::nullopt);
    EXPECT_EQ(GetTempFolder(""), "");
}

// Hidden folders and folder symlinks are listed and files are not, sorted by name. Paths are
// joined with "/", even when the argument already ends in one. A missing or empty path gives an
// empty list.
TEST(UtilsTest, SubFoldersSortedWithoutFilesAsNamesOrPaths) {
    test::TempDir dir;
    for (const char* name : {"b", "a", ".hidden"}) fs::create_directory(dir / name);
    test::WriteFileBytes(dir / "c.txt", "x");
    fs::create_directory_symlink(dir / "a", dir / "link");

    const std::vector<std::string> names = {".hidden", "a", "b", "link"};
    EXPECT_EQ(GetSubFolders(dir.str(), true), names);
    const std::vector<std::string> paths = {dir.str() + "/.hidden", dir.str() + "/a",
                                            dir.str() + "/b", dir.str() + "/link"};
    EXPECT_EQ(GetSubFolders(dir.str() + "/", false), paths);
    EXPECT_TRUE(GetSubFolders((dir / "missing").string(), true).empty());
    EXPECT_TRUE(GetSubFolders("", false).empty());
}

// An existing path comes back as it is. A missing or empty path throws runtime_error with this
// message.
TEST(UtilsTest, ShortPathOfAnExistingPathIsItselfElseNotFound) {
    test::TempDir dir;
    EXPECT_EQ(GetShortPath(dir.str()), dir.str());
    for (const std::string& path : {(dir / "none.fdb").string(), std::string()}) {
        try {
            GetShortPath(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "ファイルが見つかりません。");
        }
    }
}

TEST(UtilsTest, UniversalPathOfALocalPathIsUnchanged) {
    EXPECT_EQ(GetUniversalPath("C:\\data\\x"), "C:\\data\\x");
    EXPECT_EQ(GetUniversalPath(""), "");
}

// The result is value * dpi / base, truncated toward zero: -5 * 3 / 2 = -7.5 gives -7. 1e8 * 192
// exceeds a 32-bit int, yet 2e8 comes back. Base 0 uses the screen DPI, 96 here, so 500 stays 500
// and dpi 0 gives 0.
TEST(UtilsTest, ScaleToDpiTruncatesWithoutOverflow) {
    struct Case {
        int value, dpi, base, scaled;
    };
    const Case cases[] = {
        {500, 120, 96, 625}, {500, 96, 96, 500}, {10, 144, 96, 15},
        {7, 96, 144, 4},     {-5, 3, 2, -7},     {100000000, 192, 96, 200000000},
        {500, 96, 0, 500},   {500, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToDpi(c.value, c.dpi, c.base), c.scaled)
            << c.value << " " << c.dpi << " " << c.base;

    // At 120 screen DPI, base 0 gives 500 * 96 / 120 = 400. The DPI is put back to 96 so later
    // tests see the usual value.
    SetScreenDpi(120);
    EXPECT_EQ(ScaleToDpi(500, 96, 0), 400);
    SetScreenDpi(96);
}

}  // namespace
}  // namespace rendo
