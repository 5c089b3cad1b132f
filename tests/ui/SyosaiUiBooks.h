// A copy of the demo books for a widget test of the data details: its
// system database attached, the administrator logged on in stand-alone mode.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo::test {

class SyosaiUiBooks : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppEnvironment();
        ProductInfo() = TAppInfoRec{};
        SysSettings() = TSysSettings{};
        CopyDemoBooks(root_.path());
        const std::filesystem::path home = root_ / "norvel" / "vadadorozor";
        data_ = home / "data";
        std::filesystem::create_directories(home / "log");
        AppEnvironmentRec& env = AppEnvironment();
        env = AppEnvironmentRec{};
        env.groupId = 10000;
        env.operatorCode = 100000010;
        env.operatorName = Utf8ToSjis("管理者");
        env.jobLevel = 9;
        env.systemFolder = data_.string();
        env.dataRootFolder = home.string();
        env.logFolder = (home / "log").string();
        env.dbUser = "SYSDBA";
        DM().IBDatabaseDEF.Open((data_ / "qxaccdef.fdb").string(), FbLogin{"SYSDBA", ""});
        ASSERT_TRUE(fnGetSysDef());
        env.dataFolder.clear();
    }
    void TearDown() override {
        TDM& dm = DM();
        if (dm.IBTransactionDEF.active()) dm.IBTransactionDEF.Rollback();
        dm.IBDatabaseDEF.Close();
        AppEnvironment() = saved_;
        SysSettings() = TSysSettings{};
    }

    TempDir root_;
    std::filesystem::path data_;
    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

}  // namespace rendo::test
