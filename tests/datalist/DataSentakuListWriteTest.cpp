// Writing data-list rows: what survives a delete, the transaction a writer
// runs in, child rows, and renumbering of registered rows.
#include <gtest/gtest.h>

#include <string>

#include "DataListFixture.h"
#include "db/DataModule.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "env/ProductInfo.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

using test::DataListFixture;

class WriteTest : public DataListFixture {
protected:
    // Slot 8 becomes a merged set (GASSAN=1) with two child rows below its own folder.
    void SetUp() override {
        DataListFixture::SetUp();
        MakeSlots(8);
        Exec({
            "UPDATE DATALIST SET ENTTEXT='合算', SHOUGOU='合算', GASSAN=1, "
            "KISHU='2024-04-01', KIMATU='2025-03-31' WHERE REC=8",
            "INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME) VALUES (8, 1, '" + Slot(8) +
                "/0001')",
            "INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME) VALUES (8, 2, '" + Slot(8) +
                "/0002')",
        });
    }
    // Mode 0 finds the row by REC and fills in the row's fields, PASNAME among them.
    TDataListRec Row(int rec) {
        TDataListRec r;
        r.REC = rec;
        EXPECT_TRUE(ctl_.GetDataListRecord(0, r, true));
        return r;
    }
};

TEST_F(WriteTest, AFixedSlotIsNeverDeletedButItsChildrenAre) {
    // Deleting a fixed slot keeps its DATALIST row, as the count of 1 shows, but removes all of
    // its child rows.
    const TDataListRec parent = Row(8);
    ASSERT_EQ(parent.PASNAME, Slot(8));
    ASSERT_TRUE(ctl_.DeleteDataListRecord(parent, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST WHERE REC=8"), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST"), 0);

    // A registered folder above the fixed slots goes.
    Exec({"INSERT INTO DATALIST (REC, PASNAME, ENTTEXT) VALUES (121, '/reg/a', 'R')"});
    TDataListRec registered = Row(121);
    ASSERT_TRUE(ctl_.DeleteDataListRecord(registered, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST WHERE REC=121"), 0);
}

TEST_F(WriteTest, DeletingAChildInStandAloneModeRemovesOnlyThatChild) {
    TDataListRec child;
    child.REC = 8;
    child.ROWNO = 2;
    // With kGassanChild, REC and ROWNO pick the child row, and mode 0 reads it by them.
    child.GASSAN = kGassanChild;
    ASSERT_TRUE(ctl_.GetDataListRecord(0, child, true));
    ASSERT_EQ(child.PASNAME, Slot(8) + "/0002");
    // Only ROWNO 2 goes; its sibling and the parent row stay.
    ASSERT_TRUE(ctl_.DeleteDataListRecord(child, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST WHERE ROWNO=1"), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST WHERE ROWNO=2"), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST WHERE REC=8"), 1);
}

TEST_F(WriteTest, EmptyingASlotTakesItsChildrenAlong) {
    TDataListRec parent = Row(8);
    parent.ENTTEXT = "";
    // A blank ENTTEXT alone does not empty the slot, so the children stay.
    ASSERT_TRUE(ctl_.UpdateDataListRecord(parent, true, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST"), 2);  // still named by SHOUGOU

    // ClearDataListRecord resets the record to the bare path, REC included, so REC is set again
    // before writing.
    ctl_.ClearDataListRecord(parent, parent.PASNAME);
    parent.REC = 8;
    ASSERT_TRUE(ctl_.UpdateDataListRecord(parent, true, true));
    // Written back cleared, the slot loses both its children and its name.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST"), 0);
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM DATALIST WHERE REC=8"), "");
}

TEST_F(WriteTest, AWriterJoinsTheCallersTransactionAndOtherwiseCommitsItsOwn) {
    TDataListRec row = Row(3);
    row.ENTTEXT = Utf8ToSjis("仮");
    FbTransaction& tx = DM().IBTransactionDEF;
    // A transaction the caller started is joined and left open, so the rollback undoes the new
    // name.
    tx.Start();
    ASSERT_TRUE(ctl_.UpdateDataListRecord(row, true, true));
    EXPECT_TRUE(tx.active());
    tx.Rollback();
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM DATALIST WHERE REC=3"), "");

    // With no transaction running, the writer starts and commits its own. It leaves that
    // transaction inactive and the name stored.
    ASSERT_TRUE(ctl_.UpdateDataListRecord(row, true, true));
    EXPECT_FALSE(tx.active());
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM DATALIST WHERE REC=3"), "仮");
}

TEST_F(WriteTest, ABlankPathIsNeverWritten) {
    TDataListRec row = Row(3);
    // An empty path, ASCII spaces, and a Shift_JIS full-width space followed by a space all count
    // as blank. Both update and delete refuse them, and the stored path stays Slot(3).
    for (const std::string& blank : {std::string(""), std::string("  "), Utf8ToSjis("　 ")}) {
        row.PASNAME = blank;
        EXPECT_FALSE(ctl_.UpdateDataListRecord(row, true, true));
        EXPECT_FALSE(ctl_.DeleteDataListRecord(row, true));
    }
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST WHERE REC=3"), Slot(3));
}

TEST_F(WriteTest, AChildRowIsAddedOnceAndThenUpdated) {
    TDataListRec child;
    child.REC = 8;
    child.ROWNO = 3;
    child.GASSAN = kGassanChild;
    child.PASNAME = Slot(8) + "/0003";
    child.ENTTEXT = "first";
    // The first write of ROWNO 3 inserts the child and the second updates the same row, leaving
    // one row with the new name.
    ASSERT_TRUE(ctl_.UpdateDataListRecord(child, true, true));
    child.ENTTEXT = "second";
    ASSERT_TRUE(ctl_.UpdateDataListRecord(child, true, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST WHERE ROWNO=3"), 1);
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM CHILD_DATALIST WHERE ROWNO=3"), "second");

    TDataSentakuRec parent;
    // Only the TDataListRec part is assigned. GetDataListChildRecord then fills in the children:
    // the two from SetUp plus ROWNO 3.
    static_cast<TDataListRec&>(parent) = Row(8);
    ASSERT_TRUE(ctl_.GetDataListChildRecord(parent, true));
    EXPECT_EQ(parent.ChildCount, 3);
}

TEST_F(WriteTest, ClientServerInsertsAfterTheHighestRecAndCompactsTheGaps) {
    ctl_.connectionMode = ConnectionMode::ClientServer;
    TDataListRec row;
    row.PASNAME = "/srv/a";
    row.ENTTEXT = "A";
    // In client/server mode the new row takes the highest REC plus one, which is 9 after the eight
    // slots.
    ASSERT_TRUE(ctl_.InsertDataListRecord(row, true));
    EXPECT_EQ(row.REC, 9);
    Exec({"INSERT INTO DATALIST (REC, PASNAME) VALUES (125, '/srv/b')",
          "INSERT INTO DATALIST (REC, PASNAME) VALUES (130, '/srv/c')",
          "INSERT INTO DATALIST (REC, PASNAME) VALUES (121, '/srv/d')"});
    // GetDataFolderName(1) gives 131, one past the highest REC of 130.
    EXPECT_EQ(ctl_.GetDataFolderName(1), 131);
    // Compaction closes the gaps above 121 in REC order: 121 stays, 125 becomes 122 and 130
    // becomes 123.
    ctl_.CompactRecNumbers();
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST WHERE REC=121"), "/srv/d");
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST WHERE REC=122"), "/srv/b");
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST WHERE REC=123"), "/srv/c");
    EXPECT_EQ(QueryInt("SELECT MAX(REC) FROM DATALIST"), 123);
    // The registered-path check ignores case.
    EXPECT_TRUE(ctl_.IsDataPathToroku("/SRV/B"));
    EXPECT_FALSE(ctl_.IsDataPathToroku("/srv/e"));
}

TEST_F(WriteTest, StandAloneInsertWritesNothing) {
    TDataListRec row;
    row.PASNAME = "/srv/a";
    // A stand-alone insert reports success but adds no row.
    ASSERT_TRUE(ctl_.InsertDataListRecord(row, true));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST"), 8);
}

TEST_F(WriteTest, ADatabaseErrorIsReportedOrPassedOn) {
    ctl_.SetDataPlace(0);
    TDataListRec row = Row(3);
    // A lock held by another transaction: the writer's nowait update fails.
    FbTransaction other(DM().IBDatabaseDEF, FbTransactionKind::ReadCommitted);
    // The other transaction's update holds the row lock on REC 3 until that transaction rolls
    // back.
    other.Start();
    FbStatement lock(DM().IBDatabaseDEF, other, "UPDATE DATALIST SET NENDO=9 WHERE REC=3");
    lock.Execute();
    // With the last argument false, the database error is thrown to the caller, and the writer's
    // transaction is not left running.
    EXPECT_THROW(ctl_.UpdateDataListRecord(row, true, false), EFbError);
    EXPECT_FALSE(DM().IBTransactionDEF.active());
    // With true, the error is shown as one message and the call returns false.
    EXPECT_FALSE(ctl_.UpdateDataListRecord(row, true, true));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.texts()[0].find("データリストの更新に失敗しました。"), std::string::npos);
    // Releases the row lock taken above.
    other.Rollback();
}

}  // namespace
}  // namespace rendo
