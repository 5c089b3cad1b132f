/*
 * Logs, shows and acts on database errors for the data module. ReportDbError writes
 * DbErrorLogLines to the log folder and shows the caller's message with the engine's code, text,
 * description and any AccessHint. It then either asks the application to end or, for a lost
 * connection, forces the module's system and user attachments closed and reopens them. Two flags
 * live for the process: one says the program must end, after which each report only repeats the
 * end request; the other records a reported damage error until it is cleared. ShowCalcError is a
 * separate path that shows a box and saves its lines as files.
 */
#include "db/DbErrorReport.h"

#include <cstdio>
#include <cstdlib>

#include "controls/ErrorDetail.h"
#include "controls/Message.h"
#include "db/DataModule.h"
#include "db/FbErrorTexts.h"
#include "db/FbFailure.h"
#include "env/AppEnvironment.h"
#include "platform/FileAppend.h"
#include "platform/FileTarget.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"
#include "platform/SpecialFolders.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Once set, ReportDbError does nothing but call the installed end request; ShowDisconnected and an
// isc_bug_check set it, and only ClearDbTerminating resets it.
bool g_terminating = false;
// Set by ReportDbError on any error ShowsDamage accepts, even while terminating; it stays set
// until ClearDamageReported.
bool g_damageReported = false;
std::function<void()> g_terminateRequest;

constexpr const char* kEndNotice =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示"
    "される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r";
constexpr const char* kSharedDataNote =
    "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
constexpr const char* kDisconnected =
    "何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断"
    "されました。";
// How many ForceClose attempts ForceClosed makes before it gives up on an attachment.
constexpr int kForcedCloses = 5;
// "operating system call failed": for the embedded engine, mostly its lock folder.
constexpr int isc_sys_request = 335544373;

void RequestTerminate() {
    if (g_terminateRequest) g_terminateRequest();
}

// A shape check only: each lead byte must be followed by as many continuation bytes as its top
// bits ask for. ASCII passes; a byte such as 0x82 in lead position matches no lead pattern (extra
// = 4) and fails. Overlong or out-of-range sequences are not rejected.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = c < 0x80             ? 0
                       : (c & 0xE0) == 0xC0 ? 1
                       : (c & 0xF0) == 0xE0 ? 2
                       : (c & 0xF8) == 0xF0 ? 3
                                            : 4;
        // For extra = 0 the right side is size + 1, which i never reaches. Otherwise it fails when
        // the sequence would run past the end: a three-byte lead at i = 4 of a 6-byte string gives
        // 6 >= 6, since its last byte would be at index 6.
        if (extra == 4 || i + extra >= s.size() + (extra == 0)) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The engine's text comes in the client's character set or, for file names,
// in the system's; both are shown and logged in the right one.
std::string MessageUtf8(const EFbError& error) {
    std::string text = error.message();
    return IsUtf8(text) ? text : SjisToUtf8(text);
}

// Text already in UTF-8 is converted; anything else is taken to be Shift_JIS and kept as it is, so
// the log holds one encoding.
std::string MessageSjis(const EFbError& error) {
    std::string text = error.message();
    return IsUtf8(text) ? Utf8ToSjis(text) : text;
}

// False when an appending write failed; a replacing one throws.
bool WriteLines(const std::string& file, const std::vector<std::string>& lines, bool append) {
    // Every line, the last included, ends with CR LF.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    if (append) return platform::AppendToFile(file, bytes);
    platform::ReplaceFile(file, [&](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
    return true;
}

bool SaveCalcErrorLines(const std::string& folder, const std::vector<std::string>& lines) {
    try {
        // The replacing write goes first: when it throws, the log is not appended either and false
        // comes back; otherwise the result is the append's.
        WriteLines(JoinPath(folder, "FB_ERROR.TXT"), lines, false);
        return WriteLines(JoinPath(folder, "FB_ERROR.LOG"), lines, true);
    } catch (...) {
        return false;
    }
}

std::string Description(const EFbError& error) {
    return DescribeFbError(static_cast<int>(error.engineCode()), error.sqlCode());
}

std::string WithSharedNote(std::string message) {
    // The note is added in stand-alone mode only.
    if (AppEnvironment().connectionMode == ConnectionMode::StandAlone) message += kSharedDataNote;
    return message;
}

void ShowDisconnected() {
    // Set before the box is shown, so any error reported while it is open only repeats the end
    // request.
    g_terminating = true;
    ShowMessage(WithSharedNote(std::string(kDisconnected) + kEndNotice), MsgType::Error, Btn::Ok);
    RequestTerminate();
}

// Forces a connection closed; false when it is somehow still open.
bool ForceClosed(FbAttachment& db) {
    // Up to kForcedCloses attempts, stopping as soon as the attachment reports closed; exceptions
    // from ForceClose are swallowed so the loop can retry.
    for (int i = 0; i < kForcedCloses && db.isOpen(); ++i) {
        try {
            db.ForceClose();
        } catch (...) {
        }
    }
    return !db.isOpen();
}

void Reconnect() {
    TDM& dm = DM();
    AppEnvironmentRec& env = AppEnvironment();
    // The system database is reopened through fnAccDefConnected with error reporting on; a failure
    // here does not stop the user database from being tried below.
    if (!ForceClosed(dm.IBDatabaseDEF) || !dm.fnAccDefConnected(env.hostName, true)) {
        ShowDisconnected();
    }
    // The user database is tried even so: the message may come twice.
    if (!ForceClosed(dm.IBDatabaseDAT)) {
        ShowDisconnected();
        return;
    }
    // Reopened only when an earlier open left its parameters set, and with recordUse false.
    if (dm.DatParamsSet() && !dm.fnAccDatConnected(env.hostName, env.dataFolder, false))
        ShowDisconnected();
}

}  // namespace

bool IsDamageError(const EFbError& error) {
    return ShowsDamage(error);
}

bool DamageReported() {
    return g_damageReported;
}

void ClearDamageReported() {
    g_damageReported = false;
}

bool DbTerminating() {
    return g_terminating;
}

void ClearDbTerminating() {
    g_terminating = false;
}

void SetTerminateRequest(std::function<void()> request) {
    g_terminateRequest = std::move(request);
}

std::string EmbeddedAccessHint(const EFbError& error) {
    if (error.engineCode() != isc_sys_request ||
        AppEnvironment().connectionMode != ConnectionMode::StandAlone)
        return {};
    // FIREBIRD_LOCK unset or empty falls back to /tmp/firebird.
    const char* lockFolder = std::getenv("FIREBIRD_LOCK");
    const std::string folder = lockFolder && *lockFolder ? lockFolder : "/tmp/firebird";
    return "Firebirdのロックフォルダ(" + folder +
           ")を使用する権限がありません。\rこのユーザーを firebird グループに加えてから"
           "ログインし直して下さい。（例: sudo usermod -aG firebird ユーザー名）";
}

// The embedded lock-folder hint wins; otherwise only errors that ClassifyFbError calls Access get
// a hint.
std::string AccessHint(const EFbError& error) {
    if (std::string hint = EmbeddedAccessHint(error); !hint.empty()) return hint;
    if (ClassifyFbError(error) != FbFailure::Access) return {};
    const AppEnvironmentRec& env = AppEnvironment();
    // An OS error code or a named file points at the file's rights; the user database path is
    // named when the error names no file.
    if (error.osError() != 0 || !error.file().empty()) {
        // The file's own rights keep the engine out (or let it only read).
        const std::string file =
            error.file().empty() ? DM().IBDatabaseDAT.database() : error.file();
        // The engine runs elsewhere only outside stand-alone mode with a host other than empty or
        // 127.0.0.1. Then the server's service user is named, otherwise this computer's logon
        // user.
        const bool server = env.connectionMode != ConnectionMode::StandAlone &&
                            !env.hostName.empty() && env.hostName != "127.0.0.1";
        const std::string user =
            server ? "データベースサーバーのFirebirdサービスの実行ユーザー(通常は firebird)"
                   : "このコンピュータのユーザー " + platform::LogonUserName();
        return "データベースファイル(" + file + ")を開く権限がありません。\r" + user +
               " がこのファイルを読み書きできるよう、ファイルの所有者とアクセス権を確認して"
               "下さい。";
    }
    // Neither an OS error nor a file: the database login itself lacks rights, so dbUser is named.
    return "データベースユーザー " + env.dbUser +
           " にこのデータベースを使用する権限がありません。\rデータベースのユーザーとパスワー"
           "ド、その権限を確認して下さい。";
}

std::vector<std::string> DbErrorLogLines(const EFbError& error, const std::string& location) {
    const AppEnvironmentRec& env = AppEnvironment();
    // One buffer serves twice: first for the operator code, then for the bracketed engine and SQL
    // codes.
    char code[64];
    std::snprintf(code, sizeof code, "%d", env.operatorCode);
    // The first line holds time, PC, operator, serial, program version, host:user-database path
    // and data version. The second reads as Error=location [engine code] (SQL code)
    // description,message.
    std::string first = platform::LocalTimeStamp() + "," + Utf8ToSjis(env.pcName) + "," + code +
                        ",Serial=" + env.serialNumber + ",AppVer=" + env.appVersion +
                        ",DBName=" + env.hostName + ":" + DM().IBDatabaseDAT.database() +
                        ",DataVer=" + env.dataVersion;
    std::snprintf(code, sizeof code, " [%lld] (%d) ", static_cast<long long>(error.engineCode()),
                  error.sqlCode());
    std::string second = "Error=" + Utf8ToSjis(location) + code + Utf8ToSjis(Description(error)) +
                         "," + MessageSjis(error);
    std::string hint = AccessHint(error);
    if (hint.empty()) return {first, second};
    // The hint's CR breaks become spaces so it stays one log line.
    for (char& c : hint)
        if (c == '\r') c = ' ';
    return {first, second, "Hint=" + Utf8ToSjis(hint)};
}

void ReportDbError(const EFbError& error, const std::string& location,
                   const std::string& messageUtf8, bool reconnect) {
    // Flagged before the terminating check, so damage is recorded even during the end.
    if (IsDamageError(error)) g_damageReported = true;
    if (g_terminating) {
        RequestTerminate();
        return;
    }
    const AppEnvironmentRec& env = AppEnvironment();
    std::vector<std::string> lines = DbErrorLogLines(error, location);
    // A log that cannot be written must not hide the error from the user.
    try {
        // The .log keeps every error, while the .txt holds only the latest; a false from the
        // append is ignored like a thrown replace.
        WriteLines(JoinPath(env.logFolder, "ErrFbAccess.log"), lines, true);
        WriteLines(JoinPath(env.logFolder, "ErrFbAccess.txt"), lines, false);
    } catch (...) {
    }

    std::string message = messageUtf8;
    // An internal engine failure ends the program: the flag is set and the caller's message is
    // replaced, so even an empty message shows a box.
    if (error.engineCode() == isc_bug_check) {
        g_terminating = true;
        message = Description(error) + kEndNotice;
    }
    if (!message.empty()) {
        if (g_terminating) {
            ShowMessage(WithSharedNote(message), MsgType::Error, Btn::Ok);
        } else if (!IsConnectionLost(error.engineCode())) {
            std::string detail = "IBXエラーコード:" + std::to_string(error.engineCode()) + "\r" +
                                 MessageUtf8(error) + "\r" + Description(error);
            if (const std::string hint = AccessHint(error); !hint.empty()) detail += "\r\r" + hint;
            ShowErrorDetail(message, detail, MsgType::Error);
        }
    }
    // Checked again because the isc_bug_check branch may have just set the flag.
    if (g_terminating) {
        RequestTerminate();
        return;
    }
    // Without reconnect a lost connection is only logged.
    if (reconnect && IsConnectionLost(error.engineCode())) Reconnect();
}

void ShowCalcError(const EFbError& error, const std::string& captionUtf8, bool omitMessage) {
    const AppEnvironmentRec& env = AppEnvironment();
    char codes[96];
    std::snprintf(codes, sizeof codes, "ErrCode<%lld>  SQLCODE<%d>",
                  static_cast<long long>(error.engineCode()), error.sqlCode());
    std::string text = captionUtf8 + "\r\n" + codes + "\r\n";
    // When the message is included, an empty line follows it: the lone \r and the \r\n are two
    // breaks.
    if (!omitMessage) text += MessageUtf8(error) + "\r" + "\r\n";
    text += Description(error) + "\r\n";
    ShowMessage(text, MsgType::Error, Btn::Ok);

    // The text's own line breaks ("\r\n", or a lone "\r") make the lines.
    std::vector<std::string> lines;
    std::string line;
    // For example "A\r\nB\r\r\nC" gives A, B, an empty line and C; a trailing break adds no empty
    // last line.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(Utf8ToSjis(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(Utf8ToSjis(line));
    // These context lines are only saved, not shown in the box.
    lines.push_back("PG_VERSION[" + env.appVersion + "]");
    lines.push_back("DB_VERSION[" + env.dataVersion + "]");
    lines.push_back("Serial[" + env.serialNumber + "]");
    lines.push_back("Server[" + env.hostName + "]");
    lines.push_back("DatabaseName[" + DM().IBDatabaseDAT.database() + "]");
    lines.push_back(platform::LocalTimeStamp());
    lines.push_back(Utf8ToSjis(env.pcName));
    lines.push_back(std::to_string(env.operatorCode));
    // Installed, the program's home belongs to the system and cannot be
    // written: the lines go to the log folder rather than nowhere.
    if (!SaveCalcErrorLines(env.exeParentFolder, lines)) SaveCalcErrorLines(env.logFolder, lines);
}

}  // namespace rendo
