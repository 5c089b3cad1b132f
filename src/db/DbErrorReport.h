// The one place database errors go: they are logged, shown with their
// technical detail, and judged fatal or not. After a lost network connection
// the reporter reconnects the data module's databases.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/FbError.h"

namespace rendo {

// Logs the error (ErrFbAccess.log appended, ErrFbAccess.txt rewritten, in
// the log folder) and shows messageUtf8 with the detail; an empty message
// shows nothing. isc_bug_check ends the program. With reconnect, a network
// error reopens the system and user databases, and ends the program when
// they cannot be reopened. location is "Class.Operation".
void ReportDbError(const EFbError& error, const std::string& location,
                   const std::string& messageUtf8, bool reconnect);

// An error that says a database file is damaged (a corrupt or unreadable
// page, a bad checksum, a failed consistency check): ShowsDamage.
bool IsDamageError(const EFbError& error);
// Whether ReportDbError has reported such an error since the last clear.
bool DamageReported();
void ClearDamageReported();

// Set once the program has to end; from then on the reporter only asks
// again for the end. Never cleared during a run.
bool DbTerminating();
// Starts a fresh run of the flag (tests only).
void ClearDbTerminating();
// What asks the application to end: installed by the window or the batch
// road. Without one, nothing happens beyond the flag.
void SetTerminateRequest(std::function<void()> request);

// What an operator can do about an error of the embedded engine that is a
// matter of this computer's rights (the engine's lock folder is shared with
// the accounting product and open to the firebird group only). UTF-8, empty
// for any other error.
std::string EmbeddedAccessHint(const EFbError& error);

// What an operator can do about a database file or database that the engine
// may not use (the file's rights, the database login), naming the file and
// the user the engine runs as; EmbeddedAccessHint for the lock folder. UTF-8,
// empty for any error that is not a matter of rights.
std::string AccessHint(const EFbError& error);

// The two lines one database error leaves in the log, in Shift_JIS, and a
// third with AccessHint when there is one.
std::vector<std::string> DbErrorLogLines(const EFbError& error, const std::string& location);

// The error box of the balance computation; its lines are also saved as
// FB_ERROR.TXT and appended to FB_ERROR.LOG in the application home folder
// (in the log folder when the home cannot be written, as when installed).
void ShowCalcError(const EFbError& error, const std::string& captionUtf8, bool omitMessage);

}  // namespace rendo
