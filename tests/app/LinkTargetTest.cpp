// Where a link file may go: never over the books, never over a special file.
#include "app/LinkTarget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

TEST(LinkTargetTest, RefusesTheBooksAndSpecialFiles) {
    test::TempDir dir;
    const fs::path root = dir / "norvel" / "vadadorozor";
    const fs::path data = root / "data";
    fs::create_directories(data / "0001");
    fs::create_directories(dir / "elsewhere" / "books0002");
    fs::create_directories(dir / "out");
    WriteFileBytes(data / "qxaccdef.fdb", "system");
    WriteFileBytes(data / "0001" / "qxacc.fdb", "company");
    WriteFileBytes(root / "qxzaimu.ini", "settings");
    WriteFileBytes(dir / "out" / "old.xml", "old");
    fs::create_symlink(data / "0001" / "qxacc.fdb", dir / "out" / "innocent.xml");
    fs::create_symlink(data, dir / "out" / "datalink");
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
    for (const Case& c : cases)
        EXPECT_EQ(CheckLinkTarget(c.path.string(), books).check, c.check) << c.what;
}

}  // namespace
}  // namespace rendo
