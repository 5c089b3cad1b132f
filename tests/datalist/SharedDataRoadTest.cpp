// A data set kept on a shared drive: its local working folder mapped back to
// the server path, and the fetch and store around a run with the list's
// KYOYULOCK and both copies' share states.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DataListFixture.h"
#include "datalist/SharedDataRoad.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::DataListFixture;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Slot 9 registered on the shared drive (folder "share"), not fetched yet.
class SharedDataTest : public DataListFixture {
protected:
    // Builds the server area drive_/sv0001 with a data file and an information file (fiscal year
    // 12, major version 8). It then points list row 9 at that area as shared and not locked, and
    // makes slot 9 the current data folder.
    void SetUp() override {
        DataListFixture::SetUp();
        MakeSlots(10);
        drive_ = (dir_ / "share" / "vadadorozor").string();
        // The area is named sv0001, the name NewServerFolderName gives while the server list is
        // empty, so the last test finds this very folder.
        server_ = JoinPath(drive_, "sv0001");
        fs::create_directories(server_);
        WriteFileBytes(DataFilePath(server_), "server books");
        TDataInfomationRec info;
        info.dataListName = Utf8ToSjis("しおさい");
        info.tradeName = Utf8ToSjis("株式会社しおさい商会");
        info.dataKind = DataKind::Corporation;
        // Fiscal year 12 is the value FetchAndStoreRoundTrip later expects to find copied into
        // DATALIST.NENDO.
        info.fiscalYear = 12;
        info.yearStart = "2024/04/01";
        info.yearEnd = "2025/03/31";
        info.versionMajor = 8;
        ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(server_), "", info));
        // PASNAME holds the server path, which is what ConvLocalPathToSharePath returns for the
        // slot. NETDRIVE=1 marks the row as shared, and KYOYULOCK=0 marks it as not taken out.
        Exec(
            {"UPDATE DATALIST SET ENTTEXT='しおさい', NETDRIVE=1, KYOYULOCK=0, DATATYPE=1, "
             "PASNAME='" +
             server_ + "' WHERE REC=9"});
        // Fetch and store below are given no folder of their own, only the control, so the current
        // data folder set here is the slot they act on.
        AppEnvironment().dataFolder = Slot(9);
    }
    // Returns row 9's lock flag: 1 after a fetch takes the data out, and 0 before that or once the
    // data is stored back.
    int Kyoyulock() { return QueryInt("SELECT KYOYULOCK FROM DATALIST WHERE REC=9"); }
    static TDataInfomationRec Info(const std::string& folder) {
        TDataInfomationRec r;
        // EXPECT rather than ASSERT, so a missing file records a failure and still returns a
        // default record whose fields then fail their checks.
        EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder), r));
        return r;
    }

    std::string drive_, server_;
};

TEST_F(SharedDataTest, AWorkingFolderConvertsBackToItsServerPath) {
    struct Case {
        std::string local;
        std::string share;
        int netdrive;
    };
    // A working folder, and any sub-folder under it, maps onto the same path under the server
    // area. A local slot with NETDRIVE 0 maps to itself. The lock reads 0 in every case, because
    // nothing has been fetched yet.
    const Case cases[] = {
        {Slot(9), server_, 1},
        {JoinPath(Slot(9), "0002"), JoinPath(server_, "0002"), 1},
        {Slot(3), Slot(3), 0},  // a local data set stays itself
    };
    for (const Case& c : cases) {
        TSharePath share;
        ASSERT_TRUE(ctl_.ConvLocalPathToSharePath(c.local, share)) << c.local;
        EXPECT_EQ(share.path, c.share) << c.local;
        EXPECT_EQ(share.NETDRIVE, c.netdrive) << c.local;
        EXPECT_EQ(share.KYOYULOCK, 0) << c.local;
    }
    TSharePath share;
    // A path made only of blanks (one half-width and one full-width space, converted to Shift_JIS)
    // is refused.
    EXPECT_FALSE(ctl_.ConvLocalPathToSharePath(Utf8ToSjis(" 　"), share));
    // A sub-folder resolves to the row of the slot that contains it.
    EXPECT_EQ(ctl_.GetRecNoFromPath(JoinPath(Slot(9), "0002")), 9);

    TDataSentakuRec rec;
    // The shared record carries both sides: PASNAME is the server path and DataFolder is the local
    // slot.
    ASSERT_TRUE(ctl_.LoadSharedRecord(Slot(9), rec));
    EXPECT_EQ(rec.REC, 9);
    EXPECT_EQ(rec.PASNAME, server_);
    EXPECT_EQ(rec.DataFolder, Slot(9));
    EXPECT_EQ(rec.NETDRIVE, 1);

    TDataListRec byPath;
    byPath.PASNAME = Slot(9);
    // The lookup is given only the local slot in PASNAME and still finds row 9, even though that
    // row stores the server path.
    ASSERT_TRUE(ctl_.GetDataListRecord(1, byPath, true));
    EXPECT_EQ(byPath.REC, 9);
    EXPECT_EQ(byPath.ENTTEXT, Utf8ToSjis("しおさい"));
}

TEST_F(SharedDataTest, FetchAndStoreRoundTrip) {
    // With the switch on, the fetch copies the server file into the slot, sets the lock and marks
    // both information files as taken out.
    ASSERT_EQ(FetchSharedData(ctl_, true), SharedFetch::Ready);
    EXPECT_EQ(ReadFileBytes(DataFilePath(Slot(9))), "server books");
    EXPECT_EQ(Kyoyulock(), 1);
    EXPECT_EQ(Info(server_).shareStatus, kShareStatusTakenOut);
    EXPECT_EQ(Info(Slot(9)).shareStatus, kShareStatusTakenOut);
    // Filled from the server copy's information, which the list mirrors.
    EXPECT_EQ(QueryInt("SELECT NENDO FROM DATALIST WHERE REC=9"), 12);
    // The fetch also records one row in SERVERDATALIST.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM SERVERDATALIST"), 1);

    // Held now: a second fetch has nothing to do.
    ASSERT_EQ(FetchSharedData(ctl_, true), SharedFetch::Ready);

    WriteFileBytes(DataFilePath(Slot(9)), "local work");
    // Without the automatic switch nothing is stored.
    EXPECT_EQ(StoreSharedData(ctl_), SharedStore::Done);
    EXPECT_EQ(ReadFileBytes(DataFilePath(server_)), "server books");
    EXPECT_EQ(Kyoyulock(), 1);

    // Turning autoSendSharedData on lets the same call copy the local work back, clear the lock
    // and mark both copies as home again.
    SysSettings().bits.autoSendSharedData = 1;
    ASSERT_EQ(StoreSharedData(ctl_), SharedStore::Done);
    EXPECT_EQ(ReadFileBytes(DataFilePath(server_)), "local work");
    EXPECT_EQ(Kyoyulock(), 0);
    EXPECT_EQ(Info(server_).shareStatus, kShareStatusHome);
    EXPECT_EQ(Info(Slot(9)).shareStatus, kShareStatusHome);
    // Neither the fetch nor either store may have shown a message; any text that did appear is
    // printed on failure.
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
}

TEST_F(SharedDataTest, WithoutTheAutomaticSwitchTheSelectionOpensAgain) {
    // With false, an unfetched data set is not fetched. The user is told that the selection screen
    // opens, and no file or lock is left behind.
    EXPECT_EQ(FetchSharedData(ctl_, false), SharedFetch::NotReady);
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{
                  "このデータは共有取得が行われていません。データ選択画面を開きます。"});
    EXPECT_FALSE(fs::exists(DataFilePath(Slot(9))));
    EXPECT_EQ(Kyoyulock(), 0);
}

TEST_F(SharedDataTest, AServerCopyTakenOutByAnotherOperatorIsRefused) {
    // The server copy is marked as taken out by operator 100000020 before the fetch.
    TDataInfomationRec info = Info(server_);
    info.shareStatus = kShareStatusTakenOut;
    info.shareOperatorCode = 100000020;
    ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(server_), "", info));
    EXPECT_EQ(FetchSharedData(ctl_, true), SharedFetch::Refused);
    EXPECT_EQ(Kyoyulock(), 0);
    // The refusal leaves the other operator's code in the server file.
    EXPECT_EQ(Info(server_).shareOperatorCode, 100000020);
}

TEST_F(SharedDataTest, AMissingServerAreaFetchesNothing) {
    // The whole server area is removed, so the single message's second line names the path that
    // was looked for.
    fs::remove_all(server_);
    EXPECT_EQ(FetchSharedData(ctl_, true), SharedFetch::NotReady);
    ASSERT_EQ(messages_.messages().size(), 1u);
    ASSERT_GE(messages_.messages()[0].lines.size(), 2u);
    EXPECT_EQ(messages_.messages()[0].lines[1].text, "共有データパス: " + server_);
    EXPECT_EQ(Kyoyulock(), 0);
}

// What went wrong with the shared copy is said in the two-line box, one
// statement a line.
TEST_F(SharedDataTest, SharedFetchAndStoreFailuresUseTheTwoLineBox) {
    TDM& dm = DM();
    // The damage-check setting is saved, so the second case can put it back after swapping it out.
    const auto setting = dm.damageCheckSetting;
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string first, second;
    };
    const Case cases[] = {
        {"server area gone",
         [&] {
             // The area is renamed rather than removed, so it can be renamed back for the second
             // case, which fetches from it.
             const fs::path moved = fs::path(server_).string() + ".away";
             fs::rename(server_, moved);
             EXPECT_EQ(FetchSharedData(ctl_, true), SharedFetch::NotReady);
             fs::rename(moved, server_);
         },
         "共有サーバーが起動していない、接続が切断されている または "
         "共有サーバー上のデータ領域が削除された可能性があります。",
         "共有データパス: " + server_},
        {"damaged copy not stored",
         [&] {
             ASSERT_EQ(FetchSharedData(ctl_, true), SharedFetch::Ready);
             // The fetch's messages are cleared, so only the store's message is left to check.
             messages_.clear();
             SysSettings().bits.autoSendSharedData = 1;
             // With the check switched on and the hook answering 0 for every folder, the store
             // reports a damaged copy and stops with NotStored.
             dm.damageCheckSetting = [] { return 1; };
             dm.SetDamageCheckHook([](const std::string&, const std::string&, bool) { return 0; });
             EXPECT_EQ(StoreSharedData(ctl_), SharedStore::NotStored);
             // Both hooks are restored inside the case, before the loop's assertions can end the
             // test.
             dm.SetDamageCheckHook(nullptr);
             dm.damageCheckSetting = setting;
         },
         "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。",
         "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared before each case, so exactly one message, in multi-line Information
        // form, is expected per case.
        messages_.clear();
        c.run();
        ASSERT_EQ(messages_.messages().size(), 1u);
        const Message& m = messages_.messages()[0];
        EXPECT_EQ(m.form, MessageForm::MultiLine);
        EXPECT_EQ(m.type, MsgType::Information);
        ASSERT_GE(m.lines.size(), 2u);
        EXPECT_EQ(m.lines[0].text, c.first);
        EXPECT_EQ(m.lines[1].text, c.second);
    }
}

TEST_F(SharedDataTest, ServerFolderNamesCountOnFromTheHighestListedArea) {
    // While the server list is empty, the next area name is sv0001.
    EXPECT_EQ(ctl_.NewServerFolderName(drive_, 1), "sv0001");
    ctl_.serverListMode = true;
    // In server-list mode the one folder on the drive comes back as a single row with the area's
    // path and the empty-area name.
    ASSERT_TRUE(ctl_.ServerExecute(true, drive_, 1, false));
    ASSERT_EQ(ctl_.rows.size(), 1u);
    TDataSentakuRec area = ctl_.rows[0];
    EXPECT_EQ(area.PASNAME, server_);
    EXPECT_EQ(area.ENTTEXT, EmptyAreaName());
    // Recording that row in the server list is what moves the next name on to sv0002.
    ASSERT_TRUE(ctl_.UpdateServerDataListRecord(area, true, true));
    EXPECT_EQ(ctl_.NewServerFolderName(drive_, 1), "sv0002");
    // Called with false, ServerExecute gives a single shared row with REC 1.
    ASSERT_TRUE(ctl_.ServerExecute(false, drive_, 2, false));
    ASSERT_EQ(ctl_.rows.size(), 1u);
    EXPECT_EQ(ctl_.rows[0].REC, 1);
    EXPECT_EQ(ctl_.rows[0].NETDRIVE, 1);
}

// A merged data set on the shared drive: the parent's area holds the
// members in sub-folders, which travel with it.
class MergedSharedDataTest : public SharedDataTest {
protected:
    // Turns the server copy into a merged parent (mergedKind 1 and GASSAN=1) and adds two members
    // in sub-folders 0001 and 0002, each with its own data file and information file.
    void SetUp() override {
        SharedDataTest::SetUp();
        TDataInfomationRec parent = Info(server_);
        parent.mergedKind = 1;
        ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(server_), "", parent));
        Exec({"UPDATE DATALIST SET GASSAN=1 WHERE REC=9"});
        for (int i = 1; i <= 2; ++i) {
            const std::string member = Member(server_, i);
            fs::create_directories(member);
            WriteFileBytes(DataFilePath(member), "member books " + std::to_string(i));
            TDataInfomationRec info;
            info.dataListName = Utf8ToSjis("しおさい支店" + std::to_string(i));
            info.dataKind = DataKind::Corporation;
            info.versionMajor = 8;
            ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(member), "", info));
        }
    }
    // Returns member i's folder under a parent: 0001 for i=1 and 0002 for any other i.
    static std::string Member(const std::string& folder, int i) {
        return JoinPath(folder, i == 1 ? "0001" : "0002");
    }
    // Returns the lock flag of one member's row in CHILD_DATALIST under row 9.
    int MemberLock(int rowNo) {
        return QueryInt("SELECT KYOYULOCK FROM CHILD_DATALIST WHERE REC=9 AND ROWNO=" +
                        std::to_string(rowNo));
    }
};

TEST_F(MergedSharedDataTest, MembersAreFetchedAndStoredWithTheParent) {
    // Fetching the parent brings both members with it. Their files land in the slot's sub-folders,
    // their child rows are locked, and their server information files are marked taken out.
    ASSERT_EQ(FetchSharedData(ctl_, true), SharedFetch::Ready);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadFileBytes(DataFilePath(Member(Slot(9), i))),
                  "member books " + std::to_string(i));
        EXPECT_EQ(MemberLock(i), 1);
        EXPECT_EQ(Info(Member(server_, i)).shareStatus, kShareStatusTakenOut);
    }
    // The child row's PASNAME is the member's folder on the server, not the local one.
    EXPECT_EQ(QueryText("SELECT PASNAME FROM CHILD_DATALIST WHERE REC=9 AND ROWNO=2"),
              Member(server_, 2));

    for (int i = 1; i <= 2; ++i)
        WriteFileBytes(DataFilePath(Member(Slot(9), i)), "member work " + std::to_string(i));
    SysSettings().bits.autoSendSharedData = 1;
    // The store sends every member back and releases each child lock as well as the parent's.
    ASSERT_EQ(StoreSharedData(ctl_), SharedStore::Done);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadFileBytes(DataFilePath(Member(server_, i))),
                  "member work " + std::to_string(i));
        EXPECT_EQ(MemberLock(i), 0);
        EXPECT_EQ(Info(Member(server_, i)).shareStatus, kShareStatusHome);
        EXPECT_EQ(Info(Member(Slot(9), i)).shareStatus, kShareStatusHome);
    }
    EXPECT_EQ(Kyoyulock(), 0);
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
}

// A member that another operator holds is not fetched; storing the parent
// back must not take that member off the server.
TEST_F(MergedSharedDataTest, AMemberNotFetchedStaysOnTheServer) {
    // Member 1 on the server is marked as held by operator 100000020 before the parent is fetched.
    TDataInfomationRec held = Info(Member(server_, 1));
    held.shareStatus = kShareStatusTakenOut;
    held.shareOperatorCode = 100000020;
    ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(Member(server_, 1)), "", held));

    ASSERT_EQ(FetchSharedData(ctl_, true), SharedFetch::Ready);
    // The held member's child row is never locked.
    EXPECT_EQ(MemberLock(1), 0);
    EXPECT_FALSE(fs::exists(DataFilePath(Member(Slot(9), 2))));

    SysSettings().bits.autoSendSharedData = 1;
    // The store leaves both server members with their original contents and keeps member 1's
    // holder unchanged.
    ASSERT_EQ(StoreSharedData(ctl_), SharedStore::Done);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadFileBytes(DataFilePath(Member(server_, i))),
                  "member books " + std::to_string(i));
    }
    EXPECT_EQ(Info(Member(server_, 1)).shareOperatorCode, 100000020);
}

}  // namespace
}  // namespace rendo
