// The rebuild of a data set through the engine's backup and restore, on
// copies of the demo books: the journal must come out of every rebuild as
// it went in, also when the rebuild fails between its steps.
#include "datalist/DataRebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "JournalSummary.h"
#include "SyosaiBooks.h"
#include "controls/Message.h"
#include "datalist/DataSyosaiInfo.h"
#include "datalist/DataSyosaiRoad.h"
#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "support/RecordingUi.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

using test::Journal;

class DataRebuildTest : public test::SyosaiBooks {
protected:
    Journal JournalOf(const std::string& folder) {
        FbAttachment db;
        db.Open((fs::path(folder) / "qxacc.fdb").string(), TDM::Login());
        const Journal j = test::JournalOn(db);
        db.Close();
        return j;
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

    // Nothing of the rebuild is left behind.
    void ExpectNoLeftovers(const std::string& folder) {
        EXPECT_FALSE(fs::exists(fs::path(folder) / "qxacc.fd_"));
        const fs::path temp = AppEnvironment().tempFolder;
        for (const char* name : {"qxacc.fb_", "qxacc.fbk", "qxacc.fdb", "qxacc.ini"})
            EXPECT_FALSE(fs::exists(temp / name)) << name;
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
    EXPECT_EQ(d.Rebuild([&](BackupRestoreStep s) { steps.push_back(s); }), RebuildResult::Rebuilt);

    EXPECT_EQ(steps, (std::vector{BackupRestoreStep::BackedUp, BackupRestoreStep::Restored}));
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
    // Done to the database on the worker's thread before the step fails.
    void (*harm)(const fs::path& database);
};

TEST_F(DataRebuildTest, ARebuildThatFailsPutsTheBooksBackFromTheCopy) {
    const FailureCase cases[] = {
        {"after the backup, the database gone", BackupRestoreStep::BackedUp,
         [](const fs::path& db) { fs::remove(db); }},
        {"after the restore, the database overwritten", BackupRestoreStep::Restored,
         [](const fs::path& db) { std::ofstream(db, std::ios::trunc) << "not a database"; }},
    };
    const std::string folder = Slot("0002");
    const fs::path database = fs::path(folder) / "qxacc.fdb";
    const Journal before = JournalOf(folder);
    for (const FailureCase& f : cases) {
        SCOPED_TRACE(f.what);
        messages_.clear();
        TDataSyosaiInfo d = Details("0002");
        messages_.setNextAnswer(mrOk);
        const RebuildResult result = d.Rebuild([&](BackupRestoreStep s) {
            if (s != f.at) return;
            f.harm(database);
            throw std::runtime_error("stopped here");
        });
        EXPECT_EQ(result, RebuildResult::Failed);
        EXPECT_TRUE(messages_.shown("データ再構築の処理に失敗しました。"));
        EXPECT_FALSE(messages_.shown("適正に行われました"));
        EXPECT_FALSE(d.Results().rebuilt);
        EXPECT_FALSE(progress_.open());
        EXPECT_EQ(JournalOf(folder), before);
        ExpectNoLeftovers(folder);
    }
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

}  // namespace
}  // namespace rendo
