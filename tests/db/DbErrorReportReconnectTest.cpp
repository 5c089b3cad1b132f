/*
 * Tests how ReportDbError recovers once the engine has cut the connections it uses. Set-up
 * attaches to both the system and the user database. CutOff then ends those attachments from a
 * separate admin session, and each test reports a network error and checks whether both are
 * reopened, one is left closed, or the program is ended. Every test runs once per engine path
 * through RENDO_INSTANTIATE_FB_PATHS.
 */
#include <gtest/gtest.h>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"

namespace rendo::test {
namespace {

// The whole message expected when the reconnection fails and the program must end.
const std::string kDisconnected =
    "何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断"
    "されました。\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセ"
    "ージが表示される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r";
// Added to the expected text only in stand-alone mode.
const std::string kSharedNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";

// The process-wide module, connected to both databases, whose connections
// the engine then cuts off.
class DbErrorReportReconnectTest : public DataModuleDbTest {
protected:
    void SetUp() override {
        DataModuleDbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(DM().fnAccDefConnected("", true));
        ASSERT_TRUE(DM().fnAccDatConnected("", "", false));
    }

    // Both databases are closed so the next test starts detached; ForceClose copes with an
    // attachment the engine may already have ended.
    void TearDown() override {
        DM().fnAccDatDisconnected("", false, false);
        DM().IBDatabaseDEF.ForceClose();
    }

    // Ends every other attachment to the database, as a lost server would.
    void CutOff(const std::filesystem::path& file) {
        FbAttachment admin;
        admin.Open(Connection(file), FbServiceLogin(GetParam()));
        // Deleting rows from MON$ATTACHMENTS makes the engine end those attachments. The admin
        // session's own connection is excluded so the statement can finish.
        Exec(admin, {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});
        admin.Close();
    }

    void CutOffBoth() {
        CutOff(systemFolder_ / ProductInfo().dataDefFile);
        CutOff(dataFolder_ / ProductInfo().dataFile);
        // Confirms the cut really broke both connections, so a later success can only come from
        // the report reopening them.
        EXPECT_FALSE(Works(DM().IBDatabaseDEF, DM().IBTransactionDEF));
        EXPECT_FALSE(Works(DM().IBDatabaseDAT, DM().IBTransactionDAT));
    }

    // Runs a trivial query and turns an engine error into false, so a dead connection can be
    // asserted rather than thrown.
    static bool Works(FbAttachment& db, FbTransaction& tx) {
        try {
            TxScope scope(tx);
            FbStatement st(db, tx, "SELECT 1 FROM RDB$DATABASE");
            st.Execute();
            bool row = st.Fetch();
            scope.Commit();
            return row;
        } catch (const EFbError&) {
            return false;
        }
    }

    static EFbError NetworkError() {
        return EFbError(isc_network_error, -902, "Unable to complete network request to host");
    }

    RecordingMessenger messages_;
};

TEST_P(DbErrorReportReconnectTest, ReopensBothDatabasesAfterALostConnection) {
    const std::string datPath = DM().IBDatabaseDAT.database();
    CutOffBoth();
    // Drops anything shown during the cut, so only the report's own effects are counted.
    messages_.clear();

    ReportDbError(NetworkError(), "TDM.fnGetDataBaseVer", "失敗しました。", true);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_FALSE(DbTerminating());
    EXPECT_TRUE(Works(DM().IBDatabaseDEF, DM().IBTransactionDEF));
    EXPECT_TRUE(Works(DM().IBDatabaseDAT, DM().IBTransactionDAT));
    EXPECT_EQ(DM().IBDatabaseDAT.database(), datPath);
    // One report writes two lines to the last-error file: a header and the error.
    EXPECT_EQ(CrLfLines(scope_.logFolder() / "ErrFbAccess.txt").size(), 2u);
}

TEST_P(DbErrorReportReconnectTest, AClosedUserDatabaseStaysClosed) {
    DM().fnAccDatDisconnected("", false, false);
    CutOff(systemFolder_ / ProductInfo().dataDefFile);
    ReportDbError(NetworkError(), "TDM.x", "", true);
    EXPECT_TRUE(Works(DM().IBDatabaseDEF, DM().IBTransactionDEF));
    EXPECT_FALSE(DM().IBDatabaseDAT.isOpen());
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DbErrorReportReconnectTest, EndsTheProgramWhenTheSystemDatabaseCannotBeReopened) {
    CutOffBoth();
    messages_.clear();
    // The system folder now points where no database exists, so the reopen fails.
    AppEnvironment().systemFolder = (dir_ / "gone").string();

    ReportDbError(NetworkError(), "TDM.x", "失敗しました。", true);
    EXPECT_TRUE(DbTerminating());
    EXPECT_GE(scope_.terminateRequests, 1);
    const std::string expected =
        kDisconnected +
        (AppEnvironment().connectionMode == ConnectionMode::StandAlone ? kSharedNote : "");
    std::vector<std::string> texts = messages_.texts();
    ASSERT_EQ(texts.size(), 2u);  // the failed open, then the end
    EXPECT_EQ(texts[0].rfind("システムデータベースの接続処理に失敗しました。", 0), 0u);
    EXPECT_EQ(texts[1], expected);
}

RENDO_INSTANTIATE_FB_PATHS(DbErrorReportReconnectTest);

}  // namespace
}  // namespace rendo::test
