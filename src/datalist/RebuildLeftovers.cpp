/*
 * Decides what to do with the files an interrupted rebuild left behind, before a data set is used.
 * CheckRebuildLeftovers looks for the rebuild's marker first. With a marker, SettleMarker refuses
 * while the rebuild may still run and otherwise judges the books by the recorded stage and by
 * validation. Without one, SettleCopy looks for a ".fd_" copy and compares the books and that copy
 * by validation and journal line count. Each path ends by offering the operator a cleanup or a put
 * back through PutBack, and the LeftoverCheck it returns tells the caller whether the data set may
 * be opened.
 */
#include "datalist/RebuildLeftovers.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "controls/Message.h"
#include "datalist/RebuildFiles.h"
#include "datalist/RebuildMarker.h"
#include "db/DataModule.h"
#include "db/FbService.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace rendo {
namespace {

// These pieces are joined by SettleMarker and SettleCopy into one message, so a piece that another
// follows ends in "\r".
const char* kInterrupted = "前回のデータの再構築は途中で中断されています。\r";
const char* kBooksWhole = "会計データに異常はありません。\r\r";
const char* kAskClean =
    "残っている再構築の作業ファイル（データのコピー、バックアップファイル）を削除しますか？";
const char* kBooksDoubtful = "会計データが正しくない状態になっている恐れがあります。\r";
const char* kAskPutBack = "再構築の前に作成したデータのコピーから会計データを元に戻しますか？";
const char* kPutBackDone = "会計データを再構築前の状態に戻しました。";
const char* kPutBackFailed = "会計データを元に戻せませんでした。データのコピーはそのまま残します。";
const char* kNotUsable = "会計データを元に戻すまで、このデータは使用できません。";
const char* kServerWorking =
    "中断されたデータの再構築の処理が、まだサーバーで続いています。\rしばらくしてから、もう一度"
    "データを選択して下さい。";
const char* kNothingWhole =
    "会計データもデータのコピーも正しいことを確認できませんでした。ファイルはそのまま残します。";

// Puts the copy's path under its own heading, after a blank line, at the end of a message.
std::string CopyLine(const std::string& copy) {
    return "\r\r【データのコピー】\r　" + copy;
}

// Only a Yes reply counts as consent; any other result is taken as No.
bool Ask(const std::string& text) {
    return ShowMessage(text, MsgType::Confirmation, Btn::Yes | Btn::No) == mrYes;
}

// Back from the copy: never over the books in place, so that a put back
// cut short leaves the books as they were.
bool PutBack(const std::string& copy, const std::string& database, const std::string& spare,
             ConnectionMode mode, const std::string& server, std::int64_t lines) {
    TDM& dm = DM();
    // In stand-alone mode the copy is first duplicated into spare, which must be removed
    // beforehand, and only that duplicate is moved onto the books, so the copy itself stays as it
    // was; the first failing step returns false.
    if (mode == ConnectionMode::StandAlone) {
        if (!RemoveWorkFile(spare, ConnectionMode::StandAlone) ||
            !dm.CopyFileAt(copy, spare, ConnectionMode::StandAlone))
            return false;
        if (!PutInPlace(spare, database, ConnectionMode::StandAlone)) return false;
    } else if (!CopyOver(copy, database, mode)) {
        return false;
    }
    // The put back only counts when the result validates and holds the expected journal lines; a
    // file with a different count fails it.
    return DatabaseWhole(database, server, lines);
}

// Errors are dropped, so a marker that is already gone is not a failure.
void RemoveMarker(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void Clean(const RebuildMarker& m, const std::string& markerPath) {
    const ConnectionMode mode = m.connectionMode;
    bool gone = true;
    // RemoveWorkFile is called before the && so that an earlier failure does not skip the
    // remaining removals.
    for (const std::string* file : {&m.copy, &m.backup, &m.restored})
        gone = RemoveWorkFile(*file, mode) && gone;
    gone = RemoveWorkFile(m.workCopy, ConnectionMode::StandAlone) && gone;
    // The data-list row is freed whether or not every file went.
    FreeRebuildRow(m.rowTable, m.rowRec, m.rowLock);
    // A marker kept after a failed removal makes the next check find it and offer the cleanup
    // again.
    if (gone) RemoveMarker(markerPath);
}

// A service the server runs goes on when the client that started it is
// gone: its files are the server's until it ends.
bool ServerStillWorking(const RebuildMarker& m) {
    // A marker without a server name (stand-alone) has no service to ask.
    if (m.server.empty()) return false;
    // Any failure to reach the service manager counts as not working, so an unreachable server
    // does not block the check.
    try {
        FbService service;
        service.Attach(RebuildServiceManager(m.server), TDM::Login());
        // Compared as exact strings against the paths the marker recorded.
        for (const std::string& name : service.AttachedDatabases())
            if (name == m.restored || name == m.copy || name == m.database) return true;
    } catch (...) {
    }
    return false;
}

LeftoverCheck SettleMarker(const RebuildMarker& m, const std::string& markerPath) {
    // Refused when another computer ran the rebuild or the recorded process still runs here; the
    // other-computer text replaces the default one.
    if (m.host != platform::ComputerName() || IsRunning(m.process)) {
        std::string text = "このデータは、現在データの再構築中です。";
        if (m.host != platform::ComputerName())
            text = "このデータは、他のコンピュータ（" + m.host +
                   "）でデータの再構築中か、再構築が中断されています。\rそのコンピュータでデータを"
                   "選択して下さい。";
        ShowMessage(text, MsgType::Information, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    if (ServerStillWorking(m)) {
        ShowMessage(kServerWorking, MsgType::Information, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    UserDatabaseAside aside;
    // Before the new database is put in place the books are never written;
    // once it is, they are the new, checked database.
    const bool booksWhole = m.stage < RebuildStage::Validated || m.stage == RebuildStage::InPlace ||
                            DatabaseWhole(m.database, m.server, m.lines);
    if (booksWhole) {
        // Declining keeps both the files and the marker.
        if (!Ask(std::string(kInterrupted) + kBooksWhole + kAskClean)) return LeftoverCheck::Kept;
        Clean(m, markerPath);
        return LeftoverCheck::Cleared;
    }
    // Only a copy known to be complete may go back, and only when it is whole.
    const bool copyWhole =
        m.stage >= RebuildStage::CopyTaken && DatabaseWhole(m.copy, m.server, m.lines);
    if (!copyWhole) {
        ShowMessage(std::string(kInterrupted) + kBooksDoubtful + kNothingWhole + CopyLine(m.copy),
                    MsgType::Error, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    if (!Ask(std::string(kInterrupted) + kBooksDoubtful + kAskPutBack + CopyLine(m.copy))) {
        ShowMessage(kNotUsable, MsgType::Information, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    // The marker's restored path serves as the spare file for a stand-alone put back.
    if (!PutBack(m.copy, m.database, m.restored, m.connectionMode, m.server, m.lines)) {
        // The files and the marker stay, so the copy remains for another attempt.
        ShowMessage(kPutBackFailed + CopyLine(m.copy), MsgType::Error, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    Clean(m, markerPath);
    ShowMessage(kPutBackDone, MsgType::Information, Btn::Ok);
    return LeftoverCheck::Cleared;
}

// A copy without a marker (a rebuild of an earlier program, or one whose
// marker is gone): which file holds the books is told by the files alone.
LeftoverCheck SettleCopy(const std::string& database, const std::string& copy, ConnectionMode mode,
                         const std::string& server) {
    UserDatabaseAside aside;
    // Filled by DatabaseWhole through the pointers; no expected line count is known here, so -1 is
    // passed.
    std::int64_t booksLines = -1, copyLines = -1;
    const bool booksWhole = DatabaseWhole(database, server, -1, &booksLines);
    const bool copyWhole = DatabaseWhole(copy, server, -1, &copyLines);
    const std::string found = "データの再構築で作成されたデータのコピーが残っています。\r";
    // The books win when they are whole and the copy is not, or holds no more lines; e.g. whole
    // books with 1200 lines and a whole copy with 1250 lead to the put back offer.
    if (booksWhole && (!copyWhole || booksLines >= copyLines)) {
        if (!Ask(found + kBooksWhole + "このコピーを削除しますか？" + CopyLine(copy)))
            return LeftoverCheck::Kept;
        // A failed removal reports Kept, since the copy is still there.
        return RemoveWorkFile(copy, mode) ? LeftoverCheck::Cleared : LeftoverCheck::Kept;
    }
    if (!copyWhole) {
        ShowMessage(found + kBooksDoubtful + kNothingWhole + CopyLine(copy), MsgType::Error,
                    Btn::Ok);
        return LeftoverCheck::Refused;
    }
    if (!Ask(found + kBooksDoubtful + kAskPutBack + CopyLine(copy))) {
        ShowMessage(kNotUsable, MsgType::Information, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    // The copy's own line count is the one the put back file must match.
    if (!PutBack(copy, database, WithExtension(database, ".fdn"), mode, server, copyLines)) {
        ShowMessage(kPutBackFailed + CopyLine(copy), MsgType::Error, Btn::Ok);
        return LeftoverCheck::Refused;
    }
    // Its result is ignored: the books are already back.
    RemoveWorkFile(copy, mode);
    ShowMessage(kPutBackDone, MsgType::Information, Btn::Ok);
    return LeftoverCheck::Cleared;
}

}  // namespace

LeftoverCheck CheckRebuildLeftovers(const std::string& folder, bool sharedArea) {
    const AppEnvironmentRec& env = AppEnvironment();
    // A shared area's files are always handled in stand-alone mode.
    const ConnectionMode mode = sharedArea ? ConnectionMode::StandAlone : env.connectionMode;
    const std::string markerPath = RebuildMarkerPath(folder, mode, env.hostName);
    // A marker takes precedence over a lone copy.
    if (const auto marker = ReadRebuildMarker(markerPath)) return SettleMarker(*marker, markerPath);
    // A shared area's copy lies in the temporary folder, which every rebuild
    // clears.
    if (sharedArea) return LeftoverCheck::None;
    const std::string database = JoinPath(folder, ProductInfo().dataFile);
    const std::string copy = WithExtension(database, ".fd_");
    if (!DM().FileExistsAt(copy, mode)) return LeftoverCheck::None;
    // The server name is passed only outside stand-alone mode.
    const std::string server = mode != ConnectionMode::StandAlone ? env.hostName : std::string();
    return SettleCopy(database, copy, mode, server);
}

}  // namespace rendo
