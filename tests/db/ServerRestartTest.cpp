// The server taken down under a running program and brought back: the next
// call meets the lost connection, logs it and reopens both databases, and
// the program carries on without a word to the user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "db/DataModule.h"
#include "db/DataModuleTestFixture.h"
#include "db/DbErrorReport.h"

namespace rendo::test {
namespace {

class ServerRestartTest : public DataModuleDbTest {
protected:
    void SetUp() override {
        if (geteuid() != 0) RENDO_SKIP_OR_FAIL_IN_CI("stopping the server needs root", "");
        DataModuleDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(DM().fnAccDefConnected("", true));
        ASSERT_TRUE(DM().fnAccDatConnected("", "", false));
    }
    void TearDown() override {
        DM().fnAccDatDisconnected("", false, false);
        DM().IBDatabaseDEF.ForceClose();
    }

    static int Server(const std::string& action) {
        const std::string cmd = "bash " + std::string(RENDO_SOURCE_DIR) + "/scripts/fbserver.sh " +
                                action + " >/dev/null";
        return std::system(cmd.c_str());
    }

    RecordingMessenger messages_;
};

TEST_P(ServerRestartTest, ReconnectsAfterTheServerComesBack) {
    const std::string before = DM().fnGetDataBaseVer();
    ASSERT_EQ(Server("stop"), 0);
    ASSERT_EQ(Server("start"), 0);

    // The call that meets the lost connection fails, is logged, and reconnects.
    DM().fnGetDataBaseVer();
    EXPECT_FALSE(DbTerminating());
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
    const auto lines = CrLfLines(scope_.logFolder() / "ErrFbAccess.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Error=TDM.fnGetDataBaseVer [", 0), 0u) << lines[1];
    EXPECT_FALSE(CrLfLines(scope_.logFolder() / "ErrFbAccess.log").empty());

    // Both databases answer again.
    EXPECT_TRUE(DM().IBDatabaseDEF.isOpen());
    EXPECT_TRUE(DM().IBDatabaseDAT.isOpen());
    EXPECT_EQ(DM().fnGetDataBaseVer(), before);
    EXPECT_TRUE(DM().fnExistence_Table("SIWAKE"));
    EXPECT_TRUE(messages_.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, ServerRestartTest, ::testing::Values(FbPath::Server),
                         [](const auto& info) { return FbPathName(info.param); });

}  // namespace
}  // namespace rendo::test
