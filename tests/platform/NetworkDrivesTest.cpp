// Which mounts count as network drives, read from mountinfo lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NetworkDrives.h"
#include "support/TestSupport.h"

namespace rendo::platform {
namespace {

TEST(NetworkDrivesTest, OnlyNetworkFileSystemsAreKept) {
    struct Case {
        const char* line;
        std::vector<std::string> points;
    };
    const Case cases[] = {
        {"36 25 0:32 / /mnt/office rw,relatime shared:1 - cifs //srv/books rw,vers=3.0",
         {"/mnt/office"}},
        {"37 25 0:33 / /srv/share rw - nfs4 srv:/export rw", {"/srv/share"}},
        {"38 25 0:34 / /mnt/nfs rw - nfs srv:/export rw", {"/mnt/nfs"}},
        {"39 25 0:35 / /mnt/smb rw - smb3 //srv/b rw", {"/mnt/smb"}},
        {"40 25 0:36 / /home/u/remote rw,nosuid - fuse.sshfs u@srv:/b rw", {"/home/u/remote"}},
        // Blanks and backslashes in a mount point are written as octal escapes.
        {"41 25 0:37 / /mnt/office\\040books rw - cifs //srv/b rw", {"/mnt/office books"}},
        {"42 25 0:38 / /mnt/a\\134b rw - cifs //srv/b rw", {"/mnt/a\\b"}},
        // Local file systems, and fuse mounts that are not sshfs.
        {"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw", {}},
        {"23 22 0:21 / /proc rw - proc proc rw", {}},
        {"24 22 0:40 / /mnt/fuse rw - fuse.gvfsd-fuse gvfsd rw", {}},
        // Several optional fields before the separator.
        {"43 25 0:39 / /mnt/opt rw shared:3 master:2 propagate_from:1 - nfs4 s:/e rw",
         {"/mnt/opt"}},
        // Lines that are cut short are skipped.
        {"44 25 0:40 / /mnt/short rw - ", {}},
        {"44 25 0:40 /mnt/short - cifs", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNetworkMounts(c.line), c.points) << c.line;
}

TEST(NetworkDrivesTest, LinesAreReadInOrder) {
    const std::string text =
        "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "36 25 0:32 / /mnt/b rw - cifs //srv/b rw\n"
        "37 25 0:33 / /mnt/a rw - nfs4 srv:/a rw\n";
    EXPECT_EQ(ParseNetworkMounts(text), (std::vector<std::string>{"/mnt/b", "/mnt/a"}));
}

// Colons, or semicolons on Windows (where a drive letter holds a colon).
TEST(NetworkDrivesTest, ConfiguredFoldersAreSplitOnColons) {
    {
#ifdef _WIN32
        test::ScopedEnv env("ORVANE_SHARED_DRIVES", "/srv/a;;/srv/b;");
#else
        test::ScopedEnv env("ORVANE_SHARED_DRIVES", "/srv/a::/srv/b:");
#endif
        EXPECT_EQ(ConfiguredSharedDrives(), (std::vector<std::string>{"/srv/a", "/srv/b"}));
    }
    test::ScopedEnv none("ORVANE_SHARED_DRIVES", std::nullopt);
    EXPECT_TRUE(ConfiguredSharedDrives().empty());
}

}  // namespace
}  // namespace rendo::platform
