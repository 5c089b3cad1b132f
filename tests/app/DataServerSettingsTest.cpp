// The data-server settings: what the dialog shows, refuses and saves.
#include "app/DataServerSettings.h"

#include <gtest/gtest.h>

#include "env/ProductInfo.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

using test::ReadFileBytes;
using test::RecordingMessenger;
using test::TempDir;
using test::WriteFileBytes;

class DataServerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The product information and the environment are process-wide, so they are saved here and
        // restored in TearDown. That keeps one test's changes from reaching the others.
        savedEnv_ = AppEnvironment();
        savedInfo_ = ProductInfo();
        ProductInfo() = TAppInfoRec{};  // server folder \vadadorozor\data
        AppEnvironment() = AppEnvironmentRec{};
        // The settings file sits in the temporary folder and holds only an [APPLICATION] section,
        // so the tests can see which server section a save adds.
        AppEnvironment().settingsFilePath = (dir_ / "qxzaimu.ini").string();
        WriteFileBytes(dir_ / "qxzaimu.ini", "[APPLICATION]\r\nCONNECT=1\r\n");
    }
    void TearDown() override {
        AppEnvironment() = savedEnv_;
        ProductInfo() = savedInfo_;
    }

    TempDir dir_;
    AppEnvironmentRec savedEnv_;
    TAppInfoRec savedInfo_;
};

TEST_F(DataServerSettingsTest, PlacePrefixIsTheFolderInFrontOfTheServerFolder) {
    // The prefix is whatever comes before the server folder, matched regardless of case and with
    // or without a trailing slash. A folder that is exactly the server folder, or that does not
    // end with it, gives an empty prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"/srv/Norvel/vadadorozor/data", "/srv/Norvel"},
        {"/srv/Norvel/VADADOROZOR/DATA/", "/srv/Norvel"},
        {"/vadadorozor/data", ""},
        {"/srv/other/place", ""},
        {"", ""},
    };
    for (const auto& [folder, prefix] : cases) {
        AppEnvironmentRec env;
        env.systemFolder = folder;
        env.hostName = "dataserver";
        EXPECT_EQ(DataServerFormFromEnv(env).placePrefix, prefix) << folder;
    }
}

TEST_F(DataServerSettingsTest, RefusalsInTheirOrder) {
    struct Case {
        const char* name;
        ConnectionMode mode;
        TDataServerForm form;
        DataServerRefusal refusal;
    };
    // The blank-name case also lacks a user and a password yet reports the missing name, so the
    // name is checked first. The "no password" case has an empty folder and still reports only the
    // password.
    const Case cases[] = {
        {"complete",
         ConnectionMode::ClientServer,
         {"srv", "/a", "MARDEL", "tolvin"},
         DataServerRefusal::None},
        {"blank name, client/server",
         ConnectionMode::ClientServer,
         {"  ", "/a", "", ""},
         DataServerRefusal::NoComputerName},
        {"no name, stand-alone",
         ConnectionMode::StandAlone,
         {"", "", "MARDEL", "tolvin"},
         DataServerRefusal::None},
        {"no user", ConnectionMode::StandAlone, {"", "", " ", "tolvin"}, DataServerRefusal::NoUser},
        {"no password",
         ConnectionMode::ClientServer,
         {"srv", "", "MARDEL", ""},
         DataServerRefusal::NoPassword},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckDataServerForm(c.form, c.mode), c.refusal) << c.name;
    }
}

TEST_F(DataServerSettingsTest, OkSavesTheServerSectionKeepingTheFolderCase) {
    RecordingMessenger messenger;
    AppEnvironment().connectionMode = ConnectionMode::ClientServer;
    AppEnvironment().goGlobal = true;
    // The name is trimmed and lowercased, the user uppercased and the password lowercased. The
    // folder loses its trailing slash and gets the server folder appended, while keeping its own
    // case.
    ASSERT_TRUE(AcceptDataServerForm({" DataServer ", "/srv/Norvel/", "mardel", "ToLvin"}));
    const AppEnvironmentRec& env = AppEnvironment();
    EXPECT_EQ(env.hostName, "dataserver");
    EXPECT_EQ(env.systemFolder, "/srv/Norvel/vadadorozor/data");
    EXPECT_EQ(env.dbUser, "MARDEL");
    EXPECT_EQ(env.dbPassword, "tolvin");
    // goGlobal was set before the call, and a successful OK clears it.
    EXPECT_FALSE(env.goGlobal);
    const std::string ini = ReadFileBytes(dir_ / "qxzaimu.ini");
    EXPECT_NE(ini.find("[SERVER]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("HOSTNAME=dataserver"), std::string::npos) << ini;
    EXPECT_NE(ini.find("SYSDIR=/srv/Norvel/vadadorozor/data"), std::string::npos) << ini;
    // In client/server mode the save writes only the [SERVER] section.
    EXPECT_EQ(ini.find("[LOCAL]"), std::string::npos) << ini;
    EXPECT_TRUE(messenger.messages().empty());
}

TEST_F(DataServerSettingsTest, StandAloneOkDropsTheHostName) {
    RecordingMessenger messenger;
    AppEnvironment().connectionMode = ConnectionMode::StandAlone;
    // In stand-alone mode the typed host name is dropped and the settings are saved under [LOCAL].
    ASSERT_TRUE(AcceptDataServerForm({"dataserver", "", "MARDEL", "tolvin"}));
    EXPECT_EQ(AppEnvironment().hostName, "");
    EXPECT_NE(ReadFileBytes(dir_ / "qxzaimu.ini").find("[LOCAL]"), std::string::npos);
}

TEST_F(DataServerSettingsTest, RefusedOkSaysWhyAndChangesNothing) {
    RecordingMessenger messenger;
    AppEnvironment().connectionMode = ConnectionMode::ClientServer;
    AppEnvironment().hostName = "kept";
    EXPECT_FALSE(AcceptDataServerForm({"", "/srv", "MARDEL", "tolvin"}));
    ASSERT_EQ(messenger.messages().size(), 1u);
    // The lines of the message are separated by a bare carriage return.
    EXPECT_EQ(messenger.messages()[0].text,
              "コンピュータ名が指定されていません。\r入力してください。");
    EXPECT_EQ(messenger.messages()[0].type, MsgType::Error);
    EXPECT_EQ(messenger.messages()[0].buttons, Btn::Yes);
    // A refused form leaves both the environment and the settings file as they were.
    EXPECT_EQ(AppEnvironment().hostName, "kept");
    EXPECT_EQ(ReadFileBytes(dir_ / "qxzaimu.ini").find("[SERVER]"), std::string::npos);
}

}  // namespace
}  // namespace rendo
