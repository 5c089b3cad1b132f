// The rebuild of a data set in client/server mode, on the server's copy of the
// demo books: nobody else may be attached to the data set while it runs, and
// its data-list row is locked for the rebuild and given back afterwards.
#include "datalist/DataRebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "JournalSummary.h"
#include "ServerDemoBooks.h"
#include "datalist/DataSentakuController.h"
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

class DataRebuildServerTest : public test::ServerDemoBooksTest {
protected:
    void SetUp() override {
        ServerDemoBooksTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TDataSentakuController list;
        ASSERT_EQ(list.Open(kParams), SentakuOpenResult::Loaded);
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
    Journal JournalThroughServer() {
        FbAttachment db;
        db.Open(Connection(database_), test::FbTestLogin());
        const Journal j = JournalOn(db);
        db.Close();
        return j;
    }
    int RowLock() { return QueryInt("SELECT DATALOCK FROM DATALIST WHERE REC=1"); }

    void ExpectNoLeftovers() {
        EXPECT_FALSE(fs::exists(fs::path(request_.folder) / "qxacc.fd_"));
        EXPECT_FALSE(fs::exists(fs::path(request_.folder) / "qxacc.fb_"));
    }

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
    request_.stepHook = [&](BackupRestoreStep) {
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
    messages_.setNextAnswer(mrOk);
    EXPECT_EQ(RebuildDataSet(request_), RebuildResult::Rebuilt);

    EXPECT_TRUE(messages_.shown("データの再構築を行いますか？"));
    EXPECT_TRUE(messages_.shown(kRebuildDone));
    EXPECT_FALSE(messages_.shown(kRebuildInUse));
    EXPECT_EQ(hookError, "");
    EXPECT_EQ(locksSeen, (std::vector<int>{10, 10})) << "operator 10 holds the row";
    EXPECT_EQ(RowLock(), lock);
    EXPECT_FALSE(progress_.open());
    EXPECT_NE(fs::last_write_time(database_), written);
    EXPECT_EQ(JournalThroughServer(), before);
    ExpectNoLeftovers();
}

}  // namespace
}  // namespace rendo
