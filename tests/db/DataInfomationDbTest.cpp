// The data information of a real data set: recorded on open and close, read
// back, and the data-use permission check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataInfomationRecording.h"
#include "db/DataInfomationTestPrint.h"
#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "db/FbError.h"
#include "db/SettingsRegistryFixture.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "text/Sjis.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// Gives the Shift_JIS bytes of a UTF-8 literal, so that expected names compare byte for byte with
// what the records and the information file hold.
std::string Sjis(const std::string& utf8) {
    return Utf8ToSjis(utf8);
}

// The whole text that IsUseData is expected to report on a refusal. It is compared whole, not by
// prefix as the failure messages further down are, so a change in wording breaks
// AnOperatorMayUseDataOnlyWithEveryFacility.
const std::string kNoRight =
    "このデータを扱う権限がありません。\r\r権限を付与するには、管理者でログインし「オペレータ"
    "登録」より[選択中のデータを処理します]にチェックを入れて下さい。";

// One company data set in its own folder, opened through DM() with use
// recording installed; stand-alone, through the embedded engine.
class DataInfoDbTest : public FbDatabaseTest {
protected:
    // Logs on stand-alone as operator 10003 of group 10000 and creates the books in folder_. Those
    // two codes recur below: in the OPCODE rows of the rights cases and in the operator expected
    // in the file.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Returning here keeps the rest from working on an environment the base left unprepared or
        // skipped.
        if (IsSkipped() || HasFatalFailure()) return;
        AppEnvironmentRec& env = AppEnvironment();
        env.connectionMode = ConnectionMode::StandAlone;
        env.hostName = "";
        // GetParam() is the FbPath of this instance, and the login is the one for that path.
        const FbLogin login = FbServiceLogin(GetParam());
        env.dbUser = login.user;
        env.dbPassword = login.password;
        env.groupId = 10000;
        env.operatorCode = 10003;
        env.operatorName = Sjis("山田太郎");
        env.jobLevel = 0;
        env.officeOperator = false;
        // Cleared here and again in TearDown, so that a dataRestrictionOff set by the rights test
        // does not carry into another test.
        SysSettings() = {};
        folder_ = dir_ / "0001";
        MakeCompany(folder_, 1);
        env.dataFolder = folder_.string();
        info_.connectionMode = ConnectionMode::StandAlone;
        // Installed last, once dataFolder names books that exist.
        InstallDataUseRecording(DM());
    }

    // The callbacks are cleared before the disconnect, so closing a data set that a failed test
    // left open runs no callback against this fixture. The disconnect runs even when the test
    // never connected.
    void TearDown() override {
        DM().onDataUse = nullptr;
        DM().onDataListUpdate = nullptr;
        DM().fnAccDatDisconnected("", false, false);
        SysSettings() = {};
    }

    // Builds the books that Expected() describes. SISETUMST holds four rows, one with a blank
    // code, and their SIWAKECOUNT values give 0+100+50 = 150 journal lines. The few SIWAKE rows
    // are what takes the total above that count. DATATYPE comes from dataType.
    void MakeCompany(const fs::path& folder, int dataType) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
        FbAttachment db;
        db.Create(Connection(folder / ProductInfo().dataFile), FbTestLogin());
        Exec(db, {CompanyTable("ACCDEF1"), CompanyTable("ACCVERSION"), CompanyTable("ACCREG"),
                  CompanyTable("SISETUMST"), CompanyTable("BUMONMST"), CompanyTable("SIWAKE"),
                  CompanyTable("OPDEFSISETU"), CompanyTable("OPLICENSE")});
        const std::string type = std::to_string(dataType);
        ExecUtf8(
            db,
            {
                "INSERT INTO ACCDEF1 (REC,ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,"
                "NENDO,KISHU,KIMATU,SITEN,BUMON,DATALOCK) VALUES (1,'オルヴァン商事（第１２期）'," +
                    type +
                    ",1,'0001','カブシキガイシャオルヴァンショウジ','株式会社オルヴァン商事',3,12,"
                    "'2024-04-01','2025-03-31',1,1,1)",
                "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2) VALUES (1,8,0,2)",
                "INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('基本設定','合算データ区分',"
                "'整数','1')",
                "INSERT INTO SISETUMST (SCODE,SNAME,SIWAKECOUNT) VALUES ('','',0)",
                "INSERT INTO SISETUMST (SCODE,SNAME,SIWAKECOUNT) VALUES ('00','本部',0)",
                "INSERT INTO SISETUMST (SCODE,SNAME,SIWAKECOUNT) VALUES ('01','本店',100)",
                "INSERT INTO SISETUMST (SCODE,SNAME,SIWAKECOUNT) VALUES ('02','大阪支店',50)",
                "INSERT INTO BUMONMST (BCODE,BNAME) VALUES ('01','営業部')",
                "INSERT INTO BUMONMST (BCODE,BNAME) VALUES ('02','管理部')",
                "INSERT INTO SIWAKE (REC,TAISHAKU,DELFLG,DDATE,KCODE) VALUES "
                "(1,1,1,'2024-05-01','100')",
                "INSERT INTO SIWAKE (REC,TAISHAKU,DELFLG,DDATE,KCODE) VALUES "
                "(2,1,2,'2024-05-01','100')",
                "INSERT INTO SIWAKE (REC,TAISHAKU,DELFLG,DDATE,KCODE) VALUES "
                "(3,3,2,'2024-05-01','100')",
            });
        // Closed before return, so that the first open through DM() or info_ is the only
        // attachment.
        db.Close();
    }

    // Changes the books directly, outside DM(), between uses. The attachment is closed again
    // because, through the server, an open attachment counts as another user of the data set (see
    // AnUnlockedDataSetIsInUseWhileAnotherConnectionHasIt).
    void ExecCompany(const std::vector<std::string>& statements) {
        FbAttachment db;
        db.Open(Connection(folder_ / ProductInfo().dataFile), FbTestLogin());
        ExecUtf8(db, statements);
        db.Close();
    }

    // Reads the file with LoadDataInfoFile, not through TDataInfomation, so a test sees exactly
    // what was written. A failed load is a non-fatal failure, and the record is returned as far as
    // it was filled.
    TDataInfomationRec ReadBack() {
        TDataInfomationRec r;
        EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder_.string()), r));
        return r;
    }

    // What the books of MakeCompany say, in a cleared record.
    TDataInfomationRec Expected() const {
        TDataInfomationRec r;
        // From DATALOCK=1 in ACCDEF1.
        r.updateLock = 1;
        r.dataListName = Sjis("オルヴァン商事（第１２期）");
        r.code = "0001";
        // DATATYPE 1 reads as Corporation. The server test shows 3 read as MedicalCorporation.
        r.dataKind = DataKind::Corporation;
        r.codeKind = 1;
        r.tradeName = Sjis("株式会社オルヴァン商事");
        r.kana = Sjis("カブシキガイシャオルヴァンショウジ");
        r.fiscalYear = 12;
        // The books hold '2024-04-01'. The record and the file use slashes.
        r.yearStart = "2024/04/01";
        r.yearEnd = "2025/03/31";
        r.personInCharge = 3;
        r.branchUse = 1;
        r.branchCount = 3;  // the blank code does not count
        r.departmentUse = 1;
        r.departmentCount = 2;
        // Every total below is the valid count plus some SIWAKE rows. Here, 150 + 2 = 152. All
        // totals the tests expect add the rows with TAISHAKU 1 and DELFLG 1 or 2. Initially those
        // are REC 1 and 2. REC 3 (TAISHAKU 3) never counts, nor does a row set to DELFLG 0.
        r.journalCount = 150;
        r.totalJournalCount = 152;
        r.versionMajor = 8;
        r.versionMinor2 = 2;
        // Taken from info_ rather than written out, so the expectation follows whatever name
        // VersionName gives 8.0.
        r.versionName = info_.VersionName(8, 0);
        r.mergedKind = 1;
        return r;
    }

    ScopedDbEnvironment scope_;
    // Collects the messages shown during a test. Most tests expect it empty, and the refusal and
    // failure tests expect exactly one message.
    RecordingMessenger messages_;
    fs::path folder_;
    // The object under test, used apart from DM(). Its connectionMode is set on its own, beside
    // AppEnvironment's.
    TDataInfomation info_;
};

TEST_P(DataInfoDbTest, OpeningWithUseRecordedMarksItInUseAndClosingFreesIt) {
    const std::string folder = folder_.string();
    // The third argument asks for the use to be recorded. While the data set is open, the file
    // carries status 2 and the logged-on operator.
    ASSERT_TRUE(DM().fnAccDatConnected("", folder, true));
    TDataInfomationRec inUse = Expected();
    inUse.status = 2;
    inUse.operatorCode = 10003;
    inUse.operatorName = Sjis("山田太郎");
    EXPECT_EQ(ReadBack(), inUse);

    DM().fnAccDatDisconnected(folder, true, false);
    // The close must really drop DM()'s connection, not just rewrite the file.
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    EXPECT_EQ(ReadBack(), Expected());
    const std::string bytes = ReadFileBytes(DataInfoFilePath(folder));
    // The operator keys are removed from the file at the close, not left blank.
    EXPECT_EQ(bytes.find("OPCODE"), std::string::npos);
    EXPECT_TRUE(messages_.texts().empty());
}

// Each use records the journal as it is then: a count kept for the close of
// one use is not the next use's.
TEST_P(DataInfoDbTest, EachUseRecordsTheJournalOfItsOwnOpen) {
    // Three opens in a row on the same books. Each one must count the journal afresh, not reuse
    // the count from the previous close.
    const std::string folder = folder_.string();
    struct Use {
        const char* name;
        std::vector<std::string> before;  // done to the books before the open
        int valid, total;
    };
    // Traced with the rule noted in Expected(). ALineCorrected adds REC 4 (1,1), so the total is
    // 150 + 3 = 153. ADeletionUndone sets REC 1 to DELFLG 0, which leaves REC 2 and 4, and adds 7
    // lines, so 157 + 2 = 159.
    const Use uses[] = {
        {"AsMade", {}, 150, 152},
        {"ALineCorrected",
         {"INSERT INTO SIWAKE (REC,TAISHAKU,DELFLG,DDATE,KCODE) VALUES (4,1,1,'2024-06-01','100')"},
         150,
         153},
        {"ADeletionUndoneAndLinesPosted",
         {"UPDATE SIWAKE SET DELFLG=0 WHERE REC=1",
          "UPDATE SISETUMST SET SIWAKECOUNT=SIWAKECOUNT+7 WHERE SCODE='02'"},
         157,
         159},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        // Runs while the data set is closed, since every iteration disconnects before the next
        // begins.
        if (!use.before.empty()) ExecCompany(use.before);
        TDataInfomationRec expected = Expected();
        expected.journalCount = use.valid;
        expected.totalJournalCount = use.total;
        ASSERT_TRUE(DM().fnAccDatConnected("", folder, true));
        // The open already writes the new total, so the count is taken at the open as well as at
        // the close.
        EXPECT_EQ(ReadBack().totalJournalCount, use.total);
        DM().fnAccDatDisconnected(folder, true, false);
        EXPECT_EQ(ReadBack(), expected);
    }
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DataInfoDbTest, RecordingUseKeepsATakenOutShareAndOtherModesWriteNothing) {
    const std::string folder = folder_.string();
    // A share taken out by operator 10007 that the books know nothing of. After a recorded use,
    // the share fields must survive while the rest is refreshed from the books.
    WriteFileBytes(DataInfoFilePath(folder), Sjis("[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=2\r\n"
                                                  "SHARE_OPCODE=10007\r\nSHARE_OPERATOR=鈴木\r\n"));
    ASSERT_TRUE(DM().fnAccDatConnected("", folder, true));
    DM().fnAccDatDisconnected(folder, true, false);
    TDataInfomationRec expected = Expected();
    expected.shareStatus = 2;
    expected.shareOperatorCode = 10007;
    expected.shareOperatorName = Sjis("鈴木");
    EXPECT_EQ(ReadBack(), expected);

    // Removed first, so that its absence afterwards proves client/server mode wrote nothing.
    fs::remove(DataInfoFilePath(folder));
    AppEnvironment().connectionMode = ConnectionMode::ClientServer;
    RecordDataUse(folder, 2);
    EXPECT_FALSE(fs::exists(DataInfoFilePath(folder)));
}

TEST_P(DataInfoDbTest, ALocalDataSetWithoutItsFileGetsItOnFirstRead) {
    TDataInfomationRec r;
    // There are books and no information file. The read builds the summary from the books and
    // writes the file, and DM()'s data connection stays closed.
    ASSERT_TRUE(info_.ReadDataInfo(folder_.string(), r));
    EXPECT_EQ(r, Expected());
    EXPECT_EQ(ReadBack(), Expected());
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
}

TEST_P(DataInfoDbTest, AnUnreadableDatabaseWithoutItsFileReadsAsNotReadable) {
    const fs::path broken = dir_ / "0002";
    fs::create_directories(broken);
    // A data file whose bytes are no database. The read still returns true, with status 0, and
    // leaves no information file behind.
    WriteFileBytes(broken / ProductInfo().dataFile, "not a database");
    TDataInfomationRec r;
    EXPECT_TRUE(info_.ReadDataInfo(broken.string(), r));
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(fs::exists(DataInfoFilePath(broken.string())));
}

TEST_P(DataInfoDbTest, FillsFromAClosedDatabaseAndLetsAMissingColumnThrough) {
    TDataInfomationRec r;
    // No data set is open, so GetDataInfoRec attaches to the books itself and closes again.
    ASSERT_TRUE(info_.GetDataInfoRec(r));
    EXPECT_EQ(r, Expected());
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());

    // An old data set without a column the summary reads.
    ExecCompany({"ALTER TABLE ACCDEF1 DROP BUMON"});
    try {
        // With BUMON dropped, the engine error comes out as an EFbError rather than a shown
        // message (messages_ stays empty), and the connection is still closed afterwards.
        info_.GetDataInfoRec(r);
        ADD_FAILURE() << "no error";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), 335544569);
    }
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DataInfoDbTest, RefreshesTheSummaryFromTheBooks) {
    const std::string folder = folder_.string();
    // A stale file: STATUS=3 and an old trade name, with no UPDATE_LOCK key.
    WriteFileBytes(DataInfoFilePath(folder),
                   "[DATASTS]\r\nSTATUS=3\r\n[DATAINFO]\r\nSHOUGOU=old\r\n");
    // Refreshing DATAINFO alone replaces the old trade name with the books' values. The status of
    // 3 and the missing lock, which reads as 0, stay as they were.
    ASSERT_TRUE(info_.RefreshIniFile(folder, "DATAINFO"));
    TDataInfomationRec expected = Expected();
    expected.status = 3;
    expected.updateLock = 0;  // DATASTS is left as it was
    EXPECT_EQ(ReadBack(), expected);

    ASSERT_TRUE(info_.RefreshIniFile(folder, "DATASTS"));
    // Refreshing DATASTS changes only the status in the expectation: updateLock is still expected
    // as 0.
    expected.status = 1;
    EXPECT_EQ(ReadBack(), expected);
}

TEST_P(DataInfoDbTest, UpdatesTheListNameAndTheUpdateLockOfTheBooks) {
    const std::string folder = folder_.string();
    TDataInfomationRec r;
    // Two leading blanks, 38 bytes, then a kanji pair. The expected 38 A's keep no leading blank
    // and no part of 漢字.
    r.dataListName = Sjis("  ") + std::string(38, 'A') + Sjis("漢字");  // cut inside 漢
    r.updateLock = 0;
    // Writes the list name and the update lock into the books. GetDataInfoRecOf reads them back
    // through a fresh attachment.
    info_.UpdateDataInfomation("", folder, r);
    ASSERT_TRUE(info_.GetDataInfoRecOf(folder, r));
    EXPECT_EQ(r.dataListName, std::string(38, 'A'));
    EXPECT_EQ(r.updateLock, 0);

    TDataInfomationRec unnamed;
    unnamed.updateLock = 1;
    // An empty list name leaves the stored name alone, while the lock is still written.
    info_.UpdateDataInfomation("", folder, unnamed);
    ASSERT_TRUE(info_.GetDataInfoRecOf(folder, r));
    EXPECT_EQ(r.dataListName, std::string(38, 'A'));
    EXPECT_EQ(r.updateLock, 1);
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    EXPECT_TRUE(messages_.texts().empty());
}

// One operator set-up for IsUseData. restrictionOff goes to SysSettings().dataRestrictionOff, and
// allowed is the expected result. With allowed false, the one message expected is kNoRight.
struct RightCase {
    const char* name;
    int dataType;
    int jobLevel;
    bool officeOperator;
    int restrictionOff;
    std::vector<std::string> assigned;  // OPDEFSISETU of the operator
    std::vector<std::string> licensed;  // OPLICENSE of the operator
    bool allowed;
};

// The books have the facilities 00, 01 and 02. An administrator (jobLevel 9), an office operator
// or restrictions turned off pass with no rows at all. Otherwise the operator needs an assignment
// and a licence for every facility. Data type 3 does not require 00: {01, 02} passes there, while
// {00, 01} does not.
const RightCase kRightCases[] = {
    {"Administrator", 1, 9, false, 0, {}, {}, true},
    {"OfficeOperator", 1, 0, true, 0, {}, {}, true},
    {"RestrictionOff", 1, 0, false, 1, {}, {}, true},
    {"LicensedForEveryFacility", 1, 0, false, 0, {"01"}, {"00", "01", "02"}, true},
    {"LicensedForSomeFacilities", 1, 0, false, 0, {"01"}, {"01", "02"}, false},
    {"NotAssignedToAFacility", 1, 0, false, 0, {}, {"00", "01", "02"}, false},
    {"MedicalHeadOfficeDoesNotCount", 3, 0, false, 0, {"01"}, {"01", "02"}, true},
    {"MedicalLicensedForSome", 3, 0, false, 0, {"01"}, {"00", "01"}, false},
};

TEST_P(DataInfoDbTest, AnOperatorMayUseDataOnlyWithEveryFacility) {
    for (const RightCase& c : kRightCases) {
        SCOPED_TRACE(c.name);
        // Both operator tables are emptied and DATATYPE reset first, so each case sees only its
        // own rows.
        std::vector<std::string> rows = {
            "DELETE FROM OPDEFSISETU", "DELETE FROM OPLICENSE",
            "UPDATE ACCDEF1 SET DATATYPE=" + std::to_string(c.dataType) + " WHERE REC=1"};
        for (const auto& s : c.assigned)
            rows.push_back("INSERT INTO OPDEFSISETU (OPCODE,SCODE) VALUES (10003,'" + s + "')");
        for (const auto& s : c.licensed)
            rows.push_back("INSERT INTO OPLICENSE (OPCODE,SCODE) VALUES (10003,'" + s + "')");
        // Another operator's rows never count.
        rows.push_back("INSERT INTO OPDEFSISETU (OPCODE,SCODE) VALUES (10004,'02')");
        rows.push_back("INSERT INTO OPLICENSE (OPCODE,SCODE) VALUES (10004,'02')");
        ExecCompany(rows);
        AppEnvironment().jobLevel = c.jobLevel;
        AppEnvironment().officeOperator = c.officeOperator;
        SysSettings().dataRestrictionOff = c.restrictionOff;
        // Cleared per case, so the expectation sees only this case's message.
        messages_.clear();

        EXPECT_EQ(info_.IsUseData(folder_.string()), c.allowed);
        EXPECT_EQ(messages_.texts(),
                  c.allowed ? std::vector<std::string>{} : std::vector<std::string>{kNoRight});
        EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    }
}

TEST_P(DataInfoDbTest, AFolderWithoutBooksMayBeUsedAndAFailedQueryMayNot) {
    // A folder with no books may be used.
    EXPECT_TRUE(info_.IsUseData((dir_ / "empty").string()));

    // Without OPLICENSE the query fails. That refuses the data set and reports one failure
    // message.
    ExecCompany({"DROP TABLE OPLICENSE"});
    EXPECT_FALSE(info_.IsUseData(folder_.string()));
    ASSERT_EQ(messages_.messages().size(), 1u);
    // Only the start is compared, so whatever follows the fixed text is not checked.
    EXPECT_EQ(messages_.texts()[0].rfind("データ使用権限の問い合わせに失敗しました。", 0), 0u);
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
}

// Client/server: the lock comes from the system database's data list, the
// rest from the books. The host 127.0.0.1 keeps the databases on the
// embedded engine; whether others have the books is asked of the server all
// the same, with the product's database account.
class DataInfoServerModeTest : public DataInfoDbTest {
protected:
    // Switches to client/server and creates the system database in dir_. Its DATALIST row locks
    // the folder written C:\VADADOROZOR\DATA\0001, for operator 15 of group 10000.
    void SetUp() override {
        DataInfoDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AppEnvironment().connectionMode = ConnectionMode::ClientServer;
        AppEnvironment().hostName = "127.0.0.1";
        AppEnvironment().systemFolder = dir_.path().string();
        info_.connectionMode = ConnectionMode::ClientServer;
        FbAttachment db;
        db.Create(Connection(dir_ / ProductInfo().dataDefFile), FbTestLogin());
        Exec(db, {SystemTable("OPERATOR"), SystemTable("DATALIST"),
                  "CREATE PROCEDURE LONGTOSHORTFILENAME (LONGNAME VARCHAR(255)) RETURNS "
                  "(SHORTNAME VARCHAR(255)) AS BEGIN SHORTNAME = LONGNAME; SUSPEND; END"});
        ExecUtf8(db, {"INSERT INTO OPERATOR (GROUPID,OPCODE,OPNAME) VALUES (10000,15,'佐藤花子')",
                      "INSERT INTO DATALIST (REC,GROUPID,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,"
                      "NENDO,KISHU,KIMATU,DATALOCK,TANTOU,UPDATE_LOCK,VER_TEXT,DATACODE) VALUES "
                      "(1,10000,'みなと','みなと精工','C:\\VADADOROZOR\\DATA\\0001',3,1,31,"
                      "'2024-03-21','2025-03-20',15,2,1,'１６版','0002')"});
        db.Close();
    }
    void TearDown() override {
        // The tests can leave the system database open, so it is closed here before the base
        // TearDown.
        if (DM().IBDatabaseDEF.isOpen()) DM().IBDatabaseDEF.Close();
        DataInfoDbTest::TearDown();
    }
    // The server checks the password and the embedded engine does not, so tests that go through
    // the server swap in the test login.
    static void UseTheServerAccount() {
        AppEnvironment().dbUser = FbTestLogin().user;
        AppEnvironment().dbPassword = FbTestLogin().password;
    }
    // Makes DATALIST_EX from DATALIST's DDL by renaming the table and its primary key. For
    // example, "DATALIST (" becomes "DATALIST_EX(", since 9 characters are replaced. If either
    // text is absent, find gives npos and replace throws.
    void AddExtraList() {
        FbAttachment db;
        db.Open(Connection(dir_ / ProductInfo().dataDefFile), FbTestLogin());
        std::string ddl = SystemTable("DATALIST");
        ddl.replace(ddl.find("DATALIST ("), 9, "DATALIST_EX");
        ddl.replace(ddl.find("PK_DATALIST"), 11, "PK_DATALIST_EX");
        Exec(db, {ddl});
        db.Close();
    }
};

TEST_P(DataInfoServerModeTest, ADataSetLockedByAnOperatorReadsFromTheDataList) {
    TDataInfomationRec r;
    // The folder is given in lower case, yet it matches the upper-case DATALIST row.
    ASSERT_TRUE(info_.ReadIniFile("", "c:\\vadadorozor\\data\\0001", r));
    TDataInfomationRec expected;
    expected.status = 3;
    // The operator code joins group and operator: 15 + 10000·10000 = 100000015.
    expected.operatorCode = 15 + 10000 * 10000;
    expected.operatorName = Sjis("佐藤花子");
    expected.dataListName = Sjis("みなと");
    expected.code = "0002";
    expected.dataKind = DataKind::MedicalCorporation;
    expected.codeKind = 1;
    expected.tradeName = Sjis("みなと精工");
    expected.fiscalYear = 31;
    expected.yearStart = "2024/03/21";
    expected.yearEnd = "2025/03/20";
    expected.personInCharge = 2;
    expected.updateLock = 1;
    expected.versionName = Sjis("１６版");
    EXPECT_EQ(r, expected);
    EXPECT_FALSE(DM().IBDatabaseDEF.isOpen());

    // Another group's lock is not this group's.
    AppEnvironment().groupId = 20000;
    ASSERT_TRUE(info_.ReadIniFile("", "c:\\vadadorozor\\data\\0001", r));
    EXPECT_EQ(r.status, 0);  // and there are no books at that path
}

// A slot of the standard place is DATALIST's, one of a numbered place
// DATALIST_EX's, whichever separator and case the folder is written in.
TEST_P(DataInfoServerModeTest, TheLockIsReadFromTheListOfTheFoldersPlace) {
    AddExtraList();
    struct Case {
        const char* folder;  // UTF-8
        const char* table;
    };
    const Case cases[] = {
        {"/srv/vadadorozor/data/0002", "DATALIST"},
        {"/SRV/Vadadorozor/Data/0003", "DATALIST"},
        {"C:\\VADADOROZOR\\DATA\\0004", "DATALIST"},
        {"c:\\vadadorozor/Data\\0005", "DATALIST"},
        {"/srv/vadadorozor/data01/0001", "DATALIST_EX"},
        {"C:\\VADADOROZOR\\DATA01\\0001", "DATALIST_EX"},
        {"/srv/vadadorozor/dataplace/0001", "DATALIST_EX"},
        {"/srv/表DATA/0001", "DATALIST_EX"},
        {"/srv/vadadorozor/data/0006/", "DATALIST"},
        {"/var/lib/firebird/3.0/data/vadadorozor/data01/0002", "DATALIST_EX"},
        {"/var/lib/firebird/3.0/data/vadadorozor/data/0007",
         "DATALIST"},  // the second byte of 表 is a backslash
    };
    // Starts at 10, clear of SetUp's REC 1, so no case repeats a key.
    int rec = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FbAttachment db;
        // Each row goes in through its own attachment, closed before the read.
        db.Open(Connection(dir_ / ProductInfo().dataDefFile), FbTestLogin());
        ExecUtf8(db, {std::string("INSERT INTO ") + c.table +
                      " (REC,GROUPID,ENTTEXT,PASNAME,DATALOCK) VALUES (" + std::to_string(rec++) +
                      ",10000,'みなと','" + c.folder + "',15)"});
        db.Close();
        TDataInfomationRec r;
        ASSERT_TRUE(info_.ReadIniFile("", c.folder, r));
        EXPECT_EQ(r.status, kDataStatusLocked);
        EXPECT_EQ(r.operatorCode, 15 + 10000 * 10000);
    }
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DataInfoServerModeTest, AnUnlockedDataSetIsInUseWhileAnotherConnectionHasIt) {
    RENDO_REQUIRE_FB_SERVER();
    AddExtraList();
    // Everything through the server, as another computer's connection is.
    UseTheServerAccount();
    AppEnvironment().hostName = "localhost";
    OpenUpFile(dir_ / ProductInfo().dataDefFile);
    OpenUpFile(folder_ / ProductInfo().dataFile);
    const std::string folder = folder_.string();
    TDataInfomationRec r;
    // With no other attachment, the record is just what the books say.
    ASSERT_TRUE(info_.ReadIniFile("", folder, r));
    EXPECT_EQ(r, Expected());

    FbAttachment other;
    // A second attachment through the server makes the same read report status 2. No information
    // file is written in this mode.
    other.Open(FbConnection(FbPath::Server, folder_ / ProductInfo().dataFile), FbTestLogin());
    ASSERT_TRUE(info_.ReadIniFile("", folder, r));
    TDataInfomationRec inUse = Expected();
    inUse.status = 2;
    EXPECT_EQ(r, inUse);
    other.Close();
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_FALSE(fs::exists(DataInfoFilePath(folder)));
}

// Through the server others may post while the data set is open: what the
// close records is counted at the close.
TEST_P(DataInfoServerModeTest, ALinePostedByAnotherWhileOpenIsCountedAtTheClose) {
    RENDO_REQUIRE_FB_SERVER();
    UseTheServerAccount();
    AppEnvironment().hostName = "localhost";
    OpenUpFile(dir_ / ProductInfo().dataDefFile);
    OpenUpFile(folder_ / ProductInfo().dataFile);
    std::vector<TDataInfomationRec> listed;
    // Collects each record the close hands to the data list.
    DM().onDataListUpdate = [&](const std::string&, const TDataInfomationRec& r) {
        listed.push_back(r);
    };
    const std::string folder = folder_.string();
    ASSERT_TRUE(DM().fnAccDatConnected("", folder, true));
    TDataInfomationRec atOpen;
    ASSERT_TRUE(info_.GetDataInfoRec(atOpen));
    // The counts at the open are those of MakeCompany.
    EXPECT_EQ(atOpen, Expected());

    FbAttachment other;
    other.Open(FbConnection(FbPath::Server, folder_ / ProductInfo().dataFile), FbTestLogin());
    // Posted by another attachment while the data set is open. This adds one line with DELFLG 2
    // and one to branch 01's count.
    ExecUtf8(other, {"INSERT INTO SIWAKE (REC,TAISHAKU,DELFLG,DDATE,KCODE) VALUES "
                     "(4,1,2,'2024-06-01','100')",
                     "UPDATE SISETUMST SET SIWAKECOUNT=SIWAKECOUNT+1 WHERE SCODE='01'"});
    other.Close();
    DM().fnAccDatDisconnected(folder, true, true);
    ASSERT_EQ(listed.size(), 1u);
    TDataInfomationRec expected = Expected();
    expected.journalCount = 151;
    expected.totalJournalCount = 154;
    EXPECT_EQ(listed[0], expected);
    EXPECT_FALSE(fs::exists(DataInfoFilePath(folder)));
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DataInfoServerModeTest, AFailedLockQueryIsReportedAndTheBooksAreReadAnyway) {
    RENDO_REQUIRE_FB_SERVER();
    UseTheServerAccount();
    // No DATALIST_EX, the list of data outside the data folder.
    TDataInfomationRec r;
    // DATALIST_EX was never made, so the lock query fails. The failure is reported once, and the
    // record still comes from the books.
    ASSERT_TRUE(info_.ReadIniFile("", folder_.string(), r));
    EXPECT_EQ(r, Expected());
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_EQ(messages_.texts()[0].rfind("ロック情報の取得に失敗しました。", 0), 0u);
}

// The server will not say whether others have the books (here it refuses
// the password, which the embedded engine never checks): the data set is
// refused with the reason, not taken for free.
TEST_P(DataInfoServerModeTest, AUseThatCannotBeCheckedRefusesTheDataSet) {
    RENDO_REQUIRE_FB_SERVER();
    AddExtraList();
    AppEnvironment().dbUser = FbTestLogin().user;
    // A wrong password that only the server rejects.
    AppEnvironment().dbPassword = "not-" + FbTestLogin().password;
    TDataInfomationRec r;
    ASSERT_TRUE(info_.ReadIniFile("", folder_.string(), r));
    // The data set reads as unreadable rather than free, with one message and the data connection
    // closed.
    EXPECT_EQ(r.status, kDataStatusUnreadable);
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_EQ(messages_.texts()[0].rfind("データベースの使用情報の取得に失敗しました。\r他で使用中"
                                         "かどうかを確認できないため、このデータは開けません。",
                                         0),
              0u)
        << messages_.texts()[0];
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
}

// Both suites run on the embedded path only, and FbInstanceName names the instance.
INSTANTIATE_TEST_SUITE_P(Embedded, DataInfoServerModeTest, ::testing::Values(FbPath::Embedded),
                         FbInstanceName);

INSTANTIATE_TEST_SUITE_P(Embedded, DataInfoDbTest, ::testing::Values(FbPath::Embedded),
                         FbInstanceName);

}  // namespace
}  // namespace rendo::test
