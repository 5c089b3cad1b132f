/*
 * Tests the rules a data module follows for locating and handling files. It checks how
 * TDM::DatabasePath joins a host, folder and file name into either a local form or a host-prefixed
 * form, and how FindDataListRec reads two row numbers out of a data folder path. It also covers
 * the local file helpers, which refuse bad arguments before any query, and when CheckDataDamage
 * calls its hook. Most fixtures hold a ScopedDbEnvironment, so whatever a test writes into
 * AppEnvironment() is put back afterwards. Each table-driven suite pairs a case struct with
 * INSTANTIATE_TEST_SUITE_P, so adding a row adds a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "platform/Path.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// Expected paths are built with the separator from platform/Path.h rather than a literal slash, so
// the same rows hold on either kind of platform.
const std::string kSep(1, kPathDelim);

// One row of the path rule: the mode and host name written into the environment, the host passed
// to DatabasePath, the force-remote flag and the exact string expected back.
struct PathCase {
    ConnectionMode mode;
    std::string hostName, host;
    bool forceRemote;
    std::string expected;
};

class DataModulePathRule : public ::testing::TestWithParam<PathCase> {
protected:
    // Needed because the test writes connectionMode and hostName into the shared AppEnvironment();
    // the scope restores both after each row.
    ScopedDbEnvironment scope_;
};

TEST_P(DataModulePathRule, ChoosesLocalOrRemoteForm) {
    const PathCase& c = GetParam();
    AppEnvironment().connectionMode = c.mode;
    AppEnvironment().hostName = c.hostName;
    EXPECT_EQ(TDM::DatabasePath(c.host, "D", "qxacc.fdb", c.forceRemote), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataModulePathRule,
    ::testing::Values(
        PathCase{ConnectionMode::StandAlone, "", "", false, "D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::StandAlone, "srv", "other", false, "D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::ClientServer, "srv", "", false, "srv:D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::ClientServer, "srv", "other", false,
                 "other:D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::ClientServer, "127.0.0.1", "", false, "D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::ClientServer, "srv", "127.0.0.1", false, "D" + kSep + "qxacc.fdb"},
        // Dropping goes through the server in client/server mode, even on this computer.
        PathCase{ConnectionMode::ClientServer, "127.0.0.1", "", true,
                 "127.0.0.1:D" + kSep + "qxacc.fdb"},
        PathCase{ConnectionMode::StandAlone, "srv", "", true, "D" + kSep + "qxacc.fdb"}));

// A data folder path and the two numbers FindDataListRec should read from it.
struct RecCase {
    std::string folder;
    int rec, child;
};

class DataModuleFindRec : public ::testing::TestWithParam<RecCase> {
protected:
    ScopedDbEnvironment scope_;
};

// From the rows, the first number is the segment after a folder named data in any case, or ending
// in data such as cb_data, and the second is the segment after that. Either separator is read, and
// a trailing separator is ignored. A non-numeric segment gives 0, so /r/data/abc/3 gives 0 and 3;
// a path without such a folder, or a blank one, gives 0 and 0.
TEST_P(DataModuleFindRec, ReadsRowNumbersAfterTheDataFolderStandAlone) {
    AppEnvironment().connectionMode = ConnectionMode::StandAlone;
    TDM dm;
    EXPECT_EQ(dm.FindDataListRec(GetParam().folder),
              std::make_pair(GetParam().rec, GetParam().child));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataModuleFindRec,
                         ::testing::Values(RecCase{"/r/norvel/vadadorozor/data/0001", 1, 0},
                                           RecCase{"C:\\ZAIMU\\DATA\\0008\\0002", 8, 2},
                                           RecCase{"/r/cb_data/12/", 12, 0},
                                           RecCase{"/r/data/abc/3", 0, 3}, RecCase{"/r/data", 0, 0},
                                           RecCase{"/r/other/0001", 0, 0}, RecCase{"  ", 0, 0}));

class DataModuleLocalTest : public ::testing::Test {
protected:
    ScopedDbEnvironment scope_;
    // Records what would be shown to the user, so a test can assert that nothing was shown.
    RecordingMessenger messages_;
    TDM dm_;
    // Scratch folder for the local file operations, removed with the fixture.
    TempDir dir_;
};

TEST_F(DataModuleLocalTest, ServerFileOperationRefusesBadArgumentsWithoutAQuery) {
    // The system database is closed: any query would fail and show a message.
    EXPECT_FALSE(dm_.ServerFileOperation("fcopy", "/a/b", ""));
    // Operation names match in any case, and a second path of only spaces counts as empty, so this
    // call is refused like the one above.
    EXPECT_FALSE(dm_.ServerFileOperation("FCOPY", "/a/b", "   "));
    // RENAME with two well-formed paths is also refused before any query, since no message
    // follows.
    EXPECT_FALSE(dm_.ServerFileOperation("RENAME", "/a/b", "/a/c"));
    // A first path of only spaces is refused before any query.
    EXPECT_FALSE(dm_.ServerFileOperation("FEXIST", " ", ""));
    EXPECT_TRUE(messages_.texts().empty());

    // A well-formed call does reach the closed system database and fails. It shows exactly one
    // message, which names the operation upper-cased, so "fexist" is reported as FEXIST.
    EXPECT_FALSE(dm_.ServerFileOperation("fexist", "/a/b", ""));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.texts()[0].rfind("サーバーへのファイル操作(FEXIST)に失敗しました。", 0),
              0u);
}

// Walks one file through make, write, copy, move and delete in stand-alone mode, where each helper
// acts on this computer's file system directly.
TEST_F(DataModuleLocalTest, LocalFileOperationsWorkOnThisComputer) {
    const std::string folder = (dir_ / "a" / "b").string();
    const std::string file = (dir_ / "a" / "b" / "f.txt").string();
    const std::string copy = (dir_ / "a" / "g.txt").string();
    const std::string moved = (dir_ / "a" / "h.txt").string();

    EXPECT_FALSE(dm_.DirExists(folder, ConnectionMode::StandAlone));
    EXPECT_TRUE(dm_.MakeDir(folder, ConnectionMode::StandAlone));
    EXPECT_TRUE(dm_.DirExists(folder, ConnectionMode::StandAlone));
    WriteFileBytes(file, "x");
    EXPECT_TRUE(dm_.FileExistsAt(file, ConnectionMode::StandAlone));
    // FileExistsAt is false for a folder, so it tests for regular files, not for any path.
    EXPECT_FALSE(dm_.FileExistsAt(folder, ConnectionMode::StandAlone));
    EXPECT_TRUE(dm_.CopyFileAt(file, copy, ConnectionMode::StandAlone));
    EXPECT_EQ(ReadFileBytes(copy), "x");
    EXPECT_TRUE(dm_.MoveFileAt(copy, moved, ConnectionMode::StandAlone));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(moved));
    EXPECT_TRUE(dm_.DeleteFileAt(moved, ConnectionMode::StandAlone, true));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_TRUE(dm_.RemoveDir(folder, ConnectionMode::StandAlone, false));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(dm_.ShortFileName(file, ConnectionMode::StandAlone), file);  // missing: kept as it is

    // An unknown mode does nothing.
    EXPECT_FALSE(dm_.MakeDir(folder, ConnectionModeOf(3)));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(dm_.FileExistsAt(file, ConnectionModeOf(7)));
    EXPECT_TRUE(messages_.texts().empty());
}

// A blank folder makes AccDatInConnection return false at once. The host uses the reserved
// .invalid domain, which never resolves, so any network attempt would have failed and left a
// message.
TEST_F(DataModuleLocalTest, AttachedCheckOfABlankFolderAsksNobody) {
    AppEnvironment().connectionMode = ConnectionMode::ClientServer;
    AppEnvironment().hostName = "host.invalid";
    EXPECT_FALSE(dm_.AccDatInConnection(1, "", false, "  "));
    EXPECT_TRUE(messages_.texts().empty());
}

// force and setting decide whether the check runs, hook says whether one is installed, expected is
// CheckDataDamage's result and calls is how often the hook ran.
struct DamageCase {
    bool force;
    int setting;
    bool hook;
    int expected;
    int calls;
};

class DataModuleDamageCheck : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DataModuleDamageCheck, RunsTheHookOnlyWhenSwitchedOnOrForced) {
    const DamageCase& c = GetParam();
    TDM dm;
    // Each row supplies its own setting through this replaceable function, so no stored
    // configuration is involved.
    dm.damageCheckSetting = [&] { return c.setting; };
    int calls = 0;
    if (c.hook)
        dm.SetDamageCheckHook([&](const std::string& host, const std::string& folder, bool silent) {
            ++calls;
            EXPECT_EQ(host, "h");
            EXPECT_EQ(folder, "/f");
            EXPECT_TRUE(silent);
            return 0;
        });
    EXPECT_EQ(dm.CheckDataDamage("h", "/f", c.force, true), c.expected);
    EXPECT_EQ(calls, c.calls);
}

// In these rows the hook runs only for setting 1 or when forced, and its 0 becomes the result. A
// skipped check returns 1 without calling anything, and a forced check with no hook installed also
// returns 1.
INSTANTIATE_TEST_SUITE_P(Cases, DataModuleDamageCheck,
                         ::testing::Values(DamageCase{false, 0, true, 1, 0},
                                           DamageCase{false, 2, true, 1, 0},
                                           DamageCase{false, 1, true, 0, 1},
                                           DamageCase{true, 0, true, 0, 1},
                                           DamageCase{true, 1, false, 1, 0}));

}  // namespace
}  // namespace rendo::test
