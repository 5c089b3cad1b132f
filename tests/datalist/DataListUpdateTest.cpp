// Closing a user database with "update data list" brings the data list row
// of its folder up to date with the data set's own summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "datalist/DataListUpdate.h"
#include "db/DataInfomation.h"
#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "db/SettingsRegistryFixture.h"
#include "env/ProductInfo.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::DataListFixture;

// Every column the close may write, as one line of text.
const std::string kRowText =
    "SELECT GROUPID||'|'||COALESCE(DATACODE,'')||'|'||ENTTEXT||'|'||SHOUGOU||'|'||NENDO||'|'||"
    "CAST(CAST(KISHU AS DATE) AS VARCHAR(10))||'|'||CAST(CAST(KIMATU AS DATE) AS VARCHAR(10))||"
    "'|'||DATATYPE||'|'||CODETYPE||'|'||TANTOU||'|'||VER_MAJOR||'.'||VER_MINOR1||'.'||"
    "VER_MINOR2||'|'||COALESCE(VER_TEXT,'')||'|'||GASSAN||'|'||DATALOCK||'|'||UPDATE_LOCK "
    "FROM DATALIST WHERE REC=";

// Slot 3 holds a data set whose list row is out of date; the data module
// updates the list on close.
class DataListUpdateTest : public DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        AppEnvironmentRec& env = AppEnvironment();
        const FbLogin login = test::FbServiceLogin(test::FbPath::Embedded);
        env.dbUser = login.user;
        env.dbPassword = login.password;
        env.hostName = "";
        MakeSlots(8);
        // Slot 3 is given stale values in every column the close may write, so the test can tell
        // which ones are replaced.
        Exec(
            {"UPDATE DATALIST SET GROUPID=10000, DATACODE='9999', ENTTEXT='一覧の名前', "
             "SHOUGOU='旧商号', NENDO=1, KISHU='2001-01-01', KIMATU='2001-12-31', DATATYPE=2, "
             "CODETYPE=0, TANTOU=9, VER_MAJOR=7, VER_MINOR1=1, VER_MINOR2=1, VER_TEXT='旧版', "
             "GASSAN=0, DATALOCK=0, UPDATE_LOCK=0 WHERE REC=3"});
        // Hooks the list update into the data module's close; TearDown unhooks it.
        InstallDataListUpdate(DM());
    }

    void TearDown() override {
        // Unhooked before disconnecting, so the close below cannot write to the list; the
        // disconnect with no folder releases whatever user database a test may have left
        // connected.
        DM().onDataListUpdate = nullptr;
        DM().fnAccDatDisconnected("", false, false);
        DataListFixture::TearDown();
    }

    // The user database of a data set in folder, from the books' own tables.
    void MakeCompany(const std::string& folder, const std::string& kishu,
                     const std::string& kimatu) {
        fs::create_directories(folder);
        FbAttachment db;
        // Creates the user database file, named by the product's data file, in the folder.
        db.Create(
            test::FbConnection(test::FbPath::Embedded, fs::path(folder) / ProductInfo().dataFile),
            test::FbTestLogin());
        // A single company row, version 8.0.2, and a setting row with the value 1. The expected
        // row takes its GASSAN of 1 from that setting.
        std::vector<std::string> sql = {
            test::CompanyTable("ACCDEF1"),
            test::CompanyTable("ACCVERSION"),
            test::CompanyTable("ACCREG"),
            test::CompanyTable("SISETUMST"),
            test::CompanyTable("BUMONMST"),
            test::CompanyTable("SIWAKE"),
            "INSERT INTO ACCDEF1 (REC,ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,"
            "NENDO,KISHU,KIMATU,SITEN,BUMON,DATALOCK) VALUES (1,'オルヴァン商事（第１２期）',1,1,"
            "'0001','カブシキガイシャオルヴァンショウジ','株式会社オルヴァン商事',3,12," +
                kishu + "," + kimatu + ",0,0,1)",
            "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2) VALUES (1,8,0,2)",
            "INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('基本設定','合算データ区分',"
            "'整数','1')",
        };
        for (const std::string& s : sql) {
            // Each statement runs in its own committed transaction, and its text is converted to
            // SJIS first.
            FbTransaction tr(db, FbTransactionKind::ReadCommitted);
            tr.Start();
            FbStatement st(db, tr, Utf8ToSjis(s));
            st.Execute();
            tr.Commit();
        }
        db.Close();
    }

    void OpenAndClose(const std::string& folder, bool updateDataList) {
        ASSERT_TRUE(DM().fnAccDatConnected("", folder, false));
        // The last argument selects whether the close updates the list row; in either case the
        // user database must be closed afterwards.
        EXPECT_TRUE(DM().fnAccDatDisconnected(folder, false, updateDataList));
        EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    }

    // One row as a single pipe-joined line, in the column order of kRowText.
    std::string Row(int rec) { return QueryText(kRowText + std::to_string(rec)); }
    std::string AllRows() {
        std::string all;
        for (int rec = 1; rec <= 8; ++rec) all += Row(rec) + "\n";
        return all;
    }
};

TEST_F(DataListUpdateTest, TheRowTakesTheDataSetsFactsAndKeepsItsOwn) {
    MakeCompany(Slot(3), "'2024-04-01'", "'2025-03-31'");
    OpenAndClose(Slot(3), true);
    // The list name, the lock and the update lock are the list's own.
    const std::string versionText = SjisToUtf8(TDataInfomation().VersionName(8, 0));
    // The code, trade name, year, dates, kinds, person in charge, version and GASSAN come from the
    // books. The list name set in SetUp stays, and DATALOCK stays 0 although the books hold 1.
    EXPECT_EQ(Row(3),
              "10000|0001|一覧の名前|株式会社オルヴァン商事|12|2024-04-01|2025-03-31|"
              "1|1|3|8.0.2|" +
                  versionText + "|1|0|0");
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataListUpdateTest, DatesThatDoNotParseAreDayZero) {
    TDataInfomationRec info;
    info.code = "0002";
    info.tradeName = Utf8ToSjis("日付なし商会");
    info.yearStart = "";
    info.yearEnd = "2025/13/45";
    // Called directly with only a code and a trade name. Both the empty start date and the
    // unparsable end date are stored as 1899-12-30, the unset numbers as 0, and the version text
    // as empty.
    UpdateDataListFromInfo(Slot(3), info);
    EXPECT_EQ(Row(3),
              "10000|0002|一覧の名前|日付なし商会|0|1899-12-30|1899-12-30|0|0|0|0.0.0||0|0|0");
}

TEST_F(DataListUpdateTest, WithoutUpdateTheRowIsUntouched) {
    MakeCompany(Slot(3), "'2024-04-01'", "'2025-03-31'");
    // Snapshot of all eight slots, so any write to any row would show.
    const std::string before = AllRows();
    OpenAndClose(Slot(3), false);
    EXPECT_EQ(AllRows(), before);
}

TEST_F(DataListUpdateTest, AFolderWithoutARowChangesNothingAndSaysNothing) {
    // A folder outside the slots, which has no list row.
    const std::string elsewhere = (dir_ / "elsewhere" / "books").string();
    MakeCompany(elsewhere, "'2024-04-01'", "'2025-03-31'");
    const std::string before = AllRows();
    OpenAndClose(elsewhere, true);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataListUpdateTest, TheUpdateJoinsTheCallersTransaction) {
    MakeCompany(Slot(3), "'2024-04-01'", "'2025-03-31'");
    const std::string before = Row(3);
    TDM& dm = DM();
    // The caller's transaction is started before the close, so the update joins it rather than
    // committing on its own.
    dm.IBTransactionDEF.Start();
    OpenAndClose(Slot(3), true);
    ASSERT_TRUE(dm.IBTransactionDEF.active());
    {
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "SELECT NENDO FROM DATALIST WHERE REC=3");
        st.Execute();
        ASSERT_TRUE(st.Fetch());
        // Inside the caller's transaction the update is already visible, with the year 12 from the
        // books.
        EXPECT_EQ(st.getInt32("NENDO"), 12);
        st.Close();
    }
    dm.IBTransactionDEF.Rollback();
    // The rollback undoes the update, so the row matches its state before the close.
    EXPECT_EQ(Row(3), before);
}

}  // namespace
}  // namespace rendo
