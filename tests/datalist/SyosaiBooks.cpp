/*
 * Sets each test up on its own copy of the demo books under a temporary root, with product info
 * and system settings reset, the system definition database opened on the data module and the
 * administrator logged on. TearDown rolls back and closes whatever the test left open and puts
 * back the environment saved at the start. LogOnAs sets the operator fields from the group id that
 * SetUp gives, so it is only meaningful after SetUp has run.
 */
#include "SyosaiBooks.h"

#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "text/Sjis.h"

namespace rendo::test {

void SyosaiBooks::SetUp() {
    // The environment is saved before anything in it changes, so TearDown can restore it exactly.
    saved_ = AppEnvironment();
    ProductInfo() = TAppInfoRec{};
    SysSettings() = TSysSettings{};
    ClearDbTerminating();
    CopyDemoBooks(root_.path());
    const std::filesystem::path home = root_ / "norvel" / "vadadorozor";
    data_ = home / "data";
    std::filesystem::create_directories(home / "log");
    std::filesystem::create_directories(home / "temp");
    AppEnvironmentRec& env = AppEnvironment();
    env = AppEnvironmentRec{};
    env.connectionMode = ConnectionMode::StandAlone;
    env.groupId = 10000;
    env.systemFolder = data_.string();
    env.dataRootFolder = home.string();
    env.logFolder = (home / "log").string();
    env.tempFolder = (home / "temp").string();
    // The same login both opens the definition database and is stored in the environment for later
    // attachments.
    const FbLogin login = FbServiceLogin(FbPath::Embedded);
    env.dbUser = login.user;
    env.dbPassword = login.password;
    DM().IBDatabaseDEF.Open((data_ / "qxaccdef.fdb").string(), login);
    LogOnAs(10);
    // fnGetSysDef runs only after the database is open and an operator is set. The data folder is
    // cleared afterwards, so no data set is current when a test begins.
    ASSERT_TRUE(fnGetSysDef());
    env.dataFolder.clear();
}

void SyosaiBooks::TearDown() {
    TDM& dm = DM();
    // Open transactions are rolled back before closing. A close that throws EFbError falls back to
    // ForceClose, so TearDown still goes on to restore the environment.
    for (FbTransaction* tx : {&dm.IBTransactionDEF, &dm.IBTransactionDAT})
        if (tx->active()) tx->Rollback();
    for (FbAttachment* db : {&dm.IBDatabaseDAT, &dm.IBDatabaseDEF}) {
        try {
            db->Close();
        } catch (const EFbError&) {
            db->ForceClose();
        }
    }
    AppEnvironment() = saved_;
    SysSettings() = TSysSettings{};
}

void SyosaiBooks::LogOnAs(int code) {
    AppEnvironmentRec& env = AppEnvironment();
    // The operator code is group * 10000 + code. With group 10000, code 10 gives 100000010 and
    // code 20 gives 100000020. Code 10 gets job level 9; any other code gets level 1.
    env.operatorCode = env.groupId * 10000 + code;
    env.operatorName = Utf8ToSjis(code == 10 ? "管理者" : "山田　花子");
    env.jobLevel = code == 10 ? 9 : 1;
}

TDataInfomationRec SyosaiBooks::ReadInfo(const std::string& folder) const {
    TDataInfomationRec rec;
    EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder), rec)) << folder;
    return rec;
}

void SyosaiBooks::SetState(const std::string& folder, int status, int operatorCode,
                           const std::string& operatorNameUtf8) const {
    ASSERT_TRUE(SaveStateKeys(DataInfoFilePath(folder), kDataStateKeys, status, operatorCode,
                              Utf8ToSjis(operatorNameUtf8)));
}

}  // namespace rendo::test
