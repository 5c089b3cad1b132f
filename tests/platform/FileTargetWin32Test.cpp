// The Windows side of the whole-file replacement and of target resolution.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/FileRead.h"
#include "platform/FileTarget.h"
#include "support/TestSupport.h"

// After the headers that declare ReplaceFile: windows.h renames it ReplaceFileA.
#include <windows.h>
#undef ReplaceFile

namespace rendo::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

void Write(const std::string& path, const std::string& bytes) {
    ReplaceFile(path, [&](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}

// Counts the entries, so tests can tell that no temporary file was left beside the target.
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class FileTargetWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "real");
        WriteFileBytes(dir_ / "real" / "file.txt", "old");
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    test::TempDir dir_;
};

// Backslash and slash both work as separators. A failed write keeps the old file with no extra
// entry; then a good write replaces file.txt and creates made.txt, leaving two entries.
TEST_F(FileTargetWin32Test, AGoodWriteReplacesAFailedOneKeepsTheOldFile) {
    EXPECT_THROW(ReplaceFile(at("real\\file.txt"), [](std::FILE*) { return false; }),
                 std::system_error);
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "file.txt"), "old");
    EXPECT_EQ(EntriesIn(dir_ / "real"), 1u);

    Write(at("real\\file.txt"), "new");
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "file.txt"), "new");
    Write(at("real/made.txt"), "made");
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "made.txt"), "made");
    EXPECT_EQ(EntriesIn(dir_ / "real"), 2u);
}

// The hidden attribute set before the write must still be set after it.
TEST_F(FileTargetWin32Test, AReplacedFileKeepsItsAttributes) {
    const std::wstring file = (dir_ / "real" / "file.txt").wstring();
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    Write(at("real\\file.txt"), "new");
    EXPECT_EQ(ReadFileBytes(dir_ / "real" / "file.txt"), "new");
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Folders, a trailing separator, real\.., the device names NUL and CON are Other; a missing folder
// and the empty path are NoFolder. Every write must throw, and real must still hold only file.txt.
TEST_F(FileTargetWin32Test, FoldersDevicesAndMissingFoldersAreNeverWritten) {
    struct Case {
        std::string path;
        TargetKind kind;
    };
    const Case cases[] = {
        {at("real"), TargetKind::Other},     {at("real\\"), TargetKind::Other},
        {at("real\\.."), TargetKind::Other}, {at("real\\NUL"), TargetKind::Other},
        {"CON", TargetKind::Other},          {at("missing\\x.txt"), TargetKind::NoFolder},
        {"", TargetKind::NoFolder},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFileTarget(c.path).kind(), c.kind) << c.path;
        EXPECT_THROW(Write(c.path, "x"), std::system_error) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "real"));
    EXPECT_EQ(EntriesIn(dir_ / "real"), 1u);
}

TEST_F(FileTargetWin32Test, ATargetNamesItsFileItsFolderAndWhatIsAboveIt) {
    const TOpenedTarget existing = OpenFileTarget(at("real/./file.txt"));
    ASSERT_EQ(existing.kind(), TargetKind::Regular);
    EXPECT_EQ(existing.name(), "file.txt");
    EXPECT_EQ(existing.fileId(), IdOf(at("real\\file.txt")));
    EXPECT_EQ(existing.folderId(), IdOf(at("real")));
    EXPECT_NE(IdOf(at("real")), IdOf(at("real\\file.txt")));
    EXPECT_EQ(ResolveFileTarget(at("real\\..\\real\\file.txt")).realPath, existing.realPath());

    // marker.ini is in dir_, one level above real, so real's folder does not hold it and the walk
    // up stops at its second folder.
    WriteFileBytes(dir_ / "marker.ini", "");
    const TOpenedTarget fresh = OpenFileTarget(at("real\\new.xml"));
    ASSERT_EQ(fresh.kind(), TargetKind::New);
    // A New target has no file yet, so its fileId converts to false.
    EXPECT_FALSE(fresh.fileId());
    EXPECT_FALSE(HoldsEntry(fresh.folder(), "marker.ini"));
    int visited = 0;
    // The callback is first called with the target's own folder, then with the folders above;
    // AnyFolderUp returns true once a callback does and false when none does.
    EXPECT_TRUE(AnyFolderUp(fresh.folder(), [&](FolderHandle at, const FileId& id) {
        ++visited;
        if (visited == 1) {
            EXPECT_EQ(id, fresh.folderId());
        }
        return HoldsEntry(at, "marker.ini");
    }));
    EXPECT_EQ(visited, 2);
    EXPECT_FALSE(AnyFolderUp(fresh.folder(), [](FolderHandle, const FileId&) { return false; }));
}

// A held folder can be neither renamed nor removed: the write lands where
// the target was opened.
TEST_F(FileTargetWin32Test, AnOpenedTargetHoldsItsFolder) {
    fs::create_directories(dir_ / "out" / "sub");
    const TOpenedTarget target = OpenFileTarget(at("out\\sub\\x.txt"));
    ASSERT_EQ(target.kind(), TargetKind::New);
    // The error_code form of rename keeps the expected failure from throwing.
    std::error_code ec;
    fs::rename(dir_ / "out" / "sub", dir_ / "out" / "moved", ec);
    EXPECT_TRUE(ec);
    ReplaceFile(target, [](std::FILE* f) { return std::fputs("kept", f) >= 0; });
    // The write and the removal both land in sub, the folder that was opened.
    EXPECT_EQ(ReadFileBytes(dir_ / "out" / "sub" / "x.txt"), "kept");
    EXPECT_TRUE(RemoveTargetFile(target));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "sub" / "x.txt"));
}

TEST_F(FileTargetWin32Test, WholeFileReadAndNonAsciiNames) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(at("real\\file.txt"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(ReadWholeFile(at("real\\none"), bytes), FileRead::Missing);
    EXPECT_EQ(ReadWholeFile(at("real"), bytes), FileRead::Unreadable);
    // A cap of 2 bytes on the 3-byte file gives Unreadable, as on POSIX.
    EXPECT_EQ(ReadWholeFile(at("real\\file.txt"), bytes, 2), FileRead::Unreadable);

    // Paths are UTF-8 in the core.
    const std::string name = "\xE8\xB2\xA1\xE5\x8B\x99.xml";  // 財務.xml
    // Not through std::filesystem, which reads a narrow name as ANSI.
    const std::string path = dir_.str() + "\\real\\" + name;
    Write(path, "zaimu");
    EXPECT_EQ(ReadWholeFile(path, bytes), FileRead::Read);
    EXPECT_EQ(bytes, "zaimu");
    // Checked through the wide API, so the file is known to bear the two characters, not the UTF-8
    // bytes read in the ANSI code page.
    const std::wstring wide = (dir_ / "real").wstring() + L"\\\u8CA1\u52D9.xml";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace rendo::platform
