// The data module: every connection this program makes to the accounting
// product's databases, and the database-side operations the rest of the
// program calls. One instance for the life of the process (DM()).
//
// Connection settings are read from AppEnvironment() at the moment of each
// call; none of them is kept here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "db/DataInfomationRec.h"
#include "db/FbAttachment.h"
#include "db/FbTransaction.h"
#include "env/ConnectionMode.h"

namespace rendo {

class FbStatement;

// Joins a transaction when it is active, otherwise starts it; at the end
// commits (Commit) or rolls back (destructor) only what it started.
class TxScope {
public:
    explicit TxScope(FbTransaction& tx);
    ~TxScope();
    TxScope(const TxScope&) = delete;
    TxScope& operator=(const TxScope&) = delete;
    void Commit();
    bool owned() const { return owned_; }

private:
    FbTransaction& tx_;
    bool owned_;
};

// Engine codes the module tests.
inline constexpr int isc_bad_dpb_content = 335544325;
inline constexpr int isc_io_error = 335544344;
inline constexpr int isc_lock_conflict = 335544345;
inline constexpr int isc_bug_check = 335544333;
inline constexpr int isc_network_error = 335544721;

// Service protocols of ValidateDatabase.
inline constexpr int kProtocolTcp = 0;
inline constexpr int kProtocolLocal = 3;

class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    FbAttachment IBDatabaseDEF;  // system database
    FbAttachment IBDatabaseDAT;  // user database of the selected data set
    FbAttachment IBFileMan;      // file-manager database
    FbTransaction IBTransactionDEF{IBDatabaseDEF, FbTransactionKind::ReadCommitted};
    FbTransaction IBTransactionDAT{IBDatabaseDAT, FbTransactionKind::ReadCommitted};
    FbTransaction IBTransactionDATSS{IBDatabaseDAT, FbTransactionKind::Snapshot};
    FbTransaction IBTransFileMan{IBFileMan, FbTransactionKind::ReadCommitted};

    // The login of every attachment and service call (dbUser, dbPassword).
    static FbLogin Login();
    // host:folder/file for a remote attachment, folder/file for a local one:
    // remote only when client/server mode and the host is not 127.0.0.1. An
    // empty host means hostName.
    static std::string DatabasePath(std::string host, const std::string& folder,
                                    const std::string& file, bool forceRemote = false);

    bool fnAccDefConnected(const std::string& host, bool reportErrors);
    bool fnFileManConnected(const std::string& host);
    bool fnAccDatConnected(const std::string& host, const std::string& folder, bool recordUse);
    bool fnAccDatDisconnected(const std::string& folder, bool writeDataInfo, bool updateDataList);
    // Whether another connection has the database of folder (kind 0 the
    // system database, 1 the user database), as the engine's services
    // manager tells: the server's in client/server mode, whichever the host,
    // since only the server sees the other computers' connections. When it
    // cannot tell (no server, a login without administrator rights, ...) the
    // failure is shown, *checked is set false and false comes back, which a
    // caller must not take for "free".
    bool AccDatInConnection(int kind, const std::string& host, bool leaveOwnConnection,
                            const std::string& folder, bool* checked = nullptr);
    bool AccDatDropDatabase(const std::string& host, const std::string& folder);

    bool ServerFileOperation(const std::string& operation, const std::string& path1,
                             const std::string& path2);
    bool DirExists(const std::string& path, ConnectionMode mode);
    bool MakeDir(const std::string& path, ConnectionMode mode);
    bool RemoveDir(const std::string& path, ConnectionMode mode, bool allowUndo);
    bool FileExistsAt(const std::string& path, ConnectionMode mode);
    bool DeleteFileAt(const std::string& path, ConnectionMode mode, bool allowUndo);
    bool MoveFileAt(const std::string& source, const std::string& target, ConnectionMode mode);
    bool CopyFileAt(const std::string& source, const std::string& target, ConnectionMode mode);
    std::string ServerLongToShortFileName(const std::string& longName);
    std::string ShortFileName(const std::string& path, ConnectionMode mode);

    bool ValidateDatabase(int protocol, const std::string& host, const std::string& path);
    // ValidateDatabase on the user database of folder: locally when the host
    // is empty or 127.0.0.1, otherwise through the server on host.
    bool ValidateDataSet(const std::string& host, const std::string& folder);

    // (host, folder, silent) -> 1 undamaged, 0 damaged. Installed by the
    // window (or the batch road) at creation, removed at destruction.
    using DamageCheckHook = std::function<int(const std::string&, const std::string&, bool)>;
    void SetDamageCheckHook(DamageCheckHook hook) { damageHook_ = std::move(hook); }
    int CheckDataDamage(const std::string& host, const std::string& folder, bool force,
                        bool silent);

    bool fnExistence_Table(const std::string& table);
    bool fnExistence_Field(const std::string& table, const std::string& field);
    std::string fnGetDataBaseVer();
    // (rec, child row) of the data list row of a folder; (0, 0) when none.
    std::pair<int, int> FindDataListRec(const std::string& folder);

    int GetYukouSiwakeCount(const std::string& facility);
    int GetUpDelSiwakeCount(const std::string& facility);
    // (total, valid, updated or deleted)
    struct SiwakeCounts {
        int total = 0, valid = 0, updatedOrDeleted = 0;
    };
    SiwakeCounts GetSiwakeCount(const std::string& facility);

    // Records the use of a data set in its data-information file: status 2
    // (in use) after an open, 1 (free) before a close, while the user
    // database is open. Called in stand-alone mode only; installed by the
    // data-information code.
    std::function<void(const std::string& folder, int status)> onDataUse;
    // Brings the data list row of a data set up to date with its summary,
    // read from the still-open user database as it is closed with "update
    // data list". Installed by the data list.
    std::function<void(const std::string& folder, const TDataInfomationRec& rec)> onDataListUpdate;
    // The system-wide "データ破損チェック区" (1 turns the damage check on);
    // installed by the settings registry. 0 while none is installed.
    std::function<int()> damageCheckSetting;

    // The user database has connection parameters (set by an open, cleared
    // by fnAccDatDisconnected): a lost connection is then reopened.
    bool DatParamsSet() const { return datParamsSet_; }

private:
    // The updated or deleted journal lines of facility. All facilities'
    // count is taken once per attachment where nobody else can post lines.
    int UpdatedOrDeleted(const std::string& facility);

    DamageCheckHook damageHook_;
    bool datParamsSet_ = false;
    struct HeldCount {
        std::uint64_t attachment = 0;  // FbAttachment::serial() of IBDatabaseDAT
        int value = 0;
    };
    std::optional<HeldCount> heldUpDel_;
};

// The process-wide module; created on first use.
TDM& DM();

}  // namespace rendo
