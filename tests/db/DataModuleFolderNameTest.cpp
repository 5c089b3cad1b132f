// The books in a folder whose name is not ASCII: every path reaches the
// engine as the file system's name, embedded and through the server alike,
// for the attachments and for the services (attached list, validation,
// backup and restore).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "db/FbService.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

class DataModuleFolderNameTest : public DataModuleDbTest {
protected:
    void SetUp() override {
        DataModuleDbTest::SetUp();
        if (IsSkipped()) return;
        // The same books one folder down, under a Japanese name.
        const fs::path books = dir_ / "帳簿データ";
        MakeFolder(books);
        fs::rename(systemFolder_, books / "data");
        systemFolder_ = books / "data";
        dataFolder_ = systemFolder_ / "0001";
        AppEnvironment().systemFolder = systemFolder_.string();
        AppEnvironment().dataFolder = dataFolder_.string();
    }

    void TearDown() override {
        DM().fnAccDatDisconnected("", false, false);
        DM().IBDatabaseDEF.ForceClose();
    }

    std::string UserDatabase() const { return (dataFolder_ / ProductInfo().dataFile).string(); }

    RecordingMessenger messages_;
};

TEST_P(DataModuleFolderNameTest, TheSystemAndUserDatabasesOpen) {
    EXPECT_TRUE(DM().fnAccDefConnected("", true));
    EXPECT_TRUE(DM().fnAccDatConnected("", "", false));
    EXPECT_EQ(DM().fnGetDataBaseVer(), "0.0.0");
    EXPECT_TRUE(messages_.texts().empty()) << messages_.texts().front();
}

TEST_P(DataModuleFolderNameTest, TheServicesFindTheFiles) {
    ASSERT_TRUE(DM().fnAccDefConnected("", true));
    ASSERT_TRUE(DM().fnAccDatConnected("", "", false));
    bool checked = false;
    EXPECT_TRUE(DM().AccDatInConnection(1, "", true, dataFolder_.string(), &checked));
    EXPECT_TRUE(checked);
    DM().fnAccDatDisconnected("", false, false);

    FbService service;
    service.Attach(FbServiceManager(GetParam()), FbServiceLogin(GetParam()));
    const FbValidation validation = service.ValidateDatabase(UserDatabase());
    EXPECT_TRUE(validation.intact);
    const std::string backup = (dataFolder_ / "保存.fbk").string();
    service.Backup(UserDatabase(), backup);
    EXPECT_TRUE(fs::is_regular_file(backup));
    service.Restore(backup, UserDatabase());
    service.Detach();

    EXPECT_TRUE(DM().fnAccDatConnected("", "", false));
    EXPECT_TRUE(messages_.texts().empty()) << messages_.texts().front();
}

RENDO_INSTANTIATE_FB_PATHS(DataModuleFolderNameTest);

}  // namespace
}  // namespace rendo::test
