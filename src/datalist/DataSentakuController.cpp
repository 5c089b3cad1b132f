/*
 * Holds the selection dialog's model: list_ with its rows, shown_ indexing the displayed parents
 * and members, outdated_ as flags parallel to shown_, current_, the sort order and the type-ahead
 * search. Open parses the parameter lines, loads the rows and moves current_ to the previously
 * chosen folder. Reload rebuilds shown_ and outdated_ together, and every change of order or row
 * content is followed by it. Select or Cancel ends a session, and Close stores the sort order and
 * the sharing switch.
 */
#include "datalist/DataSentakuController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "controls/Message.h"
#include "controls/MessageBox2.h"
#include "controls/Progress.h"
#include "datalist/DataListRepair.h"
#include "datalist/DataSentakuChoice.h"
#include "datalist/DataSentakuListInternal.h"
#include "datalist/DataSyosaiRoad.h"
#include "datalist/DataVersionCheck.h"
#include "db/DataInfomation.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"

namespace rendo {

namespace {

// The type-ahead interval grows by 500 ms with each key, up to 1000: the first key sets it to 500,
// the second to 1000, and it stays there.
constexpr int kSearchStepMs = 500;
constexpr int kSearchMaxMs = 1000;
// The catalogue's "「データの更新」処理を行うことが禁止されています".
constexpr int kUpdateForbiddenMessage = 4113;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // Each line is followed by "\r", so {"a","b"} becomes "a\rb\r".
    for (const std::string& line : lines) text += line + "\r";
    return text;
}

bool SameText(const std::string& a, const std::string& b) {
    return datalist::UpperSjis(a) == datalist::UpperSjis(b);
}

// Updating is locked and a newer accounting-data version is known.
bool Outdated(const TDataListRec& r) {
    // Only rows whose updating is locked are considered. The version text is built as
    // major.minor1.minor2; for example 3, 1 and 20 give "3.1.20".
    if (r.UPDATE_LOCK != 1) return false;
    char version[48];
    std::snprintf(version, sizeof version, "%d.%d.%d", r.VER_MAJOR, r.VER_MINOR1, r.VER_MINOR2);
    return CheckDataVersion(TDbUpdateKind::Accounting, version);
}

// The choice of a row as the dialog answers it.
template <typename Choice>
SentakuSelectResult FromChoice(Choice choice) {
    // Enum choices are mapped by their Chosen, Blank and Damaged members, and integer choices by
    // the codes 1, -2 and -3; anything else becomes Refused.
    if constexpr (std::is_enum_v<Choice>) {
        if (choice == Choice::Chosen) return SentakuSelectResult::Chosen;
        if (choice == Choice::Blank) return SentakuSelectResult::Blank;
        if (choice == Choice::Damaged) return SentakuSelectResult::Damaged;
    } else {
        if (choice == 1) return SentakuSelectResult::Chosen;
        if (choice == -2) return SentakuSelectResult::Blank;
        if (choice == -3) return SentakuSelectResult::Damaged;
    }
    return SentakuSelectResult::Refused;
}

}  // namespace

std::string SentakuHeaderBase(SentakuColumn column, ConnectionMode connectionMode) {
    switch (column) {
        case SentakuColumn::No:
            return "No";
        case SentakuColumn::Code:
            return "コード";
        case SentakuColumn::Name:
            return "データ名  ";
        case SentakuColumn::Nendo:
            return "会計年度";
        case SentakuColumn::Period:
            return "会計期間";
        case SentakuColumn::Folder:
            return "データフォルダ";
        case SentakuColumn::Version:
            return "バージョン";
        case SentakuColumn::Mark:
            // The mark column's header follows the same mode split as its cells.
            return connectionMode == ConnectionMode::ClientServer ? "鍵" : "共有";
    }
    return {};
}

int SentakuColumnWidth(SentakuColumn column) {
    // The widths are indexed in SentakuColumn order, so column must be one of the eight values.
    static const int widths[kSentakuColumnCount] = {40, 70, 248, 80, 180, 200, 90, 32};
    return widths[static_cast<int>(column)];
}

bool IsSentakuSearchChar(char c) {
    // Only printable ASCII without the space, 0x21 to 0x7E, starts or extends a search; the range
    // test also excludes every byte above 0x7E.
    return c > ' ' && c < 0x7f;
}

TDataSentakuController::TDataSentakuController() {
    list_.connectionMode = AppEnvironment().connectionMode;
}

SentakuOpenResult TDataSentakuController::Open(const std::vector<std::string>& paramLines) {
    try {
        // Only std::out_of_range is caught here, and it fails the open; any other exception from
        // parsing propagates.
        params_ = ParseSentakuParams(Joined(paramLines));
    } catch (const std::out_of_range& e) {
        ShowMessage(e.what(), MsgType::Error, Btn::Ok);
        ShowMessage(Caption() + "画面の初期化に失敗しました。\r処理を終了します。", MsgType::Error,
                    Btn::Ok);
        return SentakuOpenResult::Failed;
    }
    order_ = OpenSentakuOrder(params_);
    autoShare_ = SysSettings().bits.autoSendSharedData != 0;
    // The previous folder is captured before loading, so the first row becomes current unless a
    // row's folder matches it case-insensitively.
    previous_ = AppEnvironment().dataFolder;
    ResetSearch();
    Reload({});
    current_ = RowCount() > 0 ? 0 : -1;
    for (int i = 0; i < RowCount(); ++i)
        if (!previous_.empty() && SameText(Row(i).DataFolder, previous_)) {
            current_ = i;
            break;
        }
    return SentakuOpenResult::Loaded;
}

std::string TDataSentakuController::Caption() const {
    return list_.connectionMode == ConnectionMode::ClientServer ? "データ選択（サーバー）"
                                                                : "データ選択";
}

const TDataListRec& TDataSentakuController::Row(int index) const {
    // shown_.at throws std::out_of_range for an index outside the displayed rows.
    return ShownRecord(list_.rows, shown_.at(index));
}

TDataListRec& TDataSentakuController::MutableRow(int index) {
    return ShownRecord(list_.rows, shown_.at(index));
}

SentakuCells TDataSentakuController::Cells(int index) const {
    return SentakuCellTexts(Row(index), IsChild(index), list_.connectionMode);
}

std::string TDataSentakuController::CellTip(int index, SentakuColumn column) const {
    return SentakuCellTip(Row(index), column, list_.connectionMode);
}

SentakuRowLook TDataSentakuController::Look(int index) const {
    // A damaged row shows as damaged even when it is also outdated.
    if (Row(index).DATA_STATUS == 1) return SentakuRowLook::Damaged;
    return outdated_.at(index) ? SentakuRowLook::Outdated : SentakuRowLook::Normal;
}

std::string TDataSentakuController::HeaderText(SentakuColumn column) const {
    std::string text = SentakuHeaderBase(column, list_.connectionMode);
    if (static_cast<int>(column) == order_.jyoken.sortColumn)
        text += order_.jyoken.descending ? "▼" : "▲";
    return text;
}

void TDataSentakuController::Reload(const std::string& keepPasname) {
    shown_ = LoadSentakuRows(list_, order_.jyoken);
    // outdated_ is resized to match shown_ so that Look, Select and EndDetails can index it by
    // display row.
    outdated_.assign(shown_.size(), false);
    for (int i = 0; i < RowCount(); ++i) outdated_[i] = Outdated(Row(i));
    current_ = RowCount() > 0 ? 0 : -1;
    if (keepPasname.empty()) return;
    for (int i = 0; i < RowCount(); ++i)
        if (SameText(Row(i).PASNAME, keepPasname)) {
            current_ = i;
            return;
        }
}

bool TDataSentakuController::ClickHeader(int column) {
    // Only columns 0 to 6 sort; the Mark column and out-of-range values are ignored. Clicking the
    // sorted column flips its direction, and a new column starts ascending. The current row is
    // found again by its PASNAME afterwards.
    if (column < 0 || column > 6) return false;
    if (column == order_.jyoken.sortColumn) {
        order_.jyoken.descending = !order_.jyoken.descending;
    } else {
        order_.jyoken.sortColumn = column;
        order_.jyoken.descending = false;
    }
    Reload(current_ >= 0 ? Row(current_).PASNAME : std::string());
    return true;
}

void TDataSentakuController::SetCurrent(int index) {
    if (index >= 0 && index < RowCount()) current_ = index;
}

int TDataSentakuController::KeyTyped(char c, int msSincePreviousKey) {
    if (!IsSentakuSearchChar(c)) return searchInterval_;
    // A pause at least as long as the current interval searches the pending text first and then
    // starts new text. For example: "A" at 0 ms sets the interval to 500; "B" 200 ms later makes
    // "AB" with 1000; "C" 1200 ms later searches "AB" and then starts "C" with 500. The returned
    // interval is for the caller's timer.
    if (!search_.empty() && msSincePreviousKey >= searchInterval_) SearchTimerFired();
    search_ += c;
    searchInterval_ = std::min(searchInterval_ + kSearchStepMs, kSearchMaxMs);
    return searchInterval_;
}

bool TDataSentakuController::SearchTimerFired() {
    const std::string wanted = datalist::UpperSjis(search_);
    ResetSearch();
    const int count = RowCount();
    if (wanted.empty() || count == 0) return false;
    // The search goes forward from the row after current_ and wraps around, checking the current
    // row last; with 5 rows and current_ 3 it checks rows 4, 0, 1, 2 and 3. It matches a prefix of
    // DATACODE. The search text is cleared whether or not a row matches.
    for (int step = 1; step <= count; ++step) {
        const int i = (std::max(current_, 0) + step) % count;
        const std::string code = datalist::UpperSjis(Row(i).DATACODE);
        if (code.compare(0, wanted.size(), wanted) == 0) {
            current_ = i;
            return true;
        }
    }
    return false;
}

void TDataSentakuController::ResetSearch() {
    search_.clear();
    searchInterval_ = 0;
}

SentakuSelectResult TDataSentakuController::Select() {
    // A pending type-ahead text is searched first, and a miss ends the selection with NoMatch
    // instead of taking a row.
    if (!search_.empty() && !SearchTimerFired()) return SentakuSelectResult::NoMatch;
    if (current_ < 0 || current_ >= RowCount()) return SentakuSelectResult::NoRow;
    if (outdated_.at(current_)) {
        // Taking it would need the data updated, which its details forbid.
        TMessage2InfoRec forbidden;
        forbidden.code = kUpdateForbiddenMessage;
        ShowMessage2(forbidden);
        return SentakuSelectResult::Refused;
    }
    // SelectDataRow may mark the row as damaged in list_, which Look then shows.
    switch (SelectDataRow(MutableRow(current_), autoShare_)) {
        case RowChoice::Chosen:
            return SentakuSelectResult::Chosen;
        case RowChoice::Blank:
            return SentakuSelectResult::Blank;
        case RowChoice::Damaged:
            return SentakuSelectResult::Damaged;
        case RowChoice::Refused:
            break;
    }
    return SentakuSelectResult::Refused;
}

void TDataSentakuController::Cancel() {
    // The result is discarded; the call may still make the previous folder current again.
    CancelDataSelection(previous_);
}

bool TDataSentakuController::RefreshRow(int index) {
    const TDataSentakuDisp& shown = shown_.at(index);
    TDataSentakuRec& parent = list_.rows.at(shown.row);
    // A parent row (child < 0) is repaired as a whole, and only a Failed repair counts as failure.
    if (shown.child < 0) return RepairListRow(list_, parent) != RowRepair::Failed;
    // A member shown under its parent was taken in with it.
    for (const TDataSentakuDisp& other : shown_)
        if (other.row == shown.row && other.child < 0) return true;
    return RepairMemberRow(list_, parent, shown.child) != RowRepair::Failed;
}

SentakuRefreshResult TDataSentakuController::Refresh() {
    if (ShowMessage("データリストの更新をおこないます。\rよろしいですか？", MsgType::Confirmation,
                    Btn::Yes | Btn::No) != mrYes)
        return SentakuRefreshResult::Declined;
    // The current row is remembered by its PASNAME, because the repairs and the reload can
    // renumber and reorder the rows.
    const std::string keep = current_ >= 0 ? Row(current_).PASNAME : std::string();
    SentakuRefreshResult result = SentakuRefreshResult::Done;
    {
        // The progress window closes at the end of this block, before the list is reloaded.
        ProgressScope progress("更新中", "データリストの更新中…", true);
        if (list_.connectionMode == ConnectionMode::ClientServer) {
            try {
                // The records are renumbered only in client/server mode; a database error is
                // reported and the refresh continues.
                list_.CompactRecNumbers();
            } catch (const EFbError& e) {
                // The rows keep their numbers; the refresh goes on.
                ReportDbError(e, "TDataSentakuBox.DataListRefresh",
                              "データリストの更新に失敗しました。", true);
            }
        }
        for (int i = 0; i < RowCount(); ++i) {
            if (progress.CancelRequested()) {
                result = SentakuRefreshResult::Cancelled;
                break;
            }
            progress.SetText("データリスト（" + std::to_string(i + 1) + "行目）の更新中…");
            // A row that cannot be repaired ends the loop, and the result remains Done.
            if (!RefreshRow(i)) break;
        }
    }
    // The list is reloaded even after a cancel, because the rows repaired up to that point may
    // already have changed.
    Reload(keep);
    return result;
}

void TDataSentakuController::Close() {
    KeepSentakuOrder(order_);
    StoreSelectionSettings(autoShare_);
}

bool TDataSentakuController::BeginDetails(SyosaiParams& params) {
    if (current_ < 0 || current_ >= RowCount()) return false;
    // The row may be changed by the check, so the parameters are built from it afterwards.
    CheckRowBeforeDetails(list_, MutableRow(current_));
    params = SelectionDetailsParams(list_, Row(current_));
    return true;
}

void TDataSentakuController::EndDetails(SyosaiDialogResult result, const SyosaiResults& results) {
    if (current_ < 0 || current_ >= RowCount()) return;
    ApplyDetails(list_, MutableRow(current_), result, results);
    // The details may change the row's lock or version, so its outdated flag is recomputed.
    outdated_[current_] = Outdated(Row(current_));
}

}  // namespace rendo
