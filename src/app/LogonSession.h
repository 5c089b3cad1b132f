// What lasts of a logon after the logon box: the operator's record in the
// system database's logon list, and the operator's right to a data set.
// Both read the operator from AppEnvironment().
#pragma once

#include "db/DataUseRight.h"

namespace rendo {

// The logoff: deletes the operator's LOGONUSERLIST row, opening the system
// database first when it is closed. Errors are reported here; false then.
// Without reconnect a lost connection is not made again (at the end of a run).
bool DeleteLogonInfo(bool reconnect = true);

// Whether the operator may open the data set whose user database is open:
// MayUseAllData, or the operator is assigned to a facility of the data set
// and holds a facility permission. Needs the user database open; database
// errors propagate (EFbError).
bool HasDataRight();

}  // namespace rendo
