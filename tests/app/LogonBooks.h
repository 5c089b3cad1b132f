// A system database for one logon test, built from the books' SQL with the
// demo operators (10 管理者, administrator, "Kanri10"; 20 山田　花子, "Tanto20"),
// and a settings file whose LOCAL and SERVER sections point at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/FbTestSupport.h"

namespace rendo::test {

class LogonFixture : public ::testing::Test {
protected:
    static constexpr const char* kPcName = "LOGON-TEST-PC";
    static constexpr const char* kAppTitle = "内訳概況書のオルヴァン from Calvex財務（内訳書）";

    void SetUp() override;
    void TearDown() override;

    // The settings file: CONNECT, the LOCAL folder and the SERVER host and folder.
    void WriteSettings(int connect, const std::string& localFolder, const std::string& serverHost,
                       const std::string& serverFolder);
    // Stand-alone on the test's system database.
    void WriteLocalSettings() { WriteSettings(0, sysFolder.string(), "", ""); }

    // Statements (UTF-8) on the system database as its owner, each committed.
    // Through the server when path says so.
    void ExecSystem(const std::vector<std::string>& sqlUtf8, FbPath path = FbPath::Embedded);
    // PCNAME of the logon row of an operator code, or "-" when there is none.
    std::string LogonRow(int operatorCode, FbPath path = FbPath::Embedded);

    FbTempDir dir;
    std::filesystem::path sysFolder;  // holds qxaccdef.fdb
    std::filesystem::path sysDb;
};

}  // namespace rendo::test
