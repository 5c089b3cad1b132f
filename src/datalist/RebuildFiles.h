// The file work a rebuild and the settling of its leftovers share: where the
// engine does the work, whether a database is whole, putting a database in
// another's place, removing work files and freeing the locked list row.
#pragma once

#include <cstdint>
#include <string>

#include "datalist/DataSentakuListCtl.h"

namespace rendo {

// path with its extension replaced (or added).
std::string WithExtension(const std::string& path, const std::string& ext);

// "service_mgr" for this process's engine (server empty), else the server's.
std::string RebuildServiceManager(const std::string& server);
// How a database file is attached: by path, or through the server.
std::string RebuildConnection(const std::string& path, const std::string& server);

// The journal lines (SIWAKE rows) of a database; -1 when it cannot be read.
std::int64_t JournalLines(const std::string& path, const std::string& server);

// The database passes the engine's validation and, when expectedLines is
// not negative, holds that many journal lines. *lines gets its count.
bool DatabaseWhole(const std::string& path, const std::string& server,
                   std::int64_t expectedLines = -1, std::int64_t* lines = nullptr);

// Puts source in database's place: on this computer (stand-alone) by renaming,
// after source has taken the database's owner, group and permissions; on
// the server by CopyOver, source removed afterwards.
bool PutInPlace(const std::string& source, const std::string& database, ConnectionMode mode);
// Copies source over database, source kept. The server's copy cannot write
// over a file of another owner (it empties it and fails), so there the
// database is deleted first.
bool CopyOver(const std::string& source, const std::string& database, ConnectionMode mode);

// Deletes a file when it is there; true when it is gone.
bool RemoveWorkFile(const std::string& path, ConnectionMode mode);

// Frees a data-list row locked for a rebuild, only while it still holds
// that lock.
// Moves the list row's DATALOCK from `from` to `to`, only while the row still
// holds `from`: a lock somebody else took meanwhile is neither overwritten
// nor released. A database error is reported.
LockWrite ChangeRebuildRowLock(const std::string& table, int rec, int from, int to);

bool FreeRebuildRow(const std::string& table, int rec, int lock);

// Our own attachment of the user database would keep the engine's work out;
// it is given back afterwards.
class UserDatabaseAside {
public:
    UserDatabaseAside();
    ~UserDatabaseAside();
    UserDatabaseAside(const UserDatabaseAside&) = delete;
    UserDatabaseAside& operator=(const UserDatabaseAside&) = delete;

private:
    std::string path_;
    bool closed_ = false;
};

}  // namespace rendo
