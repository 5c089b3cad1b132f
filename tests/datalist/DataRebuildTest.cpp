// The rebuild of a data set through the engine's backup and restore, on
// copies of the demo books: the journal must come out of every rebuild as
// it went in, also when the rebuild fails between its steps.
#include "datalist/DataRebuild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>

#include "JournalSummary.h"
#include "RebuildKill.h"
#include "SyosaiBooks.h"
#include "controls/Message.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSyosaiInfo.h"
#include "datalist/DataSyosaiRoad.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbService.h"
#include "db/FbStatement.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/ProductInfo.h"
#include "support/RecordingUi.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

using test::Journal;

Journal JournalOfFile(const fs::path& database) {
    FbAttachment db;
    db.Open(database.string(), TDM::Login());
    const Journal j = test::JournalOn(db);
    db.Close();
    return j;
}

// The engine's validation finds nothing wrong.
bool Validates(const fs::path& database) {
    FbService service;
    service.Attach("service_mgr", TDM::Login());
    return service.ValidateDatabase(database.string()).intact;
}

// Nothing of the rebuild is left behind.
void ExpectNoLeftovers(const std::string& folder) {
    for (const char* name : {"qxacc.fd_", "qxacc.fdn", "qxacc.rb_"})
        EXPECT_FALSE(fs::exists(fs::path(folder) / name)) << name;
    const fs::path temp = AppEnvironment().tempFolder;
    for (const char* name : {"qxacc.fb_", "qxacc.fbk", "qxacc.fdb", "qxacc.ini"})
        EXPECT_FALSE(fs::exists(temp / name)) << name;
}

class DataRebuildTest : public test::SyosaiBooks {
protected:
    Journal JournalOf(const std::string& folder) {
        return JournalOfFile(fs::path(folder) / "qxacc.fdb");
    }
    // The details of a row as the selection opens them.
    TDataSyosaiInfo Details(const char* slot) {
        TDataSentakuListCtl list;
        TDataListRec row;
        list.ClearDataListRecord(row, Slot(slot));
        EXPECT_TRUE(list.GetDataListRecord(1, row, true));
        TDataSyosaiInfo d;
        d.Open(SelectionDetailsParams(list, row));
        return d;
    }

    test::RecordingProgress progress_;
};

TEST_F(DataRebuildTest, ARebuildKeepsTheJournalAndLeavesNothingBehind) {
    const std::string folder = Slot("0002");
    const Journal before = JournalOf(folder);
    ASSERT_GT(before.lines, 0);
    // An earlier run's leftovers in the temporary folder.
    for (const char* name : {"qxacc.fbk", "qxacc.fdb", "qxacc.ini"})
        std::ofstream(fs::path(AppEnvironment().tempFolder) / name) << "left over";
    const auto written = fs::last_write_time(fs::path(folder) / "qxacc.fdb");
    SetState(folder, 2, 100000010, "管理者");

    TDataSyosaiInfo d = Details("0002");
    ASSERT_TRUE(d.RebuildOffered());
    std::vector<BackupRestoreStep> steps;
    messages_.setNextAnswer(mrOk);
    EXPECT_EQ(d.Rebuild([&](BackupRestoreStep s, const BackupRestoreJob&) { steps.push_back(s); }),
              RebuildResult::Rebuilt);

    EXPECT_EQ(steps, (std::vector{BackupRestoreStep::CopyTaken, BackupRestoreStep::BackedUp,
                                  BackupRestoreStep::RestoreStarting, BackupRestoreStep::Restored,
                                  BackupRestoreStep::Validated, BackupRestoreStep::InPlace}));
    EXPECT_TRUE(messages_.shown("データの再構築は適正に行われました。"));
    EXPECT_FALSE(messages_.shown("注意２）"));
    EXPECT_TRUE(d.Results().rebuilt);
    EXPECT_EQ(progress_.captions().front(), "再構築中");
    EXPECT_FALSE(progress_.open());
    EXPECT_NE(fs::last_write_time(fs::path(folder) / "qxacc.fdb"), written);
    EXPECT_EQ(JournalOf(folder), before);
    EXPECT_EQ(ReadInfo(folder).status, 1) << "a rebuilt data set is free";
    EXPECT_EQ(d.StatusText(), "－") << "the details are read again";
    ExpectNoLeftovers(folder);
}

struct FailureCase {
    const char* what;
    BackupRestoreStep at;
    // Done on the worker's thread at the step; true: the step then fails.
    bool (*harm)(const BackupRestoreJob& job);
};

// The restored database is checked before it may replace the books; a
// failure anywhere leaves the books as they were.
TEST_F(DataRebuildTest, ARebuildThatFailsLeavesTheBooksAsTheyWere) {
    const FailureCase cases[] = {
        {"stopped after the copy", BackupRestoreStep::CopyTaken,
         [](const BackupRestoreJob&) { return true; }},
        {"after the backup, the backup file gone", BackupRestoreStep::BackedUp,
         [](const BackupRestoreJob& job) { return fs::remove(job.backupFile), false; }},
        {"the restored database overwritten", BackupRestoreStep::Restored,
         [](const BackupRestoreJob& job) {
             std::ofstream(job.target, std::ios::trunc) << "not a database";
             return false;
         }},
        {"the restored database short of journal lines", BackupRestoreStep::Restored,
         [](const BackupRestoreJob& job) {
             FbAttachment db;
             db.Open(job.targetConnection, TDM::Login());
             FbTransaction tx(db, FbTransactionKind::ReadCommitted);
             tx.Start();
             FbStatement(db, tx, "DELETE FROM SIWAKE WHERE REC = (SELECT MAX(REC) FROM SIWAKE)")
                 .Execute();
             tx.Commit();
             db.Close();
             return false;
         }},
    };
    const std::string folder = Slot("0002");
    const fs::path database = fs::path(folder) / "qxacc.fdb";
    const Journal before = JournalOf(folder);
    for (const FailureCase& f : cases) {
        SCOPED_TRACE(f.what);
        messages_.clear();
        TDataSyosaiInfo d = Details("0002");
        messages_.setNextAnswer(mrOk);
        const RebuildResult result = d.Rebuild([&](BackupRestoreStep s, const BackupRestoreJob& j) {
            if (s == f.at && f.harm(j)) throw std::runtime_error("stopped here");
        });
        EXPECT_EQ(result, RebuildResult::Failed);
        EXPECT_TRUE(messages_.shown("データ再構築の処理に失敗しました。"));
        EXPECT_FALSE(messages_.shown("適正に行われました"));
        EXPECT_FALSE(d.Results().rebuilt);
        EXPECT_FALSE(progress_.open());
        EXPECT_EQ(JournalOf(folder), before);
        EXPECT_TRUE(Validates(database));
        ExpectNoLeftovers(folder);
    }
}

// The owner, group and permissions of the books are kept: operators of the
// engine's group must still be able to open them.
TEST_F(DataRebuildTest, ARebuildKeepsTheOwnerGroupAndModeOfTheBooks) {
    const fs::path database = fs::path(Slot("0002")) / "qxacc.fdb";
    const group* g = ::getgrnam("firebird");
    const gid_t gid = g ? g->gr_gid : ::getegid() + 1;
    ASSERT_EQ(::chown(database.c_str(), ::geteuid(), gid), 0);
    ASSERT_EQ(::chmod(database.c_str(), 0640), 0);
    TDataSyosaiInfo d = Details("0002");
    messages_.setNextAnswer(mrOk);
    ASSERT_EQ(d.Rebuild(), RebuildResult::Rebuilt);
    struct stat st {};
    ASSERT_EQ(::stat(database.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(DataRebuildTest, ADamagedDataSetIsWarnedOfAndADeclinedRebuildTouchesNothing) {
    const std::string folder = Slot("0002");
    SetState(folder, 10, 100000010, "管理者");
    const auto written = fs::last_write_time(fs::path(folder) / "qxacc.fdb");
    TDataSyosaiInfo d = Details("0002");
    messages_.setNextAnswer(mrCancel);
    EXPECT_EQ(d.Rebuild(), RebuildResult::Declined);
    EXPECT_TRUE(messages_.shown("データの再構築を行いますか？"));
    EXPECT_TRUE(messages_.shown("注意２）破損データの場合は"));
    EXPECT_TRUE(progress_.captions().empty());
    EXPECT_EQ(fs::last_write_time(fs::path(folder) / "qxacc.fdb"), written);
    EXPECT_EQ(ReadInfo(folder).status, 10);
}

// The books under root (a common application-data folder) as this process's,
// the administrator logged on, in stand-alone mode.
void UseBooks(const fs::path& root) {
    const fs::path home = root / "norvel" / "vadadorozor";
    AppEnvironmentRec& env = AppEnvironment();
    env = AppEnvironmentRec{};
    env.groupId = 10000;
    env.systemFolder = (home / "data").string();
    env.dataRootFolder = home.string();
    env.logFolder = (home / "log").string();
    env.tempFolder = (home / "temp").string();
    const FbLogin login = test::FbServiceLogin(test::FbPath::Embedded);
    env.dbUser = login.user;
    env.dbPassword = login.password;
    env.operatorCode = 100000010;
    fs::create_directories(env.logFolder);
    fs::create_directories(env.tempFolder);
    DM().IBDatabaseDEF.Open((home / "data" / "qxaccdef.fdb").string(), login);
}

// The child's side: the books of the parent, rebuilt and killed at a step.
TEST(DataRebuildChild, DISABLED_KilledAt) {
    const std::string root = test::ChildVar("ROOT");
    if (root.empty()) GTEST_SKIP() << "run by the kill tests only";
    UseBooks(root);
    test::RecordingMessenger messages;
    test::RecordingProgress progress;
    messages.setNextAnswer(mrOk);
    RebuildRequest r;
    r.folder = test::ChildVar("FOLDER");
    r.stepHook = test::KillAt(static_cast<BackupRestoreStep>(std::stoi(test::ChildVar("STEP"))));
    RebuildDataSet(r);
    FAIL() << "not killed";
}

const BackupRestoreStep kKillSteps[] = {
    BackupRestoreStep::CopyTaken, BackupRestoreStep::BackedUp,  BackupRestoreStep::RestoreStarting,
    BackupRestoreStep::Restored,  BackupRestoreStep::Validated, BackupRestoreStep::InPlace,
};

// Kills a rebuild of the data set in folder (of the books under root) at
// every step; after each the books must be whole, the next selection must
// settle what is left, and a rebuild done again must keep the books. With
// figures, every journal summary is printed.
void KillAtEveryStep(const fs::path& root, const std::string& folder, bool figures) {
    const fs::path database = fs::path(folder) / "qxacc.fdb";
    test::RecordingMessenger messages;
    test::RecordingProgress progress;
    const Journal before = JournalOfFile(database);
    if (figures) std::printf("before: %s\n", testing::PrintToString(before).c_str());
    for (const BackupRestoreStep step : kKillSteps) {
        SCOPED_TRACE(test::StepName(step));
        messages.clear();
        // One engine of this kind opens a database at a time.
        FbAttachment& def = DM().IBDatabaseDEF;
        const std::string defPath = def.database();
        def.Close();
        const int signal = test::RunChildTest("DataRebuildChild.DISABLED_KilledAt",
                                              {{"ROOT", root.string()},
                                               {"FOLDER", folder},
                                               {"STEP", std::to_string(static_cast<int>(step))}});
        def.Open(defPath, TDM::Login());
        ASSERT_EQ(signal, SIGKILL);
        EXPECT_TRUE(Validates(database));
        const Journal killed = JournalOfFile(database);
        EXPECT_EQ(killed, before);

        // The next selection.
        messages.setNextAnswer(mrYes);
        EXPECT_EQ(CheckDataPath(folder), PathCheck::Usable);
        EXPECT_TRUE(messages.shown("前回のデータの再構築は途中で中断されています。"));
        const Journal settled = JournalOfFile(database);
        EXPECT_EQ(settled, before);
        ExpectNoLeftovers(folder);

        messages.clear();
        RebuildRequest r;
        r.folder = folder;
        messages.setNextAnswer(mrOk);
        EXPECT_EQ(RebuildDataSet(r), RebuildResult::Rebuilt);
        EXPECT_TRUE(messages.shown(kRebuildDone));
        const Journal again = JournalOfFile(database);
        EXPECT_EQ(again, before);
        EXPECT_TRUE(Validates(database));
        ExpectNoLeftovers(folder);
        if (figures)
            std::printf("killed %s: after the kill %s; settled %s; rebuilt again %s\n",
                        test::StepName(step), testing::PrintToString(killed).c_str(),
                        testing::PrintToString(settled).c_str(),
                        testing::PrintToString(again).c_str());
    }
}

// Killed at any step, the books stay whole; the next selection of the data
// set tells of it and cleans up, and a rebuild done again keeps the books.
TEST_F(DataRebuildTest, ARebuildKilledAtAnyStepNeverCostsTheBooks) {
    KillAtEveryStep(root_.path(), Slot("0002"), false);
}

// The same by hand on other books, e.g. a copy of the large demo data set:
//   REBUILD_BOOKS=<common application-data folder> REBUILD_SLOT=0010
//   test_datalist --gtest_also_run_disabled_tests
//                 --gtest_filter=DataRebuildByHand.DISABLED_KilledAtEveryStep
TEST(DataRebuildByHand, DISABLED_KilledAtEveryStep) {
    const char* root = std::getenv("REBUILD_BOOKS");
    const char* slot = std::getenv("REBUILD_SLOT");
    if (!root || !slot) GTEST_SKIP() << "REBUILD_BOOKS and REBUILD_SLOT name the books";
    ProductInfo() = TAppInfoRec{};
    SysSettings() = TSysSettings{};
    UseBooks(root);
    KillAtEveryStep(root, (fs::path(root) / "norvel" / "vadadorozor" / "data" / slot).string(),
                    true);
}

struct CopyLeftCase {
    const char* what;
    bool booksBroken;  // the books were left half made by an earlier program's rebuild
    int answer;        // to the question the leftover raises
    PathCheck selection;
    bool copyKept;
};

// A copy an earlier program left (no marker): the books are put back from it
// only when they are broken and it is whole; it is never overwritten.
TEST_F(DataRebuildTest, ACopyLeftBehindIsOfferedBackAndNeverOverwritten) {
    const CopyLeftCase cases[] = {
        {"books half made, put back", true, mrYes, PathCheck::Usable, false},
        {"books half made, not put back", true, mrNo, PathCheck::Refused, true},
        {"books whole, the copy kept", false, mrNo, PathCheck::Usable, true},
        {"books whole, the copy removed", false, mrYes, PathCheck::Usable, false},
    };
    const std::string folder = Slot("0002");
    const fs::path database = fs::path(folder) / "qxacc.fdb";
    const fs::path copy = fs::path(folder) / "qxacc.fd_";
    const Journal before = JournalOf(folder);
    const std::string books = test::ReadFileBytes(database);
    for (const CopyLeftCase& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
        if (c.booksBroken) test::WriteFileBytes(database, books.substr(0, books.size() / 3));
        messages_.setNextAnswer(c.answer);
        EXPECT_EQ(CheckDataPath(folder), c.selection);
        EXPECT_TRUE(messages_.shown("データのコピーが残っています"));
        EXPECT_EQ(fs::exists(copy), c.copyKept);
        if (c.selection == PathCheck::Usable) {
            EXPECT_EQ(JournalOf(folder), before);
        }
        if (!c.copyKept) continue;

        // A rebuild now never takes the copy's place.
        messages_.clear();
        TDataSyosaiInfo d = Details("0002");
        messages_.setNextAnswer(mrNo);
        EXPECT_EQ(d.Rebuild(), RebuildResult::Failed);
        EXPECT_TRUE(messages_.shown(kRebuildLeftoversKept) || messages_.shown("使用できません"));
        EXPECT_EQ(JournalOfFile(copy), before) << "the copy was overwritten";
        // As it was for the next case.
        test::WriteFileBytes(database, books);
        fs::remove(copy);
    }
}

}  // namespace
}  // namespace rendo
