/*
 * Shared helpers for a rebuild. Some build names: extension swaps, service-manager strings and
 * connection strings. DatabaseWhole checks a database with engine validation and then a SIWAKE row
 * count. File placement, copying and removal go through the data module according to the
 * connection mode. ChangeRebuildRowLock and FreeRebuildRow move a list row's DATALOCK only while
 * it still holds the expected value. UserDatabaseAside closes the user database attachment for its
 * lifetime and reopens it when destroyed.
 */
#include "datalist/RebuildFiles.h"

#include <filesystem>
#include <system_error>

#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbService.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "platform/FileOwner.h"

namespace rendo {

// Only a dot after the last slash is an extension, and ext must carry its own dot. For example,
// "a.b/db" with ".fdb" gives "a.b/db.fdb", and "x/db.gdb" gives "x/db.fdb".
std::string WithExtension(const std::string& path, const std::string& ext) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string RebuildServiceManager(const std::string& server) {
    return server.empty() ? "service_mgr" : server + ":service_mgr";
}

std::string RebuildConnection(const std::string& path, const std::string& server) {
    return server.empty() ? path : server + ":" + path;
}

std::int64_t JournalLines(const std::string& path, const std::string& server) {
    try {
        FbAttachment db;
        db.Open(RebuildConnection(path, server), TDM::Login());
        std::int64_t count = -1;
        {
            FbTransaction tx(db, FbTransactionKind::ReadCommitted);
            tx.Start();
            FbStatement st(db, tx, "SELECT COUNT(*) FROM SIWAKE");
            st.Execute();
            // The count stays -1 when no row is fetched; any exception also gives -1.
            if (st.Fetch()) count = st.getInt64(0);
            st.Close();
            tx.Commit();
        }
        db.Close();
        return count;
    } catch (...) {
        return -1;
    }
}

bool DatabaseWhole(const std::string& path, const std::string& server, std::int64_t expectedLines,
                   std::int64_t* lines) {
    // Set before validation, so every early false leaves -1.
    if (lines) *lines = -1;
    try {
        FbService service;
        service.Attach(RebuildServiceManager(server), TDM::Login());
        const bool intact = service.ValidateDatabase(path).intact;
        service.Detach();
        if (!intact) return false;
    } catch (...) {
        // A file that is missing or cannot be opened is not whole either.
        return false;
    }
    const std::int64_t count = JournalLines(path, server);
    if (lines) *lines = count;
    // A negative expected count skips the comparison. For example, an expected 120 against a count
    // of 118 gives false.
    return count >= 0 && (expectedLines < 0 || count == expectedLines);
}

bool PutInPlace(const std::string& source, const std::string& database, ConnectionMode mode) {
    // On the server, the result of removing source does not change the answer once the copy
    // succeeded.
    if (mode != ConnectionMode::StandAlone) {
        if (!CopyOver(source, database, mode)) return false;
        RemoveWorkFile(source, mode);
        return true;
    }
    std::error_code ec;
    // The owner and permissions are taken only when the target exists; then source is renamed over
    // it.
    if (std::filesystem::exists(database, ec)) TakeOwnerAndMode(database, source);
    return DM().MoveFileAt(source, database, ConnectionMode::StandAlone);
}

bool CopyOver(const std::string& source, const std::string& database, ConnectionMode mode) {
    // If deleting the old database on the server fails, nothing is copied.
    if (mode != ConnectionMode::StandAlone && !RemoveWorkFile(database, mode)) return false;
    return DM().CopyFileAt(source, database, mode);
}

bool RemoveWorkFile(const std::string& path, ConnectionMode mode) {
    // An empty path counts as already removed.
    if (path.empty()) return true;
    TDM& dm = DM();
    if (!dm.FileExistsAt(path, mode)) return true;
    return dm.DeleteFileAt(path, mode, false);
}

LockWrite ChangeRebuildRowLock(const std::string& table, int rec, int from, int to) {
    TDM& dm = DM();
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "UPDATE " + table +
                           " SET DATALOCK=:DATALOCK WHERE REC=:REC AND "
                           "COALESCE(DATALOCK,0)=:FROMLOCK");
        st.SetInt32("DATALOCK", to);
        st.SetInt32("REC", rec);
        st.SetInt32("FROMLOCK", from);
        st.Execute();
        // Zero affected rows means the row is gone or holds another lock; that answers Lost, not
        // Failed.
        const bool written = st.AffectedRows() > 0;
        tx.Commit();
        return written ? LockWrite::Written : LockWrite::Lost;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSyosaiInfoBox.DataRebuild", "データリストの更新に失敗しました。",
                      true);
    }
    return LockWrite::Failed;
}

bool FreeRebuildRow(const std::string& table, int rec, int lock) {
    TDM& dm = DM();
    if (rec <= 0 || lock == 0 || table.empty() || !dm.IBDatabaseDEF.isOpen()) return false;
    // The name comes from a file on disk: only a table name goes into the SQL.
    for (char c : table)
        if (!((c >= 'A' && c <= 'Z') || c == '_')) return false;
    return ChangeRebuildRowLock(table, rec, lock, 0) != LockWrite::Failed;
}

// The path is taken even when the attachment is closed.
UserDatabaseAside::UserDatabaseAside() : path_(DM().IBDatabaseDAT.database()) {
    FbAttachment& dat = DM().IBDatabaseDAT;
    if (!dat.isOpen()) return;
    try {
        dat.Close();
    } catch (...) {
        // closed_ is set after both a normal and a forced close, so the destructor reopens in
        // either case.
        dat.ForceClose();
    }
    closed_ = true;
}

UserDatabaseAside::~UserDatabaseAside() {
    if (!closed_) return;
    try {
        // Reopen errors are swallowed so that the destructor never throws.
        DM().IBDatabaseDAT.Open(path_, TDM::Login());
    } catch (...) {
    }
}

}  // namespace rendo
