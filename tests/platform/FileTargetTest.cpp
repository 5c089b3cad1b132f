// Where a write really lands, and replacing a file without harming what is
// in its place.
#include "platform/FileTarget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

namespace rendo::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Uses lstat, so a symlink reports its own mode; the tests below use that to tell that a link was
// kept and not replaced by a file.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

// The callback reports whether every byte was written; a false return makes ReplaceFile throw, as
// the failed-write test shows.
void Write(const std::string& path, const std::string& bytes) {
    ReplaceFile(path, [&](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}

class FileTargetTest : public ::testing::Test {
protected:
    // Builds a real folder with file.txt, an absolute link to that folder, a relative link, a link
    // to that link, a link to a missing file, two links naming each other, and a FIFO.
    void SetUp() override {
        fs::create_directories(dir_ / "real");
        WriteFileBytes(dir_ / "real" / "file.txt", "old");
        fs::create_symlink(dir_ / "real", dir_ / "linkdir");
        // The relative target is read from dir_, where the link lives, not from the current
        // directory.
        fs::create_symlink("real/file.txt", dir_ / "relative");
        fs::create_symlink(dir_ / "relative", dir_ / "chain");
        fs::create_symlink(dir_ / "real" / "gone.txt", dir_ / "dangling");
        fs::create_symlink(dir_ / "loop1", dir_ / "loop2");
        fs::create_symlink(dir_ / "loop2", dir_ / "loop1");
        ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    // Expected paths go through fs::canonical of the temp folder, since that folder may itself lie
    // behind a link and resolved paths have every link removed.
    std::string real(const std::string& name) const {
        return (fs::canonical(dir_.path()) / name).string();
    }

    TempDir dir_;
};

TEST_F(FileTargetTest, ResolvesEveryLinkAndDotDot) {
    struct Case {
        std::string path;
        TargetKind kind;
        std::string realPath;  // empty: not checked
    };
    // A dangling link resolves as New at the file it names; a path through a regular file, into a
    // missing folder, or the empty path is NoFolder; folders, FIFOs and devices are Other.
    const Case cases[] = {
        {at("real/file.txt"), TargetKind::Regular, real("real/file.txt")},
        {at("real/new.txt"), TargetKind::New, real("real/new.txt")},
        {at("linkdir/file.txt"), TargetKind::Regular, real("real/file.txt")},
        {at("linkdir/../real/file.txt"), TargetKind::Regular, real("real/file.txt")},
        {at("real/../real/./file.txt"), TargetKind::Regular, real("real/file.txt")},
        {at("relative"), TargetKind::Regular, real("real/file.txt")},
        {at("chain"), TargetKind::Regular, real("real/file.txt")},
        {at("dangling"), TargetKind::New, real("real/gone.txt")},
        {at("real"), TargetKind::Other, real("real")},
        {at("real/"), TargetKind::Other, real("real")},
        {at("real/.."), TargetKind::Other, ""},
        {at("fifo"), TargetKind::Other, real("fifo")},
        {"/dev/null", TargetKind::Other, "/dev/null"},
        {at("missing/new.txt"), TargetKind::NoFolder, ""},
        {at("real/file.txt/x"), TargetKind::NoFolder, ""},
        {at("loop1"), TargetKind::Loop, ""},
        {"", TargetKind::NoFolder, ""},
    };
    for (const Case& c : cases) {
        const TFileTarget t = ResolveFileTarget(c.path);
        EXPECT_EQ(t.kind, c.kind) << c.path;
        if (!c.realPath.empty()) {
            EXPECT_EQ(t.realPath, c.realPath) << c.path;
        }
    }
}

// chain leads through relative to real/file.txt; the replacement must keep the 0640 mode and leave
// both links as links.
TEST_F(FileTargetTest, ReplacingKeepsTheModeAndFollowsLinks) {
    const fs::path file = dir_ / "real" / "file.txt";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    Write(at("chain"), "new");
    EXPECT_EQ(ReadFileBytes(file), "new");
    // 07777 keeps only the permission bits and masks off the file type.
    EXPECT_EQ(ModeOf(file) & 07777, 0640u);
    // The links are still links, to the same file.
    EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "chain")));
    EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "relative")));

    // Writing through a dangling link creates the file it names, and the link stays.
    Write(at("dangling"), "made");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "dangling")));
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "gone.txt"), "made");
}

// Each write throws std::system_error; afterwards the FIFO, the device and the folder are checked
// to still be what they were.
TEST_F(FileTargetTest, SpecialFilesAreNeverReplaced) {
    for (const std::string& path :
         {at("fifo"), at("real"), std::string("/dev/null"), at("loop1"), at("missing/x")}) {
        EXPECT_THROW(Write(path, "x"), std::system_error) << path;
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(dir_ / "fifo")));
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
    EXPECT_TRUE(fs::is_directory(dir_ / "real"));
}

// A callback returning false counts as a failed write: ReplaceFile throws, the old contents stay,
// and the folder still holds only file.txt.
TEST_F(FileTargetTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    EXPECT_THROW(ReplaceFile(at("real/file.txt"), [](std::FILE*) { return false; }),
                 std::system_error);
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "file.txt"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1);
}

// The longest names a folder takes are written as any other: the temporary
// file beside the target must not need a longer one.
TEST_F(FileTargetTest, NamesUpToTheLimitAreWritten) {
    // 255 bytes is the longest name common Linux file systems take; each name is written twice, so
    // the second write replaces an existing file.
    for (const std::size_t length : {std::size_t{200}, std::size_t{250}, std::size_t{255}}) {
        // length - 4 'n' bytes plus ".xml" give exactly length bytes, e.g. 251 + 4 = 255.
        const std::string name = std::string(length - 4, 'n') + ".xml";
        Write(at("real/" + name), "first");
        Write(at("real/" + name), "second");
        EXPECT_EQ(ReadFileBytes(dir_ / "real" / name), "second") << length;
    }
    // Four entries: file.txt and the three long names, with no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 4);
}

// Once opened, a target is written in the folder that was opened, whatever
// the path names by then.
TEST_F(FileTargetTest, AnOpenedTargetIsWrittenWhereItWasOpened) {
    fs::create_directories(dir_ / "out" / "sub");
    // Once the target is open, its folder is renamed and a link to real is put under the old name;
    // the write and the removal must still act in the folder that was opened.
    const TOpenedTarget target = OpenFileTarget(at("out/sub/x.txt"));
    ASSERT_EQ(target.kind(), TargetKind::New);
    fs::rename(dir_ / "out" / "sub", dir_ / "out" / "moved");
    fs::create_directory_symlink(dir_ / "real", dir_ / "out" / "sub");
    ReplaceFile(target, [](std::FILE* f) { return std::fputs("kept", f) >= 0; });
    EXPECT_EQ(ReadFileBytes(dir_ / "out" / "moved" / "x.txt"), "kept");
    EXPECT_FALSE(fs::exists(dir_ / "real" / "x.txt"));
    EXPECT_TRUE(RemoveTargetFile(target));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "moved" / "x.txt"));
}

// ReadWholeFile answers with a status: Missing for an absent name, Unreadable for a folder, a FIFO
// it must not block on, or a link loop.
TEST_F(FileTargetTest, WholeFileReadNeverBlocksNorThrows) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(at("real/file.txt"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(ReadWholeFile(at("real/none"), bytes), FileRead::Missing);
    for (const std::string& path : {at("real"), at("fifo"), at("loop1")})
        EXPECT_EQ(ReadWholeFile(path, bytes), FileRead::Unreadable) << path;
    // The third argument caps the size: the 3-byte file with a cap of 2 is Unreadable.
    EXPECT_EQ(ReadWholeFile(at("real/file.txt"), bytes, 2), FileRead::Unreadable);
}

// Line breaks in section, key or value come back as one space per CR or LF, so a value cannot
// start a new section; saving keeps the file's 0600 mode.
TEST_F(FileTargetTest, IniFilesInTheWayOfFoldersAndLineBreaks) {
    // A folder or pipe where the file should be: unreadable, and never saved over.
    for (const std::string& path : {at("real"), at("fifo")}) {
        IniFile ini(path);
        EXPECT_FALSE(ini.Load()) << path;
        EXPECT_FALSE(ini.Save()) << path;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "real"));

    const fs::path path = dir_ / "real" / "settings.ini";
    WriteFileBytes(path, "[LOCAL]\r\nUSER=MARDEL\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    IniFile ini(path.string());
    ASSERT_TRUE(ini.Load());
    ini.Write("LOCAL", "HOSTNAME", "a\r\n[SERVER]\r\nUSER=x");
    ini.Write("LOCAL\nX", "K\rY", "v");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ModeOf(path) & 07777, 0600u);

    IniFile back(path.string());
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.Sections(), (std::vector<std::string>{"LOCAL", "LOCAL X"}));
    EXPECT_EQ(back.Read("LOCAL", "HOSTNAME"), "a  [SERVER]  USER=x");
    EXPECT_EQ(back.Read("LOCAL", "USER"), "MARDEL");
    EXPECT_EQ(back.Read("LOCAL X", "K Y"), "v");
}

}  // namespace
}  // namespace rendo::platform
