// Stand-alone data sets record their use in their information file: status
// 2 with the operator while this program has the user database open, 1 once
// it has closed it.
#pragma once

#include <string>

namespace rendo {

class TDM;

// Writes both sections from the open user database with the given status.
// The share keys already in the file are kept: taking a copy out is not
// undone by using it.
void RecordDataUse(const std::string& folder, int status);

// Makes the data module record every use (its onDataUse hook).
void InstallDataUseRecording(TDM& dm);

}  // namespace rendo
