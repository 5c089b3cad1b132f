/*
 * Tests the session functions used once a logon has succeeded. DeleteLogonInfo removes the current
 * operator's logon row from the system database and reports when that database cannot be opened.
 * HasDataRight decides whether the current operator may use a data set. Both read the operator
 * from the global environment, so each test sets it either through a real logon or directly.
 */
#include "app/LogonSession.h"

#include <gtest/gtest.h>

#include <string>

#include "LogonBooks.h"
#include "app/LogonController.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "support/FbExec.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

using test::FbTestLogin;
using test::RecordingMessenger;

class LogonSessionTest : public test::LogonFixture {};

TEST_F(LogonSessionTest, LogoffDeletesOnlyTheOperatorsRow) {
    RecordingMessenger rec;
    // Two controllers log on different operators from the same computer. The environment keeps the
    // last one, operator 10, and the logoff uses it.
    TLogonController other(kAppTitle);
    ASSERT_EQ(other.Logon("20", "Tanto20").outcome, LogonOutcome::LoggedOn);
    TLogonController logon(kAppTitle);
    ASSERT_EQ(logon.Logon("10", "Kanri10").outcome, LogonOutcome::LoggedOn);
    ASSERT_EQ(LogonRow(100000010), kPcName);

    // At exit the system database may already be closed: the logoff opens it.
    DM().IBDatabaseDEF.Close();
    // The logoff reopens the closed system database itself, returns true, shows nothing and leaves
    // no transaction active.
    EXPECT_TRUE(DeleteLogonInfo());
    EXPECT_TRUE(rec.texts().empty());
    EXPECT_FALSE(DM().IBTransactionDEF.active());
    // Closed again before the rows are read back.
    DM().IBDatabaseDEF.Close();
    EXPECT_EQ(LogonRow(100000010), "-");
    // Operator 20's row is kept; only the current operator's row is removed.
    EXPECT_EQ(LogonRow(100000020), kPcName);

    // Logged off, the operator can log on again, even from elsewhere.
    AppEnvironment().pcName = "ANOTHER-PC";
    ASSERT_EQ(logon.Logon("10", "Kanri10").outcome, LogonOutcome::LoggedOn);
}

TEST_F(LogonSessionTest, LogoffWithoutTheSystemDatabaseReportsIt) {
    WriteSettings(0, (dir / "nowhere").string(), "", "");
    // Settings and environment both point at a missing folder, so the reopen fails, the result is
    // false, and the message opens with the connection-failure text.
    AppEnvironment().systemFolder = (dir / "nowhere").string();
    AppEnvironment().operatorCode = 100000010;
    RecordingMessenger rec;
    EXPECT_FALSE(DeleteLogonInfo());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].text.rfind("システムデータベースの接続処理に失敗しました。", 0),
              0u);
}

// The right to a data set, on a user database with facility assignments
// (OPDEFSISETU) and permissions (OPLICENSE).
TEST_F(LogonSessionTest, DataRight) {
    // A minimal user database holding just the two tables the right check reads.
    const std::string userDb = (dir / "qxacc.fdb").string();
    {
        FbAttachment db;
        db.Create(userDb, FbTestLogin());
        test::Exec(
            db, {"CREATE TABLE OPDEFSISETU (OPCODE INTEGER NOT NULL, SCODE VARCHAR(4) NOT NULL)",
                 "CREATE TABLE OPLICENSE (OPCODE INTEGER NOT NULL, SCODE VARCHAR(4) NOT NULL)",
                 "INSERT INTO OPDEFSISETU VALUES (100000020, '0001')",
                 "INSERT INTO OPLICENSE VALUES (100000020, '0001')",
                 "INSERT INTO OPDEFSISETU VALUES (100000030, '0001')",  // assigned, no permission
                 "INSERT INTO OPLICENSE VALUES (100000040, '0001')"});  // permission, not assigned
        db.Close();
    }
    DM().IBDatabaseDAT.Open(userDb, FbTestLogin());

    struct Case {
        const char* what;
        int restrictionOff;
        bool office;
        int jobLevel;
        int operatorCode;
        bool right;
    };
    for (const Case& c : {
             // Restriction off, an office operator or job level 9 each grant the right to any
             // operator code. Otherwise the operator needs both an assignment and a permission for
             // facility 0001, and job level 8 alone gives nothing.
             Case{"restriction off", 1, false, 1, 100000099, true},
             Case{"office operator", 0, true, 1, 100000099, true},
             Case{"administrator", 0, false, 9, 100000099, true},
             Case{"assigned with permission", 0, false, 1, 100000020, true},
             Case{"assigned without permission", 0, false, 1, 100000030, false},
             Case{"permission without assignment", 0, false, 1, 100000040, false},
             Case{"nothing", 0, false, 8, 100000099, false},
         }) {
        SCOPED_TRACE(c.what);
        SysSettings().dataRestrictionOff = c.restrictionOff;
        AppEnvironmentRec& env = AppEnvironment();
        env.officeOperator = c.office;
        env.jobLevel = c.jobLevel;
        env.operatorCode = c.operatorCode;
        EXPECT_EQ(HasDataRight(), c.right);
        // The check leaves no transaction open on the user database.
        EXPECT_FALSE(DM().IBTransactionDAT.active());
    }
}

}  // namespace
}  // namespace rendo
