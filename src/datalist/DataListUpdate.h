// The data list row of a data set kept up to date with the data set's own
// summary when the data module closes its user database.
#pragma once

#include <string>

#include "datalist/DataListRec.h"
#include "db/DataInfomationRec.h"

namespace rendo {

class TDM;

// Finds the data list row of folder (for the current connection mode and
// the operator's "サーバのデータの場所") and copies the data set's summary
// into it. Nothing happens when the folder has no row. Runs in the system
// database's default transaction when the caller holds it, otherwise in one
// of its own; database errors are reported by the data list.
void UpdateDataListFromInfo(const std::string& folder, const TDataInfomationRec& info);

// Copies the facts a data list row shows from a data set's summary: term,
// fiscal year, data and code kind, person in charge and version.
void TakeSummaryFacts(TDataListRec& row, const TDataInfomationRec& info);

// Makes the data module update the data list on a close that asks for it
// (its onDataListUpdate hook).
void InstallDataListUpdate(TDM& dm);

}  // namespace rendo
