/*
 * Tests the path helpers that tell whether a path is a drive root or a share root, and that give
 * the drive or share a path starts with. Both slash styles are covered.
 */
#include <gtest/gtest.h>

#include "platform/Path.h"

namespace rendo {
namespace {

// ".." and "." segments are resolved by their text, so "/tmp/.." and "C:\tmp\.." count as roots.
// "C:tmp" is relative to its drive and is not a root. A digit before the colon is not a drive
// letter.
TEST(PathRootsTest, DriveRoots) {
    struct Case {
        const char* path;
        bool root;
    };
    const Case cases[] = {
        {"/", true},
        {"//", true},
        {"///", true},
        {"/tmp/..", true},
        {"/./", true},
        {"C:", true},
        {"C:\\", true},
        {"d:/", true},
        {"C:\\\\", true},
        {"C:\\tmp\\..", true},
        {"", false},
        {"/tmp", false},
        {"C:\\tmp", false},
        {"C:tmp", false},
        {"tmp", false},
        {"..", false},
        {"\\\\srv\\share", false},
        {"1:\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDriveRoot(c.path), c.root) << c.path;
}

// A share root needs a non-empty server and exactly one share name. ShareOf needs a doubled
// leading separator, and DriveOf keeps the letter's case.
TEST(PathRootsTest, SharesAndDrivesOfPaths) {
    EXPECT_TRUE(IsShareRoot("\\\\srv\\share"));
    EXPECT_TRUE(IsShareRoot("//srv/share/"));
    EXPECT_FALSE(IsShareRoot("\\\\srv\\share\\sub"));
    EXPECT_FALSE(IsShareRoot("\\\\srv"));
    EXPECT_FALSE(IsShareRoot("\\\\\\share"));
    EXPECT_EQ(ShareOf("\\\\srv\\share\\sub\\x"), "\\\\srv\\share");
    EXPECT_EQ(ShareOf("/srv/share"), "");
    EXPECT_EQ(DriveOf("x:\\data"), "x:");
    EXPECT_EQ(DriveOf("/data"), "");
}

}  // namespace
}  // namespace rendo
