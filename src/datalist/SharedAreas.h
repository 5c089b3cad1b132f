// The shared drives of this computer and what the shared-data list needs to
// know of one area on them: its state, the check before a data set is copied
// over another, and the write of a row back to the server list.
#pragma once

#include <string>
#include <vector>

#include "datalist/DataListRec.h"
#include "db/DataInfomationRec.h"

namespace rendo {

class TDataSentakuListCtl;

// Area data states that only exist while a copy or a paste runs.
inline constexpr std::uint8_t kDataStatusCopySource = 6;
inline constexpr std::uint8_t kDataStatusPasting = 7;

struct TSharedDrive {
    std::string root;       // the mount point, or a folder standing for one
    std::string drivePath;  // root + ShareDir: the areas are its sub-folders
};

// Network mounts and configured folders that hold the ShareDir folder, and
// the folder "share" beside the data root (where the demo books keep theirs).
// Each drive once, in that order.
std::vector<TSharedDrive> FindSharedDrives();

// The folder holds a user database (DataFile).
bool HoldsUserDatabase(const std::string& folder);

// "[<ShareDir>]が見つかりません": the only drop-down item without a drive.
std::string NoSharedDriveText();

// The state of an area, as the shared-data list reads it. An area without a
// user database is free (1) with a cleared record, or with report is said to
// hold no data (0). Otherwise the information file is made when missing and
// read; with showStatus a state other than free and damaged is shown.
int ReadAreaState(const std::string& path, bool report, bool showStatus, TDataInfomationRec& info);

// Whether a paste of source over target may go on: differences of company
// name, fiscal year and journal count must be agreed to. operation names
// the step in the texts ("貼り付け").
bool VerifyCopy(const std::string& operation, const std::string& source, const std::string& target);

// Writes a shared row to the server list and, when it is a data set there,
// its list name and update lock into the area's information file.
bool UpdateServerEntry(TDataSentakuListCtl& ctl, const TDataListRec& row);

}  // namespace rendo
