// The first rule of the operator's right to a data set, shared by the logon
// follow-up, the data information and the data list.
#pragma once

namespace rendo {

// The operator may open any data set: the per-operator restriction of data
// selection is off, or the operator works for the office or is an
// administrator (job level 9). Reads the operator from AppEnvironment().
bool MayUseAllData();

}  // namespace rendo
