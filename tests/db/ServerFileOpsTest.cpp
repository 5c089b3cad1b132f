// The system database's file procedures (the UDR library of books/udr),
// reached through the data module as in client/server mode. The engine runs
// embedded in this process and reads its data root from ORVANE_FB_DATA_ROOT,
// so each test confines the procedures to a fresh folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "text/Sjis.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// SetUp checks for the library only at this path, and skips, or fails in CI, when it is absent.
const fs::path kUdrLibrary =
    "/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/udr/liborvane_rendo_fileops.so";

// Passed as the mode of every data-module call below, so each one goes through the procedures.
constexpr int kServerMode = 1;

// The statements of the declarations (the file needs no SET TERM).
std::vector<std::string> UdrStatements() {
    std::string text = ReadFileBytes(fs::path(RENDO_SOURCE_DIR) / "books/system/qxaccdef-udr.sql");
    for (size_t open; (open = text.find("/*")) != std::string::npos;)
        text.erase(open, text.find("*/", open) + 2 - open);
    std::vector<std::string> statements;
    size_t start = 0;
    // Splits at each ';' and keeps only pieces with a non-blank character, so the blank tail after
    // the last ';' is dropped.
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1) {
        std::string sql = text.substr(start, end - start);
        if (sql.find_first_not_of(" \r\n\t") != std::string::npos) statements.push_back(sql);
    }
    return statements;
}

// Every entry below a folder: a file with its bytes, a folder, a link with
// its target. Two equal snapshots mean nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& base) {
    std::map<std::string, std::string> entries;
    // The iterator does not follow directory links by default, so out-dir is recorded as a link
    // and the outside folder appears only under its own name.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(base)) {
        // Keys are paths relative to base, so snapshots of the same tree compare equal.
        std::string& value = entries[fs::relative(e.path(), base).string()];
        // The link test comes first because is_directory follows links, and a link to a folder
        // would otherwise be recorded as a folder.
        if (e.is_symlink())
            value = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            value = "<folder>";
        else
            value = ReadFileBytes(e.path());
    }
    return entries;
}

class ServerFileOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kUdrLibrary))
            RENDO_SKIP_OR_FAIL_IN_CI("the file-procedure library is not installed (" +
                                         kUdrLibrary.string() + "; run books/udr/install.sh)",
                                     "");
        root_ = base_ / "root";
        outside_ = base_ / "outside";
        const fs::path& system = systemDir_.path();
        // root holds a.txt, sub and three links: two lead outside and in-link stays inside.
        // outside holds b.txt and folder. root2 sits beside root with a name that starts like it.
        fs::create_directories(root_ / "sub");
        fs::create_directories(outside_ / "folder");
        fs::create_directories(base_ / "root2");
        WriteFileBytes(root_ / "a.txt", "inside");
        WriteFileBytes(outside_ / "b.txt", "outside");
        WriteFileBytes(base_ / "root2" / "c.txt", "beside");
        fs::create_symlink(outside_ / "b.txt", root_ / "out-link");
        fs::create_symlink(outside_, root_ / "out-dir");
        fs::create_symlink(root_ / "a.txt", root_ / "in-link");
        // Held in an optional so TheRootsAreReadAtEveryCall can restore the variable partway
        // through a test.
        roots_.emplace("ORVANE_FB_DATA_ROOT", root_.string());

        AppEnvironmentRec& env = AppEnvironment();
        env.connectionMode = 0;  // the system database itself is opened by local path
        env.hostName = "";
        env.dbUser = FbTestLogin().user;
        env.dbPassword = FbTestLogin().password;
        env.systemFolder = system.string();
        FbAttachment db;
        // The declarations go into a fresh system database kept in its own folder, and the
        // attachment is closed before the data module connects.
        db.Create((system / ProductInfo().dataDefFile).string(), FbTestLogin());
        Exec(db, UdrStatements());
        db.Close();
        // Stops the test if the connection fails, so no call below runs without the procedures.
        ASSERT_TRUE(dm_.fnAccDefConnected("", true));
    }

    void TearDown() override {
        // Closes only when open, since SetUp may have stopped before connecting.
        if (dm_.IBDatabaseDEF.isOpen()) dm_.IBDatabaseDEF.Close();
        // Any recorded message fails the test, so a refusal must return false without reporting
        // anything.
        EXPECT_EQ(messages_.texts(), std::vector<std::string>{});
    }

    // Builds paths from the root as given; Resolved uses the canonical root, because short names
    // come back resolved.
    std::string In(const std::string& relative) const { return root_.string() + "/" + relative; }
    std::string Out(const std::string& relative) const {
        return outside_.string() + "/" + relative;
    }
    std::string Resolved(const std::string& relative) const {
        return (fs::canonical(root_) / relative).string();
    }

    FbTempDir base_;       // the data root, a folder beside it and one named like it
    FbTempDir systemDir_;  // the system database, apart so that snapshots leave it out
    fs::path root_, outside_;
    std::optional<ScopedEnv> roots_;
    ScopedDbEnvironment scope_;
    RecordingMessenger messages_;
    // Members are destroyed in reverse order, so dm_ goes before the environment scopes and the
    // folders it used.
    TDM dm_;
};

TEST_F(ServerFileOpsTest, AFileExistsOnlyInsideTheDataRoot) {
    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {In("a.txt"), true},
        {In("in-link"), true},  // a link that stays inside
        {In("sub"), false},     // a folder is not a file
        {In("missing.txt"), false},
        {Out("b.txt"), false},                // exists, but outside
        {In("out-link"), false},              // a link that leads outside
        {In("out-dir/b.txt"), false},         // through a linked folder outside
        {In("../outside/b.txt"), false},      // ".." is refused
        {In("sub/../a.txt"), false},          // even when it would stay inside
        {root_.string() + "2/c.txt", false},  // a sibling whose name starts like the root
        {"a.txt", false},                     // not absolute
    };
    // Each path goes through FileExistsAt and through the raw fexist operation, and both must give
    // the same answer.
    for (const Case& c : cases) {
        EXPECT_EQ(dm_.FileExistsAt(c.path, kServerMode), c.exists) << c.path;
        EXPECT_EQ(dm_.ServerFileOperation("fexist", c.path, ""), c.exists) << c.path;
    }
}

TEST_F(ServerFileOpsTest, CopiesMovesAndDeletesFilesInsideTheDataRoot) {
    ASSERT_TRUE(dm_.CopyFileAt(In("a.txt"), In("sub/copy.txt"), kServerMode));
    EXPECT_EQ(ReadFileBytes(root_ / "sub" / "copy.txt"), "inside");

    WriteFileBytes(root_ / "sub" / "old.txt", "older and longer");
    // Copying onto a longer existing file replaces it whole, leaving no tail of the old bytes.
    ASSERT_TRUE(dm_.CopyFileAt(In("a.txt"), In("sub/old.txt"), kServerMode));
    EXPECT_EQ(ReadFileBytes(root_ / "sub" / "old.txt"), "inside");

    ASSERT_TRUE(dm_.MoveFileAt(In("sub/copy.txt"), In("moved.txt"), kServerMode));
    EXPECT_FALSE(fs::exists(root_ / "sub" / "copy.txt"));
    EXPECT_EQ(ReadFileBytes(root_ / "moved.txt"), "inside");

    // Deleting the moved file leaves a.txt, the original source, in place.
    ASSERT_TRUE(dm_.DeleteFileAt(In("moved.txt"), kServerMode, false));
    EXPECT_FALSE(fs::exists(root_ / "moved.txt"));
    EXPECT_TRUE(fs::exists(root_ / "a.txt"));
}

TEST_F(ServerFileOpsTest, FailsWithoutActingOnWhatIsNotThere) {
    // The snapshot covers the whole base, so a stray write into outside or root2 would show too.
    const auto before = Snapshot(base_.path());
    EXPECT_FALSE(dm_.CopyFileAt(In("missing.txt"), In("sub/x.txt"), kServerMode));
    EXPECT_FALSE(dm_.CopyFileAt(In("a.txt"), In("no-folder/x.txt"), kServerMode));
    // A file copied onto itself is refused.
    EXPECT_FALSE(dm_.CopyFileAt(In("a.txt"), In("a.txt"), kServerMode));
    EXPECT_FALSE(dm_.MoveFileAt(In("missing.txt"), In("x.txt"), kServerMode));
    EXPECT_FALSE(dm_.DeleteFileAt(In("sub"), kServerMode, false));
    // FMOVE fails even with two valid paths inside the root, so the operation name is not matched
    // regardless of case.
    EXPECT_FALSE(dm_.ServerFileOperation("FMOVE", In("a.txt"), In("x.txt")));
    EXPECT_EQ(Snapshot(base_.path()), before);
}

TEST_F(ServerFileOpsTest, MakesFindsAndRemovesFoldersInsideTheDataRoot) {
    // Missing parent folders are created too, and a folder that already exists still counts as
    // success.
    ASSERT_TRUE(dm_.MakeDir(In("new/deeper"), kServerMode));
    EXPECT_TRUE(fs::is_directory(root_ / "new" / "deeper"));
    EXPECT_TRUE(dm_.MakeDir(In("new"), kServerMode));  // already there
    EXPECT_TRUE(dm_.DirExists(In("new/deeper"), kServerMode));
    // The root itself counts as inside.
    EXPECT_TRUE(dm_.DirExists(root_.string(), kServerMode));
    EXPECT_FALSE(dm_.DirExists(In("a.txt"), kServerMode));
    EXPECT_FALSE(dm_.DirExists(In("missing"), kServerMode));

    WriteFileBytes(root_ / "new" / "deeper" / "f.txt", "x");
    // Removes the whole tree: new holds deeper, which holds f.txt.
    ASSERT_TRUE(dm_.RemoveDir(In("new"), kServerMode, false));
    EXPECT_FALSE(fs::exists(root_ / "new"));
}

TEST_F(ServerFileOpsTest, FolderNamesReachTheFileSystemAsUtf8) {
    // Bound as the books' Shift_JIS, turned into UTF-8 on the server's side.
    ASSERT_TRUE(dm_.MakeDir(In("決算/令和6年"), kServerMode));
    // The check builds the path from UTF-8 literals, so success means the names reached the file
    // system as UTF-8 bytes.
    EXPECT_TRUE(fs::is_directory(root_ / "決算" / "令和6年"));
    EXPECT_TRUE(dm_.DirExists(In("決算"), kServerMode));
}

TEST_F(ServerFileOpsTest, TheShortNameIsTheResolvedPathOrEmptyWhenRefused) {
    struct Case {
        std::string path;
        std::string shortName;
    };
    // Short names are canonical: a trailing slash, ./ and doubled slashes disappear, links inside
    // are followed, and a path that does not exist yet is still resolved. Every refusal gives an
    // empty string.
    const Case cases[] = {
        {In("a.txt"), Resolved("a.txt")},
        {In("sub/"), Resolved("sub")},
        {In("./sub//later/x.fdb"), Resolved("sub/later/x.fdb")},  // need not exist
        {In("in-link"), Resolved("a.txt")},
        {In("out-link"), ""},
        {In("../outside/b.txt"), ""},
        {Out("b.txt"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm_.ShortFileName(c.path, kServerMode), c.shortName) << c.path;
}

TEST_F(ServerFileOpsTest, PathsOutsideTheDataRootAreRefusedAndTouchNothing) {
    struct Case {
        std::string what;
        std::function<bool()> run;
    };
    // Names the outside folder through root/.., which must be refused even though it is spelled
    // from the root.
    const std::string dotdot = In("../outside");
    const Case cases[] = {
        {"copy out", [&] { return dm_.CopyFileAt(In("a.txt"), Out("a.txt"), kServerMode); }},
        {"copy out by ..",
         [&] { return dm_.CopyFileAt(In("a.txt"), dotdot + "/a.txt", kServerMode); }},
        {"copy out through a link",
         [&] { return dm_.CopyFileAt(In("a.txt"), In("out-dir/a.txt"), kServerMode); }},
        {"copy in", [&] { return dm_.CopyFileAt(Out("b.txt"), In("b.txt"), kServerMode); }},
        {"copy in through a link",
         [&] { return dm_.CopyFileAt(In("out-link"), In("b.txt"), kServerMode); }},
        {"move out", [&] { return dm_.MoveFileAt(In("a.txt"), Out("a.txt"), kServerMode); }},
        {"move in", [&] { return dm_.MoveFileAt(Out("b.txt"), In("b.txt"), kServerMode); }},
        {"delete", [&] { return dm_.DeleteFileAt(Out("b.txt"), kServerMode, false); }},
        {"delete by ..", [&] { return dm_.DeleteFileAt(dotdot + "/b.txt", kServerMode, false); }},
        {"delete through a link",
         [&] { return dm_.DeleteFileAt(In("out-link"), kServerMode, false); }},
        {"delete inside by ..",
         [&] { return dm_.DeleteFileAt(In("sub/../a.txt"), kServerMode, false); }},
        {"delete beside the root",
         [&] { return dm_.DeleteFileAt(root_.string() + "2/c.txt", kServerMode, false); }},
        {"make folder", [&] { return dm_.MakeDir(Out("new"), kServerMode); }},
        {"make folder by ..", [&] { return dm_.MakeDir(dotdot + "/new", kServerMode); }},
        {"make folder through a link", [&] { return dm_.MakeDir(In("out-dir/new"), kServerMode); }},
        {"folder exists", [&] { return dm_.DirExists(Out("folder"), kServerMode); }},
        {"remove folder", [&] { return dm_.RemoveDir(Out("folder"), kServerMode, false); }},
        {"remove folder by ..",
         [&] { return dm_.RemoveDir(dotdot + "/folder", kServerMode, false); }},
        {"remove the root", [&] { return dm_.RemoveDir(root_.string(), kServerMode, false); }},
        {"remove the outside through a link",
         [&] { return dm_.RemoveDir(In("out-dir"), kServerMode, false); }},
    };
    for (const Case& c : cases) {
        // A fresh snapshot before each case ties any change in the tree to the case that made it.
        const auto before = Snapshot(base_.path());
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(Snapshot(base_.path()), before) << c.what;
    }
}

TEST_F(ServerFileOpsTest, TheRootsAreReadAtEveryCall) {
    // Resetting first restores the variable, and then none points the root at a folder that does
    // not exist.
    roots_.reset();
    ScopedEnv none("ORVANE_FB_DATA_ROOT", "/nonexistent-orvane-root");
    // a.txt exists under the old root, so refusals here show the variable is read at each call
    // rather than kept from the connect.
    EXPECT_FALSE(dm_.FileExistsAt(In("a.txt"), kServerMode));
    EXPECT_FALSE(dm_.DirExists(root_.string(), kServerMode));
    EXPECT_EQ(dm_.ShortFileName(In("a.txt"), kServerMode), "");
}

}  // namespace
}  // namespace rendo::test
