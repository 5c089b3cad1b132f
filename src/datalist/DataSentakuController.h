// The data selection as a window shows it, without the window: the rows it
// offers, their cells and looks, the sort by a column header, the search on
// the code as the operator types, and taking or cancelling a row. The
// window maps each answer; every rule lives here.
#pragma once

#include <string>
#include <vector>

#include "datalist/DataKensakuJyoken.h"
#include "datalist/DataLockToggle.h"
#include "datalist/DataPlaceMan.h"
#include "datalist/DataSentakuCells.h"
#include "datalist/DataSentakuFilter.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuRows.h"
#include "datalist/DataSyosaiInfo.h"

namespace rendo {

enum class SentakuOpenResult {
    Loaded,  // the list is loaded (it may be empty)
    Failed,  // the parameters were refused (said)
};

enum class SentakuSelectResult {
    Chosen,   // dataFolder and dataListPath name the row: the dialog closes
    NoRow,    // nothing is current
    Refused,  // the reason was shown; the dialog stays
    Blank,    // the row has no folder
    Damaged,  // the row is now marked damaged
    NoMatch,  // the code typed just before found no row: nothing is taken
};

enum class SentakuRefreshResult { Done, Declined, Cancelled };

// "共有取得": done (or refused, said), or the blank row needs an area chosen
// in the shared-data list first.
enum class SharedFetchStep { Done, NeedArea };

// The dialog's modal results.
enum class SentakuDialogResult : int { Failed = -1, Chosen = 1, Cancelled = 2 };

enum class SentakuRowLook {
    Normal,
    Damaged,   // drawn red
    Outdated,  // updating is locked and the data is older than the newest version: grey
};

// UTF-8 texts of the window.
inline constexpr const char* kSentakuGridHint = "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。";
inline constexpr const char* kSentakuCancelKey = "ESC:ｷｬﾝｾﾙ";
inline constexpr const char* kSentakuSelectKey = "F12:選択";
inline constexpr const char* kSentakuAutoShareText = "共有データの取得と保管を自動化する";

// The header of a visible column and its width in pixels (0: hidden).
std::string SentakuHeaderBase(SentakuColumn column, ConnectionMode connectionMode);
int SentakuColumnWidth(SentakuColumn column);

// Keys that extend the code search: printable ASCII but the blank.
bool IsSentakuSearchChar(char c);

class TDataSentakuController {
public:
    // Takes the connection mode from AppEnvironment.
    TDataSentakuController();

    // Applies the parameter lines, reads the operator's stored conditions and
    // sort, loads the list and makes the previously selected data set current.
    SentakuOpenResult Open(const std::vector<std::string>& paramLines);

    ConnectionMode Mode() const { return list_.connectionMode; }
    std::string Caption() const;

    int RowCount() const { return static_cast<int>(shown_.size()); }
    const TDataListRec& Row(int index) const;
    bool IsChild(int index) const { return shown_.at(index).child >= 0; }
    SentakuCells Cells(int index) const;
    std::string CellTip(int index, SentakuColumn column) const;
    SentakuMark Mark(int index) const { return SentakuMarkOf(Row(index), list_.connectionMode); }
    SentakuRowLook Look(int index) const;

    int SortColumn() const { return order_.jyoken.sortColumn; }
    bool Descending() const { return order_.jyoken.descending; }
    // The header with "▲" or "▼" on the sorted column.
    std::string HeaderText(SentakuColumn column) const;
    // Columns No..バージョン sort; the sorted one again flips the direction.
    // The row that was current stays current. False for other columns.
    bool ClickHeader(int column);

    // -1 when the list is empty.
    int Current() const { return current_; }
    void SetCurrent(int index);

    // The code search. A key returns the interval (ms) after which the
    // search runs; a key that comes msSincePreviousKey or more after the
    // previous one (the timer already ran) starts a new text.
    int KeyTyped(char c, int msSincePreviousKey);
    const std::string& SearchText() const { return search_; }
    // The timer ran out: the first row after the current one whose code
    // starts with the text (case-insensitive; wrapping) becomes current.
    // The text is cleared either way. True when a row was found.
    bool SearchTimerFired();
    void ResetSearch();

    // A code search still pending runs first: the row it finds is taken,
    // or nothing when none matches.
    SentakuSelectResult Select();
    // The data set current at loading is made current again when usable.
    void Cancel();
    // Asks, then refreshes each row from its folder under a progress window
    // that can be cancelled, and reloads the list.
    SentakuRefreshResult Refresh();
    // Keeps the sort for the next opening and writes the operator's settings.
    void Close();

    // "情報" on the current row: the damage check, then the details dialog's
    // opening values. False when no row is current.
    bool BeginDetails(SyosaiParams& params);
    // The dialog closed: its results go into the data set and the row.
    void EndDetails(SyosaiDialogResult result, const SyosaiResults& results);

    // Stand-alone, automatic sharing off: "共有取得" for a blank local row or
    // a data set stored on the server, "共有保管" for one this operator holds.
    bool CanFetchShared() const;
    bool CanStoreShared() const;
    SharedFetchStep FetchShared();
    // The area (server path and name, Shift_JIS) chosen for the blank row.
    bool FetchIntoBlankRow(const std::string& pasname, const std::string& name);
    bool StoreShared();

    // Client/server: the named data places for the drop-down, the index of
    // the place in use, choosing another (the list reloads), and taking the
    // places again after their dialog closed with "閉じる" (the standard
    // place when the one in use lost its name).
    std::vector<std::string> PlaceNames();
    int PlaceIndex() const;
    void ChoosePlace(int index);
    void PlacesEdited();

    // Client/server: a click on the lock column of a row.
    LockToggle ToggleLock(int index);

    bool AutoShare() const { return autoShare_; }
    void SetAutoShare(bool on) { autoShare_ = on; }

    const std::string& PreviousFolder() const { return previous_; }

private:
    TDataListRec& MutableRow(int index);
    void Reload(const std::string& keepPasname);
    bool RefreshRow(int index);

    TDataSentakuListCtl list_;
    TDataPlaceMan places_;
    TDataSentakuParams params_;
    TSentakuOrder order_;
    TDataSentakuRecDispArray shown_;
    std::vector<bool> outdated_;  // per loaded parent row and child, by shown index
    int current_ = -1;
    std::string previous_;
    bool autoShare_ = false;
    std::string search_;
    int searchInterval_ = 0;
};

}  // namespace rendo
