// The selection's data places (client/server mode).
#include <algorithm>

#include "datalist/DataSentakuController.h"
#include "db/SettingsRegistrySysDef.h"

namespace rendo {

std::vector<std::string> TDataSentakuController::PlaceNames() {
    return places_.PlaceNames();
}

// A stored place that is not in the list shows as index 0.
int TDataSentakuController::PlaceIndex() const {
    return std::max(places_.PlaceIndexOf(SysSettings().reg.ServerDataPlace), 0);
}

void TDataSentakuController::ChoosePlace(int index) {
    const int rec = places_.PlaceRecAt(index);
    // A negative place number or the current place changes nothing; any other choice is stored and
    // the list reloads.
    if (rec < 0 || rec == SysSettings().reg.ServerDataPlace) return;
    SysSettings().reg.ServerDataPlace = rec;
    Reload(std::string());
}

void TDataSentakuController::PlacesEdited() {
    places_.LoadPlaces(true);
    // If editing removed the stored place, it falls back to 0 and the list reloads.
    if (places_.PlaceIndexOf(SysSettings().reg.ServerDataPlace) >= 0) return;
    SysSettings().reg.ServerDataPlace = 0;
    Reload(std::string());
}

}  // namespace rendo
