/*
 * The suite set-up checks the database server and makes a private folder below the server's data
 * root. It copies the demo books there and keeps a pristine copy of the system database. Each test
 * overwrites the live system database with that copy and resets the product, settings and
 * environment globals. It fills the environment for client/server mode, logs on as operator 10,
 * and opens IBDatabaseDEF through the server. TearDown closes it and restores the saved
 * environment. The file-level problem string is shared by the whole suite: while it is non-empty,
 * every test is skipped, or failed in CI.
 */
#include "ServerDemoBooks.h"

#include <cstdlib>
#include <system_error>

#include "DefStatements.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/LocalServer.h"
#include "text/Sjis.h"

namespace rendo::test {

namespace {

namespace fs = std::filesystem;

// Stays null until SetUpTestSuite has made the folder; TearDownTestSuite does nothing while it is
// null.
fs::path* root = nullptr;
std::string problem;

fs::path Pristine() {
    return *root / "qxaccdef-pristine.fdb";
}

}  // namespace

void ServerDemoBooksTest::SetUpTestSuite() {
    problem = FbServerProblem();
    if (!problem.empty()) return;
    // mkdtemp replaces the XXXXXX in place, which is why tmpl is passed through a writable data().
    std::string tmpl = std::string(kServerDataRoot) + "/rendo-places-XXXXXX";
    if (!fs::is_directory(kServerDataRoot) || !::mkdtemp(tmpl.data())) {
        problem = std::string("cannot make a folder in ") + kServerDataRoot;
        return;
    }
    root = new fs::path(tmpl);
    // mkdtemp makes the folder owner-only; this also lets group and other users read and traverse
    // it.
    fs::permissions(*root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    try {
        CopyDemoBooks(*root / BooksFolder());
        // The pristine copy is taken before any test has changed the system database.
        fs::copy_file(SystemFolder() / "qxaccdef.fdb", Pristine());
    } catch (const std::exception& e) {
        problem = e.what();
    }
}

void ServerDemoBooksTest::TearDownTestSuite() {
    if (!root) return;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the suite teardown.
    fs::remove_all(*root, ec);
    delete root;
    root = nullptr;
}

std::string& ServerDemoBooksTest::BooksFolder() {
    // A function-local static lets a derived suite set the value before SetUpTestSuite reads it.
    static std::string folder;
    return folder;
}

fs::path ServerDemoBooksTest::DataRoot() {
    return *root / BooksFolder() / "norvel" / "vadadorozor";
}

std::string ServerDemoBooksTest::PlaceFolder(int place) {
    char digits[8];
    // "%.2d" pads to at least two digits, and the result is appended with no separator: place 3
    // gives "<system folder>03", place 12 gives "<system folder>12".
    std::snprintf(digits, sizeof digits, "%.2d", place);
    return SystemFolder().string() + digits;
}

void ServerDemoBooksTest::LogOnAs(int code) {
    AppEnvironmentRec& env = AppEnvironment();
    // The operator code is 100000000 plus code: operator 10 becomes 100000010.
    env.operatorCode = 10000 * 10000 + code;
    // Code 10 gets the administrator's name; any other code gets the second name.
    env.operatorName = Utf8ToSjis(code == 10 ? "管理者" : "山田　花子");
}

void ServerDemoBooksTest::SetUp() {
    if (!problem.empty())
        RENDO_SKIP_OR_FAIL_IN_CI(problem,
                                 " (start the server with: bash scripts/fbserver.sh start)");
    saved_ = AppEnvironment();
    ProductInfo() = TAppInfoRec{};
    SysSettings() = TSysSettings{};
    ClearDbTerminating();
    const fs::path db = SystemFolder() / "qxaccdef.fdb";
    // Overwriting from the pristine copy gives each test the same starting system database.
    fs::copy_file(Pristine(), db, fs::copy_options::overwrite_existing);
    OpenUpFile(db);
    AppEnvironmentRec& env = AppEnvironment();
    env = AppEnvironmentRec{};
    env.connectionMode = 1;
    env.hostName = FbServerHost();
    env.groupId = 10000;
    env.systemFolder = SystemFolder().string();
    env.logFolder = (*root / "log").string();
    env.dbUser = FbTestLogin().user;
    env.dbPassword = FbTestLogin().password;
    fs::create_directories(env.logFolder);
    LogOnAs(10);
    // The attachment is opened last, after the environment and the logon are in place.
    DM().IBDatabaseDEF.Open(FbConnection(FbPath::Server, db), FbTestLogin());
}

void ServerDemoBooksTest::TearDown() {
    // A skipped test returned from SetUp before saving or opening anything, so there is nothing to
    // close or restore.
    if (IsSkipped()) return;
    CloseDef();
    AppEnvironment() = saved_;
    SysSettings() = TSysSettings{};
}

void ServerDemoBooksTest::Exec(const std::vector<std::string>& sqlUtf8) {
    ExecDef(sqlUtf8);
}

int ServerDemoBooksTest::QueryInt(const std::string& sqlUtf8) {
    return QueryDefInt(sqlUtf8);
}

std::string ServerDemoBooksTest::QueryText(const std::string& sqlUtf8) {
    return QueryDefText(sqlUtf8);
}

}  // namespace rendo::test
