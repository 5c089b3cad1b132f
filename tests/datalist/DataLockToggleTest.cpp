// The data lock of client/server mode toggled from the selection's lock
// column, on the server's copy of the demo books: the operator who locks a
// data set is the one who releases it, and nobody takes it over.
#include "datalist/DataLockToggle.h"

#include <gtest/gtest.h>

#include "ServerDemoBooks.h"
#include "datalist/DataSentakuController.h"
#include "db/DataInfomation.h"
#include "db/FbAttachment.h"
#include "db/FbTestSupport.h"
#include "env/ProductInfo.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

const std::vector<std::string> kParams = {"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                          "CodeType=0", "DataVerMajor=8"};
constexpr int kMark = static_cast<int>(SentakuColumn::Mark);

class DataLockToggleTest : public test::ServerDemoBooksTest {
protected:
    // The shown index of the parent row of slot rec.
    static int IndexOf(const TDataSentakuController& c, int rec) {
        for (int i = 0; i < c.RowCount(); ++i)
            if (!c.IsChild(i) && c.Row(i).REC == rec) return i;
        ADD_FAILURE() << "no row " << rec;
        return -1;
    }
    int ListLock(const std::string& table, int rec) {
        return QueryInt("SELECT DATALOCK FROM " + table + " WHERE REC=" + std::to_string(rec));
    }
    // The state and holder the data information reads for the folder.
    static TDataInfomationRec Info(const std::string& folder) {
        TDataInfomation info;
        info.connectionMode = ConnectionMode::ClientServer;
        TDataInfomationRec r;
        info.ReadDataInfo(folder, r);
        return r;
    }
    void ExpectBox(const char* caption, const std::string& text, const std::string& holder) {
        ASSERT_EQ(messages_.messages().size(), 1u);
        const Message& box = messages_.messages()[0];
        EXPECT_EQ(box.form, MessageForm::List);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
        std::vector<std::string> lines;
        for (const MessageLine& l : box.lines) lines.push_back(l.text);
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[4], holder);
        messages_.clear();
    }
};

TEST_F(DataLockToggleTest, TheOperatorWhoLocksADataSetIsTheOneWhoReleasesIt) {
    TDataSentakuController mine;
    ASSERT_EQ(mine.Open(kParams), SentakuOpenResult::Loaded);
    // Another operator's list, loaded before the lock: its row shows none.
    LogOnAs(20);
    TDataSentakuController theirs;
    ASSERT_EQ(theirs.Open(kParams), SentakuOpenResult::Loaded);
    LogOnAs(10);

    const int row = IndexOf(mine, 1);
    const std::string folder = mine.Row(row).DataFolder;
    EXPECT_EQ(mine.ToggleLock(row), LockToggle::Locked);
    EXPECT_EQ(ListLock("DATALIST", 1), 10);
    EXPECT_EQ(mine.Row(row).DATALOCK, 10);
    EXPECT_EQ(mine.Cells(row)[kMark], "鍵");
    TDataInfomationRec info = Info(folder);
    EXPECT_EQ(info.status, kDataStatusLocked);
    EXPECT_EQ(info.operatorCode, 100000010);
    EXPECT_TRUE(messages_.texts().empty());

    // Operator 20 can neither release it nor take it over.
    LogOnAs(20);
    const int their = IndexOf(theirs, 1);
    EXPECT_EQ(theirs.Row(their).DATALOCK, 0);
    EXPECT_EQ(theirs.ToggleLock(their), LockToggle::Refused);
    ExpectBox(kLockBoxCaption, kLockHeldByOther, "　10");
    EXPECT_EQ(ListLock("DATALIST", 1), 10);
    ASSERT_EQ(theirs.Open(kParams), SentakuOpenResult::Loaded);
    EXPECT_EQ(theirs.ToggleLock(IndexOf(theirs, 1)), LockToggle::Refused);
    ExpectBox(kLockBoxCaption, kLockHeldByOther, "　10");
    EXPECT_EQ(ListLock("DATALIST", 1), 10);

    LogOnAs(10);
    EXPECT_EQ(mine.ToggleLock(row), LockToggle::Released);
    EXPECT_EQ(ListLock("DATALIST", 1), 0);
    EXPECT_EQ(mine.Cells(row)[kMark], "");
    EXPECT_EQ(Info(folder).status, kDataStatusFree);
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataLockToggleTest, ARowBehindTheListFollowsIt) {
    TDataSentakuController mine;
    ASSERT_EQ(mine.Open(kParams), SentakuOpenResult::Loaded);
    const int row = IndexOf(mine, 2);
    ASSERT_EQ(mine.ToggleLock(row), LockToggle::Locked);
    // Released elsewhere: the click leaves it free, it does not lock again.
    Exec({"UPDATE DATALIST SET DATALOCK=0 WHERE REC=2"});
    EXPECT_EQ(mine.ToggleLock(row), LockToggle::Released);
    EXPECT_EQ(ListLock("DATALIST", 2), 0);
    // Locked by this operator elsewhere: the row shows it, nothing is released.
    ASSERT_EQ(mine.Open(kParams), SentakuOpenResult::Loaded);
    Exec({"UPDATE DATALIST SET DATALOCK=10 WHERE REC=2"});
    EXPECT_EQ(mine.ToggleLock(IndexOf(mine, 2)), LockToggle::Locked);
    EXPECT_EQ(ListLock("DATALIST", 2), 10);
    EXPECT_EQ(mine.Cells(IndexOf(mine, 2))[kMark], "鍵");
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataLockToggleTest, ADataSetOfANumberedPlaceIsLockedInItsList) {
    TDataSentakuController mine;
    ASSERT_EQ(mine.Open(kParams), SentakuOpenResult::Loaded);
    ASSERT_GE(mine.PlaceNames().size(), 2u);
    mine.ChoosePlace(1);
    ASSERT_EQ(mine.RowCount(), 1);
    const std::string folder = mine.Row(0).DataFolder;
    EXPECT_EQ(mine.ToggleLock(0), LockToggle::Locked);
    EXPECT_EQ(QueryInt("SELECT DATALOCK FROM DATALIST_EX WHERE DATAPLACEREC=1 AND REC=1"), 10);
    EXPECT_EQ(Info(folder).status, kDataStatusLocked);
    EXPECT_EQ(mine.ToggleLock(0), LockToggle::Released);
    EXPECT_EQ(QueryInt("SELECT DATALOCK FROM DATALIST_EX WHERE DATAPLACEREC=1 AND REC=1"), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST WHERE DATALOCK<>0"), 0);
    EXPECT_TRUE(messages_.texts().empty());
}

// Two operators deciding on the same look at a lock: the write lands only
// while the list still holds what was looked at, so the second one loses
// instead of overwriting the first one's lock.
TEST_F(DataLockToggleTest, ALockChangesOnlyFromWhatWasSeen) {
    struct Case {
        int listHolds, from, to;
        LockWrite result;
        int after;
    };
    const Case cases[] = {
        {0, 0, 10, LockWrite::Written, 10},  // free, taken
        {20, 0, 10, LockWrite::Lost, 20},    // taken by 20 meanwhile
        {10, 10, 0, LockWrite::Written, 0},  // released by its holder
        {20, 10, 0, LockWrite::Lost, 20},    // 20's lock is never released by 10
    };
    TDataSentakuListCtl list;
    list.connectionMode = ConnectionMode::ClientServer;
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kParams), SentakuOpenResult::Loaded);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.listHolds) + ": " + std::to_string(k.from) + " -> " +
                     std::to_string(k.to));
        Exec({"UPDATE DATALIST SET DATALOCK=" + std::to_string(k.listHolds) + " WHERE REC=1"});
        TDataListRec row = c.Row(IndexOf(c, 1));
        row.DATALOCK = k.from;
        EXPECT_EQ(list.ChangeDataLock(row, k.from, k.to, true), k.result);
        EXPECT_EQ(ListLock("DATALIST", 1), k.after);
        EXPECT_EQ(row.DATALOCK, k.result == LockWrite::Written ? k.to : k.from);
    }
    EXPECT_TRUE(messages_.texts().empty());
}

// Only a free data set is locked: one in use elsewhere is refused with its
// state.
TEST_F(DataLockToggleTest, ADataSetInUseIsNotLocked) {
    TDataSentakuController mine;
    ASSERT_EQ(mine.Open(kParams), SentakuOpenResult::Loaded);
    const int row = IndexOf(mine, 1);
    FbAttachment other;
    other.Open(FbConnection(test::FbPath::Server, std::filesystem::path(mine.Row(row).DataFolder) /
                                                      ProductInfo().dataFile),
               test::FbTestLogin());
    EXPECT_EQ(mine.ToggleLock(row), LockToggle::Refused);
    other.Close();
    ExpectBox("選択データの状態", "このデータは、使用中のため処理が行えません。", "");
    EXPECT_EQ(ListLock("DATALIST", 1), 0);
}

}  // namespace
}  // namespace rendo
