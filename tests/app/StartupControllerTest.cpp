/*
 * Tests StartupController's start sequence. AcquireInstance takes the single-instance lock and
 * refuses if the accounting product is running. CreateState parses the command line, loads
 * AppInfo.ini and checks the installed product version. InitEnvironment makes the data folders and
 * the settings file. Finish reports the outcome to a parent program. Each refusal is expected to
 * return false and show exactly one message, recorded by the RecordingMessenger each test declares
 * first. The lock tests fork a child that holds the named mutex, so the lock belongs to a
 * different process, and they synchronise with it through pipes.
 */
#include "app/StartupController.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "StartupFixture.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "export/ComDataExport.h"
#include "platform/NamedMutex.h"

namespace rendo {
namespace {

using test::ReadFileBytes;
using test::RecordingMessenger;
using test::WriteFileBytes;

class StartupControllerTest : public test::StartupFixture {};

const char* kBadArgs = "不正な引数が渡されました。\r\rアプリケーションを強制終了します。";

// The expected values lay out a first start. The data root sits under the common app-data folder
// with ini, log and temp subfolders, and a folder is made under Documents. The account and group
// id 10000 come from the defaults. With no arguments the controller is not in parent mode.
TEST_F(StartupControllerTest, StartsAloneAndFillsTheEnvironment) {
    RecordingMessenger rec;
    StartupController app(programFile());
    ASSERT_TRUE(app.AcquireInstance());
    ASSERT_TRUE(app.CreateState({}));
    ASSERT_TRUE(app.InitEnvironment());
    EXPECT_TRUE(rec.messages().empty());

    const auto& env = AppEnvironment();
    EXPECT_EQ(env.dataRootFolder, dataRoot().string());
    EXPECT_EQ(env.settingsFilePath, settingsFile().string());
    EXPECT_EQ(env.systemFolder, (dataRoot() / "data").string());
    EXPECT_EQ(env.dbUser, "MARDEL");
    EXPECT_EQ(env.dbPassword, "tolvin");
    EXPECT_EQ(env.groupId, 10000);
    EXPECT_EQ(env.exeParentFolder, (dir / "prog").string());
    for (const char* sub : {"ini", "log", "temp"})
        EXPECT_TRUE(std::filesystem::is_directory(dataRoot() / sub)) << sub;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "docs" / "norvel" / "vadadorozor"));
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));
    ASSERT_NE(app.exporter(), nullptr);
    EXPECT_FALSE(app.commandLine().parentMode);
}

TEST_F(StartupControllerTest, RefusesBadCommandLines) {
    // Parent mode takes exactly one argument holding four comma-separated items. The first three
    // must be integers, and the fourth must be a path that is not blank. Blank covers ASCII spaces
    // and tabs as well as full-width spaces in both UTF-8 and Shift_JIS.
    const std::vector<std::vector<std::string>> cases = {
        {"1,2,3,/tmp/a.xml", "extra"},
        {"x,2,3,/tmp/a.xml"},
        {"1,,3,/tmp/a.xml"},
        {"1,2,three,/tmp/a.xml"},
        // Fewer than four items, or no path: a parent program that lost its
        // path must not get a run that writes nowhere.
        {"1,2,3"},
        {"1,2,3,"},
        {"1,2,3,   "},
        {"1,2,3,\xE3\x80\x80\xE3\x80\x80"},  // full-width spaces
        {"1,2,3, \t\xE3\x80\x80 "},
        {"1,2,3,\x81\x40"},  // a full-width space in Shift_JIS
        {""},
    };
    for (const auto& args : cases) {
        RecordingMessenger rec;
        StartupController app(programFile());
        // Every case must fail with the same error text and error type.
        EXPECT_FALSE(app.CreateState(args)) << args[0];
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.texts()[0], kBadArgs);
        EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
    }
}

TEST_F(StartupControllerTest, ParentModeTakesTheFourItems) {
    RecordingMessenger rec;
    StartupController app(programFile());
    // The items map in order to the parent window, the message number, the link kind and the
    // output path.
    ASSERT_TRUE(app.CreateState({"4242,1024,3,/tmp/out/link.xml"}));
    const auto& cmd = app.commandLine();
    EXPECT_TRUE(cmd.parentMode);
    EXPECT_EQ(cmd.parentWindow, 4242);
    EXPECT_EQ(cmd.message, 1024);
    EXPECT_EQ(cmd.linkKind, 3);
    EXPECT_EQ(cmd.linkFilePath, "/tmp/out/link.xml");
}

// Only the first three commas split the argument; later commas stay in the path. So 1,2,3,, gives
// the path ",", which is not blank and is therefore accepted.
TEST_F(StartupControllerTest, ThePathIsEverythingAfterTheThirdComma) {
    const std::pair<std::string, std::string> cases[] = {
        {"1,2,3,/tmp/d/a,b.xml", "/tmp/d/a,b.xml"},
        {"1,2,3,/tmp/d/a,,b,c.xml", "/tmp/d/a,,b,c.xml"},
        {"1,2,3,,", ","},
    };
    for (const auto& [arg, path] : cases) {
        RecordingMessenger rec;
        StartupController app(programFile());
        ASSERT_TRUE(app.CreateState({arg})) << arg;
        EXPECT_EQ(app.commandLine().linkFilePath, path);
        EXPECT_TRUE(rec.messages().empty());
    }
}

// A missing file and one that exists but cannot be read are reported with different texts. A
// folder with the file's name makes the name exist but fail to read as a file.
TEST_F(StartupControllerTest, ProductInformationFileMustBeReadable) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* text;
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(dir / "prog" / "bin" / "AppInfo.ini"); },
         "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r"
         "アプリケーションを強制終了します。"},
        {"unreadable",
         [&] {
             std::filesystem::remove(dir / "prog" / "bin" / "AppInfo.ini");
             std::filesystem::create_directory(dir / "prog" / "bin" / "AppInfo.ini");
         },
         "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\r"
         "アプリケーションを強制終了します。"},
    };
    for (const auto& c : cases) {
        // One TEST_F runs SetUp only once, so it is called again here. This restores AppInfo.ini
        // and the environment before each case.
        SetUp();
        c.spoil();
        RecordingMessenger rec;
        StartupController app(programFile());
        EXPECT_FALSE(app.CreateState({})) << c.what;
        ASSERT_EQ(rec.messages().size(), 1u) << c.what;
        EXPECT_EQ(rec.texts()[0], c.text);
        // remove_all also deletes the folder the second case made. That lets the next SetUp write
        // the file again.
        std::filesystem::remove_all(dir / "prog" / "bin" / "AppInfo.ini");
    }
}

// OEM=- makes the product fields take their built-in defaults, whatever the file's other keys say.
// It also leaves partnerEdition at 0.
TEST_F(StartupControllerTest, OemDashTakesTheBuiltInDefaults) {
    WriteFileBytes(dir / "prog" / "bin" / "AppInfo.ini",
                   "[Application]\r\nOEM=-\r\nRegKey=\\SOFTWARE\\OTHER\r\n"
                   "[Zaimu]\r\nAppName=other\r\nHomeDir=elsewhere\r\nDataListCnt=7\r\n"
                   "[Database]\r\nUser=MARDEL\r\nPassword=tolvin\r\n");
    RecordingMessenger rec;
    StartupController app(programFile());
    ASSERT_TRUE(app.CreateState({}));
    const TAppInfoRec defaults;
    const auto& info = ProductInfo();
    EXPECT_EQ(info.regKey, defaults.regKey);
    EXPECT_EQ(info.appName, "qxzaimu");
    EXPECT_EQ(info.homeDir, defaults.homeDir);
    EXPECT_EQ(info.dataListCnt, 120);
    EXPECT_EQ(info.appTitle, defaults.appTitle);
    EXPECT_EQ(AppEnvironment().partnerEdition, 0);
}

TEST_F(StartupControllerTest, PartnerEditionFollowsOem) {
    std::string bytes = ReadFileBytes(dir / "prog" / "bin" / "AppInfo.ini");
    // The 10 characters replaced are exactly the OEM entry found at that position, so only the OEM
    // value changes. A different OEM gives partnerEdition 1.
    bytes.replace(bytes.find("OEM=Norvel"), 10, "OEM=Tavenlix");
    WriteFileBytes(dir / "prog" / "bin" / "AppInfo.ini", bytes);
    RecordingMessenger rec;
    StartupController app(programFile());
    ASSERT_TRUE(app.CreateState({}));
    EXPECT_EQ(AppEnvironment().partnerEdition, 1);
}

TEST_F(StartupControllerTest, RefusesAnOldOrMissingAccountingProduct) {
    const std::string expected =
        "このアプリケーションはインストールされている「マーデル財務」のバージョンに対応して"
        "いません。\rバージョン:8.0.0以降をインストールしてください。\r\r"
        "アプリケーションを強制終了します。";
    struct Case {
        const char* what;
        std::function<void()> registry;
    };
    // There is no SetUp between these cases, so each one replaces whatever registry file the
    // previous case left. The last case removes the file altogether.
    const Case cases[] = {
        {"7.9.99", [&] { WriteRegistry("7.9.99"); }},
        {"no key", [&] { WriteFileBytes(dir / "registry.ini", "[SOFTWARE\\OTHER]\r\nX=1\r\n"); }},
        {"no file", [&] { std::filesystem::remove(dir / "registry.ini"); }},
    };
    for (const auto& c : cases) {
        c.registry();
        RecordingMessenger rec;
        StartupController app(programFile());
        EXPECT_FALSE(app.CreateState({})) << c.what;
        ASSERT_EQ(rec.messages().size(), 1u) << c.what;
        EXPECT_EQ(rec.texts()[0], expected) << c.what;
    }
}

TEST_F(StartupControllerTest, SecondInstanceIsRefusedAndTheFirstKeepsItsLock) {
    // The first instance lives in a child process so that the lock is held by
    // another process, as it would be.
    int ready[2], release[2];
    // ready tells the parent whether the child got the lock. release keeps the child, and so its
    // lock, alive until the parent has finished checking.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = platform::CreateNamedMutex("ORVANE_RENDO");
        char c = lock ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit keeps the child from running gtest's and the process's exit handlers. Exit status
        // 0 tells the parent that the child held the lock.
        _exit(lock ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        RecordingMessenger rec;
        StartupController second(programFile());
        EXPECT_FALSE(second.AcquireInstance());
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.texts()[0], "アプリケーションは既に起動しています。");
        EXPECT_EQ(rec.messages()[0].type, MsgType::Information);
    }
    // The refused second instance must have left the first one's lock in place.
    EXPECT_TRUE(platform::NamedMutexExists("ORVANE_RENDO"));  // still the first one's
    (void)!write(release[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    // Once the child has ended, its lock is gone and a third controller can acquire the instance.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    StartupController third(programFile());
    EXPECT_TRUE(third.AcquireInstance());
}

// A mutex held under either of the accounting product's names refuses the start, each with its own
// message.
TEST_F(StartupControllerTest, TheAccountingProductRunningRefusesTheStart) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"WESSOM000", "Calvex財務が起動しています。同時に起動することは出来ません。"},
        {"WESSOM_TOOLS", "Calvex財務ツールが起動しています。同時に起動することは出来ません。"},
    };
    for (const auto& c : cases) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            auto lock = platform::CreateNamedMutex(c.name);
            (void)!write(ready[1], "y", 1);
            // pause keeps the child, and its mutex, alive until the parent kills it.
            pause();
            _exit(0);
        }
        char b;
        ASSERT_EQ(read(ready[0], &b, 1), 1);
        RecordingMessenger rec;
        StartupController app(programFile());
        EXPECT_FALSE(app.AcquireInstance());
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.texts()[0], c.text);
        kill(child, SIGKILL);
        // Reaping the child makes sure its lock is gone before the next case.
        waitpid(child, nullptr, 0);
    }
}

// In parent mode Finish writes RESULT followed by the message number, the link kind and the
// outcome to stdout. Here 1025 and 5 come from the argument, and 1 comes from the first call. The
// second call must print nothing more.
TEST_F(StartupControllerTest, ParentHearsTheOutcomeOnce) {
    RecordingMessenger rec;
    testing::internal::CaptureStdout();
    {
        StartupController app(programFile());
        ASSERT_TRUE(app.CreateState({"77,1025,5,/tmp/x.xml"}));
        app.Finish(1);
        app.Finish(2);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RESULT 1025 5 1\n");
}

// Without parent mode, Finish prints nothing.
TEST_F(StartupControllerTest, AloneNothingIsPrinted) {
    RecordingMessenger rec;
    testing::internal::CaptureStdout();
    {
        StartupController app(programFile());
        ASSERT_TRUE(app.CreateState({}));
        app.Finish(0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace rendo
