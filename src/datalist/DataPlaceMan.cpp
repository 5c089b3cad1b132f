/*
 * Manages the data management folders kept in the DATAPLACEMAN table, and the screen that names,
 * renames, deletes and reorders them. TDataPlaceMan holds the list places_ loaded from the table,
 * and seeds the table with DefaultPlaces when it is empty. SavePlaces writes back only entries
 * whose state is not Unchanged, creating data list slots for a newly named place or dropping them
 * for a deleted one. TDataPlaceController keeps a cursor current_ into that list. Each action
 * edits the current entry, marks its state and ends in SaveAndReload, which saves, reloads and
 * puts the cursor back on the same REC.
 */
#include "datalist/DataPlaceMan.h"

#include <algorithm>
#include <cstdio>

#include "controls/ErrorDetail.h"
#include "controls/Message.h"
#include "controls/MessageBox2.h"
#include "db/DataModule.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// A stored system folder path longer than this is not used as the first place's name.
constexpr std::size_t kLongestFolderName = 40;

const char* kNoName = "名称が入力されていません。";

TDataPlaceRec ReadPlace(FbStatement& st) {
    TDataPlaceRec p;
    p.REC = st.getInt32("REC");
    p.ORDERKBN = st.getInt32("ORDERKBN");
    p.NAME = st.getText("NAME");
    p.PATH = NativeFileName(st.getText("PATH"));
    return p;
}

int CountPlaces(TDM& dm, bool namedOnly) {
    FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                   std::string("SELECT COUNT(REC) AS RECCNT FROM DATAPLACEMAN") +
                       (namedOnly ? " WHERE NAME<>''" : ""));
    st.Execute();
    // An empty result gives 0.
    const int n = st.Fetch() ? st.getInt32("RECCNT") : 0;
    st.Close();
    return n;
}

}  // namespace

// Place 0 is the system folder itself, named after its stored path or the standard name. Place n
// gets the system folder plus n in two digits and no name, e.g. rec 3 becomes the system folder
// plus "03", with ORDERKBN 4.
TDataPlaceList DefaultPlaces(const std::string& systemFolder) {
    TDataPlaceList places;
    for (int rec = 0; rec < kPlaceCount; ++rec) {
        TDataPlaceRec p;
        p.REC = rec;
        p.ORDERKBN = rec + 1;
        if (rec == 0) {
            p.PATH = systemFolder;
            const std::string stored = StoredPath(systemFolder);
            p.NAME = stored.size() > kLongestFolderName ? Utf8ToSjis(kStandardPlaceName) : stored;
        } else {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%.2d", rec);
            p.PATH = systemFolder + digits;
        }
        places.push_back(p);
    }
    return places;
}

bool TDataPlaceMan::LoadPlaces(bool namedOnly) {
    places_.clear();
    TDM& dm = DM();
    try {
        TxScope tx(dm.IBTransactionDEF);
        // Seeding happens inside the same transaction as the read, so the first load both creates
        // and returns the default places.
        if (CountPlaces(dm, false) == 0) {
            FbStatement ins(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            "INSERT INTO DATAPLACEMAN(REC,ORDERKBN,NAME,PATH) "
                            "VALUES(:REC,:ORDERKBN,:NAME,:PATH)");
            for (const TDataPlaceRec& p : DefaultPlaces(AppEnvironment().systemFolder)) {
                ins.SetInt32("REC", p.REC);
                ins.SetInt32("ORDERKBN", p.ORDERKBN);
                ins.SetText("NAME", p.NAME);
                ins.SetText("PATH", StoredPath(p.PATH));
                ins.Execute();
            }
            ins.Close();
        }
        // With namedOnly, places_ holds only named places, so indices afterwards refer to that
        // shorter list.
        places_.reserve(CountPlaces(dm, namedOnly));
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       std::string("SELECT REC,ORDERKBN,NAME,PATH FROM DATAPLACEMAN") +
                           (namedOnly ? " WHERE NAME<>''" : "") + " ORDER BY ORDERKBN,REC");
        st.Execute();
        while (st.Fetch()) places_.push_back(ReadPlace(st));
        st.Close();
        tx.Commit();
        return true;
    } catch (const EFbError&) {
        places_.clear();
        return false;
    }
}

void TDataPlaceMan::SavePlaces() {
    TDM& dm = DM();
    TxScope tx(dm.IBTransactionDEF);
    for (const TDataPlaceRec& p : places_) {
        if (p.state == PlaceState::Unchanged) continue;
        FbStatement up(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "UPDATE DATAPLACEMAN SET ORDERKBN=:ORDERKBN,NAME=:NAME WHERE REC=:REC");
        up.SetInt32("ORDERKBN", p.ORDERKBN);
        up.SetText("NAME", p.NAME);
        up.SetInt32("REC", p.REC);
        up.Execute();
        up.Close();
        // A newly named place gets its data list slots from SP_DATALIST_INSERT, up to the
        // product's data list count. The fetch loop only drains the procedure's result rows.
        if (p.state == PlaceState::Named) {
            FbStatement slots(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                              "SELECT REC FROM SP_DATALIST_INSERT(:REC,:PATH,:MAXCNT)");
            slots.SetInt32("REC", p.REC);
            slots.SetText("PATH", StoredPath(p.PATH));
            slots.SetInt32("MAXCNT", ProductInfo().dataListCnt);
            slots.Execute();
            while (slots.Fetch()) {
            }
            slots.Close();
        } else if (p.state == PlaceState::Deleted) {
            FbStatement del(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                            "DELETE FROM DATALIST_EX WHERE DATAPLACEREC=:REC");
            del.SetInt32("REC", p.REC);
            del.Execute();
            del.Close();
        }
    }
    tx.Commit();
    // States are reset only after the commit; if a statement throws, the marks stay, and a later
    // save writes them again.
    for (TDataPlaceRec& p : places_) p.state = PlaceState::Unchanged;
}

bool TDataPlaceMan::PlaceHasData(int rec) {
    TDM& dm = DM();
    std::vector<std::string> folders;
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "SELECT PASNAME FROM DATALIST_EX WHERE (DATAPLACEREC=:REC) ORDER BY REC");
        st.SetInt32("REC", rec);
        st.Execute();
        while (st.Fetch()) folders.push_back(NativeFileName(st.getText("PASNAME")));
        st.Close();
        tx.Commit();
    } catch (const EFbError&) {
        // A failed read counts as having data, so Delete refuses rather than remove a place it
        // could not check.
        return true;
    }
    const ConnectionMode mode = AppEnvironment().connectionMode;
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return dm.DirExists(folder, mode); });
}

std::vector<std::string> TDataPlaceMan::PlaceNames() {
    // Reloads with only named places, which replaces places_ for every later index lookup.
    LoadPlaces(true);
    std::vector<std::string> names;
    for (const TDataPlaceRec& p : places_) names.push_back(p.NAME);
    return names;
}

int TDataPlaceMan::PlaceRecAt(int index) const {
    if (index < 0 || index >= static_cast<int>(places_.size())) return -1;
    return places_[index].REC;
}

std::string TDataPlaceMan::PlacePathAt(int index) const {
    if (index < 0 || index >= static_cast<int>(places_.size())) return {};
    return places_[index].PATH;
}

int TDataPlaceMan::PlaceIndexOf(int rec) const {
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i].REC == rec) return static_cast<int>(i);
    return -1;
}

std::string TDataPlaceMan::PlacePathOf(int rec) const {
    // An unknown rec gives index -1 and so an empty path.
    return PlacePathAt(PlaceIndexOf(rec));
}

// ---------------------------------------------------------------------------

bool TDataPlaceController::Open(int rememberedRec) {
    const bool ok = man_.LoadPlaces(false);
    const int at = man_.PlaceIndexOf(rememberedRec);
    // The remembered place is selected when present, otherwise the first row: rec 5 missing gives
    // at = -1, max(-1, 0) = 0. An empty list gives -1.
    current_ = RowCount() == 0 ? -1 : std::max(at, 0);
    return ok;
}

void TDataPlaceController::SetCurrent(int index) {
    if (index >= 0 && index < RowCount()) current_ = index;
}

TDataPlaceRec* TDataPlaceController::CurrentPlace() {
    if (current_ < 0 || current_ >= RowCount()) return nullptr;
    return &man_.MutablePlaces()[current_];
}

std::string TDataPlaceController::F2Caption() const {
    // F2 creates on an unnamed slot, F3 renames a named one.
    const bool unnamed = current_ >= 0 && Row(current_).NAME.empty();
    return unnamed ? "F2:新規作成" : "F2:";
}

std::string TDataPlaceController::F3Caption() const {
    const bool named = current_ >= 0 && !Row(current_).NAME.empty();
    return named ? "F3:名称変更" : "F3:";
}

std::string TDataPlaceController::F5Caption() const {
    // Place 0, the system folder, is never offered for deletion.
    const bool deletable = current_ >= 0 && !Row(current_).NAME.empty() && Row(current_).REC != 0;
    return deletable ? "F5:削除" : "F5:";
}

std::optional<PlaceNameInput> TDataPlaceController::NewNameInput() const {
    // Each input is offered only when its key caption is live; a rename starts from the current
    // name, a new place from empty text.
    if (F2Caption() == "F2:") return std::nullopt;
    return PlaceNameInput{"新規作成", "新しく作成するデータ管理フォルダの名称を入力して下さい。",
                          "新しく作成するデータ管理フォルダの名称を入力します。", ""};
}

std::optional<PlaceNameInput> TDataPlaceController::RenameInput() const {
    if (F3Caption() == "F3:") return std::nullopt;
    return PlaceNameInput{"名称の変更", "データ管理フォルダの名称を入力して下さい。",
                          "データ管理フォルダの管理名称を変更します。", Row(current_).NAME};
}

PlaceAction TDataPlaceController::Create(const std::optional<std::string>& typed) {
    // Declined covers both an action not offered and a cancelled input (typed empty).
    if (!NewNameInput() || !typed) return PlaceAction::Declined;
    const std::string name = TrimWide(*typed);
    if (name.empty()) {
        ShowMessage(kNoName, MsgType::Information);
        return PlaceAction::Refused;
    }
    TDataPlaceRec& place = *CurrentPlace();
    TDM& dm = DM();
    const ConnectionMode mode = AppEnvironment().connectionMode;
    // An existing folder is only reported, and naming goes on; only a failed creation stops it.
    if (dm.DirExists(place.PATH, mode)) {
        ShowMessage("既にデータサーバーにフォルダが作成されています。", MsgType::Information);
    } else if (!dm.MakeDir(place.PATH, mode)) {
        ShowMessage("データサーバーへフォルダの作成が失敗しました。", MsgType::Information);
        return PlaceAction::Refused;
    }
    place.NAME = name;
    // Named makes SavePlaces also create the data list slots for this place.
    place.state = PlaceState::Named;
    return SaveAndReload(place.REC);
}

PlaceAction TDataPlaceController::Rename(const std::optional<std::string>& typed) {
    if (!RenameInput() || !typed) return PlaceAction::Declined;
    const std::string name = TrimWide(*typed);
    if (name.empty()) {
        ShowMessage(kNoName, MsgType::Information);
        return PlaceAction::Refused;
    }
    TDataPlaceRec& place = *CurrentPlace();
    place.NAME = name;
    place.state = PlaceState::Changed;
    return SaveAndReload(place.REC);
}

PlaceAction TDataPlaceController::Delete() {
    if (F5Caption() == "F5:") return PlaceAction::Declined;
    TDataPlaceRec& place = *CurrentPlace();
    // A place whose data list names any existing folder cannot be deleted.
    if (man_.PlaceHasData(place.REC)) {
        TMessage2InfoRec box;
        InitMessage2Info(static_cast<int>(MsgType::Information), box);
        box.lines[0].text =
            "このフォルダ配下には会計データが存在しているため削除することが出来ません。";
        box.lines[1].text =
            "どうしても削除を行いたい場合は、配下の会計データをすべて削除してから処理して下さい。";
        ShowMessage2(box);
        return PlaceAction::Refused;
    }
    const std::string ask = "[" + SjisToUtf8(place.NAME) + "]を削除します。よろしいですか？";
    if (ShowMessage(ask, MsgType::Confirmation, Btn::Ok | Btn::Cancel) != mrOk)
        return PlaceAction::Declined;
    // Clearing the name makes the slot unnamed again, so F2 can create it anew.
    place.NAME.clear();
    place.state = PlaceState::Deleted;
    return SaveAndReload(place.REC);
}

PlaceAction TDataPlaceController::Move(int step) {
    if (step < 0 ? !CanMoveUp() : !CanMoveDown()) return PlaceAction::Declined;
    TDataPlaceList& places = man_.MutablePlaces();
    std::swap(places[current_], places[current_ + step]);
    // After the swap, ORDERKBN is renumbered 1, 2, 3, … by position, and only entries whose number
    // moved are marked. Moving the second of A(1), B(2), C(3) up marks B as 1 and A as 2 and
    // leaves C.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (places[i].ORDERKBN != position) {
            places[i].ORDERKBN = position;
            places[i].state = PlaceState::Changed;
        }
    }
    // The moved place's REC is kept so the cursor follows it to its new position.
    return SaveAndReload(places[current_ + step].REC);
}

PlaceAction TDataPlaceController::SaveAndReload(int keepRec) {
    try {
        man_.SavePlaces();
    } catch (const EFbError& e) {
        ShowErrorDetail(e.what(), "", MsgType::Error);
        // On failure there is no reload, so the edited entries and their states stay in memory.
        return PlaceAction::Failed;
    }
    man_.LoadPlaces(false);
    const int at = man_.PlaceIndexOf(keepRec);
    // The cursor returns to keepRec, or to the first row if it is gone.
    current_ = RowCount() == 0 ? -1 : std::max(at, 0);
    return PlaceAction::Saved;
}

}  // namespace rendo
