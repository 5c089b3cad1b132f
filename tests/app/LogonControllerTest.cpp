/*
 * Tests the logon controller against the fixture's system database. It covers right and wrong
 * credentials, input refused before any connection, an operator logged on elsewhere or left behind
 * on this computer, the saved connection mode, incomplete server settings, system databases that
 * will not open, and a failing logon procedure. Shown messages are read back from a
 * RecordingMessenger created before each logon, so every case checks the outcome, the single
 * message and its type together. Looped cases share one fixture, so each starts from what the
 * previous one left, which is why they also check that no transaction or connection stays open.
 */
#include "app/LogonController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogonBooks.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

using test::FbPath;
using test::ReadFileBytes;
using test::RecordingMessenger;
using test::WriteFileBytes;

// Compared byte for byte, carriage return included.
constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
constexpr const char* kAlreadyOn =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";

class LogonControllerTest : public test::LogonFixture {
protected:
    // A fresh controller for each attempt, so the settings file just written is the one it starts
    // from.
    LogonResult LogOn(const std::string& code, const std::string& password) {
        TLogonController logon(kAppTitle);
        return logon.Logon(code, password);
    }
};

TEST_F(LogonControllerTest, RightPasswordLogsOnAndFillsTheOperator) {
    struct Case {
        const char* code;
        const char* password;
        const char* name;
        int jobLevel;
        bool numberManager;
    };
    // Both operators log on in turn without logging off; different codes do not block each other.
    for (const Case& c : {Case{"10", "Kanri10", "管理者", 9, true},
                          Case{"20", "Tanto20", "山田　花子", 1, false}}) {
        SCOPED_TRACE(c.code);
        RecordingMessenger rec;
        TLogonController logon(kAppTitle);
        ASSERT_EQ(logon.mode(), ConnectionMode::StandAlone);
        LogonResult r = logon.Logon(c.code, c.password);
        EXPECT_EQ(r.outcome, LogonOutcome::LoggedOn);
        EXPECT_TRUE(rec.texts().empty());

        const AppEnvironmentRec& env = AppEnvironment();
        const int code = std::stoi(c.code);
        EXPECT_EQ(env.loginCode, code);
        // The environment code is 100000000 plus the login code, e.g. 10 becomes 100000010, the
        // code the logon rows carry.
        EXPECT_EQ(env.operatorCode, 100000000 + code);
        EXPECT_EQ(env.operatorName, Utf8ToSjis(c.name));
        EXPECT_EQ(env.jobLevel, c.jobLevel);
        EXPECT_FALSE(env.officeOperator);
        EXPECT_EQ(logon.personalNumberManager(), c.numberManager);
        EXPECT_EQ(env.serverTempFolder, "");
        EXPECT_EQ(env.systemFolder, sysFolder.string());  // found again despite upper-casing
        // No transaction on the system database may stay active after a logon.
        EXPECT_FALSE(DM().IBTransactionDEF.active());
    }
    EXPECT_EQ(LogonRow(100000010), kPcName);
    EXPECT_EQ(LogonRow(100000020), kPcName);
    // The logon writes the chosen mode back, so stand-alone is saved as CONNECT=0.
    EXPECT_NE(ReadFileBytes(AppEnvironment().settingsFilePath).find("CONNECT=0\r\n"),
              std::string::npos);
}

TEST_F(LogonControllerTest, OfficeOperatorIsRecognised) {
    // JIMUSHO=1 on the operator row is what marks an office operator.
    ExecSystem({"UPDATE OPERATOR SET JIMUSHO=1 WHERE OPCODE=20"});
    RecordingMessenger rec;
    ASSERT_EQ(LogOn("20", "Tanto20").outcome, LogonOutcome::LoggedOn);
    EXPECT_TRUE(AppEnvironment().officeOperator);
}

TEST_F(LogonControllerTest, WrongCodeOrPasswordKeepsTheBoxOpen) {
    struct Case {
        const char* what;
        const char* code;
        const char* password;
    };
    // Passwords compare exactly, case and trailing blanks included. Every wrong combination gets
    // the same message, which never tells which part was wrong.
    for (const Case& c : {
             Case{"wrong case", "10", "kanri10"},
             Case{"trailing blank", "10", "Kanri10 "},
             Case{"empty password", "10", ""},
             Case{"another operator's password", "20", "Kanri10"},
             Case{"unknown operator", "30", "Kanri10"},
         }) {
        SCOPED_TRACE(c.what);
        RecordingMessenger rec;
        // A stale operator code is planted to show that a failed logon clears it to 0.
        AppEnvironment().operatorCode = 123;
        LogonResult r = LogOn(c.code, c.password);
        EXPECT_EQ(r.outcome, LogonOutcome::TryAgain);
        // Wrong credentials ask for focus on the operator code field. The refusals for other
        // reasons further down leave this false.
        EXPECT_TRUE(r.focusOperatorCode);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, kWrongCode);
        EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
        EXPECT_EQ(AppEnvironment().operatorCode, 0);
        EXPECT_FALSE(DM().IBTransactionDEF.active());
    }
    // A failed logon writes no logon row for any code tried.
    EXPECT_EQ(LogonRow(100000010), "-");
    EXPECT_EQ(LogonRow(100000020), "-");
    EXPECT_EQ(LogonRow(100000030), "-");
}

// Refused before any connection: the settings point nowhere, so a
// connection attempt would show another message.
TEST_F(LogonControllerTest, CodeBelowTenOrImpossibleInputNeverReachesTheDatabase) {
    WriteSettings(0, (dir / "nowhere").string(), "", "");
    struct Case {
        const char* what;
        std::string code;
        std::string password;
    };
    for (const Case& c : {
             // Refused cases: codes below 10, empty, non-digit or signed codes, a ten-character
             // code, a 17-character password, and a password with a character Shift_JIS cannot
             // hold.
             Case{"nine", "9", "Kanri10"},
             Case{"empty code", "", "Kanri10"},
             Case{"not a number", "1a", "Kanri10"},
             Case{"negative", "-10", "Kanri10"},
             Case{"longer than the field", "0000000010", "Kanri10"},
             Case{"password longer than the field", "10", std::string(17, 'a')},
             Case{"password outside Shift_JIS", "10", "Kanri10\xF0\x9F\x98\x80"},
         }) {
        SCOPED_TRACE(c.what);
        RecordingMessenger rec;
        LogonResult r = LogOn(c.code, c.password);
        EXPECT_EQ(r.outcome, LogonOutcome::TryAgain);
        EXPECT_TRUE(r.focusOperatorCode);
        EXPECT_EQ(rec.texts(), std::vector<std::string>{kWrongCode});
        // None of these inputs opens the system database.
        EXPECT_FALSE(DM().IBDatabaseDEF.isOpen());
    }
}

// Only digits count: leading zeros are dropped, and a blank before or after makes the whole value
// 0.
TEST_F(LogonControllerTest, OperatorCodeValue) {
    EXPECT_EQ(OperatorCodeValue("10"), 10);
    EXPECT_EQ(OperatorCodeValue("0010"), 10);
    EXPECT_EQ(OperatorCodeValue("999999999"), 999999999);
    EXPECT_EQ(OperatorCodeValue(" 10"), 0);
    EXPECT_EQ(OperatorCodeValue("10 "), 0);
}

TEST_F(LogonControllerTest, OperatorLoggedOnElsewhereIsRefused) {
    // A logon row for operator 10 from another computer, as a second running copy would leave it.
    ExecSystem(
        {"INSERT INTO LOGONUSERLIST (OPCODE, GROUPID, LOGINCODE, PCNAME, APPVERSION) "
         "VALUES (100000010, 10000, 10, 'OTHER-PC', 2)"});
    RecordingMessenger rec;
    LogonResult r = LogOn("10", "Kanri10");
    EXPECT_EQ(r.outcome, LogonOutcome::TryAgain);
    // Unlike wrong credentials, this refusal does not ask for focus on the code field.
    EXPECT_FALSE(r.focusOperatorCode);
    EXPECT_EQ(rec.texts(), std::vector<std::string>{kAlreadyOn});
    EXPECT_EQ(AppEnvironment().operatorCode, 0);
    // The other computer's row stays untouched.
    EXPECT_EQ(LogonRow(100000010), "OTHER-PC");
}

// NUM 1: this computer's row, left behind by a run that did not log off.
TEST_F(LogonControllerTest, LeftBehindRowOfThisComputerLogsOnAgain) {
    // The same kind of row, but carrying this computer's name; the logon takes it over instead of
    // refusing.
    ExecSystem({std::string("INSERT INTO LOGONUSERLIST (OPCODE, GROUPID, LOGINCODE, PCNAME, "
                            "APPVERSION) VALUES (100000020, 10000, 20, '") +
                kPcName + "', 2)"});
    RecordingMessenger rec;
    EXPECT_EQ(LogOn("20", "Tanto20").outcome, LogonOutcome::LoggedOn);
    EXPECT_TRUE(rec.texts().empty());
    EXPECT_EQ(AppEnvironment().operatorCode, 100000020);
    EXPECT_EQ(AppEnvironment().operatorName, Utf8ToSjis("山田　花子"));
    EXPECT_EQ(LogonRow(100000020), kPcName);
}

TEST_F(LogonControllerTest, SavedModeIsPreselectedAndFollowed) {
    struct Case {
        int saved;
        ConnectionMode mode, other;
    };
    // Saved values 1 and 2 both start in client/server mode. SelectMode updates both the
    // controller and the environment, and server settings are enabled only for client/server.
    for (const Case& c : {Case{0, ConnectionMode::StandAlone, ConnectionMode::ClientServer},
                          Case{1, ConnectionMode::ClientServer, ConnectionMode::StandAlone},
                          Case{2, ConnectionMode::ClientServer, ConnectionMode::StandAlone}}) {
        SCOPED_TRACE(c.saved);
        WriteSettings(c.saved, sysFolder.string(), "", "");
        TLogonController logon(kAppTitle);
        EXPECT_EQ(logon.mode(), c.mode);
        EXPECT_EQ(AppEnvironment().connectionMode, c.mode);
        EXPECT_EQ(logon.serverSettingsEnabled(), c.mode == ConnectionMode::ClientServer);
        logon.SelectMode(c.other);
        EXPECT_EQ(AppEnvironment().connectionMode, c.other);
        EXPECT_EQ(logon.serverSettingsEnabled(), c.other == ConnectionMode::ClientServer);
    }
    TLogonController logon(kAppTitle);
    // The prompt is the application title followed by a fixed phrase.
    EXPECT_EQ(logon.PromptText(), std::string(kAppTitle) + " を利用するには、");
}

TEST_F(LogonControllerTest, ClientServerNeedsHostAndFolder) {
    const std::string hint = "[サーバー設定]ボタンを押して正しい情報を入力して下さい。";
    struct Case {
        const char* host;
        std::string folder;
        std::string message;
    };
    // Each case leaves one server setting empty and expects its own message; neither case opens
    // the database.
    for (const Case& c : {
             Case{"", sysFolder.string(),
                  "データサーバーのコンピュータ名が設定されていません。\r" + hint},
             Case{"dbhost", "", "データサーバー上のデータパスが設定されていません。\r" + hint},
         }) {
        SCOPED_TRACE(c.message);
        WriteSettings(1, sysFolder.string(), c.host, c.folder);
        RecordingMessenger rec;
        LogonResult r = LogOn("10", "Kanri10");
        EXPECT_EQ(r.outcome, LogonOutcome::TryAgain);
        EXPECT_FALSE(r.focusOperatorCode);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, c.message);
        EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
        EXPECT_FALSE(DM().IBDatabaseDEF.isOpen());
    }
}

TEST_F(LogonControllerTest, SystemDatabaseThatWillNotOpenShowsWhy) {
    const std::string failed = "ログイン処理に失敗しました。以下の理由が考えられます。";
    // Garbage where the system database should be.
    const std::filesystem::path junkFolder = dir / "junk";
    std::filesystem::create_directories(junkFolder);
    // 4096 bytes of 'x' make a file that exists but is not a database, so opening it fails inside
    // the engine rather than as a missing file.
    WriteFileBytes(junkFolder / "qxaccdef.fdb", std::string(4096, 'x'));

    // A server that does not answer is a failure of this computer's setup:
    // an error, with what to check on this platform (the service, the port).
    const std::string noService =
        "１）サーバー上でFirebirdサーバーのサービスが起動しているか確認して下さい。"
        "（例: systemctl status firebird3.0）";
    struct Case {
        const char* what;
        int mode;
        std::string localFolder, host, serverFolder;
        std::string firstLine, secondLine;
        MsgType type;
        std::string portLine;  // the line that names the server's port, if any
    };
    // A missing local file gives an information message. An unanswered server is an error naming
    // port 3050/tcp, or the port written after the slash in the host, here 3051. An unreadable
    // file gives an information message with the exception heading on its second line.
    for (const Case& c : {
             Case{"missing file", 0, (dir / "nowhere").string(), "", "", failed,
                  "１）データファイルが見つからない。", MsgType::Information, ""},
             Case{"no server", 1, "", "127.0.0.2", sysFolder.string(), failed, noService,
                  MsgType::Error, "3050/tcp"},
             Case{"no server on its own port", 1, "", "127.0.0.2/3051", sysFolder.string(), failed,
                  noService, MsgType::Error, "3051/tcp"},
             Case{"not a database", 0, junkFolder.string(), "", "",
                  "財務システムデータベースの接続処理に失敗しました。", "[例外内容]",
                  MsgType::Information, ""},
         }) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.mode, c.localFolder, c.host, c.serverFolder);
        RecordingMessenger rec;
        LogonResult r = LogOn("10", "Kanri10");
        EXPECT_EQ(r.outcome, LogonOutcome::TryAgain);
        ASSERT_EQ(rec.messages().size(), 1u);
        const Message& m = rec.messages()[0];
        EXPECT_EQ(m.type, c.type);
        // When a port is expected, the fourth line must mention the firewall and that port, and no
        // line may name Windows.
        if (!c.portLine.empty()) {
            ASSERT_GE(m.lines.size(), 4u);
            EXPECT_NE(m.lines[3].text.find("ファイアウォール"), std::string::npos);
            EXPECT_NE(m.lines[3].text.find(c.portLine), std::string::npos) << m.lines[3].text;
            for (const MessageLine& line : m.lines)
                EXPECT_EQ(line.text.find("Windows"), std::string::npos) << line.text;
        }
        // Every failure uses the multi-line form, with at least three lines and a non-empty third
        // line.
        EXPECT_EQ(m.form, MessageForm::MultiLine);
        ASSERT_GE(m.lines.size(), 3u);
        EXPECT_EQ(m.lines[0].text, c.firstLine);
        EXPECT_EQ(m.lines[1].text, c.secondLine);
        EXPECT_FALSE(m.lines[2].text.empty());
        EXPECT_FALSE(DM().IBDatabaseDEF.isOpen());
    }
    // The last case names the engine's code.
    RecordingMessenger rec;
    // The junk-file settings of the last case are still in place, so this logon repeats that case
    // to check the start of its third line.
    LogOn("10", "Kanri10");
    ASSERT_EQ(rec.messages().size(), 1u);
    ASSERT_GE(rec.messages()[0].lines.size(), 3u);
    EXPECT_EQ(rec.messages()[0].lines[2].text.rfind("(IBXエラーコード:3355", 0), 0u);
}

// A system folder in Shift_JIS (as the product writes it elsewhere) is no
// file name here, and the engine's code for it has no description: the box
// still explains, and the log keeps the engine's own text.
TEST_F(LogonControllerTest, AnEngineErrorWithoutADescriptionIsExplainedAndLogged) {
    WriteSettings(0, (dir / "\x92\xa0\x95\xeb").string(), "", "");
    RecordingMessenger rec;
    EXPECT_EQ(LogOn("10", "Kanri10").outcome, LogonOutcome::TryAgain);
    ASSERT_EQ(rec.messages().size(), 1u);
    const Message& m = rec.messages()[0];
    ASSERT_GE(m.lines.size(), 3u);
    // The third line still starts with the code prefix even without a description, and it points
    // the user to the error log.
    EXPECT_EQ(m.lines[2].text.rfind("(IBXエラーコード:", 0), 0u) << m.lines[2].text;
    EXPECT_NE(m.lines[2].text.find("エラーログ"), std::string::npos) << m.lines[2].text;
    const std::string log = ReadFileBytes(dir / "log" / "ErrFbAccess.log");
    // The log names the failing step.
    EXPECT_NE(log.find("TLogonBox.DatabaseConnect"), std::string::npos) << log;
}

TEST_F(LogonControllerTest, FailingLogonProcedureEndsTheProgram) {
    // Without LOGONUSERTEST the logon cannot complete, and the outcome is Abandon rather than
    // TryAgain.
    ExecSystem({"DROP PROCEDURE LOGONUSERTEST"});
    RecordingMessenger rec;
    LogonResult r = LogOn("10", "Kanri10");
    EXPECT_EQ(r.outcome, LogonOutcome::Abandon);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].text,
              std::string("ログイン処理に失敗しました。\r") + kAppTitle + "を終了します。");
    EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
    EXPECT_FALSE(DM().IBTransactionDEF.active());
    // Reported to the error log, without the password.
    const std::string log = ReadFileBytes(dir / "log" / "ErrFbAccess.log");
    EXPECT_NE(log.find("TLogonBox.OKBtnClick"), std::string::npos);
    EXPECT_EQ(log.find("Kanri10"), std::string::npos);
    // An abandoned logon leaves the operator code at 0.
    EXPECT_EQ(AppEnvironment().operatorCode, 0);
}

// Client/server through the Firebird server: a host that is not the loopback
// address, since 127.0.0.1 is opened by path.
TEST_F(LogonControllerTest, ClientServerLogsOnThroughTheServer) {
    RENDO_REQUIRE_FB_SERVER();
    // CONNECT=1 with host localhost and the test's folder as the server path; the local folder is
    // left empty.
    WriteSettings(1, "", "localhost", sysFolder.string());
    RecordingMessenger rec;
    TLogonController logon(kAppTitle);
    ASSERT_EQ(logon.mode(), ConnectionMode::ClientServer);
    EXPECT_EQ(logon.Logon("10", "Kanri10").outcome, LogonOutcome::LoggedOn);
    EXPECT_TRUE(rec.texts().empty());
    // The open database name starts with the host prefix, showing the connection went through the
    // server.
    EXPECT_EQ(DM().IBDatabaseDEF.database().rfind("localhost:", 0), 0u);
    const AppEnvironmentRec& env = AppEnvironment();
    EXPECT_EQ(env.operatorCode, 100000010);
    EXPECT_EQ(env.operatorName, Utf8ToSjis("管理者"));
    EXPECT_EQ(env.serverTempFolder, "\\vadadorozor\\temp");  // no drive letter here
    EXPECT_NE(ReadFileBytes(env.settingsFilePath).find("CONNECT=1\r\n"), std::string::npos);
    // The module's connection is closed before the row is read back through the server.
    DM().IBDatabaseDEF.Close();
    EXPECT_EQ(LogonRow(100000010, FbPath::Server), kPcName);
}

}  // namespace
}  // namespace rendo
