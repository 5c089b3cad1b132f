/*
 * Drives the list of shared data areas: choosing a shared drive, loading its areas through the
 * server data-list model list_, filtering and sorting them for display, and carrying out select,
 * add, copy and paste, delete, refresh, search and details. Shown rows are entries of shown_ that
 * point into list_.rows, with takenOut_ holding one share flag per shown row and current_ indexing
 * them. Each Load rebuilds all three and moves current_ to the first row, so callers that must
 * keep the selection look its path up again afterwards. Copying takes two calls: the first marks
 * the source and keeps it in copy_, the next pastes, and CancelCopy releases the mark.
 */
#include "datalist/ServerSentakuController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "controls/FileOps.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "datalist/DataListUpdate.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuListInternal.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace fs = std::filesystem;
using datalist::UpperSjis;

namespace {

// Column 5 ascending is the default, the same one Open falls back to.
struct KeptSort {
    bool set = false;
    int column = 5;
    bool descending = false;
};
// A sort chosen during this run wins over the stored one at the next opening.
KeptSort& RunSort() {
    // A function-local static: one per process, so it outlives each controller and holds the sort
    // across openings during a run.
    static KeptSort sort;
    return sort;
}

constexpr const char* kGridHint =
    "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択"
    "します。\r\n［共有］欄にｱｲｺﾝが付いているﾃﾞｰﾀは他のｵﾍﾟﾚｰﾀが使用しているため取得できません。\r\n"
    "［F4］で新規にﾃﾞｰﾀ領域を作成できます。\r\n行を選択すると［ﾃﾞｰﾀ選択］に戻ります。「新しい領域"
    "」行への新規ﾃﾞｰﾀ作成や、共有ﾃﾞｰﾀのﾌﾗｯｼｭﾒﾓﾘなどへの保存は［ﾃﾞｰﾀ選択］で行います。";
constexpr const char* kPasteHint =
    "貼り付け先を選択して［F2］を押します。|貼り付け先を選択して［F2］を押します。\r\nｺﾋﾟｰ処理"
    "を中断する場合は［ESC］を押します。";
constexpr const char* kDamaged =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Column 1 gives key 7 and columns 2 to 6 give the same number; any other column gives 1.
int ModelSortKey(int column) {
    static const int keys[] = {1, 7, 2, 3, 4, 5, 6};
    return column >= 1 && column <= 6 ? keys[column] : 1;
}

// A byte-wise, case-sensitive prefix test against the folder as IncludeDelimiter returns it.
bool UnderFolder(const std::string& path, const std::string& folder) {
    const std::string prefix = IncludeDelimiter(folder);
    return path.compare(0, prefix.size(), prefix) == 0;
}

// The areas are filtered by the kept conditions with an exact version and
// keep their own order.
TDataSentakuJyoken Conditions(const TDataKensakuRec& r) {
    TDataSentakuJyoken j = JyokenOf(r);
    j.verMode = kVerEqual;
    j.sortColumn = 0;
    j.descending = false;
    return j;
}

// The area's share status, from its information file when it has one.
int ShareStatusOf(const std::string& folder) {
    // A missing or unreadable information file gives the home status.
    TDataInfomationRec info;
    std::error_code ec;
    if (!fs::exists(DataInfoFilePath(folder), ec) ||
        !LoadDataInfoFile(DataInfoFilePath(folder), info))
        return kShareStatusHome;
    return info.shareStatus;
}

void ResetToEmptyArea(TDataListRec& row) {
    // Only identity fields survive: REC, row number, group, names and path; a merged child keeps
    // its marker, any other merged kind becomes none.
    const TDataListRec keep = row;
    row = TDataListRec{};
    row.REC = keep.REC;
    row.ROWNO = keep.ROWNO;
    row.GROUPID = keep.GROUPID;
    row.ENTTEXT = keep.ENTTEXT;
    row.ListName = keep.ListName;
    row.PASNAME = keep.PASNAME;
    row.GASSAN = keep.GASSAN == kGassanChild ? kGassanChild : kGassanNone;
    row.PeriodText = "～";
    row.NETDRIVE = 1;
}

void ShowStatusBox(const std::string& path, const TDataInfomationRec& info,
                   const std::string& text) {
    ShowDataStatusBox("選択データの状態", path, info, text, true);
}

}  // namespace

bool IsRefusedAreaNameChar(char32_t c) {
    // Refuses control characters, anything from 0x7f up, and the listed punctuation; AddArea
    // passes single bytes, so every non-ASCII byte is refused.
    static const std::u32string refused = U"\"*,/:;<>?\\|";
    return c < 0x20 || c >= 0x7f || refused.find(c) != std::u32string::npos;
}

TServerSentakuController::TServerSentakuController() {
    list_.connectionMode = AppEnvironment().connectionMode;
    list_.serverListMode = true;
}

TServerSentakuController::~TServerSentakuController() = default;

void TServerSentakuController::Open(const std::string& driveRoot) {
    // Each opening drops the earlier choice, the pending copy and the search conditions before the
    // stored ones are read.
    chosenPath_.clear();
    chosenName_.clear();
    copy_.reset();
    kensaku_ = ClearedKensakuRec(kKensakuShared);
    SelectRecord(kensaku_);
    // The stored search applies only when its JYOKENUSE is 1.
    searchInUse_ = kensaku_.JYOKENUSE == 1;
    // Precedence: the sort chosen earlier in this run, then a stored sort key from 1 to 6, then
    // column 5 ascending.
    if (RunSort().set) {
        sortColumn_ = RunSort().column;
        descending_ = RunSort().descending;
    } else if (kensaku_.sortKey >= 1 && kensaku_.sortKey <= 6) {
        sortColumn_ = kensaku_.sortKey;
        descending_ = kensaku_.descending;
    } else {
        sortColumn_ = 5;
        descending_ = false;
    }
    drives_ = FindSharedDrives();
    // The first drive is the default; a drive whose root equals driveRoot without its delimiter
    // replaces it, and the last match wins.
    driveIndex_ = drives_.empty() ? -1 : 0;
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i)
        if (!driveRoot.empty() && drives_[i].root == ExcludeDelimiter(driveRoot)) driveIndex_ = i;
    ChooseDrive(driveIndex_);
}

std::vector<std::string> TServerSentakuController::DriveTexts() const {
    // With no drive the list holds a single placeholder text.
    if (drives_.empty()) return {NoSharedDriveText()};
    std::vector<std::string> texts;
    for (const TSharedDrive& d : drives_) texts.push_back(d.root);
    return texts;
}

std::string TServerSentakuController::DriveRoot() const {
    return HasDrive() ? drives_[driveIndex_].root : std::string();
}

std::string TServerSentakuController::DrivePath() const {
    return HasDrive() ? drives_[driveIndex_].drivePath : std::string();
}

void TServerSentakuController::ChooseDrive(int index) {
    // An out-of-range index leaves no drive and an empty list.
    driveIndex_ = index >= 0 && index < static_cast<int>(drives_.size()) ? index : -1;
    list_.rows.clear();
    list_.children.clear();
    shown_.clear();
    takenOut_.clear();
    current_ = -1;
    if (!HasDrive()) return;
    Load(false);
    // The stored list is shown first; a rescan follows when auto refresh is on or the stored list
    // is empty.
    if (AutoRefresh() || RowCount() == 0) Load(true);
}

void TServerSentakuController::CompleteArea(TDataListRec& row) {
    TDataInfomationRec info;
    const int state = ReadAreaState(row.PASNAME, false, false, info);
    row.DATACODE = info.code;
    // An unnamed area shows its information name, or the empty-area text when that is empty, and
    // no trade name.
    if (IsUnnamed(info.dataListName)) {
        row.ENTTEXT = info.dataListName.empty() ? EmptyAreaName() : info.dataListName;
        row.SHOUGOU.clear();
    } else {
        row.ENTTEXT = info.dataListName;
        row.SHOUGOU = info.tradeName;
    }
    TakeSummaryFacts(row, info);
    row.PeriodText = info.yearStart + " ～ " + info.yearEnd;
    row.UPDATE_LOCK = info.updateLock;
    // A merged child keeps its child marker instead of the area's merged kind.
    if (row.GASSAN != kGassanChild) row.GASSAN = info.mergedKind;
    // Locked only when the status is locked and an operator code is set.
    row.DATALOCK = info.status == kDataStatusLocked && info.operatorCode != 0 ? 1 : 0;
    row.DATA_STATUS = state == kDataStatusDamaged ? 1 : 0;
    row.ListName = row.ENTTEXT;
}

void TServerSentakuController::StoreArea(TDataListRec& row) {
    // A named row whose folder holds no user database is stored as an empty area.
    if (!HoldsUserDatabase(row.PASNAME) && !row.ENTTEXT.empty()) ResetToEmptyArea(row);
    list_.UpdateServerDataListRecord(row, true, true);
}

void TServerSentakuController::Load(bool rescan) {
    const std::string drivePath = DrivePath();
    if (rescan) {
        // A rescan enumerates the drive's folders, then completes and stores each area and each
        // child of a merged parent.
        list_.ServerExecute(true, drivePath, ModelSortKey(sortColumn_), descending_);
        for (TDataSentakuRec& area : list_.rows) {
            CompleteArea(area);
            StoreArea(area);
            if (!IsMergedParent(area.GASSAN)) continue;
            for (TDataListRec& child : area.Children) {
                // Children are stored under the parent's REC.
                child.REC = area.REC;
                CompleteArea(child);
                StoreArea(child);
            }
        }
    }
    // The list is always read back from the stored records, so a rescan is shown in the same way
    // as a plain load.
    list_.ServerExecute(false, drivePath, ModelSortKey(sortColumn_), descending_);
    // Every drive here has the same first character: keep this drive's areas.
    list_.rows.erase(std::remove_if(list_.rows.begin(), list_.rows.end(),
                                    [&](const TDataSentakuRec& r) {
                                        return !UnderFolder(r.PASNAME, drivePath);
                                    }),
                     list_.rows.end());
    for (TDataSentakuRec& r : list_.rows) TDataSentakuListCtl::NumberChildNames(r);
    // The search conditions apply only while a search is in use; otherwise default conditions are
    // used.
    shown_ = FilterRows(list_.rows, searchInUse_ ? Conditions(kensaku_) : TDataSentakuJyoken{});
    takenOut_.assign(shown_.size(), false);
    // Share status is read from each area's information file on every load.
    for (int i = 0; i < RowCount(); ++i)
        takenOut_[i] = ShareStatusOf(Row(i).PASNAME) == kShareStatusTakenOut;
    current_ = RowCount() > 0 ? 0 : -1;
}

void TServerSentakuController::Reload(const std::string& keepPasname) {
    Load(false);
    // When the path is no longer shown, the first row stays current.
    const int index = ShownIndexOf(keepPasname);
    if (index >= 0) current_ = index;
}

int TServerSentakuController::ShownIndexOf(const std::string& pasname) const {
    if (pasname.empty()) return -1;
    for (int i = 0; i < RowCount(); ++i)
        if (UpperSjis(Row(i).PASNAME) == UpperSjis(pasname)) return i;
    return -1;
}

const TDataListRec& TServerSentakuController::Row(int index) const {
    // shown_.at throws for an index outside the shown rows.
    return ShownRecord(list_.rows, shown_.at(index));
}

TDataListRec& TServerSentakuController::MutableRow(int index) {
    return ShownRecord(list_.rows, shown_.at(index));
}

ServerCells TServerSentakuController::Cells(int index) const {
    const TDataListRec& r = Row(index);
    ServerCells c;
    // The number counts the non-child rows up to this one: rows parent, child, parent get 1,
    // blank, 2.
    if (!IsChild(index)) {
        int number = 0;
        for (int i = 0; i <= index; ++i)
            if (!IsChild(i)) ++number;
        c[0] = std::to_string(number);
    }
    c[1] = r.DATACODE;
    c[2] = SjisToUtf8(r.ListName);
    // An unnamed area shows no fiscal year and only "～" for its period.
    const bool unnamed = IsUnnamed(r.ENTTEXT);
    c[3] = unnamed ? "" : std::to_string(r.NENDO) + " 期";
    c[4] = unnamed ? "～" : r.PeriodText;
    c[5] = PathText(r.PASNAME);
    c[6] = SjisToUtf8(r.VER_TEXT);
    c[7] = TakenOut(index) ? "使用中" : "";
    return c;
}

std::string TServerSentakuController::HeaderText(ServerColumn column) const {
    static const char* names[] = {"No",       "コード",         "データ名",   "会計年度",
                                  "会計期間", "データフォルダ", "バージョン", "共有"};
    std::string text = names[static_cast<int>(column)];
    // The arrow marks the current sort column and its direction.
    if (static_cast<int>(column) == sortColumn_) text += descending_ ? "▼" : "▲";
    return text;
}

bool TServerSentakuController::ClickHeader(int column) {
    // Only columns 1 to 6 sort; No and the share column do not.
    if (column < 1 || column > 6) return false;
    // Clicking the sorted column flips its direction; another column starts ascending.
    if (column == sortColumn_) {
        descending_ = !descending_;
    } else {
        sortColumn_ = column;
        descending_ = false;
    }
    Reload(current_ >= 0 ? Row(current_).PASNAME : std::string());
    return true;
}

void TServerSentakuController::SetCurrent(int index) {
    if (index >= 0 && index < RowCount()) current_ = index;
}

ServerKeyCaptions TServerSentakuController::KeyCaptions(bool gridFocused) const {
    // Index 0 is F1, so k[3] is F4 and k[11] is F12; the rules below only clear captions, each on
    // top of the last.
    ServerKeyCaptions k;
    if (!HasDrive()) return k;
    k[3] = "F4:領域追加";
    if (!gridFocused) return k;
    k[1] = "F2:コピー";
    k[4] = "F5:ﾃﾞｰﾀ削除";
    k[7] = "F8:印刷";
    k[11] = "F12:選択";
    // With no current row, F2 and F5 are cleared and F4, F8 and F12 stay.
    if (current_ < 0) {
        k[1].clear();
        k[4].clear();
        return k;
    }
    const bool copying = CopyPending();
    if (copying) k[1] = "F2:貼り付け";
    // A child row can be neither copied, deleted nor selected.
    if (IsChild(current_)) {
        k[1].clear();
        k[4].clear();
        k[11].clear();
    }
    // An unnamed area cannot be a copy source but can still take a paste.
    if (IsUnnamed(Row(current_).ENTTEXT) && !copying) k[1].clear();
    // An area in use elsewhere cannot be deleted or pasted onto.
    if (TakenOut(current_)) {
        k[4].clear();
        if (copying) k[1].clear();
    }
    // A damaged area cannot be selected or copied, but can take a paste.
    if (Damaged(current_)) {
        k[11].clear();
        if (!copying) k[1].clear();
    }
    return k;
}

std::string TServerSentakuController::Hint() const {
    if (CopyPending()) return kPasteHint;
    if (!HasDrive())
        return "|[共有割当]ボタンよりネットワーク上の共有フォルダをドライブに割り当てて下さい。";
    if (RowCount() == 0) return "|［F4］でﾃﾞｰﾀ領域を作成してください。";
    return kGridHint;
}

bool TServerSentakuController::SelectEnabled() const {
    return current_ >= 0 && !IsChild(current_);
}

ServerSelectResult TServerSentakuController::Select() {
    if (current_ < 0 || IsChild(current_)) return ServerSelectResult::Stay;
    const TDataListRec& row = Row(current_);
    // Refused when an area in use elsewhere is still unnamed and its name is not empty.
    if (TakenOut(current_) && IsUnnamed(row.ENTTEXT) && row.ENTTEXT != "") {
        ShowMessage("この領域は、現在データが作成されている可能性があるため選択できません。",
                    MsgType::Information, Btn::Ok);
        return ServerSelectResult::Stay;
    }
    // A folder that cannot be reached is treated as a stopped server or a deleted area.
    if (!IsFolder(row.PASNAME)) {
        ShowMessage(
            "共有サーバーが起動していない、接続が切断されている または "
            "共有サーバー上のデータ領域が削除された可能性があります。\r共有サーバーが起動している"
            "場合は [更新]ボタンを押しデータリストの再作成を行って下さい。",
            MsgType::Information, Btn::Ok);
        return ServerSelectResult::Stay;
    }
    // Any damaged child of a merged parent stops the selection, with a status box for the first
    // such child and empty information.
    if (IsMergedParent(row.GASSAN)) {
        const TDataSentakuRec& parent = list_.rows.at(shown_.at(current_).row);
        for (const TDataListRec& child : parent.Children) {
            if (child.DATA_STATUS != 1) continue;
            TDataInfomationRec none;
            ShowStatusBox(PathText(child.PASNAME), none, kDamaged);
            return ServerSelectResult::Stay;
        }
    }
    // The chosen path and name are kept for the caller.
    chosenPath_ = row.PASNAME;
    chosenName_ = row.ENTTEXT;
    return ServerSelectResult::Chosen;
}

AreaAddCheck TServerSentakuController::CheckAddArea() {
    if (!HasDrive()) return AreaAddCheck::Refused;
    if (list_.RecCount() >= kMaxSharedAreas) {
        ShowMessage(
            "これ以上の領域追加は行えません。(最大" + std::to_string(kMaxSharedAreas) + "件)",
            MsgType::Warning, Btn::Ok);
        return AreaAddCheck::Refused;
    }
    return AreaAddCheck::Ask;
}

std::string TServerSentakuController::ProposedAreaName() {
    return list_.NewServerFolderName(DrivePath(), 1);
}

AreaAddResult TServerSentakuController::AddArea(const std::string& typed) {
    // Trimmed of wide spaces in Shift JIS, then ASCII letters are lowered byte by byte.
    std::string name = SjisToUtf8(TrimWide(Utf8ToSjis(typed)));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.empty() || !HasDrive()) return AreaAddResult::Nothing;
    const std::string path = JoinPath(DrivePath(), name);
    // ".", ".." and names with refused characters fall to the failure message, not the exists one.
    const bool plain = name != "." && name != ".." &&
                       std::none_of(name.begin(), name.end(),
                                    [](unsigned char c) { return IsRefusedAreaNameChar(c); });
    std::error_code ec;
    if (plain && fs::exists(path, ec)) {
        ShowMessage("\"" + path + "\"は既に作成されています。", MsgType::Warning, Btn::Ok);
        return AreaAddResult::Exists;
    }
    if (!plain || !fs::create_directories(path, ec)) {
        ShowMessage("\"" + path + "\"の作成に失敗しました。", MsgType::Warning, Btn::Ok);
        return AreaAddResult::Failed;
    }
    TDataListRec row;
    row.GROUPID = AppEnvironment().groupId;
    row.ENTTEXT = NewAreaName();
    row.ListName = row.ENTTEXT;
    row.PeriodText = "～";
    row.NETDRIVE = 1;
    row.PASNAME = path;
    // The new folder is stored as an empty area and selected again after the reload.
    StoreArea(row);
    Reload(path);
    return AreaAddResult::Added;
}

AreaCopyResult TServerSentakuController::CopyOrPaste() {
    // The F2 caption is the gate, so the rules in KeyCaptions decide whether a copy or paste may
    // go ahead.
    if (current_ < 0 || KeyCaptions(true)[1].empty()) return AreaCopyResult::Refused;
    if (copy_) return Paste();
    const std::string path = Row(current_).PASNAME;
    TDataInfomationRec info;
    // Only a free area may be a copy source.
    if (ReadAreaState(path, true, true, info) != kDataStatusFree) return AreaCopyResult::Refused;
    CopySource source;
    source.path = path;
    source.row = list_.rows.at(shown_.at(current_).row);
    // The current name with "～コピー" added, fitted by LeftFit to 40 and trimmed, names the pasted
    // area.
    source.proposedName = TrimWide(LeftFit(Row(current_).ENTTEXT + Utf8ToSjis("～コピー"), 40));
    copy_ = std::move(source);
    TDataInfomation file;
    // The source is marked on disk until CancelCopy sets it free again.
    file.SetDataStatus(path, kDataStatusCopySource);
    return AreaCopyResult::Pending;
}

void TServerSentakuController::CancelCopy() {
    if (!copy_) return;
    TDataInfomation file;
    file.SetDataStatus(copy_->path, kDataStatusFree);
    copy_.reset();
}

AreaCopyResult TServerSentakuController::Paste() {
    const std::string target = Row(current_).PASNAME;
    // Pasting onto the source itself, compared without case, cancels the copy.
    if (UpperSjis(target) == UpperSjis(copy_->path)) {
        CancelCopy();
        return AreaCopyResult::Cancelled;
    }
    TDataInfomationRec targetInfo;
    const int state = ReadAreaState(target, false, true, targetInfo);
    // The target must be free or damaged.
    if (state != kDataStatusFree && state != kDataStatusDamaged) return AreaCopyResult::Refused;
    // Taken by value, since CancelCopy later resets copy_.
    const CopySource source = *copy_;
    TDataInfomation file;
    AreaCopyResult result = AreaCopyResult::Refused;
    {
        ProgressScope progress("コピー中", "データのコピー中…");
        bool go;
        // A damaged target only asks for confirmation; otherwise VerifyCopy decides.
        if (state == kDataStatusDamaged) {
            go = ShowMessage(
                     "このデータは破損データのため、データ間の照合チェックは行わずにコピーを行いま"
                     "す。"
                     "\rよろしいですか？",
                     MsgType::Confirmation, Btn::Ok | Btn::Cancel) == mrOk;
        } else {
            go = VerifyCopy("貼り付け", source.path, target);
        }
        TDataSentakuRec targetRow = list_.rows.at(shown_.at(current_).row);
        if (go) {
            file.SetDataStatus(target, kDataStatusPasting);
            // A merged parent target loses its child records and subfolders before the copy.
            if (IsMergedParent(targetRow.GASSAN)) {
                list_.DeleteServerDataListChildRecord(targetRow, true);
                for (const std::string& sub : list_.ListSubFolders(target, false))
                    DM().RemoveDir(sub, AppEnvironment().connectionMode, false);
            }
            // A target inside the source folder would copy the source into itself, so the paste
            // stops.
            if (UnderFolder(target, source.path)) {
                progress.StopAnimation();
                ShowMessage("貼付先にコピー元のパスが含まれています。処理を中断します。",
                            MsgType::Error, Btn::Ok);
                go = false;
            } else {
                // Copies the source folder's contents into the target folder.
                go = ShellCopy(JoinPath(source.path, "*"), target, soCopy);
            }
        }
        if (go) {
            file.SetDataStatus(target, kDataStatusFree);
            TDataInfomationRec from, to;
            file.ReadDataInfo(source.path, from);
            file.ReadDataInfo(target, to);
            // The target takes the source's trade name, code, update lock and merged kind, with
            // the proposed name, and returns to home share status.
            to.tradeName = from.tradeName;
            to.code = from.code;
            to.updateLock = from.updateLock;
            to.mergedKind = from.mergedKind;
            to.dataListName = source.proposedName;
            file.WriteIniFile(target, "DATAINFO", to);
            file.SetShareStatus(target, kShareStatusHome);
            CompleteArea(targetRow);
            targetRow.DATA_STATUS = 0;
            StoreArea(targetRow);
            const TDataSentakuRec* loadedSource = nullptr;
            // The source row is looked up by exact path; the last match wins.
            for (const TDataSentakuRec& r : list_.rows)
                if (r.PASNAME == source.path) loadedSource = &r;
            // Children are copied only when both the kept source row and the loaded one are merged
            // parents.
            if (IsMergedParent(source.row.GASSAN) && loadedSource &&
                IsMergedParent(loadedSource->GASSAN)) {
                for (TDataListRec child : loadedSource->Children) {
                    child.REC = targetRow.REC;
                    // Each child path is rebased: source X:\a, child X:\a\s1 and target X:\b give
                    // X:\b\s1.
                    child.PASNAME = target + child.PASNAME.substr(source.path.size());
                    list_.UpdateServerDataListChildRecord(child, true, true);
                }
            }
            result = AreaCopyResult::Pasted;
        }
    }
    // Runs whether or not the paste succeeded, so the source is always set free again.
    CancelCopy();
    Reload(target);
    return result;
}

AreaDeleteResult TServerSentakuController::Delete() {
    // The F5 caption is the gate, so rules from KeyCaptions apply here too.
    if (current_ < 0 || KeyCaptions(true)[4].empty()) return AreaDeleteResult::Refused;
    const int index = current_;
    const std::string path = Row(index).PASNAME;
    TDataInfomationRec info;
    const int state = ReadAreaState(path, false, true, info);
    // Only a free or damaged area may be deleted.
    if (state != kDataStatusFree && state != kDataStatusDamaged) return AreaDeleteResult::Refused;
    const ServerCells cells = Cells(index);
    Message box;
    box.form = MessageForm::List;
    box.buttons = Btn::Ok | Btn::Cancel;
    box.caption = "データの削除";
    box.text = "選択中のデータを削除します。";
    box.textColour = 255;
    for (const std::string& line :
         {std::string("【データ名】"), "　" + cells[2], std::string(), std::string("【会計期間】"),
          "　" + cells[4], std::string(), std::string("【データフォルダ】"), "　" + cells[5]})
        box.lines.push_back(MessageLine{line, 0, {}});
    // Deleting needs OK together with the ticked agreement.
    box.agreement = Agreement::Required;
    box.agreeCaption = "データの削除に同意します";
    const MessageReply reply = ShowMessage(box);
    if (reply.result != mrOk || !reply.agreeChecked) return AreaDeleteResult::Declined;
    const bool deleted = ShellDelete(path, soDelete, true, true);
    // The list is rescanned even when the deletion failed.
    Load(true);
    if (deleted) return AreaDeleteResult::Deleted;
    ShowMessage("データの削除に失敗しました。\r削除処理を中止しました。", MsgType::Error, Btn::Ok);
    return AreaDeleteResult::Failed;
}

bool TServerSentakuController::Refresh() {
    if (!HasDrive()) return false;
    std::string text = "データリストの更新をおこないます。";
    if (searchInUse_) text += "検索実行中のため検索は解除されます。";
    if (ShowMessage(text + "\rよろしいですか？", MsgType::Confirmation, Btn::Yes | Btn::No) !=
        mrYes)
        return false;
    // The current path is saved before the rescan moves the selection.
    const std::string keep = current_ >= 0 ? Row(current_).PASNAME : std::string();
    {
        ProgressScope progress("更新中", "データリストの更新中…", true);
        // A refresh drops the search, as the message said.
        searchInUse_ = false;
        Load(true);
    }
    const int index = ShownIndexOf(keep);
    if (index >= 0) current_ = index;
    return true;
}

bool TServerSentakuController::AutoRefresh() const {
    return SysSettings().bits.autoUpdateDataList != 0;
}

void TServerSentakuController::SetAutoRefresh(bool on) {
    SysSettings().bits.autoUpdateDataList = on ? 1 : 0;
}

void TServerSentakuController::ApplySearch(const TDataKensakuRec& conditions) {
    // The current sort survives new search conditions; the operator and list type are always this
    // one's.
    const int sortKey = kensaku_.sortKey;
    const bool descending = kensaku_.descending;
    kensaku_ = conditions;
    kensaku_.operatorCode = AppEnvironment().operatorCode;
    kensaku_.listType = kKensakuShared;
    kensaku_.sortKey = sortKey;
    kensaku_.descending = descending;
    UpdateRecord(kensaku_);
    searchInUse_ = true;
    Reload(current_ >= 0 ? Row(current_).PASNAME : std::string());
}

void TServerSentakuController::ClearSearch() {
    searchInUse_ = false;
    Reload(current_ >= 0 ? Row(current_).PASNAME : std::string());
}

// Fills params for the details dialog from the current row; the name cannot be edited from this
// list.
bool TServerSentakuController::BeginDetails(SyosaiParams& params) const {
    if (current_ < 0) return false;
    const TDataListRec& row = Row(current_);
    params = SyosaiParams{};
    params.fromSharedList = true;
    params.row = row;
    params.folder = row.PASNAME;
    params.updateLock = row.UPDATE_LOCK;
    params.listName = row.ENTTEXT;
    params.nameReadOnly = true;
    return true;
}

void TServerSentakuController::EndDetails(SyosaiDialogResult result, const SyosaiResults& results) {
    if (current_ < 0) return;
    TDataListRec& row = MutableRow(current_);
    TDataInfomation file;
    // Only when the dialog ended with OK and asked for it: the lock, the disk status and the
    // shared flag are cleared and the record is stored.
    if (result == SyosaiDialogResult::Ok && results.clearStatus) {
        row.DATALOCK = 0;
        file.SetDataStatus(row.PASNAME, kDataStatusFree);
        takenOut_[current_] = false;
        list_.UpdateServerDataListRecord(row, true, true);
    }
    // After a rebuild, whatever the dialog result, the area is set free, its damage flag cleared,
    // the drive rescanned and the row selected again.
    if (results.rebuilt) {
        file.SetDataStatus(row.PASNAME, kDataStatusFree);
        row.DATA_STATUS = 0;
        list_.UpdateServerDataListRecord(row, true, true);
        const std::string keep = row.PASNAME;
        Load(true);
        const int index = ShownIndexOf(keep);
        if (index >= 0) current_ = index;
    }
}

bool TServerSentakuController::CheckPrint() const {
    if (RowCount() > 0) return true;
    ShowMessage("共有データリストが表示されていません。", MsgType::Information, Btn::Ok);
    return false;
}

std::vector<ServerCells> TServerSentakuController::PrintTable() const {
    // The first row holds the headers, sort arrow included.
    std::vector<ServerCells> table(1);
    for (int c = 0; c < kServerColumnCount; ++c)
        table[0][c] = HeaderText(static_cast<ServerColumn>(c));
    for (int i = 0; i < RowCount(); ++i) table.push_back(Cells(i));
    return table;
}

void TServerSentakuController::Close() {
    // Closing releases any pending copy, keeps the sort for later openings in this run and stores
    // it with the search record.
    CancelCopy();
    RunSort() = {true, sortColumn_, descending_};
    kensaku_.sortKey = sortColumn_;
    kensaku_.descending = descending_;
    UpdateRecordSortField(kensaku_);
}

}  // namespace rendo
