/*
 * Gathers the shared drives of this computer and answers what the shared-data list asks of one
 * area on them. FindSharedDrives collects candidate roots (network mount points, configured shared
 * folders, then a "share" folder derived from the data root), keeps each that holds the product's
 * share folder and drops roots that reach the same folder on disk. ReadAreaState and VerifyCopy
 * read area information files through TDataInfomation, the second asking the operator to agree to
 * any differences before a copy. UpdateServerEntry writes a row through the list control and, in
 * stand-alone mode, mirrors its name and lock into the area's file. The functions keep no state of
 * their own between calls.
 */
#include "datalist/SharedAreas.h"

#include <algorithm>
#include <filesystem>

#include "controls/DateTexts.h"
#include "controls/Message.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuListCtl.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/NetworkDrives.h"
#include "platform/Path.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace fs = std::filesystem;

namespace {

// An empty path is refused before the filesystem is asked; the error_code overload turns a missing
// or unreachable path into false instead of an exception.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// A stored date that parses is rewritten with the "yyyy/mm/dd" pattern and kEraPrefixSign; a text
// that does not parse is shown exactly as stored.
std::string DateText(const std::string& stored) {
    const auto day = ParseSlashDate(stored);
    return day ? FormatSlashDate("yyyy/mm/dd", kEraPrefixSign, *day) : stored;
}

void AddDifference(std::vector<std::string>& lines, const std::string& operation, const char* title,
                   const std::string& source, const std::string& target) {
    lines.push_back(title);
    lines.push_back("　【" + operation + "元】：" + source);
    lines.push_back("　【" + operation + "先】：" + target);
    lines.push_back("");
}

}  // namespace

// Only a regular file named by the product's data file counts; a folder of that name, or an error,
// gives false.
bool HoldsUserDatabase(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(JoinPath(folder, ProductInfo().dataFile), ec);
}

std::vector<TSharedDrive> FindSharedDrives() {
    std::vector<std::string> roots = platform::NetworkMountPoints();
    for (const std::string& folder : platform::ConfiguredSharedDrives()) roots.push_back(folder);
    const std::string dataRoot = AppEnvironment().dataRootFolder;
    if (!dataRoot.empty())
        roots.push_back(JoinPath(ExtractFolder(ExcludeDelimiter(dataRoot)), "share"));
    std::vector<TSharedDrive> drives;
    for (const std::string& root : roots) {
        const std::string plain = ExcludeDelimiter(NativePath(root));
        const std::string drivePath = JoinPath(plain, ProductInfo().shareDir);
        if (!IsFolder(drivePath)) continue;
        // fs::equivalent compares the files on disk, so two roots reaching one share folder give a
        // single drive and the earlier root wins. An error makes the comparison false, so that
        // candidate is kept as a new drive.
        const bool known = std::any_of(drives.begin(), drives.end(), [&](const TSharedDrive& d) {
            std::error_code ec;
            return fs::equivalent(d.drivePath, drivePath, ec);
        });
        if (!known) drives.push_back({plain, drivePath});
    }
    return drives;
}

std::string NoSharedDriveText() {
    return "[" + SjisToUtf8(ProductInfo().shareDir) + "]が見つかりません";
}

// The record is cleared first, so a caller never sees stale contents after the early return for a
// folder without a database.
int ReadAreaState(const std::string& path, bool report, bool showStatus, TDataInfomationRec& info) {
    TDataInfomation::ClearRec(info);
    if (!HoldsUserDatabase(path)) {
        if (!report) return kDataStatusFree;
        ShowMessage("このフォルダには財務データがありません。\r", MsgType::Warning, Btn::Ok);
        return kDataStatusUnreadable;
    }
    TDataInfomation reader;
    reader.connectionMode = AppEnvironment().connectionMode;
    std::error_code ec;
    // The information file is built with RefreshIniFile before reading when it is missing.
    if (!fs::exists(DataInfoFilePath(path), ec)) reader.RefreshIniFile(path, "");
    reader.ReadDataInfo(path, info);
    const int state = info.status;
    // Free and damaged pass without a box; any other state is shown, but it is still returned for
    // the caller to act on.
    if (showStatus && state != kDataStatusFree && state != kDataStatusDamaged)
        ShowDataStatusBox("選択データの状態", path, info,
                          "このデータは、" + StatusText(state) + "のため処理がおこなえません。");
    return state;
}

bool VerifyCopy(const std::string& operation, const std::string& source,
                const std::string& target) {
    if (source.empty()) {
        ShowMessage(operation + "処理元のデータパスが不正です。\r", MsgType::Warning, Btn::Ok);
        return false;
    }
    if (target.empty()) {
        ShowMessage(operation + "処理先のデータパスが不正です。\r", MsgType::Warning, Btn::Ok);
        return false;
    }
    // A target that is not yet a folder is created and accepted at once, since there is nothing
    // there to compare.
    if (!IsFolder(target)) {
        std::error_code ec;
        fs::create_directories(target, ec);
        return true;
    }
    // A target folder without a database is accepted without asking.
    if (!HoldsUserDatabase(target)) return true;
    TDataInfomation reader;
    reader.connectionMode = AppEnvironment().connectionMode;
    TDataInfomationRec from, to;
    reader.ReadDataInfo(source, from);
    reader.ReadDataInfo(target, to);
    std::vector<std::string> lines;
    if (from.tradeName != to.tradeName)
        AddDifference(lines, operation, "会社名に違いがありました。", SjisToUtf8(from.tradeName),
                      SjisToUtf8(to.tradeName));
    if (from.yearStart != to.yearStart)
        AddDifference(lines, operation, "期首に違いがありました。", DateText(from.yearStart),
                      DateText(to.yearStart));
    if (from.yearEnd != to.yearEnd)
        AddDifference(lines, operation, "期末に違いがありました。", DateText(from.yearEnd),
                      DateText(to.yearEnd));
    // Only a drop is flagged: a source with fewer journals than the target would lose entries,
    // while more journals pass.
    if (from.totalJournalCount < to.totalJournalCount)
        AddDifference(lines, operation, "仕訳件数(修正・削除仕訳含む)が減っています。",
                      FormatThousands(from.totalJournalCount) + " 件",
                      FormatThousands(to.totalJournalCount) + " 件");
    if (lines.empty()) return true;
    Message box;
    box.form = MessageForm::List;
    box.buttons = Btn::Ok | Btn::Cancel;
    box.caption = "データ照合チェックの結果";
    box.text = "以下の項目に違いが検出されました。";
    box.textColour = 255;
    for (const std::string& line : lines) box.lines.push_back(MessageLine{line, 0, {}});
    box.agreement = Agreement::Required;
    box.agreeCaption = "データ" + operation + "処理の続行に同意します。";
    const MessageReply reply = ShowMessage(box);
    // Both OK and the agreement check are needed; OK with the box unticked still refuses the copy.
    return reply.result == mrOk && reply.agreeChecked;
}

// Rows whose GASSAN is neither the child kind nor a parent kind are refused before anything is
// written.
bool UpdateServerEntry(TDataSentakuListCtl& ctl, const TDataListRec& row) {
    const bool child = row.GASSAN == kGassanChild;
    if (!child && !IsParentKind(row.GASSAN)) return false;
    const bool written = child ? ctl.UpdateServerDataListChildRecord(row, true, true)
                               : ctl.UpdateServerDataListRecord(row, true, true);
    if (!written) return false;
    // A child's PASNAME names its folder: only one that holds a data set has
    // information to keep in step.
    if (AppEnvironment().connectionMode != ConnectionMode::StandAlone ||
        !HoldsUserDatabase(row.PASNAME))
        return true;
    TDataInfomation file;
    TDataInfomationRec info;
    // Once the server write succeeded, an unreadable information file still counts as success.
    // DATASTS is written only if DATAINFO was, because of the short-circuit.
    if (!file.ReadDataInfo(row.PASNAME, info)) return true;
    info.dataListName = row.ENTTEXT;
    info.updateLock = row.UPDATE_LOCK;
    return file.WriteIniFile(row.PASNAME, "DATAINFO", info) &&
           file.WriteIniFile(row.PASNAME, "DATASTS", info);
}

}  // namespace rendo
