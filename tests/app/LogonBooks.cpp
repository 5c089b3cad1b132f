/*
 * Implements the logon fixture. Each test gets a fresh temporary directory holding a copy of a
 * seeded two-operator system database, a log folder and a stand-alone settings file, with the
 * global product, system-settings and environment records reset. SetUp must run before any helper,
 * because the helpers use sysDb and the environment's settings path. ExecSystem and LogonRow each
 * open their own attachment to the system database and close it before returning, so they never
 * touch the data module's connections, which TearDown closes and resets.
 */
#include "LogonBooks.h"

#include <memory>

#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/FbExec.h"
#include "support/SystemBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo::test {

namespace {

// The system database with two operators, made as the demo-books generator
// makes it; every test works on its own copy.
std::filesystem::path OperatorsTemplate() {
    // SystemTemplate receives a name and a shell script that pipes Shift_JIS SQL through the
    // fb_sjis and fb_exec helpers into the file named by $DB. The tests log these operators on as
    // codes 10 and 20 and find their logon rows under 100000010 and 100000020.
    return SystemTemplate(
        "system-operators",
        "{ echo 'SET NAMES SJIS_0208;'\n"
        "  echo \"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, JIMUSHO, "
        "MYNUMBER_ADM) VALUES (10000, 10, '管理者', 9, 0, 1);\"\n"
        "  echo \"EXECUTE PROCEDURE SP_OPERATOR_PASSWORD(10000, 10, 'Kanri10');\"\n"
        "  echo \"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, JIMUSHO, "
        "MYNUMBER_ADM) VALUES (10000, 20, '山田　花子', 1, 0, 0);\"\n"
        "  echo \"EXECUTE PROCEDURE SP_OPERATOR_PASSWORD(10000, 20, 'Tanto20');\"\n"
        "  echo 'COMMIT;'\n"
        "} | fb_sjis | fb_exec \"$DB\" >/dev/null\n");
}

// Returns a new attachment to file, opened on the given path. The caller owns it and must close
// it.
std::unique_ptr<FbAttachment> Attach(FbPath path, const std::filesystem::path& file) {
    auto db = std::make_unique<FbAttachment>();
    // The owner (SYSDBA) through the engine; the accounting product's user
    // through the server, which checks passwords.
    db->Open(FbConnection(path, file),
             path == FbPath::Embedded ? FbLogin{"SYSDBA", ""} : FbTestLogin());
    return db;
}

// Used in teardown, where a failing Close must not throw out of the test. On an engine error the
// attachment is force-closed instead.
void CloseQuietly(FbAttachment& db) {
    try {
        db.Close();
    } catch (const EFbError&) {
        db.ForceClose();
    }
}

}  // namespace

void LogonFixture::SetUp() {
    sysFolder = dir / "Books";
    std::filesystem::create_directories(sysFolder);
    std::filesystem::create_directories(dir / "log");
    sysDb = sysFolder / "qxaccdef.fdb";
    // copy_file with default options throws if sysDb already exists, so the target must be new.
    std::filesystem::copy_file(OperatorsTemplate(), sysDb);
    OpenUpFile(sysDb);

    // Globals are reset so that nothing an earlier test left, such as a logged-on operator code or
    // a connection mode, leaks into this one.
    ProductInfo() = TAppInfoRec{};
    SysSettings() = TSysSettings{};
    AppEnvironmentRec& env = AppEnvironment();
    env = AppEnvironmentRec{};
    env.pcName = kPcName;
    env.logFolder = (dir / "log").string();
    env.settingsFilePath = (dir / "qxzaimu.ini").string();
    ClearDbTerminating();
    // Written last, because WriteSettings takes its target path from the environment filled in
    // just above.
    WriteLocalSettings();
}

void LogonFixture::TearDown() {
    TDM& dm = DM();
    // Both data-module connections are closed quietly, since a test may leave either one open,
    // closed or broken.
    CloseQuietly(dm.IBDatabaseDAT);
    CloseQuietly(dm.IBDatabaseDEF);
    AppEnvironment() = AppEnvironmentRec{};
    SysSettings() = TSysSettings{};
}

void LogonFixture::WriteSettings(int connect, const std::string& localFolder,
                                 const std::string& serverHost, const std::string& serverFolder) {
    // Builds one INI section with CRLF line ends. LOCAL is given an empty host.
    auto section = [](const std::string& name, const std::string& host, const std::string& folder) {
        return "[" + name + "]\r\nHOSTNAME=" + host +
               "\r\nGOGLOBAL=NO\r\nGROUP=NO\r\nSYSDIR=" + folder +
               "\r\nUSER=MARDEL\r\nPASSWORD=tolvin\r\n";
    };
    // Overwrites the whole file on each call, so a test's own WriteSettings replaces the
    // stand-alone file written by SetUp. CONNECT=0 is stand-alone, and the tests treat 1 and 2 as
    // client/server.
    WriteFileBytes(AppEnvironment().settingsFilePath,
                   "[APPLICATION]\r\nTOP=0\r\nLEFT=0\r\nWIDTH=1024\r\nHEIGHT=738\r\nCONNECT=" +
                       std::to_string(connect) + "\r\n" + section("LOCAL", "", localFolder) +
                       section("SERVER", serverHost, serverFolder));
}

void LogonFixture::ExecSystem(const std::vector<std::string>& sqlUtf8, FbPath path) {
    auto db = Attach(path, sysDb);
    ExecUtf8(*db, sqlUtf8);
    db->Close();
}

// Reads under a read-committed transaction, so rows committed by the code under test are visible.
// The first matching row wins, and "-" is kept when none matches.
std::string LogonFixture::LogonRow(int operatorCode, FbPath path) {
    auto db = Attach(path, sysDb);
    std::string pc = "-";
    {
        FbTransaction tr(*db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(*db, tr, "SELECT PCNAME FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
        st.SetInt32("OPCODE", operatorCode);
        st.Execute();
        if (st.Fetch()) pc = st.getText(0);
        st.Close();
        tr.Commit();
    }
    db->Close();
    return pc;
}

}  // namespace rendo::test
