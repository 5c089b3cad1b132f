// The demo books for a widget test of the data details: besides the common
// ones, the data root and a job level that may use all data.
#pragma once

#include "ui/DataWidgetBooks.h"

namespace rendo::test {

class SyosaiUiBooks : public DataWidgetBooks {
protected:
    void SetUp() override {
        DataWidgetBooks::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(Home() / "log");
        AppEnvironmentRec& env = AppEnvironment();
        env.jobLevel = 9;
        env.dataRootFolder = Home().string();
        env.logFolder = (Home() / "log").string();
        env.dbUser = "SYSDBA";
        ASSERT_TRUE(fnGetSysDef());
        env.dataFolder.clear();
    }
};

}  // namespace rendo::test
