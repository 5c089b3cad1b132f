// The data places of client/server mode: further data management folders on
// the data server, each with a data list of its own (DATAPLACEMAN, and the
// slots of places 1..99 in DATALIST_EX). The model behind the data-place
// dialog and the selection dialog's drop-down, and the dialog's rules.
//
// Names are Shift_JIS bytes, as in the system database; paths are the file
// system's names (platform/StoredPath.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rendo {

enum class PlaceState { Unchanged = 0, Named = 1, Changed = 2, Deleted = 9 };

struct TDataPlaceRec {
    int REC = 0;
    PlaceState state = PlaceState::Unchanged;
    int ORDERKBN = 0;
    std::string PATH;
    std::string NAME;
    std::string spare;
};

// In display order.
using TDataPlaceList = std::vector<TDataPlaceRec>;

inline constexpr int kPlaceCount = 100;
// UTF-8.
inline constexpr const char* kStandardPlaceName = "標準の場所";
inline constexpr const char* kPlaceCaption = "データの場所の設定";

// The default place rows for a system folder: place 0 the folder itself,
// named after it (or "標準の場所" beyond 40 bytes), place n the folder with n
// in two digits appended and no name.
TDataPlaceList DefaultPlaces(const std::string& systemFolder);

class TDataPlaceMan {
public:
    // Fills the list (all places, or those with a name) in display order,
    // writing the default places first when the table is empty. False on any
    // error, without a message; the list is then empty.
    bool LoadPlaces(bool namedOnly);
    // Writes every place whose state is not Unchanged, creates the data list
    // of a newly named place and removes that of a deleted one. Throws the
    // database error after rolling back what it started.
    void SavePlaces();
    // Whether a slot of the place names a folder that exists on the data
    // server. A database error counts as data present.
    bool PlaceHasData(int rec);

    // The named places' names in list order (loads them).
    std::vector<std::string> PlaceNames();
    int PlaceRecAt(int index) const;
    std::string PlacePathAt(int index) const;
    int PlaceIndexOf(int rec) const;
    std::string PlacePathOf(int rec) const;

    const TDataPlaceList& Places() const { return places_; }
    TDataPlaceList& MutablePlaces() { return places_; }

private:
    TDataPlaceList places_;
};

// What an action of the dialog did.
enum class PlaceAction {
    Saved,     // the change is in the database and the list reloaded
    Refused,   // the reason was shown; nothing changed
    Declined,  // the operator cancelled
    Failed,    // the save failed (shown)
};

// The dialog's texts for the name input.
struct PlaceNameInput {
    const char* title;
    const char* prompt;
    const char* hint;
    std::string text;  // Shift_JIS
};

// The rules of the data-place dialog: the rows, the keys the current row
// offers, naming, renaming, deleting and moving. Every change is saved at once.
class TDataPlaceController {
public:
    // Loads all places; the row of rememberedRec (else the first) is current.
    bool Open(int rememberedRec);

    int RowCount() const { return static_cast<int>(man_.Places().size()); }
    const TDataPlaceRec& Row(int index) const { return man_.Places().at(index); }
    int Current() const { return current_; }
    void SetCurrent(int index);

    // Captions of F2, F3 and F5 for the current row ("F2:" alone: no action).
    std::string F2Caption() const;
    std::string F3Caption() const;
    std::string F5Caption() const;
    bool CanMoveUp() const { return current_ > 0; }
    bool CanMoveDown() const { return current_ >= 0 && current_ + 1 < RowCount(); }

    // The input a key asks for: F2 on an unnamed row, F3 on a named one.
    std::optional<PlaceNameInput> NewNameInput() const;
    std::optional<PlaceNameInput> RenameInput() const;
    // The text the operator entered (Shift_JIS); nullopt when cancelled.
    PlaceAction Create(const std::optional<std::string>& typed);
    PlaceAction Rename(const std::optional<std::string>& typed);
    // Asks, after checking the place holds no data.
    PlaceAction Delete();
    PlaceAction MoveUp() { return Move(-1); }
    PlaceAction MoveDown() { return Move(1); }

    TDataPlaceMan& Man() { return man_; }

private:
    PlaceAction Move(int step);
    PlaceAction SaveAndReload(int keepRec);
    TDataPlaceRec* CurrentPlace();

    TDataPlaceMan man_;
    int current_ = -1;
};

}  // namespace rendo
