// The rebuild of a data set in client/server mode, on the server's copy of the
// demo books: nobody else may be attached to the data set while it runs, and
// its data-list row is locked for the rebuild and given back afterwards.
#include "datalist/DataRebuild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "JournalSummary.h"
#include "RebuildKill.h"
#include "ServerDemoBooks.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuController.h"
#include "datalist/RebuildMarker.h"
#include "db/DataModule.h"
#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "env/ProductInfo.h"
#include "support/RecordingUi.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kParams = {"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                          "CodeType=0", "DataVerMajor=8"};

using test::Journal;
using test::JournalOn;

// Each test rebuilds data set REC 1 of the server's demo books, with the request built from the
// list as an operator would see it.
class DataRebuildServerTest : public test::ServerDemoBooksTest {
protected:
    // On a skip (no server) or a failed base setup no list is opened, so nothing below runs.
    void SetUp() override {
        ServerDemoBooksTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The rebuild's temporary files go to temp_.
        AppEnvironment().tempFolder = temp_.str();
        TDataSentakuController list;
        ASSERT_EQ(list.Open(kParams), SentakuOpenResult::Loaded);
        // The request takes REC 1's folder and its lock as the list shows them at open time; a
        // later test changes the lock after this read.
        for (int i = 0; i < list.RowCount(); ++i) {
            if (list.IsChild(i) || list.Row(i).REC != 1) continue;
            request_.folder = list.Row(i).DataFolder;
            request_.rec = 1;
            request_.dataLock = list.Row(i).DATALOCK;
        }
        ASSERT_FALSE(request_.folder.empty()) << "no row 1";
        database_ = fs::path(request_.folder) / ProductInfo().dataFile;
    }

    std::string Connection(const fs::path& file) const {
        return test::FbConnection(test::FbPath::Server, file);
    }
    // The attachment is closed before returning, because a data set someone is attached to is not
    // rebuilt.
    Journal JournalThroughServer() {
        FbAttachment db;
        db.Open(Connection(database_), test::FbTestLogin());
        const Journal j = JournalOn(db);
        db.Close();
        return j;
    }
    int RowLock() { return QueryInt("SELECT DATALOCK FROM DATALIST WHERE REC=1"); }

    void ExpectNoLeftovers() {
        // The copies a rebuild makes in the data set's folder, and this host's rebuild marker,
        // must all be gone.
        for (const char* name : {"qxacc.fd_", "qxacc.fb_", "qxacc.fdn"})
            EXPECT_FALSE(fs::exists(fs::path(request_.folder) / name)) << name;
        EXPECT_FALSE(fs::exists(RebuildMarkerPath(request_.folder, ConnectionMode::ClientServer,
                                                  AppEnvironment().hostName)));
    }

    test::TempDir temp_;
    RebuildRequest request_;
    fs::path database_;
    test::RecordingProgress progress_;
};

TEST_F(DataRebuildServerTest, ADataSetSomeoneIsAttachedToIsNotRebuilt) {
    FbAttachment other;
    other.Open(Connection(database_), test::FbTestLogin());
    const Journal before = JournalOn(other);
    ASSERT_GT(before.lines, 0);
    const int lock = RowLock();
    const auto written = fs::last_write_time(database_);
    const auto size = fs::file_size(database_);

    // The open attachment of other makes the rebuild refuse before any progress is shown or the
    // file is touched.
    EXPECT_EQ(RebuildDataSet(request_), RebuildResult::InUse);

    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kRebuildInUse});
    EXPECT_TRUE(progress_.captions().empty());
    EXPECT_EQ(fs::last_write_time(database_), written);
    EXPECT_EQ(fs::file_size(database_), size);
    EXPECT_EQ(JournalOn(other), before);
    EXPECT_EQ(RowLock(), lock);
    ExpectNoLeftovers();
    other.Close();
}

// The list showed the row free, but another operator locked it since: the
// rebuild neither takes the lock over nor, at its end, releases it.
TEST_F(DataRebuildServerTest, ALockTakenMeanwhileKeepsTheRebuildOut) {
    // The request still carries the free lock the list read, while the row now holds operator 20's
    // lock.
    ASSERT_EQ(request_.dataLock, 0);
    Exec({"UPDATE DATALIST SET DATALOCK=20 WHERE REC=1"});
    const Journal before = JournalThroughServer();
    const auto written = fs::last_write_time(database_);

    EXPECT_EQ(RebuildDataSet(request_), RebuildResult::InUse);

    // The refusal names the other holder as the last message, and the lock stays 20 instead of
    // being taken over or released.
    EXPECT_EQ(messages_.texts().back(), kRebuildLockedByOther);
    EXPECT_EQ(RowLock(), 20);
    EXPECT_EQ(fs::last_write_time(database_), written);
    EXPECT_EQ(JournalThroughServer(), before);
    ExpectNoLeftovers();
}

TEST_F(DataRebuildServerTest, TheRowIsLockedForTheRebuildAndGivenBackAfterwards) {
    const Journal before = JournalThroughServer();
    ASSERT_GT(before.lines, 0);
    const int lock = RowLock();
    ASSERT_EQ(lock, 0);
    const auto written = fs::last_write_time(database_);

    // The row as another attachment of the system database sees it between
    // the steps: the hook runs on the worker's thread, so not through ours.
    const std::string systemDb = Connection(SystemFolder() / "qxaccdef.fdb");
    std::mutex mutex;
    std::vector<int> locksSeen;
    std::string hookError;
    // The hook runs once per step; a fresh read-committed transaction sees only the committed
    // lock, and seen stays -1 when no row is fetched or the read throws.
    request_.stepHook = [&](BackupRestoreStep, const BackupRestoreJob&) {
        int seen = -1;
        try {
            FbAttachment db;
            db.Open(systemDb, test::FbTestLogin());
            FbTransaction tx(db, FbTransactionKind::ReadCommitted);
            tx.Start();
            {
                FbStatement st(db, tx, "SELECT DATALOCK FROM DATALIST WHERE REC=1");
                st.Execute();
                if (st.Fetch()) seen = st.getInt32("DATALOCK");
                st.Close();
            }
            tx.Commit();
            db.Close();
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> guard(mutex);
            hookError = e.what();
        }
        std::lock_guard<std::mutex> guard(mutex);
        locksSeen.push_back(seen);
    };
    // OK answers the rebuild's confirmation question.
    messages_.setNextAnswer(mrOk);
    EXPECT_EQ(RebuildDataSet(request_), RebuildResult::Rebuilt);

    EXPECT_TRUE(messages_.shown("データの再構築を行いますか？"));
    EXPECT_TRUE(messages_.shown(kRebuildDone));
    EXPECT_FALSE(messages_.shown(kRebuildInUse));
    EXPECT_EQ(hookError, "");
    // Each of the six steps sees lock 10, and afterwards the row is back to its earlier value 0.
    EXPECT_EQ(locksSeen, (std::vector<int>(6, 10))) << "operator 10 holds the row";
    EXPECT_EQ(RowLock(), lock);
    EXPECT_FALSE(progress_.open());
    // A changed write time shows the books were replaced, yet the journal compares equal.
    EXPECT_NE(fs::last_write_time(database_), written);
    EXPECT_EQ(JournalThroughServer(), before);
    ExpectNoLeftovers();
}

// The child's side: the server's books of the parent, rebuilt through the
// server and killed at a step.
TEST(DataRebuildServerChild, DISABLED_KilledAt) {
    // ROOT is set only when a parent test starts this one through RunChildTest.
    const std::string root = test::ChildVar("ROOT");
    if (root.empty()) GTEST_SKIP() << "run by the kill tests only";
    const fs::path systemFolder = fs::path(root) / "data";
    AppEnvironmentRec& env = AppEnvironment();
    // The environment is rebuilt from scratch in client/server mode; operator code 100000010 is
    // the operator whose lock the parent expects to read as 10.
    env = AppEnvironmentRec{};
    env.connectionMode = ConnectionMode::ClientServer;
    env.hostName = test::FbServerHost();
    env.groupId = 10000;
    env.systemFolder = systemFolder.string();
    env.tempFolder = test::ChildVar("TEMP");
    env.logFolder = env.tempFolder;
    env.dbUser = test::FbTestLogin().user;
    env.dbPassword = test::FbTestLogin().password;
    env.operatorCode = 100000010;
    DM().IBDatabaseDEF.Open(test::FbConnection(test::FbPath::Server, systemFolder / "qxaccdef.fdb"),
                            test::FbTestLogin());
    test::RecordingMessenger messages;
    test::RecordingProgress progress;
    messages.setNextAnswer(mrOk);
    RebuildRequest r;
    r.folder = test::ChildVar("FOLDER");
    r.rec = 1;
    // STEP carries the step as its integer value, and KillAt ends the process with SIGKILL at that
    // step.
    r.stepHook = test::KillAt(static_cast<BackupRestoreStep>(std::stoi(test::ChildVar("STEP"))));
    RebuildDataSet(r);
    // Reaching here means the hook never killed the process.
    FAIL() << "not killed";
}

// Killed at any step, the server's books stay whole and the list row stays
// locked by the dead rebuild; the next selection on this computer cleans up
// and frees the row, and a rebuild done again keeps the books.
TEST_F(DataRebuildServerTest, ARebuildKilledAtAnyStepIsSettledAtTheNextSelection) {
    const Journal before = JournalThroughServer();
    ASSERT_GT(before.lines, 0);
    ASSERT_EQ(RowLock(), 0);
    for (const BackupRestoreStep step :
         {BackupRestoreStep::CopyTaken, BackupRestoreStep::BackedUp,
          BackupRestoreStep::RestoreStarting, BackupRestoreStep::Restored,
          BackupRestoreStep::Validated, BackupRestoreStep::InPlace}) {
        SCOPED_TRACE(test::StepName(step));
        messages_.clear();
        // The child must die by SIGKILL, not by exiting.
        ASSERT_EQ(test::RunChildTest("DataRebuildServerChild.DISABLED_KilledAt",
                                     {{"ROOT", DataRoot().string()},
                                      {"TEMP", temp_.str()},
                                      {"FOLDER", request_.folder},
                                      {"STEP", std::to_string(static_cast<int>(step))}}),
                  SIGKILL);
        EXPECT_EQ(JournalThroughServer(), before);
        // The dead rebuild never released its lock on the row.
        EXPECT_EQ(RowLock(), 10) << "held by the killed rebuild";

        // What the server started for the killed client runs to its end.
        PathCheck selection = PathCheck::Refused;
        // Up to 120 tries 250 ms apart (about 30 s) while the selection is refused; each try
        // answers Yes to the interrupted-rebuild question.
        for (int i = 0; i < 120 && selection == PathCheck::Refused; ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            messages_.setNextAnswer(mrYes);
            selection = CheckDataPath(request_.folder);
        }
        EXPECT_EQ(selection, PathCheck::Usable);
        EXPECT_TRUE(messages_.shown("前回のデータの再構築は途中で中断されています。"));
        // Settling the interrupted rebuild frees the row.
        EXPECT_EQ(RowLock(), 0);
        EXPECT_EQ(JournalThroughServer(), before);
        ExpectNoLeftovers();

        messages_.clear();
        messages_.setNextAnswer(mrOk);
        // A rebuild run again succeeds on the settled data set and frees the row once more.
        EXPECT_EQ(RebuildDataSet(request_), RebuildResult::Rebuilt);
        EXPECT_EQ(JournalThroughServer(), before);
        EXPECT_EQ(RowLock(), 0);
        ExpectNoLeftovers();
    }
}

}  // namespace
}  // namespace rendo
