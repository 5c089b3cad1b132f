// The shared-data list as its window shows it, without the window: the
// shared drives, the areas of one drive with their cells and looks, the keys
// offered for the current row, choosing an area, adding, copying, pasting and
// deleting areas, the rescan, the search conditions and the sort. The window
// maps each answer; every rule lives here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "datalist/DataKensakuJyoken.h"
#include "datalist/DataSentakuFilter.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSyosaiInfo.h"
#include "datalist/SharedAreas.h"

namespace rendo {

enum class ServerColumn { No, Code, Name, Nendo, Period, Folder, Version, Share };
inline constexpr int kServerColumnCount = 8;
using ServerCells = std::array<std::string, kServerColumnCount>;  // UTF-8

// The function keys F1..F12 by index 0..11; an empty caption is a blank key.
using ServerKeyCaptions = std::array<std::string, 12>;

enum class ServerSelectResult { Chosen, Stay };
enum class AreaAddCheck { Ask, Refused };
enum class AreaAddResult { Added, Nothing, Exists, Failed };
enum class AreaCopyResult { Pending, Pasted, Cancelled, Refused };
enum class AreaDeleteResult { Deleted, Declined, Refused, Failed };

// The dialog's modal results.
enum class ServerDialogResult : int { Chosen = 1, Cancelled = 2 };

inline constexpr int kMaxSharedAreas = 2000;
inline constexpr int kAreaNameLength = 10;
inline constexpr const char* kServerCaption = "共有データの選択";

// Characters a folder name for a new area may not hold.
bool IsRefusedAreaNameChar(char32_t c);

class TServerSentakuController {
public:
    TServerSentakuController();
    ~TServerSentakuController();

    // Clears the results and any pending copy, reads the operator's search
    // conditions and sort, finds the drives (the one whose root is given
    // first, when present) and loads its areas, rescanning when the list
    // refreshes itself or is empty.
    void Open(const std::string& driveRoot);

    const std::vector<TSharedDrive>& Drives() const { return drives_; }
    // The drop-down's items: the drive roots, or the one "not found" text.
    std::vector<std::string> DriveTexts() const;
    int DriveIndex() const { return driveIndex_; }
    bool HasDrive() const { return driveIndex_ >= 0; }
    std::string DriveRoot() const;
    void ChooseDrive(int index);

    int RowCount() const { return static_cast<int>(shown_.size()); }
    const TDataListRec& Row(int index) const;
    bool IsChild(int index) const { return shown_.at(index).child >= 0; }
    ServerCells Cells(int index) const;
    bool Damaged(int index) const { return Row(index).DATA_STATUS == 1; }
    // The area's share status says an operator has taken the data set out.
    bool TakenOut(int index) const { return takenOut_.at(index); }

    std::string HeaderText(ServerColumn column) const;
    // Columns コード..バージョン sort; the sorted one again flips the direction.
    bool ClickHeader(int column);
    int SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }

    int Current() const { return current_; }
    void SetCurrent(int index);

    ServerKeyCaptions KeyCaptions(bool gridFocused) const;
    // The grid's hint ("short|long").
    std::string Hint() const;
    bool SelectEnabled() const;

    // F12, Enter, double click.
    ServerSelectResult Select();
    const std::string& ChosenPath() const { return chosenPath_; }
    const std::string& ChosenName() const { return chosenName_; }  // Shift_JIS

    // F4: refused with a message when the list is full.
    AreaAddCheck CheckAddArea();
    std::string ProposedAreaName();
    // The folder name as typed (UTF-8): lower-cased, trimmed, created.
    AreaAddResult AddArea(const std::string& typed);

    bool CopyPending() const { return copy_.has_value(); }
    // F2: starts a copy on an area with a data set, or pastes the pending one.
    AreaCopyResult CopyOrPaste();
    // The source's state is set free again.
    void CancelCopy();

    // F5 on an area.
    AreaDeleteResult Delete();

    // "更新": asks, then rescans under a progress window; a search in force
    // is given up. False when declined.
    bool Refresh();
    bool AutoRefresh() const;
    void SetAutoRefresh(bool on);

    bool SearchInUse() const { return searchInUse_; }
    TDataKensakuRec SearchConditions() const { return kensaku_; }
    // The search dialog's OK: stored for the operator and applied.
    void ApplySearch(const TDataKensakuRec& conditions);
    void ClearSearch();

    // "情報": the details of the current row's area (name read-only). False
    // without a row.
    bool BeginDetails(SyosaiParams& params) const;
    // After the details closed: a state cleared on OK frees the area and its
    // lock; a rebuild clears the damaged mark and rescans.
    void EndDetails(SyosaiDialogResult result, const SyosaiResults& results);

    // F8: false, with a message, when no row is shown.
    bool CheckPrint() const;
    // The printed table: the headers, then the cells of each shown row.
    std::vector<ServerCells> PrintTable() const;

    // Closing: a pending copy is given up and the sort kept for the operator.
    void Close();

    TDataSentakuListCtl& List() { return list_; }

private:
    TDataListRec& MutableRow(int index);
    std::string DrivePath() const;
    void Load(bool rescan);
    void Reload(const std::string& keepPasname);
    void CompleteArea(TDataListRec& row);
    void StoreArea(TDataListRec& row);
    AreaCopyResult Paste();
    int ShownIndexOf(const std::string& pasname) const;

    struct CopySource {
        std::string path;
        TDataSentakuRec row;
        std::string proposedName;  // Shift_JIS
    };

    TDataSentakuListCtl list_;
    std::vector<TSharedDrive> drives_;
    int driveIndex_ = -1;
    TDataKensakuRec kensaku_;
    bool searchInUse_ = false;
    int sortColumn_ = 5;
    bool descending_ = false;
    TDataSentakuRecDispArray shown_;
    std::vector<bool> takenOut_;
    int current_ = -1;
    std::optional<CopySource> copy_;
    std::string chosenPath_;
    std::string chosenName_;
};

}  // namespace rendo
