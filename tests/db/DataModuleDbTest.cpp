/*
 * Checks how TDM opens the system and user databases and works on them, once through the embedded
 * engine and once through the server (each suite is instantiated over the fixture's paths). Each
 * test seeds the user database through ExecUser before TDM opens it, then drives its own TDM and
 * collects whatever it shows in a RecordingMessenger. The cases cover the version row, the journal
 * counts and how their errors are logged, open failures and the damage check hook, the check for
 * other users, validation, dropping the database and looking up data-list rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "db/FbError.h"
#include "text/Sjis.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// Only the beginning of the message; tests compare it with rfind(…, 0) because the engine's
// details follow it.
const std::string kUserOpenFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";

// TearDown closes the user database and then, if it is open, the system database, so each test
// starts without attachments.
class DataModuleOpenTest : public DataModuleDbTest {
protected:
    void TearDown() override {
        dm_.fnAccDatDisconnected("", false, false);
        if (dm_.IBDatabaseDEF.isOpen()) dm_.IBDatabaseDEF.Close();
    }

    fs::path UserFile() const { return dataFolder_ / ProductInfo().dataFile; }

    RecordingMessenger messages_;
    TDM dm_;
};

// A server path has the form "localhost:…"; the second call returns true with the same path even
// after systemFolder points nowhere, because an open system database is not opened again.
TEST_P(DataModuleOpenTest, OpensTheSystemDatabaseOnce) {
    ASSERT_TRUE(dm_.fnAccDefConnected("", true));
    const std::string path = dm_.IBDatabaseDEF.database();
    const bool server = GetParam() == FbPath::Server;
    EXPECT_EQ(path.rfind("localhost:", 0) == 0, server) << path;

    // Already open: left alone, whatever the environment says now.
    AppEnvironment().systemFolder = (dir_ / "nowhere").string();
    EXPECT_TRUE(dm_.fnAccDefConnected("", true));
    EXPECT_EQ(dm_.IBDatabaseDEF.database(), path);
    EXPECT_TRUE(messages_.texts().empty());
}

// With the second argument false the failure comes out as EFbError with no message; with true it
// returns false and shows one message that starts with the system-database failure text.
TEST_P(DataModuleOpenTest, ASystemDatabaseThatWillNotOpenIsReportedOrThrown) {
    AppEnvironment().systemFolder = (dir_ / "nowhere").string();
    EXPECT_THROW(dm_.fnAccDefConnected("", false), EFbError);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_FALSE(dm_.fnAccDefConnected("", true));
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_EQ(messages_.texts()[0].rfind("システムデータベースの接続処理に失敗しました。", 0), 0u);
}

// ACCVERSION row 1 holds 8, 1, 12, which gives "8.1.12"; row 2 is ignored. onDataUse sees status 2
// on open and 1 on close, and only for the embedded path.
TEST_P(DataModuleOpenTest, OpensTheUserDatabaseOfTheDataFolderAndRecordsItsUse) {
    std::vector<std::pair<std::string, int>> uses;
    dm_.onDataUse = [&](const std::string& folder, int status) {
        uses.emplace_back(folder, status);
    };
    ExecUser({"INSERT INTO ACCVERSION VALUES (1, 8, 1, 12)",
              "INSERT INTO ACCVERSION VALUES (2, 9, 9, 9)"});

    ASSERT_TRUE(dm_.fnAccDatConnected("", "", true));
    EXPECT_TRUE(dm_.DatParamsSet());
    EXPECT_EQ(dm_.fnGetDataBaseVer(), "8.1.12");
    EXPECT_TRUE(dm_.fnExistence_Table("SISETUMST"));
    EXPECT_FALSE(dm_.fnExistence_Table("NOSUCHTABLE"));
    EXPECT_TRUE(dm_.fnExistence_Field("SIWAKE", "DELFLG"));
    EXPECT_FALSE(dm_.fnExistence_Field("SIWAKE", "NOSUCHFIELD"));
    EXPECT_TRUE(dm_.fnAccDatDisconnected("", true, false));
    EXPECT_FALSE(dm_.IBDatabaseDAT.isOpen());
    EXPECT_FALSE(dm_.DatParamsSet());

    // The data-information file is kept for data on this computer only.
    if (GetParam() == FbPath::Embedded) {
        EXPECT_EQ(uses, (std::vector<std::pair<std::string, int>>{{dataFolder_.string(), 2},
                                                                  {dataFolder_.string(), 1}}));
    } else {
        EXPECT_TRUE(uses.empty());
    }
    EXPECT_TRUE(messages_.texts().empty());
}

// Without row 1 the version is "0.0.0", and the read leaves no transaction running.
TEST_P(DataModuleOpenTest, DataVersionWithoutItsRowIsZero) {
    ExecUser({"INSERT INTO ACCVERSION VALUES (2, 9, 9, 9)"});
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));
    EXPECT_EQ(dm_.fnGetDataBaseVer(), "0.0.0");
    EXPECT_FALSE(dm_.IBTransactionDAT.active());
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_P(DataModuleOpenTest, CountsJournalsOfOneFacilityOrAll) {
    ExecUser(
        {"INSERT INTO SISETUMST VALUES ('01', 10)", "INSERT INTO SISETUMST VALUES ('02', 5)",
         // updated or deleted: DELFLG 1 or 2, counted on the debit line only
         "INSERT INTO SIWAKE VALUES (1, '01', 1, 1)", "INSERT INTO SIWAKE VALUES (2, '01', 1, 2)",
         "INSERT INTO SIWAKE VALUES (3, '02', 2, 1)", "INSERT INTO SIWAKE VALUES (4, '02', 0, 1)",
         "INSERT INTO SIWAKE VALUES (5, '01', 3, 1)"});
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));

    EXPECT_EQ(dm_.GetYukouSiwakeCount(""), 15);
    EXPECT_EQ(dm_.GetYukouSiwakeCount("02"), 5);
    EXPECT_EQ(dm_.GetUpDelSiwakeCount(""), 2);
    EXPECT_EQ(dm_.GetUpDelSiwakeCount("01"), 1);
    TDM::SiwakeCounts all = dm_.GetSiwakeCount(" ");
    EXPECT_EQ(all.valid, 15);
    EXPECT_EQ(all.updatedOrDeleted, 2);
    EXPECT_EQ(all.total, 17);
    TDM::SiwakeCounts one = dm_.GetSiwakeCount("02");
    EXPECT_EQ(one.total, 6);
    EXPECT_FALSE(dm_.IBTransactionDAT.active());
}

// With the tables dropped each count throws EFbError. On its own transaction it rolls back, shows
// nothing and writes two log lines, the second starting "Error=<location> ["; inside a transaction
// the caller started, it leaves that transaction active and writes no log.
TEST_P(DataModuleOpenTest, JournalCountErrorsAreLoggedAndPropagate) {
    ExecUser({"DROP TABLE SISETUMST", "DROP TABLE SIWAKE"});
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));
    const fs::path logFile = scope_.logFolder() / "ErrFbAccess.txt";
    struct Case {
        const char* location;
        std::function<void()> count;
    };
    const Case cases[] = {
        {"TDM.GetYukouSiwakeCount", [&] { dm_.GetYukouSiwakeCount(""); }},
        {"TDM.GetUpDelSiwakeCount", [&] { dm_.GetUpDelSiwakeCount("01"); }},
        {"TDM.GetSiwakeCount", [&] { dm_.GetSiwakeCount(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        fs::remove(logFile);
        EXPECT_THROW(c.count(), EFbError);
        EXPECT_FALSE(dm_.IBTransactionDAT.active());
        EXPECT_TRUE(messages_.texts().empty());
        std::vector<std::string> log = CrLfLines(logFile);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].rfind("Error=" + std::string(c.location) + " [", 0), 0u) << log[1];

        // Inside a caller's transaction the caller reports.
        fs::remove(logFile);
        dm_.IBTransactionDAT.Start();
        EXPECT_THROW(c.count(), EFbError);
        EXPECT_TRUE(dm_.IBTransactionDAT.active());
        EXPECT_FALSE(fs::exists(logFile));
        dm_.IBTransactionDAT.Rollback();
    }
}

// setting is what damageCheckSetting returns, and checks is how many damage-check hook calls are
// expected.
struct OpenFailure {
    const char* name;
    bool garbage;  // a file that is not a database, instead of none
    int setting;
    int checks;
};

class DataModuleOpenFailureTest : public DataModuleOpenTest {};

// A missing file is never checked, even with the setting on, and its message carries the engine
// code 335544344. A garbage file is checked once, silently and for the data folder, unless the
// setting is 0. Every case shows a message starting with kUserOpenFailed.
TEST_P(DataModuleOpenFailureTest, AFailedOpenIsReportedAndChecksForDamageUnlessTheFileIsMissing) {
    for (const OpenFailure& c :
         {OpenFailure{"missing", false, 1, 0}, OpenFailure{"garbage", true, 1, 1},
          OpenFailure{"garbage, check off", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        fs::remove(UserFile());
        if (c.garbage) {
            WriteFileBytes(UserFile(), std::string(8192, 'x'));
            OpenUpFile(UserFile());
        }
        int checks = 0;
        dm_.damageCheckSetting = [&] { return c.setting; };
        dm_.SetDamageCheckHook([&](const std::string&, const std::string& folder, bool silent) {
            ++checks;
            EXPECT_EQ(folder, dataFolder_.string());
            EXPECT_TRUE(silent);
            return 0;
        });
        EXPECT_FALSE(dm_.fnAccDatConnected("", "", true));
        EXPECT_FALSE(dm_.IBDatabaseDAT.isOpen());
        EXPECT_EQ(checks, c.checks);
        ASSERT_EQ(messages_.texts().size(), 1u);
        EXPECT_EQ(messages_.texts()[0].rfind(kUserOpenFailed, 0), 0u) << messages_.texts()[0];
        if (!c.garbage) {
            EXPECT_NE(messages_.texts()[0].find("IBXエラーコード:335544344"), std::string::npos);
        }
    }
}

// TDM's own attachment counts only when the third argument is true; a second attachment makes the
// answer true, and the system folder with first argument 0 reports false. Each check leaves the
// user database open.
TEST_P(DataModuleOpenTest, TellsWhetherSomebodyElseHasTheUserDatabase) {
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));
    // Only our own connection: it does not count unless asked to.
    bool checked = false;
    EXPECT_FALSE(dm_.AccDatInConnection(1, "", false, dataFolder_.string(), &checked));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dm_.IBDatabaseDAT.isOpen());
    EXPECT_TRUE(dm_.AccDatInConnection(1, "", true, dataFolder_.string()));

    FbAttachment other;
    other.Open(Connection(UserFile()), FbTestLogin());
    EXPECT_TRUE(dm_.AccDatInConnection(1, "", false, dataFolder_.string()));
    EXPECT_TRUE(dm_.IBDatabaseDAT.isOpen());
    EXPECT_FALSE(dm_.AccDatInConnection(0, "", false, systemFolder_.string()));
    other.Close();
    EXPECT_TRUE(messages_.texts().empty());
}

// The embedded engine takes the test user's name on trust but grants it no
// administrator rights (the server's mapping is for the server's own
// logins), so its services manager will not list the attached databases.
using DataModuleUseCheckTest = DataModuleOpenTest;

// Without administrator rights the check cannot list attachments: it returns false, sets checked
// to false, reopens the database and shows one message naming the missing RDB$ADMIN right.
TEST_P(DataModuleUseCheckTest, AUseTheEngineWillNotTellIsNoAnswer) {
    AppEnvironment().dbUser = FbTestLogin().user;
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));
    bool checked = true;
    EXPECT_FALSE(dm_.AccDatInConnection(1, "", false, dataFolder_.string(), &checked));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(dm_.IBDatabaseDAT.isOpen());  // given back after the check
    ASSERT_EQ(messages_.texts().size(), 1u);
    const std::string text = messages_.texts()[0];
    EXPECT_EQ(text.rfind("データベースの使用情報の取得に失敗しました。\r他で使用中かどうかを確認"
                         "できないため、このデータは開けません。\rデータベースユーザー MARDEL に"
                         "管理者権限(RDB$ADMIN)がありません。",
                         0),
              0u)
        << text;
}

// Only the embedded path is instantiated, since the failure depends on the embedded engine's login
// handling.
INSTANTIATE_TEST_SUITE_P(Embedded, DataModuleUseCheckTest, ::testing::Values(FbPath::Embedded),
                         [](const auto& info) { return FbPathName(info.param); });

// 400 rows of 150-character memos make the file large enough that overwriting every byte from
// offset 32768 with i * 7 + 3 damages data pages. Validation passes the intact copy, fails the
// damaged one and passes a missing file, and the open user database stays attached throughout.
TEST_P(DataModuleOpenTest, ValidationPassesAnIntactCopyAndFailsAnOverwrittenOne) {
    ExecUser({"CREATE TABLE BIG (REC INTEGER NOT NULL, MEMO VARCHAR(200))",
              "INSERT INTO BIG (REC, MEMO) WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE "
              "UNION ALL SELECT I + 1 FROM N WHERE I < 399) SELECT I, LPAD('', 150, 'AB') FROM N"});
    const fs::path intact = dir_ / "intact.fdb";
    const fs::path damaged = dir_ / "damaged.fdb";
    std::string bytes = ReadFileBytes(UserFile());
    WriteFileBytes(intact, bytes);
    // Overwrite everything after the first pages (header, page inventory, ...).
    for (size_t i = 8192 * 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    WriteFileBytes(damaged, bytes);
    OpenUpFile(intact);
    OpenUpFile(damaged);

    const bool server = GetParam() == FbPath::Server;
    const int protocol = server ? kProtocolTcp : kProtocolLocal;
    const std::string host = server ? FbServerHost() : "";
    ASSERT_TRUE(dm_.fnAccDatConnected("", "", false));
    EXPECT_TRUE(dm_.ValidateDatabase(protocol, host, intact.string()));
    EXPECT_TRUE(dm_.IBDatabaseDAT.isOpen());
    EXPECT_FALSE(dm_.ValidateDatabase(protocol, host, damaged.string()));
    // A file that cannot be read is not counted as damaged.
    EXPECT_TRUE(dm_.ValidateDatabase(protocol, host, (dir_ / "none.fdb").string()));
    EXPECT_TRUE(dm_.IBDatabaseDAT.isOpen());
}

// An empty folder fails without a message; the real folder is dropped and its file removed;
// dropping it again fails with a message.
TEST_P(DataModuleOpenTest, DropsTheUserDatabase) {
    if (GetParam() == FbPath::Server) AppEnvironment().hostName = "127.0.0.1";
    EXPECT_FALSE(dm_.AccDatDropDatabase("", ""));
    EXPECT_TRUE(dm_.AccDatDropDatabase("", dataFolder_.string()));
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_TRUE(messages_.texts().empty());

    EXPECT_FALSE(dm_.AccDatDropDatabase("", dataFolder_.string()));
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_EQ(messages_.texts()[0].rfind("ユーザーデータベースの削除処理に失敗しました。", 0), 0u);
}

// In connection mode 1 the lookup of "/srv/data/0003" expects (3, 0), the row stored as
// "/srv/Data/0003", rather than row 4 with the exact spelling; an unknown path gives (0, 0).
TEST_P(DataModuleOpenTest, FindsTheDataListRowOnTheServer) {
    if (GetParam() == FbPath::Embedded) AppEnvironment().hostName = "127.0.0.1";
    AppEnvironment().connectionMode = 1;
    {
        FbAttachment db;
        db.Open(Connection(systemFolder_ / ProductInfo().dataDefFile), FbTestLogin());
        Exec(db, {"INSERT INTO DATALIST VALUES (3, 10000, '/srv/Data/0003')",
                  "INSERT INTO DATALIST VALUES (4, 20000, '/srv/data/0003')"});
        db.Close();
    }
    ASSERT_TRUE(dm_.fnAccDefConnected("", true));
    EXPECT_EQ(dm_.FindDataListRec("/srv/data/0003"), std::make_pair(3, 0));
    EXPECT_EQ(dm_.FindDataListRec("/srv/data/0009"), std::make_pair(0, 0));
    // Through the system database's procedures.
    EXPECT_TRUE(dm_.FileExistsAt("there", 1));
    EXPECT_FALSE(dm_.FileExistsAt("elsewhere", 2));
    EXPECT_EQ(dm_.ShortFileName("/srv/Data/0003/qxacc.fdb", 1), "/srv/Data/0003/qxacc.fdb");
    EXPECT_TRUE(messages_.texts().empty());
}

RENDO_INSTANTIATE_FB_PATHS(DataModuleOpenTest);
RENDO_INSTANTIATE_FB_PATHS(DataModuleOpenFailureTest);

}  // namespace
}  // namespace rendo::test
