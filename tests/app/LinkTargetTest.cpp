// Where a link file may go: never over the books, never over a special file.
#include "app/LinkTarget.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/FileTarget.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

TEST(LinkTargetTest, RefusesTheBooksAndSpecialFiles) {
    test::TempDir dir;
    // This builds a small installation: a data root, a system folder with its database, one
    // data-set folder, the settings file, and a listed data folder outside the root.
    const fs::path root = dir / "norvel" / "vadadorozor";
    const fs::path data = root / "data";
    fs::create_directories(data / "0001");
    fs::create_directories(dir / "elsewhere" / "books0002");
    fs::create_directories(dir / "out");
    WriteFileBytes(data / "qxaccdef.fdb", "system");
    WriteFileBytes(data / "0001" / "qxacc.fdb", "company");
    WriteFileBytes(root / "qxzaimu.ini", "settings");
    WriteFileBytes(dir / "out" / "old.xml", "old");
    // A file link with an .xml name points at a data-set database, and a folder link points at the
    // system folder. Both must be judged by what they reach, not by their names.
    fs::create_symlink(data / "0001" / "qxacc.fdb", dir / "out" / "innocent.xml");
    fs::create_symlink(data, dir / "out" / "datalink");
    // This is a named pipe, which exists but is not a regular file.
    ASSERT_EQ(::mkfifo((dir / "out" / "fifo").c_str(), 0600), 0);

    // The data root, the system folder and the data list's folders, one of
    // them stored in another case than it is on disk.
    const std::vector<std::string> books = {root.string(), data.string(), (data / "0001").string(),
                                            (dir / "ELSEWHERE" / "books0002").string()};

    struct Case {
        const char* what;
        fs::path path;
        LinkTargetCheck check;
    };
    // A comma in a name is accepted. The sibling vadadorozor2.xml shows that the books are matched
    // per path component, not by string prefix. A qxacc.ini that does not exist and a new name in
    // a data folder are refused because their folder belongs to the books, and ".." is resolved
    // before comparing.
    const Case cases[] = {
        {"new name", dir / "out" / "link.xml", LinkTargetCheck::Ok},
        {"existing file", dir / "out" / "old.xml", LinkTargetCheck::Ok},
        {"name with a comma", dir / "out" / "a,b.xml", LinkTargetCheck::Ok},
        {"a sibling that only starts like a data folder", dir / "norvel" / "vadadorozor2.xml",
         LinkTargetCheck::Ok},
        {"data-set database", data / "0001" / "qxacc.fdb", LinkTargetCheck::InsideBooks},
        {"information file", data / "0001" / "qxacc.ini", LinkTargetCheck::InsideBooks},
        {"system database", data / "qxaccdef.fdb", LinkTargetCheck::InsideBooks},
        {"settings file", root / "qxzaimu.ini", LinkTargetCheck::InsideBooks},
        {"new name in a data folder", data / "0001" / "link.xml", LinkTargetCheck::InsideBooks},
        {"path with ..", dir / "out" / ".." / "norvel" / "vadadorozor" / "x.xml",
         LinkTargetCheck::InsideBooks},
        {"symlink to a database", dir / "out" / "innocent.xml", LinkTargetCheck::InsideBooks},
        {"through a linked folder", dir / "out" / "datalink" / "new.xml",
         LinkTargetCheck::InsideBooks},
        {"folder named in another case", dir / "elsewhere" / "books0002" / "x.xml",
         LinkTargetCheck::InsideBooks},
        {"folder", dir / "out", LinkTargetCheck::NotAFile},
        {"fifo", dir / "out" / "fifo", LinkTargetCheck::NotAFile},
        {"device", "/dev/null", LinkTargetCheck::NotAFile},
        {"missing folder", dir / "nowhere" / "link.xml", LinkTargetCheck::NoFolder},
    };
    // Only the verdict is compared here; WriteLink is the one that uses the target the check also
    // returns.
    for (const Case& c : cases)
        EXPECT_EQ(CheckLinkTarget(c.path.string(), books).check, c.check) << c.what;
}

// What the export does with a path: the check, then the write into what
// the check opened.
bool WriteLink(const std::string& path, const std::vector<std::string>& books) {
    // Any refusal returns false without writing. Otherwise ReplaceFile writes into t.target rather
    // than into path looked up again, and true is returned.
    const LinkTarget t = CheckLinkTarget(path, books);
    if (t.check != LinkTargetCheck::Ok) return false;
    platform::ReplaceFile(t.target, [](std::FILE* f) { return std::fputs("<?xml?>", f) >= 0; });
    return true;
}

// A folder of the path swapped for a link into the books, back and forth,
// while link files are checked and written: the write lands in the folder
// that was checked, or nowhere.
TEST(LinkTargetTest, ASwappedFolderNeverRedirectsTheWrite) {
    test::TempDir dir;
    const fs::path data = dir / "books" / "data";
    fs::create_directories(data / "0002");
    fs::create_directories(dir / "out" / "sub");
    WriteFileBytes(data / "0002" / "qxacc.ini", "books");
    // dir/swap is a link into a data-set folder, so swapping it with out/sub makes
    // out/sub/link.xml name a file in the books while the swap is in place.
    fs::create_symlink(data / "0002", dir / "swap");
    const std::vector<std::string> books = {(dir / "books").string(), data.string(),
                                            (data / "0002").string()};

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    const std::string a = (dir / "out" / "sub").string();
    const std::string b = (dir / "swap").string();
    std::thread swapper([&] {
        while (!stop) {
            // RENAME_EXCHANGE swaps the two names atomically, so out/sub is at every moment either
            // the real folder or the link, and never missing.
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
        }
    });
    while (swaps == 0) std::this_thread::yield();
    // Until both sides of the race were seen many times (or time is up).
    int written = 0, refused = 0, tries = 0;
    // The deadline is 10 seconds after the first swap was seen.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends once there are at least 200 writes, 200 refusals and 1000 tries, or when the
    // deadline has passed, whichever comes first.
    while ((written < 200 || refused < 200 || tries < 1000) &&
           std::chrono::steady_clock::now() < until) {
        ++tries;
        try {
            // A write that passes the check counts as written even if the folder is swapped right
            // after. The expectations below show that it still never lands in data/0002.
            if (WriteLink((dir / "out" / "sub" / "link.xml").string(), books))
                ++written;
            else
                ++refused;
        } catch (const std::system_error&) {
            // The folder was a link at the write: refused, nothing written.
        }
    }
    stop = true;
    swapper.join();
    EXPECT_GT(written, 0) << tries << " tries, " << swaps << " swaps";
    EXPECT_GT(refused, 0) << tries << " tries, " << swaps << " swaps";
    // However the races fell, the books file keeps its content and no link.xml appears in the
    // data-set folder.
    EXPECT_EQ(test::ReadFileBytes(data / "0002" / "qxacc.ini"), "books");
    EXPECT_FALSE(fs::exists(data / "0002" / "link.xml"));
}

// Data sets known by what their folder holds, wherever they are, and the
// books reached by another name: the same folders mounted a second time.
TEST(LinkTargetTest, DataSetsOutsideTheListsAndBooksMountedTwice) {
    test::TempDir dir;
    const fs::path root = dir / "books";
    const fs::path data = root / "data";
    fs::create_directories(data / "0001");
    fs::create_directories(dir / "share" / "vadadorozor" / "area9" / "sub");
    fs::create_directories(dir / "share" / "vadadorozor" / "area8");
    fs::create_directories(dir / "stray" / "copy");
    fs::create_directories(dir / "twice");
    fs::create_directories(dir / "out");
    WriteFileBytes(data / "qxaccdef.fdb", "system");
    WriteFileBytes(data / "0001" / "qxacc.fdb", "company");
    WriteFileBytes(data / "0001" / "qxacc.ini", "state");
    // area9 holds a database and stray/copy holds only an information file. Neither is listed in
    // books, so the check has to recognise a data set by what its folder holds.
    WriteFileBytes(dir / "share" / "vadadorozor" / "area9" / "qxacc.fdb", "shared");
    WriteFileBytes(dir / "stray" / "copy" / "qxacc.ini", "state");
    const std::vector<std::string> books = {root.string(), data.string()};

    // The bind mount is tried only when running as root. Otherwise mounted stays false and the
    // cases that need the mount are skipped.
    const bool mounted = ::geteuid() == 0 && ::mount(root.c_str(), (dir / "twice").c_str(), nullptr,
                                                     MS_BIND, nullptr) == 0;
    // Unmount is declared after dir, so it is destroyed first. The lazy MNT_DETACH unmount
    // therefore happens before the temporary folder is removed.
    struct Unmount {
        fs::path at;
        bool on;
        ~Unmount() {
            if (on) ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{dir / "twice", mounted};

    struct Case {
        const char* what;
        fs::path path;
        LinkTargetCheck check;
        bool needsMount;
    };
    // A folder below a data set is refused as well, while area8, under the same parent but holding
    // no data set, is accepted.
    const Case cases[] = {
        {"a data set no list holds", dir / "share" / "vadadorozor" / "area9" / "qxacc.fdb",
         LinkTargetCheck::InsideBooks, false},
        {"a new name beside it", dir / "share" / "vadadorozor" / "area9" / "x.xml",
         LinkTargetCheck::InsideBooks, false},
        {"a folder below it", dir / "share" / "vadadorozor" / "area9" / "sub" / "x.xml",
         LinkTargetCheck::InsideBooks, false},
        {"an information file alone", dir / "stray" / "copy" / "qxacc.ini",
         LinkTargetCheck::InsideBooks, false},
        {"an area without a data set", dir / "share" / "vadadorozor" / "area8" / "x.xml",
         LinkTargetCheck::Ok, false},
        {"elsewhere", dir / "out" / "x.xml", LinkTargetCheck::Ok, false},
        {"the database through the second mount", dir / "twice" / "data" / "0001" / "qxacc.fdb",
         LinkTargetCheck::InsideBooks, true},
        {"the system folder through the second mount", dir / "twice" / "data" / "new.xml",
         LinkTargetCheck::InsideBooks, true},
        {"the root through the second mount", dir / "twice" / "new.xml",
         LinkTargetCheck::InsideBooks, true},
    };
    for (const Case& c : cases) {
        if (c.needsMount && !mounted) continue;
        EXPECT_EQ(CheckLinkTarget(c.path.string(), books).check, c.check) << c.what;
    }
    // The skip comes after the loop, so the cases that need no mount have already run and been
    // checked.
    if (!mounted) GTEST_SKIP() << "no bind mount here (needs root): second-mount cases left out";
}

}  // namespace
}  // namespace rendo
