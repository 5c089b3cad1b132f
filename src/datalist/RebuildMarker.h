// The trace a rebuild leaves while it runs: which process runs it, the files
// it works with and the last step it finished. Written before the copy is
// taken and removed last, so a marker whose process is gone tells of an
// interrupted rebuild and of what its files are worth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "env/ConnectionMode.h"
#include "platform/ProcessStamp.h"

namespace rendo {

// In the order a rebuild passes them.
enum class RebuildStage {
    Started,    // the copy is being taken: it may be incomplete
    CopyTaken,  // the copy is whole; the database untouched
    BackedUp,
    Restoring,  // the new database is being made: never to be taken for the books
    Restored,
    Validated,  // the new database checked; it is being put in the database's place
    InPlace,    // the database is the new one; only the work files are left
};

struct RebuildMarker {
    std::string host;  // the computer that ran the rebuild
    ProcessStamp process;
    ConnectionMode connectionMode = ConnectionMode::StandAlone;
    std::string server;    // hostName in client/server mode
    std::string database;  // the books
    std::string copy;      // the safety copy
    std::string backup;
    std::string restored;    // the new database
    std::string workCopy;    // the shared area's database is rebuilt through this copy
    std::int64_t lines = 0;  // the journal lines of the books before
    // The data-list row locked for the rebuild (client/server), 0 for none.
    std::string rowTable;
    int rowRec = 0;
    int rowLock = 0;
    RebuildStage stage = RebuildStage::Started;
};

// Where the marker of the data set in folder lives: beside its database, or
// in client/server mode (whose data folder only the server reaches) in this
// computer's temporary folder under a name made from server and folder.
std::string RebuildMarkerPath(const std::string& folder, ConnectionMode connectionMode,
                              const std::string& server);

// Written whole or not at all.
bool WriteRebuildMarker(const std::string& path, const RebuildMarker& marker);
std::optional<RebuildMarker> ReadRebuildMarker(const std::string& path);

}  // namespace rendo
