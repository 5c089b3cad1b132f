/*
 * Turns file-system errors into Japanese operator texts and appends a one-line record of each to
 * ErrFile.log in the folder set by SetFileErrorLogFolder. While no folder is set, nothing is
 * logged. The folder and the log writes share one mutex. The state-write flag is set by
 * ReportStateWriteFailure and stays set until ClearStateWriteFailed.
 */
#include "controls/FileFailure.h"

#include <cerrno>
#include <mutex>

#include "controls/Message.h"
#include "platform/FileAppend.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

std::mutex g_logMutex;
std::string g_logFolder;
bool g_stateWriteFailed = false;

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

std::string FileErrorReason(const std::error_code& ec) {
    // Only generic and system category codes are looked up; a code from any other category, or an
    // unlisted number, gets the generic text with its number.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        switch (ec.value()) {
            case ENOSPC:
                return "ディスクの空き容量が不足しています。";
#ifdef EDQUOT  // not on Windows
            case EDQUOT:
                return "ディスクの使用量の上限を超えています。";
#endif
            case EACCES:
            case EPERM:
                return "アクセスが拒否されました。";
            case EROFS:
                return "書き込みが禁止されたドライブです。";
            case ENOENT:
                return "ファイルまたはフォルダが見つかりません。";
            case ENOTDIR:
            case EISDIR:
            case EEXIST:
                return "同じ名前のフォルダ、またはファイルではないものが置かれています。";
            case ENAMETOOLONG:
                return "ファイル名が長すぎます。";
            case EBUSY:
#ifdef ETXTBSY
            case ETXTBSY:
#endif
                return "ファイルが使用中です。";
            case EIO:
                return "ディスクの読み書き中にエラーが発生しました。";
            default:
                break;
        }
    }
    return "システムエラーが発生しました。(エラー番号:" + std::to_string(ec.value()) + ")";
}

void SetFileErrorLogFolder(const std::string& folder) {
    std::lock_guard lock(g_logMutex);
    g_logFolder = folder;
}

void LogFileError(const std::string& textUtf8) {
    std::lock_guard lock(g_logMutex);
    // An empty folder turns logging off.
    if (g_logFolder.empty()) return;
    // A log that cannot be written must not hide the error from the operator.
    (void)platform::AppendToFile(
        JoinPath(g_logFolder, "ErrFile.log"),
        platform::LocalTimeStamp() + "," + Utf8ToSjis(OneLine(textUtf8)) + "\r\n");
}

void ShowFileFailure(const std::string& whatUtf8, const std::string& path,
                     const std::error_code& ec, const std::string& systemText) {
    // The log keeps the system's own text and the error number, while the message box shows the
    // mapped reason instead.
    LogFileError(OneLine(whatUtf8) + " " + path + " : " + systemText + " (" +
                 std::to_string(ec.value()) + ")");
    ShowMessage(whatUtf8 + "\r" + path + "\r" + FileErrorReason(ec), MsgType::Error, Btn::Ok);
}

std::string OperatorText(const std::exception& e) {
    // A system_error is logged with its what() and the operator sees only the mapped reason; any
    // other exception's what() is returned as it is and is not logged.
    if (const auto* se = dynamic_cast<const std::system_error*>(&e)) {
        LogFileError(se->what());
        return FileErrorReason(se->code());
    }
    return e.what();
}

void ReportStateWriteFailure(const std::string& whatUtf8, const std::string& path,
                             const std::error_code& ec, const std::string& systemText) {
    // The flag is set before the message is shown.
    g_stateWriteFailed = true;
    ShowFileFailure(whatUtf8, path, ec, systemText);
}

// Stays true after a failure until ClearStateWriteFailed is called.
bool StateWriteFailed() {
    return g_stateWriteFailed;
}

void ClearStateWriteFailed() {
    g_stateWriteFailed = false;
}

}  // namespace rendo
