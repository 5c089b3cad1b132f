// The shared-data list on a drive of its own: areas found by a rescan, the
// copy check of a paste, the limit on areas, and the selection's fetch and
// store of a shared data set.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "DataListFixture.h"
#include "datalist/DataSentakuController.h"
#include "datalist/ServerSentakuController.h"
#include "datalist/SharedAreas.h"
#include "db/DataInfomationFile.h"
#include "platform/Path.h"
#include "support/RecordingUi.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::DataListFixture;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Builds an info record with one name used for both the list name and the trade name, stored in
// Shift_JIS. Kishu becomes the year start; the code, year end, fiscal year and version are fixed.
// Differences between two records therefore come only from the name, year start and journal count.
TDataInfomationRec Company(const char* name, const char* kishu, int journals) {
    TDataInfomationRec info;
    info.dataListName = Utf8ToSjis(name);
    info.tradeName = Utf8ToSjis(name);
    info.code = "S001";
    info.dataKind = DataKind::Corporation;
    info.codeKind = 1;
    info.fiscalYear = 12;
    info.yearStart = kishu;
    info.yearEnd = "2025/03/31";
    info.totalJournalCount = journals;
    info.versionMajor = 8;
    return info;
}

// A drive (ORVANE_SHARED_DRIVES) whose share folder holds sv0001 with a data
// set and sv0002 without one.
class ServerSentakuTest : public DataListFixture {
protected:
    // drive_ is the vadadorozor folder inside share, while the variable names share itself. The
    // open is then expected to report share as the drive root.
    void SetUp() override {
        DataListFixture::SetUp();
        drive_ = (dir_ / "share" / "vadadorozor").string();
        MakeArea("sv0001", Company("しおさい商会", "2024/04/01", 120), "server books");
        fs::create_directories(Area("sv0002"));
        env_.emplace("ORVANE_SHARED_DRIVES", (dir_ / "share").string());
    }
    std::string Area(const std::string& name) const { return JoinPath(drive_, name); }
    void MakeArea(const std::string& name, const TDataInfomationRec& info,
                  const std::string& books) {
        fs::create_directories(Area(name));
        WriteFileBytes(DataFilePath(Area(name)), books);
        // ASSERT_TRUE inside a helper returns only from the helper; the test goes on.
        ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(Area(name)), "", info));
    }
    // A load failure is recorded, and a default record is returned.
    static TDataInfomationRec Info(const std::string& folder) {
        TDataInfomationRec r;
        EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder), r));
        return r;
    }
    // Returns -1 after recording a failure when no row has that path.
    int IndexOf(const TServerSentakuController& c, const std::string& path) {
        for (int i = 0; i < c.RowCount(); ++i)
            if (c.Row(i).PASNAME == path) return i;
        ADD_FAILURE() << "no row for " << path;
        return -1;
    }

    std::string drive_;
    // Held in an optional so a test can reset it and drop the variable.
    std::optional<test::ScopedEnv> env_;
    test::RecordingProgress progress_;
};

TEST_F(ServerSentakuTest, TheFirstOpeningRescansTheDriveIntoTheServerList) {
    TServerSentakuController c;
    c.Open("");
    ASSERT_TRUE(c.HasDrive());
    EXPECT_EQ(c.DriveRoot(), (dir_ / "share").string());
    // Two rows: sv0001 with its data set, and sv0002 as an empty area.
    ASSERT_EQ(c.RowCount(), 2);
    const TDataListRec& named = c.Row(IndexOf(c, Area("sv0001")));
    EXPECT_EQ(SjisToUtf8(named.ENTTEXT), "しおさい商会");
    EXPECT_EQ(named.NENDO, 12);
    EXPECT_EQ(SjisToUtf8(c.Row(IndexOf(c, Area("sv0002"))).ENTTEXT), kEmptyAreaUtf8);
    // The rescan also writes its rows into SERVERDATALIST.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM SERVERDATALIST"), 2);
    // sv0001 and sv0002 are taken, so the next proposed name is sv0003.
    EXPECT_EQ(c.ProposedAreaName(), "sv0003");
}

TEST_F(ServerSentakuTest, WithoutADriveOnlyTheNotFoundItemIsOffered) {
    // The fixture's setting is reset and the variable is also explicitly unset. The open then
    // finds no drive whatever the outer environment holds.
    env_.reset();
    test::ScopedEnv none("ORVANE_SHARED_DRIVES", std::nullopt);
    TServerSentakuController c;
    c.Open("");
    EXPECT_FALSE(c.HasDrive());
    EXPECT_EQ(c.DriveTexts(), std::vector<std::string>{"[vadadorozor]が見つかりません"});
    EXPECT_EQ(c.KeyCaptions(true), ServerKeyCaptions{});
}

// A paste whose check finds differences goes on only when they are agreed to.
TEST_F(ServerSentakuTest, APasteOverDifferentBooksNeedsTheAgreement) {
    // Against sv0001, this area differs in name and year start and has more journals (500 against
    // 120). Each difference gives three message lines and a blank, so twelve lines in all.
    MakeArea("sv0003", Company("みなと物産", "2023/04/01", 500), "other books");
    TServerSentakuController c;
    c.Open("");
    c.SetCurrent(IndexOf(c, Area("sv0001")));
    // The first CopyOrPaste on a row marks it as the copy source and leaves the paste pending.
    ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pending);
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusCopySource);
    // While a copy is pending, the second key caption changes to paste.
    EXPECT_EQ(c.KeyCaptions(true)[1], "F2:貼り付け");

    c.SetCurrent(IndexOf(c, Area("sv0003")));
    messages_.setNextAnswer(mrCancel);
    EXPECT_EQ(c.CopyOrPaste(), AreaCopyResult::Refused);
    ASSERT_EQ(messages_.messages().size(), 1u);
    const Message& box = messages_.messages()[0];
    EXPECT_EQ(box.caption, "データ照合チェックの結果");
    EXPECT_EQ(box.agreeCaption, "データ貼り付け処理の続行に同意します。");
    std::vector<std::string> lines;
    for (const MessageLine& l : box.lines) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "会社名に違いがありました。", "　【貼り付け元】：しおさい商会",
                         "　【貼り付け先】：みなと物産", "", "期首に違いがありました。",
                         "　【貼り付け元】：2024/04/01", "　【貼り付け先】：2023/04/01", "",
                         "仕訳件数(修正・削除仕訳含む)が減っています。", "　【貼り付け元】：120 件",
                         "　【貼り付け先】：500 件", ""}));
    // Declined: the target keeps its books and the source is free again.
    EXPECT_EQ(ReadFileBytes(DataFilePath(Area("sv0003"))), "other books");
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusFree);
    EXPECT_FALSE(c.CopyPending());

    // A new paste must first mark the source again, since the refusal ended the last copy.
    c.SetCurrent(IndexOf(c, Area("sv0001")));
    ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pending);
    c.SetCurrent(IndexOf(c, Area("sv0003")));
    messages_.setNextAnswer(mrOk);
    // The paste goes on only with both an OK answer and the agreement box ticked.
    messages_.setNextAgreement(true);
    ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pasted);
    EXPECT_EQ(ReadFileBytes(DataFilePath(Area("sv0003"))), "server books");
    const TDataInfomationRec pasted = Info(Area("sv0003"));
    // The pasted copy takes the source's list name plus the ～コピー suffix.
    EXPECT_EQ(SjisToUtf8(pasted.dataListName), "しおさい商会～コピー");
    EXPECT_EQ(pasted.status, kDataStatusFree);
    EXPECT_EQ(pasted.shareStatus, kShareStatusHome);
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusFree);
    // The server list row of the target is updated with the new name as well.
    EXPECT_EQ(
        QueryText("SELECT ENTTEXT FROM SERVERDATALIST WHERE PASNAME='" + Area("sv0003") + "'"),
        "しおさい商会～コピー");
}

TEST_F(ServerSentakuTest, EqualBooksAndAnEmptyAreaPasteWithoutAsking) {
    // Same name and year start, and 100 journals against the source's 120: the count has not
    // decreased, so the check finds nothing to ask about.
    TDataInfomationRec same = Company("しおさい商会", "2024/04/01", 100);
    MakeArea("sv0003", same, "older books");
    for (const char* target : {"sv0003", "sv0002"}) {
        // SCOPED_TRACE tags any failure with the target being pasted onto.
        SCOPED_TRACE(target);
        TServerSentakuController c;
        c.Open("");
        c.SetCurrent(IndexOf(c, Area("sv0001")));
        ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pending);
        c.SetCurrent(IndexOf(c, Area(target)));
        EXPECT_EQ(c.CopyOrPaste(), AreaCopyResult::Pasted);
        EXPECT_EQ(ReadFileBytes(DataFilePath(Area(target))), "server books");
        // messages_ is never cleared in this loop, so an empty list proves that neither paste
        // asked.
        EXPECT_TRUE(messages_.messages().empty());
    }
}

TEST_F(ServerSentakuTest, CancellingACopyFreesTheSource) {
    TServerSentakuController c;
    c.Open("");
    c.SetCurrent(IndexOf(c, Area("sv0001")));
    ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pending);
    // Pasting onto the source itself gives the copy up.
    EXPECT_EQ(c.CopyOrPaste(), AreaCopyResult::Cancelled);
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusFree);
    // A copy still pending when the list closes also frees the source.
    ASSERT_EQ(c.CopyOrPaste(), AreaCopyResult::Pending);
    c.Close();
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusFree);
}

TEST_F(ServerSentakuTest, TheTwoThousandFirstAreaIsRefused) {
    // 1,999 listed areas besides sv0001 and sv0002 (added by the first rescan).
    TServerSentakuController first;
    first.Open("");
    std::string digits = "SELECT 0 AS V FROM RDB$DATABASE";
    for (int d = 1; d <= 9; ++d)
        digits += " UNION ALL SELECT " + std::to_string(d) + " FROM RDB$DATABASE";
    Exec(
        {"INSERT INTO SERVERDATALIST(GROUPID,DRIVELETTER,REC,ENTTEXT,PASNAME) "
         "WITH D AS (" +
         digits +
         "), N AS (SELECT A.V*1000+B.V*100+C.V*10+E.V AS I "
         "FROM D A, D B, D C, D E) SELECT 10000,'" +
         drive_.substr(0, 1) + "',I,'空き領域','" + drive_ +
         "/x' || LPAD(CAST(I AS VARCHAR(4)),4,'0') "
         "FROM N WHERE I BETWEEN 3 AND 2000"});
    TServerSentakuController c;
    c.Open("");
    ASSERT_EQ(c.List().RecCount(), 2000);
    // At 2000 rows the add is refused.
    EXPECT_EQ(c.CheckAddArea(), AreaAddCheck::Refused);
    EXPECT_TRUE(messages_.shown("これ以上の領域追加は行えません。(最大2000件)"));

    // Removing one row brings the list below the limit, so the add is offered again after a
    // reopen.
    Exec({"DELETE FROM SERVERDATALIST WHERE REC=2000"});
    c.Open("");
    EXPECT_EQ(c.CheckAddArea(), AreaAddCheck::Ask);
}

TEST_F(ServerSentakuTest, ANewAreaIsCreatedInLowerCaseOnce) {
    TServerSentakuController c;
    c.Open("");
    // The name is trimmed and lower-cased: " Kaisha1 " becomes the folder kaisha1.
    ASSERT_EQ(c.AddArea(" Kaisha1 "), AreaAddResult::Added);
    EXPECT_TRUE(fs::is_directory(Area("kaisha1")));
    ASSERT_GE(c.Current(), 0);
    EXPECT_EQ(c.Row(c.Current()).PASNAME, Area("kaisha1"));
    EXPECT_EQ(SjisToUtf8(c.Row(c.Current()).ENTTEXT), kNewAreaUtf8);
    EXPECT_EQ(c.AddArea("kaisha1"), AreaAddResult::Exists);
    // A name of only a full-width space counts as empty.
    EXPECT_EQ(c.AddArea("　"), AreaAddResult::Nothing);
    EXPECT_EQ(c.AddArea(".."), AreaAddResult::Failed);
    // The three rows are sv0001, sv0002 and kaisha1; the refused adds added nothing.
    EXPECT_EQ(c.RowCount(), 3);
}

TEST_F(ServerSentakuTest, DeletingAnAreaNeedsTheAgreement) {
    TServerSentakuController c;
    c.Open("");
    c.SetCurrent(IndexOf(c, Area("sv0001")));
    messages_.setNextAnswer(mrCancel);
    // Declining leaves both the folder and its row in place.
    EXPECT_EQ(c.Delete(), AreaDeleteResult::Declined);
    EXPECT_TRUE(fs::exists(Area("sv0001")));
    messages_.setNextAnswer(mrOk);
    messages_.setNextAgreement(true);
    EXPECT_EQ(c.Delete(), AreaDeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(Area("sv0001")));
    // Only sv0002 is left, in the controller and in SERVERDATALIST.
    EXPECT_EQ(c.RowCount(), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM SERVERDATALIST"), 1);
}

TEST_F(ServerSentakuTest, ASearchFiltersTheAreasAndIsKeptForTheOperator) {
    TDataInfomationRec other = Company("みなと物産", "2024/04/01", 10);
    other.code = "M001";
    MakeArea("sv0003", other, "other books");
    TServerSentakuController c;
    c.Open("");
    ASSERT_EQ(c.RowCount(), 3);
    TDataKensakuRec conditions = c.SearchConditions();
    conditions.DATACODE = "s0";  // a code prefix, compared upper-cased
    // "s0" upper-cased is a prefix of S001 but not of M001, and sv0002 has no data set; only
    // sv0001 stays.
    c.ApplySearch(conditions);
    ASSERT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.Row(0).PASNAME, Area("sv0001"));
    // The conditions are stored as typed, not upper-cased, under LISTTYPE 1.
    EXPECT_EQ(QueryText("SELECT DATACODE FROM KENSAKUJYOKEN WHERE LISTTYPE=1"), "s0");
    c.ClearSearch();
    EXPECT_EQ(c.RowCount(), 3);
}

// The details of an area left in use: a state cleared on OK frees it, one
// cleared on Cancel does not.
TEST_F(ServerSentakuTest, TheDetailsFreeAnAreaLeftInUseOnlyOnOk) {
    TDataInfomationRec inUse = Company("しおさい商会", "2024/04/01", 120);
    inUse.status = kDataStatusLocked;
    inUse.operatorCode = 100000020;
    ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(Area("sv0001")), "", inUse));
    TServerSentakuController c;
    c.Open("");
    // Refresh rereads the areas, so the row shows the lock saved above in DATALOCK.
    c.Refresh();
    const int row = IndexOf(c, Area("sv0001"));
    ASSERT_EQ(c.Row(row).DATALOCK, 1);
    c.SetCurrent(row);
    SyosaiParams params;
    ASSERT_TRUE(c.BeginDetails(params));
    EXPECT_TRUE(params.fromSharedList);
    EXPECT_TRUE(params.nameReadOnly);
    EXPECT_EQ(params.folder, Area("sv0001"));
    SyosaiResults results;
    results.clearStatus = true;
    // With clearStatus set, Cancel still leaves the area locked; only OK frees it and resets
    // DATALOCK in the list.
    c.EndDetails(SyosaiDialogResult::Cancelled, results);
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusLocked);
    c.EndDetails(SyosaiDialogResult::Ok, results);
    EXPECT_EQ(Info(Area("sv0001")).status, kDataStatusFree);
    EXPECT_EQ(
        QueryInt("SELECT DATALOCK FROM SERVERDATALIST WHERE PASNAME='" + Area("sv0001") + "'"), 0);
}

// The selection's "共有取得" on a blank slot and "共有保管" back.
class SharedSelectionTest : public ServerSentakuTest {
protected:
    void SetUp() override {
        ServerSentakuTest::SetUp();
        // Five local slots are made for the selection to list.
        MakeSlots(5);
    }
    // Child rows are skipped, so only a top-level slot with that REC matches.
    int SlotIndex(TDataSentakuController& s, int rec) {
        for (int i = 0; i < s.RowCount(); ++i)
            if (s.Row(i).REC == rec && !s.IsChild(i)) return i;
        ADD_FAILURE() << "no slot " << rec;
        return -1;
    }
    // KYOYULOCK is read from the slot's DATALIST row.
    int Kyoyulock(int rec) {
        return QueryInt("SELECT KYOYULOCK FROM DATALIST WHERE REC=" + std::to_string(rec));
    }
};

TEST_F(SharedSelectionTest, ADataSetIsFetchedIntoABlankSlotAndStoredBack) {
    TDataSentakuController s;
    s.Open({});
    s.SetCurrent(SlotIndex(s, 3));
    // A blank slot can fetch shared data but has nothing to store.
    ASSERT_TRUE(s.CanFetchShared());
    EXPECT_FALSE(s.CanStoreShared());
    // NeedArea means the caller must pick an area; FetchIntoBlankRow then completes the fetch with
    // its path and name.
    ASSERT_EQ(s.FetchShared(), SharedFetchStep::NeedArea);
    ASSERT_TRUE(s.FetchIntoBlankRow(Area("sv0001"), Utf8ToSjis("しおさい商会")));
    EXPECT_EQ(ReadFileBytes(DataFilePath(Slot(3))), "server books");
    // After the fetch the slot is locked, records the area's path, and the area is marked as taken
    // out.
    EXPECT_EQ(Kyoyulock(3), 1);
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST WHERE REC=3"), Area("sv0001"));
    EXPECT_EQ(Info(Area("sv0001")).shareStatus, kShareStatusTakenOut);

    s.SetCurrent(SlotIndex(s, 3));
    ASSERT_TRUE(s.CanStoreShared());
    // The local change makes the store visible on the server.
    WriteFileBytes(DataFilePath(Slot(3)), "local work");
    messages_.setNextAnswer(mrYes);
    ASSERT_TRUE(s.StoreShared());
    EXPECT_EQ(ReadFileBytes(DataFilePath(Area("sv0001"))), "local work");
    EXPECT_EQ(Kyoyulock(3), 0);
    EXPECT_EQ(Info(Area("sv0001")).shareStatus, kShareStatusHome);

    // Stored on the server now: fetched again from its row, after the question.
    s.SetCurrent(SlotIndex(s, 3));
    ASSERT_TRUE(s.CanFetchShared());
    messages_.setNextAnswer(mrYes);
    // The row already records its area, so the fetch completes without asking for one.
    EXPECT_EQ(s.FetchShared(), SharedFetchStep::Done);
    EXPECT_EQ(Kyoyulock(3), 1);
}

TEST_F(SharedSelectionTest, AMergedAreaWithADamagedMemberIsNotFetched) {
    TDataInfomationRec parent = Company("みなとグループ合算", "2024/04/01", 10);
    parent.mergedKind = 1;
    MakeArea("sv0003", parent, "parent books");
    const std::string member = JoinPath(Area("sv0003"), "0001");
    TDataInfomationRec broken = Company("みなと物産", "2024/04/01", 10);
    // One damaged member inside the merged area is enough for a refusal.
    broken.status = kDataStatusDamaged;
    fs::create_directories(member);
    WriteFileBytes(DataFilePath(member), "member books");
    ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(member), "", broken));

    // The shared-data list refuses to choose it.
    TServerSentakuController c;
    c.Open("");
    c.SetCurrent(IndexOf(c, Area("sv0003")));
    // Stay means the list stays open and nothing is chosen.
    EXPECT_EQ(c.Select(), ServerSelectResult::Stay);
    EXPECT_TRUE(messages_.shown("共有サーバー上のデータが破損しているため"));
    // Cleared so the check after the fetch sees only the fetch's message.
    messages_.clear();

    // And the fetch itself refuses it.
    TDataSentakuController s;
    s.Open({});
    s.SetCurrent(SlotIndex(s, 2));
    ASSERT_EQ(s.FetchShared(), SharedFetchStep::NeedArea);
    EXPECT_FALSE(s.FetchIntoBlankRow(Area("sv0003"), parent.dataListName));
    EXPECT_TRUE(messages_.shown("共有サーバー上のデータが破損しているため"));
    // The refused fetch copied nothing, took no lock, and left the area at home.
    EXPECT_FALSE(fs::exists(DataFilePath(Slot(2))));
    EXPECT_EQ(Kyoyulock(2), 0);
    EXPECT_EQ(Info(Area("sv0003")).shareStatus, kShareStatusHome);
}

}  // namespace
}  // namespace rendo
