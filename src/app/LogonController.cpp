/*
 * Runs one operator logon against the system database. Logon loads the connection settings, checks
 * the code and password locally, checks the server settings and opens a fresh connection, then
 * calls LOGONUSERTEST and acts on its status. On success it fills the shared AppEnvironment with
 * the operator's codes, job level, name and flags, sets the server temp folder and saves the mode.
 * Database errors roll back the default transaction and end in Fail, which tells the caller to
 * abandon.
 */
#include "app/LogonController.h"

#include <charconv>
#include <climits>
#include <exception>
#include <utility>
#include <vector>

#include "app/AppIniCreate.h"
#include "controls/ErrorDetail.h"
#include "controls/MessageBox2.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbErrorTexts.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/ServerAdvice.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// Parsed codes below this are refused before the database is asked, which also catches the 0 that
// OperatorCodeValue returns for bad text.
constexpr int kMinOperatorCode = 10;
constexpr int kAppVersion = 2;
// Stays in num when LOGONUSERTEST gives no row or a null NUM; no case of the status switch matches
// it.
constexpr int kNoStatus = INT_MIN;

constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
constexpr const char* kServerSettingHint =
    "[サーバー設定]ボタンを押して正しい情報を入力して下さい。";
constexpr const char* kConnectFailed = "財務システムデータベースの接続処理に失敗しました。";
constexpr const char* kLogonFailed = "ログイン処理に失敗しました。以下の理由が考えられます。";

// The diagnostic box: one line of the multi-line box for each line.
void ShowLinesBox(const std::vector<std::string>& lines, MsgType kind = MsgType::Information) {
    TMessage2InfoRec box;
    InitMessage2Info(static_cast<int>(kind), box);
    // Lines beyond what the box holds are dropped.
    for (std::size_t i = 0; i < lines.size() && i < box.lines.size(); ++i) {
        box.lines[i].text = lines[i];
    }
    ShowMessage2(box);
}

// Why the system database would not open, in the words the operator needs.
void ShowConnectError(const EFbError& e) {
    const int code = static_cast<int>(e.engineCode());
    // Every failed connection is logged with the engine's own text, which
    // the box below does not show.
    ReportDbError(e, "TLogonBox.DatabaseConnect", "", false);
    const std::string hint = AccessHint(e);
    // An I/O or network failure with no rights hint means the database could not be reached.
    // Stand-alone names two likely causes; client/server shows the platform's advice for the host,
    // as an error only when the advice says so.
    if ((code == isc_io_error || code == isc_network_error) && hint.empty()) {
        if (AppEnvironment().connectionMode == ConnectionMode::StandAlone) {
            ShowLinesBox({kLogonFailed, "１）データファイルが見つからない。",
                          "２）別のプロセスがデータファイルを使用中。"});
        } else {
            platform::TServerAdvice advice =
                platform::ServerUnreachableAdvice(AppEnvironment().hostName);
            advice.lines.insert(advice.lines.begin(), kLogonFailed);
            ShowLinesBox(advice.lines, advice.error ? MsgType::Error : MsgType::Information);
        }
        return;
    }
    std::vector<std::string> lines{
        kConnectFailed, "[例外内容]",
        "(IBXエラーコード:" + std::to_string(code) + ") " + FbErrorTextShown(code, e.sqlCode())};
    // Only rights can mend this: say whose and to what.
    if (!hint.empty()) lines.push_back(hint);
    ShowLinesBox(lines);
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so the three bytes of one
// kana count once.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The password as the books compare it, or false when no stored password
// can be this one: too long for the logon box, or with characters the
// books' character set cannot hold (the engine would fail on them).
bool PasswordBytes(std::string_view utf8, std::string& sjis) {
    if (Utf8Length(utf8) > kPasswordMaxChars) return false;
    sjis = Utf8ToSjis(utf8);
    // The round trip rejects characters Utf8ToSjis could not map, and IsSjis0208 further limits
    // the bytes to the JIS X 0208 set.
    return SjisToUtf8(sjis) == utf8 && IsSjis0208(sjis);
}

}  // namespace

int OperatorCodeValue(std::string_view text) {
    // Text longer than the box allows, or with any character from_chars leaves unread (such as a
    // trailing space), gives 0. A leading minus parses, but Logon refuses the result.
    if (text.empty() || text.size() > kOperatorCodeMaxChars) return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

TLogonController::TLogonController(std::string appTitleUtf8) : appTitle_(std::move(appTitleUtf8)) {
    // Any saved mode other than stand-alone is taken as client/server.
    SelectMode(ReadConnectSetting() != ConnectionMode::StandAlone ? ConnectionMode::ClientServer
                                                                  : ConnectionMode::StandAlone);
}

std::string TLogonController::PromptText() const {
    return appTitle_ + " を利用するには、";
}

void TLogonController::SelectMode(ConnectionMode mode) {
    mode_ = mode == ConnectionMode::ClientServer ? mode : ConnectionMode::StandAlone;
    AppEnvironment().connectionMode = mode_;
}

LogonResult TLogonController::Logon(std::string_view operatorCodeText,
                                    std::string_view passwordUtf8) {
    AppEnvironmentRec& env = AppEnvironment();
    // The settings load first so the host name and system folder checked below are current.
    if (LoadConnectionSettings(mode_) != 1) {
        ShowMessage("iniファイルよりデータベース情報の取得に失敗しました。", MsgType::Error,
                    Btn::Ok);
        return {};
    }
    const int code = OperatorCodeValue(operatorCodeText);
    std::string password;
    // Both checks run before any connection, so input the database could never accept costs none;
    // either failure shows the same message.
    if (code < kMinOperatorCode || !PasswordBytes(passwordUtf8, password)) {
        ShowMessage(kWrongCode, MsgType::Error, Btn::Ok);
        return {LogonOutcome::TryAgain, true};
    }
    if (!CheckConnectionSettings()) return {};
    if (!OpenSystemDatabase()) return {};

    TDM& dm = DM();
    try {
        // Cleared before the query so a refused attempt leaves no operator code from an earlier
        // one.
        env.operatorCode = 0;
        int num = kNoStatus, loginCode = 0, jobLevel = 0;
        {
            TxScope tx(dm.IBTransactionDEF);
            FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                           "SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                           "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
            st.SetText("PCNAME", Utf8ToSjis(env.pcName));
            st.SetInt32("GROUPID", env.groupId);
            st.SetInt32("OPCODE", code);
            st.SetInt32("APPVERSION", kAppVersion);
            st.SetText("PASWORD", password);
            st.Execute();
            if (st.Fetch() && !st.isNull("NUM")) {
                num = st.getInt32("NUM");
                loginCode = st.getInt32("LOGINCODE");
                jobLevel = st.getInt32("JOBLEVEL");
            }
            st.Close();
            tx.Commit();
        }

        // -1 (wrong code or password) lets the operator retry with focus on the code; -3 (already
        // logged on) closes the attempt; 0 and 1 go on. Any other status, kNoStatus included,
        // returns the default result: stay open, no message.
        switch (num) {
            case -1:
                ShowMessage(kWrongCode, MsgType::Error, Btn::Ok);
                return {LogonOutcome::TryAgain, true};
            case -3:
                ShowMessage(
                    "指定したユーザーは既にシステムへログインしているため、ログインできませんで"
                    "した。",
                    MsgType::Error, Btn::Ok);
                return {};
            case 0:
            case 1:
                break;
            default:
                return {};
        }

        // The group and login codes combine: group 3 with login code 25 gives 30025.
        env.operatorCode = env.groupId * 10000 + loginCode;
        env.loginCode = loginCode;
        env.jobLevel = jobLevel;
        ReadOperator(loginCode);
        env.serverTempFolder.clear();
        if (mode_ == ConnectionMode::ClientServer) {
            // The server temp folder hangs off the system folder's drive, or off its share when it
            // has no drive.
            std::string drive = DriveOf(env.systemFolder);
            if (drive.empty()) drive = ShareOf(env.systemFolder);
            env.serverTempFolder = drive + ProductInfo().serverTempDir;
        }
        // The mode is saved only after a successful logon.
        WriteConnectSetting(mode_);
        return {LogonOutcome::LoggedOn, false};
    } catch (const EFbError& e) {
        // A failure after the connection opened rolls the default transaction back quietly before
        // the error is shown and the program is told to end.
        dm.IBTransactionDEF.RollbackQuietly();
        ReportDbError(e, "TLogonBox.OKBtnClick", "", true);
        return Fail("");
    } catch (const std::exception& e) {
        dm.IBTransactionDEF.RollbackQuietly();
        return Fail(e.what());
    }
}

bool TLogonController::CheckConnectionSettings() {
    // Stand-alone needs no server. Client/server requires a host name and then a system folder,
    // and reports the first one that is missing.
    if (mode_ != ConnectionMode::ClientServer) return true;
    const AppEnvironmentRec& env = AppEnvironment();
    const char* missing = nullptr;
    if (env.hostName.empty())
        missing = "データサーバーのコンピュータ名が設定されていません。\r";
    else if (env.systemFolder.empty())
        missing = "データサーバー上のデータパスが設定されていません。\r";
    if (!missing) return true;
    ShowMessage(std::string(missing) + kServerSettingHint, MsgType::Error, Btn::Ok);
    return false;
}

bool TLogonController::OpenSystemDatabase() {
    AppEnvironmentRec& env = AppEnvironment();
    // Every attempt starts on a fresh connection.
    TDM& dm = DM();
    try {
        // A close that throws is forced, so a broken connection left by an earlier attempt does
        // not block the new one.
        dm.IBDatabaseDEF.Close();
    } catch (const EFbError&) {
        dm.IBDatabaseDEF.ForceClose();
    }
    try {
        return dm.fnAccDefConnected(env.hostName, false);
    } catch (const EFbError& e) {
        ShowConnectError(e);
    } catch (const std::exception& e) {
        ShowLinesBox({kConnectFailed, "[例外内容]", e.what()});
    }
    return false;
}

// Name and flags of the operator; a missing row or a failed read leaves
// them empty and off without stopping the logon.
void TLogonController::ReadOperator(int loginCode) {
    AppEnvironmentRec& env = AppEnvironment();
    TDM& dm = DM();
    env.operatorName.clear();
    env.officeOperator = false;
    personalNumberManager_ = false;
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR "
                       "WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
        st.SetInt32("GROUPID", env.groupId);
        st.SetInt32("OPCODE", loginCode);
        st.Execute();
        std::string name;
        bool office = false;
        // When several rows match, the last one wins.
        while (st.Fetch()) {
            name = st.getText("OPNAME");
            office = st.getInt32("JIMUSHO") == 1;
        }
        tx.Commit();
        env.operatorName = name;
        env.officeOperator = office;
    } catch (const std::exception&) {
    }
    // Read in its own transaction, so a failure here leaves the name and office flag already set.
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "SELECT MYNUMBER_ADM FROM OPERATOR "
                       "WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)");
        st.SetInt32("GROUPID", env.groupId);
        st.SetInt32("OPCODE", loginCode);
        st.Execute();
        bool manager = false;
        while (st.Fetch()) manager = st.getInt32("MYNUMBER_ADM") == 1;
        tx.Commit();
        personalNumberManager_ = manager;
    } catch (const std::exception&) {
    }
}

// Shows the detail under a message that names the program as ending, and tells the caller to
// abandon.
LogonResult TLogonController::Fail(const std::string& detail) {
    ShowErrorDetail("ログイン処理に失敗しました。\r" + appTitle_ + "を終了します。", detail,
                    MsgType::Error);
    return {LogonOutcome::Abandon, false};
}

}  // namespace rendo
