/*
 * Tests how start-up reads and rewrites the settings INI under the data root, and the connection
 * helpers that load and save its sections. Start runs CreateState with no arguments, then
 * InitEnvironment. The tests then check both the exact bytes on disk and the process-wide
 * AppEnvironment record. Some tests rewrite the file after start-up so that a helper reads only
 * what the test put there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "StartupFixture.h"
#include "app/AppIniCreate.h"
#include "app/StartupController.h"
#include "controls/Utils.h"
#include "env/AppEnvironment.h"

namespace rendo {
namespace {

using test::ReadFileBytes;
using test::RecordingMessenger;
using test::WriteFileBytes;

class SettingsFileTest : public test::StartupFixture {
protected:
    // && short-circuits, so InitEnvironment runs only after CreateState has succeeded. The
    // controller is kept in app_ so that it outlives the call.
    bool Start() {
        app_ = std::make_unique<StartupController>(programFile());
        return app_->CreateState({}) && app_->InitEnvironment();
    }
    std::unique_ptr<StartupController> app_;
};

// A section written by the accounting product, with Shift_JIS bytes (one of
// them a 0x5C trail byte) that must come back untouched.
const std::string kOtherSection = "[KEIRI]\r\nNAME=\x95\x5c\x8e\xa6\r\nPATH=C:\\Norvel\\data\r\n";

// An empty [LOCAL] section makes start-up rewrite the file. The other product's section must
// survive byte for byte, [DATABASE] and [MAINFORM] are dropped, and LOCAL and SERVER are filled
// with defaults. The default system folder is the data root's data folder.
TEST_F(SettingsFileTest, EmptyLocalIsRewrittenKeepingOtherSections) {
    WriteFileBytes(settingsFile(), "[APPLICATION]\r\nCONNECT=1\r\n" + kOtherSection +
                                       "[DATABASE]\r\nX=1\r\n[LOCAL]\r\n[MAINFORM]\r\nTOP=5\r\n");
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    const std::string bytes = ReadFileBytes(settingsFile());
    EXPECT_NE(bytes.find(kOtherSection), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("[DATABASE]"), std::string::npos);
    EXPECT_EQ(bytes.find("[MAINFORM]"), std::string::npos);
    EXPECT_NE(bytes.find("[LOCAL]\r\nHOSTNAME="), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("USER=MARDEL\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[SERVER]\r\nHOSTNAME=\r\nGOGLOBAL=NO\r\nGROUP=NO\r\nSYSDIR=\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(AppEnvironment().systemFolder, (dataRoot() / "data").string());
}

// Values are normalised as they are read: the user comes back upper-cased and the password
// lower-cased. SYSDIR keeps its case, and GROUP=Yes is accepted in mixed case.
TEST_F(SettingsFileTest, LocalSectionIsReadIntoTheEnvironment) {
    WriteFileBytes(settingsFile(),
                   "[LOCAL]\r\nHOSTNAME=dbhost\r\nGOGLOBAL=yes\r\nGROUP=Yes\r\n"
                   "SYSDIR=/srv/Books/Data\r\nUSER=mardel\r\nPASSWORD=ToLvIn\r\n");
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    const auto& env = AppEnvironment();
    EXPECT_EQ(env.systemFolder, "/srv/Books/Data");
    EXPECT_EQ(env.dbUser, "MARDEL");
    EXPECT_EQ(env.dbPassword, "tolvin");
    EXPECT_TRUE(env.groupMode);
    // Start-up is always stand-alone.
    EXPECT_EQ(env.hostName, "");
    EXPECT_FALSE(env.goGlobal);
    // Nothing was rewritten.
    EXPECT_EQ(ReadFileBytes(settingsFile()).find("[SERVER]"), std::string::npos);
}

// Backslashes in SYSDIR become slashes, and slashes already there are kept. So \srv\books/data
// turns into /srv/books/data.
TEST_F(SettingsFileTest, BackslashSystemFolderBecomesNative) {
    WriteFileBytes(settingsFile(), "[LOCAL]\r\nSYSDIR=\\srv\\books/data\r\n");
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    EXPECT_EQ(AppEnvironment().systemFolder, "/srv/books/data");
}

// Saves a client-server setup, then reads it back into an emptied record.
TEST_F(SettingsFileTest, ConnectionSectionsRoundTrip) {
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    auto& env = AppEnvironment();
    env.connectionMode = ConnectionMode::ClientServer;
    env.hostName = "fbserver";
    env.systemFolder = "/srv/Vadadorozor/Data";
    env.dbUser = "MARDEL";
    env.dbPassword = "secret";
    ASSERT_TRUE(SaveServerSettings());

    // Clearing the whole record shows that the loaded values come from the file, not from memory.
    // Only the settings path is put back, because the loader needs it to find the file.
    env = AppEnvironmentRec{};
    env.settingsFilePath = settingsFile().string();
    EXPECT_EQ(LoadConnectionSettings(ConnectionMode::ClientServer), 1);
    EXPECT_EQ(env.hostName, "fbserver");
    EXPECT_EQ(env.systemFolder, "/srv/Vadadorozor/Data");  // case kept for file access
    EXPECT_EQ(env.dbPassword, "secret");
    EXPECT_FALSE(env.goGlobal);

    // LOCAL was written with the computer's name as the default host.
    LoadConnectionSettings(ConnectionMode::StandAlone);
    EXPECT_EQ(env.hostName, GetPcName());
    EXPECT_EQ(env.systemFolder, (dataRoot() / "data").string());
}

// The file is overwritten after start-up, leaving a SERVER section with no USER or PASSWORD. The
// account then falls back to the configured one rather than to empty strings.
TEST_F(SettingsFileTest, MissingConnectionKeysTakeTheConfiguredAccount) {
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    WriteFileBytes(settingsFile(), "[SERVER]\r\nHOSTNAME=h\r\n");
    auto& env = AppEnvironment();
    LoadConnectionSettings(ConnectionMode::ClientServer);
    EXPECT_EQ(env.dbUser, "MARDEL");
    EXPECT_EQ(env.dbPassword, "tolvin");
}

// CONNECT lives under [APPLICATION] as a number. Before it is ever written it reads as StandAlone.
// WriteConnectSetting does not store an out-of-range mode. 2 reads as ProductServer, and a value
// that is not a number reads as StandAlone.
TEST_F(SettingsFileTest, ConnectSetting) {
    RecordingMessenger rec;
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadConnectSetting(), ConnectionMode::StandAlone);
    WriteConnectSetting(ConnectionMode::ClientServer);
    EXPECT_NE(ReadFileBytes(settingsFile()).find("CONNECT=1\r\n"), std::string::npos);
    EXPECT_EQ(ReadConnectSetting(), ConnectionMode::ClientServer);
    WriteConnectSetting(ConnectionModeOf(3));  // out of range: ignored
    EXPECT_EQ(ReadConnectSetting(), ConnectionMode::ClientServer);
    // A mode of the accounting product's own comes back as it is.
    WriteFileBytes(settingsFile(), "[APPLICATION]\r\nCONNECT=2\r\n");
    EXPECT_EQ(ReadConnectSetting(), ConnectionMode::ProductServer);
    WriteFileBytes(settingsFile(), "[APPLICATION]\r\nCONNECT=abc\r\n");
    EXPECT_EQ(ReadConnectSetting(), ConnectionMode::StandAlone);
}

TEST_F(SettingsFileTest, UnwritableDataRootEndsTheStart) {
    // The data root's parent is a file: no folder can be made there.
    WriteFileBytes(dir / "common" / "norvel", "not a folder");
    RecordingMessenger rec;
    EXPECT_FALSE(Start());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(
        rec.texts()[0],
        "アプリケーションの初期化に失敗しました。\rオルヴァン連動コンポーネントを終了します。");
    EXPECT_EQ(rec.messages()[0].buttons, Btn::Yes);
}

}  // namespace
}  // namespace rendo
