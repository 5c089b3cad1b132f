// A user database that cannot be reached is no damaged one: the open fails
// and says why, the damage check is not run, and validation does not count
// it as damaged.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

class DataModuleAccessTest : public DataModuleDbTest {
protected:
    void SetUp() override {
        DataModuleDbTest::SetUp();
        if (IsSkipped()) return;
        DM().damageCheckSetting = [] { return 1; };
        DM().SetDamageCheckHook([this](const std::string&, const std::string&, bool) {
            ++damageChecks_;
            return 0;
        });
    }
    void TearDown() override {
        DM().SetDamageCheckHook(nullptr);
        DM().damageCheckSetting = nullptr;
        DM().fnAccDatDisconnected("", false, false);
    }

    fs::path UserDatabase() const { return dataFolder_ / ProductInfo().dataFile; }
    // The validation the damage check runs, through the server or here.
    bool Validates() const {
        const bool server = GetParam() == FbPath::Server;
        return DM().ValidateDatabase(server ? kProtocolTcp : kProtocolLocal,
                                     server ? AppEnvironment().hostName : "",
                                     UserDatabase().string());
    }

    int damageChecks_ = 0;
};

// Put back by root with mode 0640: owned by root's group the server's user
// cannot read it, owned by the firebird group it can only read it (and the
// engine refuses it as "no permission for read-write access").
TEST_P(DataModuleAccessTest, AFileTheEngineMayNotUseIsNotDamaged) {
    // The embedded engine runs as this process, which is root here.
    const group* firebird = ::getgrnam("firebird");
    if (GetParam() == FbPath::Embedded || ::geteuid() != 0 || !firebird)
        GTEST_SKIP() << "needs the server and root to keep it out of a file";
    fs::permissions(dataFolder_, fs::perms::owner_all | fs::perms::group_all |
                                     fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* what;
        gid_t group;
    };
    for (const Case& c : {Case{"unreadable", 0}, Case{"read only", firebird->gr_gid}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown(UserDatabase().c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(UserDatabase().c_str(), 0640), 0);

        RecordingMessenger messages;
        EXPECT_FALSE(DM().fnAccDatConnected("", "", false));
        EXPECT_EQ(damageChecks_, 0);
        ASSERT_EQ(messages.texts().size(), 1u);
        const std::string shown = messages.texts()[0];
        EXPECT_NE(shown.find("データベースファイルを使用する権限がありません。"), std::string::npos)
            << shown;
        EXPECT_NE(shown.find("(" + UserDatabase().string() + ")を開く権限がありません。"),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("firebird"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("破損"), std::string::npos) << shown;
        EXPECT_TRUE(Validates());

        ASSERT_EQ(::chmod(UserDatabase().c_str(), 0666), 0);
        EXPECT_TRUE(DM().fnAccDatConnected("", "", false));
        DM().fnAccDatDisconnected("", false, false);
    }
}

TEST_P(DataModuleAccessTest, AMissingFileIsNotDamaged) {
    fs::remove(UserDatabase());
    RecordingMessenger messages;
    EXPECT_FALSE(DM().fnAccDatConnected("", "", false));
    EXPECT_EQ(damageChecks_, 0);
    EXPECT_EQ(messages.texts().size(), 1u);
    EXPECT_TRUE(Validates());
}

TEST_P(DataModuleAccessTest, AFileThatIsNoDatabaseIsChecked) {
    WriteFileBytes(UserDatabase(), std::string(8192, 'x'));
    OpenUpFile(UserDatabase());
    RecordingMessenger messages;
    EXPECT_FALSE(DM().fnAccDatConnected("", "", false));
    EXPECT_EQ(damageChecks_, 1);
}

RENDO_INSTANTIATE_FB_PATHS(DataModuleAccessTest);

}  // namespace
}  // namespace rendo::test
