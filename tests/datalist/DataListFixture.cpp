/*
 * Sets up each data-list test with a system database of its own. SetUp saves the application
 * environment, resets the product info and settings, and makes data and log folders under the
 * test's temporary folder. It then fills in a stand-alone environment and attaches a copy of the
 * system template. UseSystemDatabase may be called again to swap in another source, such as the
 * demo books copied lazily once per program, and TearDown closes the database and restores the
 * saved environment.
 */
#include "DataListFixture.h"

#include "DefStatements.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "support/BooksCache.h"
#include "support/DemoBooks.h"
#include "support/SystemBooks.h"
#include "text/Sjis.h"

namespace rendo::test {

// The first call copies the demo books into a static temporary folder and remembers the database
// path, and every later call returns that same path. The folder lives until the program ends.
const std::filesystem::path& DemoSystemDatabase() {
    static TempDir root;
    static std::filesystem::path db;
    // A path that is already set means the copy has been made.
    if (!db.empty()) return db;
    CopyDemoBooks(root.path());
    db = root / "norvel" / "vadadorozor" / "data" / "qxaccdef.fdb";
    return db;
}

const std::filesystem::path& DemoSystemDatabaseInJapaneseFolder() {
    static TempDir root;
    static std::filesystem::path db;
    if (!db.empty()) return db;
    CopyDemoBooks(root / "帳簿データ");
    db = root / "帳簿データ" / "norvel" / "vadadorozor" / "data" / "qxaccdef.fdb";
    return db;
}

void DataListFixture::SetUp() {
    // Kept so TearDown can hand the next test the environment that was there before.
    saved_ = AppEnvironment();
    ProductInfo() = TAppInfoRec{};
    SysSettings() = TSysSettings{};
    ClearDbTerminating();
    sysFolder_ = (dir_ / "data").string();
    std::filesystem::create_directories(sysFolder_);
    std::filesystem::create_directories(dir_ / "log");
    AppEnvironmentRec& env = AppEnvironment();
    env = AppEnvironmentRec{};
    env.connectionMode = 0;
    env.groupId = 10000;
    env.operatorCode = 100000010;
    env.operatorName = Utf8ToSjis("管理者");
    env.systemFolder = sysFolder_;
    env.logFolder = (dir_ / "log").string();
    ctl_.connectionMode = 0;
    UseSystemDatabase(SystemTemplate());
}

void DataListFixture::UseSystemDatabase(const std::filesystem::path& source) {
    TDM& dm = DM();
    // Closed first so the copy below does not overwrite the file of an open database.
    if (dm.IBDatabaseDEF.isOpen()) dm.IBDatabaseDEF.Close();
    sysDb_ = std::filesystem::path(sysFolder_) / "qxaccdef.fdb";
    // The overwrite is what lets a derived SetUp replace the template attached by the base SetUp.
    std::filesystem::copy_file(source, sysDb_, std::filesystem::copy_options::overwrite_existing);
    OpenUpFile(sysDb_);
    dm.IBDatabaseDEF.Open(FbConnection(FbPath::Embedded, sysDb_), FbServiceLogin(FbPath::Embedded));
}

void DataListFixture::TearDown() {
    CloseDef();
    AppEnvironment() = saved_;
    SysSettings() = TSysSettings{};
}

void DataListFixture::Exec(const std::vector<std::string>& sqlUtf8) {
    ExecDef(sqlUtf8);
}

void DataListFixture::MakeSlots(int count) {
    // Calls the stored procedure through a select, with the system folder and the count, so the
    // slot rows are made in one statement.
    Exec({"SELECT COUNT(*) FROM SP_DATALIST_INSERT(0, '" + sysFolder_ + "', " +
          std::to_string(count) + ")"});
}

int DataListFixture::QueryInt(const std::string& sqlUtf8) {
    return QueryDefInt(sqlUtf8);
}

std::string DataListFixture::QueryText(const std::string& sqlUtf8) {
    return QueryDefText(sqlUtf8);
}

std::string DataListFixture::Slot(int rec) const {
    // The slot folder of rec, placed below the system folder.
    return JoinPath(sysFolder_, SlotName(rec));
}

}  // namespace rendo::test
