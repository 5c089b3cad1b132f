/*
 * Holds the program's database connections and the helpers around them. There is a system database
 * (IBDatabaseDEF), a user data set (IBDatabaseDAT) and a file-manager database, each opened with
 * the environment's login and a path that DatabasePath builds from host, folder and connection
 * mode. Opening and closing the user database through fnAccDatConnected and fnAccDatDisconnected
 * fire the onDataUse and onDataListUpdate hooks. File and folder operations go to the local file
 * system in stand-alone mode and to stored procedures in the open system database when files are
 * on the server. Queries run inside TxScope, which joins a transaction already running or starts
 * and rolls back its own, and DM() hands out the single instance.
 */
#include "db/DataModule.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "controls/ErrorDetail.h"
#include "controls/FileOps.h"
#include "controls/Utils.h"
#include "db/DataInfomation.h"
#include "db/DbErrorReport.h"
#include "db/FbFailure.h"
#include "db/FbService.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"

namespace rendo {
namespace {

// Treated as this computer: UsesServer says no server for it, and ValidateDataSet validates it
// with the local protocol.
constexpr const char* kLoopback = "127.0.0.1";
// The services manager refuses a login without administrator rights.
constexpr std::int64_t isc_insufficient_svc_privileges = 335544790;
constexpr const char* kFileManFile = "qxfileman.fdb";

// Empty text counts as blank too.
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// Only A to Z change, so bytes of non-ASCII path characters pass through untouched.
std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string AsciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// An empty host means the host name configured in the environment.
std::string OrHostName(const std::string& host) {
    return host.empty() ? AppEnvironment().hostName : host;
}

// Through the server only in client/server mode and not on this computer.
bool UsesServer(const std::string& host) {
    // Both conditions are needed: in client/server mode a loopback host still gets a plain local
    // path.
    return AppEnvironment().connectionMode != ConnectionMode::StandAlone && host != kLoopback;
}

// For a remote server the manager name is prefixed with the host, giving "srv:service_mgr" for
// host "srv".
std::string ServiceManager(bool remote, const std::string& host) {
    return remote ? host + ":service_mgr" : "service_mgr";
}

std::string InFolder(const std::string& folder, const std::string& file) {
    return folder + kPathDelim + file;
}

// "0001" is row 1; anything that is not a number is 0.
int RowNumber(const std::string& s) {
    // At most nine digits, so the value cannot overflow an int; "12a", "" and the ten-character
    // "0000000001" all give 0.
    if (s.empty() || s.size() > 9) return 0;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

void ShowFailure(const std::string& message, const std::exception& e) {
    ShowErrorDetail(message, e.what(), MsgType::Error);
}

// Runs work, then after, whether work threw or not; work's error wins.
template <class Work, class After>
void ThenAlways(Work work, After after) {
    // The exception is held while after runs, so cleanup happens before it propagates; with no
    // failure, after simply runs last.
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    after();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

// A scope owns only a transaction it started itself. Inside a transaction already running it joins
// in, and then Commit and the destructor leave that transaction to its outer owner.
TxScope::TxScope(FbTransaction& tx) : tx_(tx), owned_(!tx.active()) {
    if (owned_) tx_.Start();
}

TxScope::~TxScope() {
    // An owned transaction that was not committed by the end of the scope is rolled back; errors
    // are swallowed because this runs in a destructor, possibly during unwinding.
    if (owned_ && tx_.active()) {
        try {
            tx_.Rollback();
        } catch (...) {
        }
    }
}

void TxScope::Commit() {
    if (owned_ && tx_.active()) tx_.Commit();
}

TDM::TDM() = default;
TDM::~TDM() = default;

// Every attachment and service login in this module uses the database user and password from the
// environment.
FbLogin TDM::Login() {
    return {AppEnvironment().dbUser, AppEnvironment().dbPassword};
}

std::string TDM::DatabasePath(std::string host, const std::string& folder, const std::string& file,
                              bool forceRemote) {
    host = OrHostName(host);
    // With forceRemote the host prefix depends on the mode alone, so outside stand-alone mode even
    // the loopback address is reached through the server.
    bool remote = forceRemote ? AppEnvironment().connectionMode != ConnectionMode::StandAlone
                              : UsesServer(host);
    // Through a server the path gets "host:" in front, such as "srv:" followed by the folder and
    // file joined with the path delimiter.
    if (remote) return host + ":" + InFolder(folder, file);
    return InFolder(folder, file);
}

bool TDM::fnAccDefConnected(const std::string& host, bool reportErrors) {
    static const std::string kMessage = "システムデータベースの接続処理に失敗しました。";
    // An open system database is reused as is, without checking which host it was opened on.
    if (IBDatabaseDEF.isOpen()) return true;
    try {
        IBDatabaseDEF.Open(
            DatabasePath(host, AppEnvironment().systemFolder, ProductInfo().dataDefFile), Login());
        return IBDatabaseDEF.isOpen();
    } catch (const EFbError& e) {
        // With reportErrors false the caller gets the exception instead of a message.
        if (!reportErrors) throw;
        ReportDbError(e, "TDM.fnAccDefConnected", kMessage, false);
    } catch (const std::exception& e) {
        if (!reportErrors) throw;
        ShowFailure(kMessage, e);
    }
    return false;
}

bool TDM::fnFileManConnected(const std::string& host) {
    const AppEnvironmentRec& env = AppEnvironment();
    try {
        // A missing file-manager database gives false without trying to open it; any exception is
        // swallowed and also gives false.
        if (!FileExistsAt(InFolder(env.systemFolder, kFileManFile), env.connectionMode))
            return false;
        IBFileMan.Open(DatabasePath(host, env.systemFolder, kFileManFile), Login());
        return IBFileMan.isOpen();
    } catch (...) {
        return false;
    }
}

bool TDM::fnAccDatConnected(const std::string& host, const std::string& folder, bool recordUse) {
    static const std::string kMessage =
        "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
        "使用中の可能性がありますので接続パスを確認して下さい。";
    static const std::string kNoAccessMessage =
        "ユーザーデータベースの接続処理に失敗しました。\r"
        "データベースファイルを使用する権限がありません。";
    const AppEnvironmentRec& env = AppEnvironment();
    const std::string dataFolder = folder.empty() ? env.dataFolder : folder;
    try {
        // Any earlier user attachment is closed first, so the module holds at most one user
        // database at a time.
        IBDatabaseDAT.Close();
        datParamsSet_ = true;
        IBDatabaseDAT.Open(DatabasePath(host, dataFolder, ProductInfo().dataFile), Login());
        // The data-information file is written only for data on this computer.
        if (recordUse && env.connectionMode == ConnectionMode::StandAlone && onDataUse)
            onDataUse(dataFolder, 2);
        return IBDatabaseDAT.isOpen();
    } catch (const EFbError& e) {
        // The classified failure picks the message: Access gets the no-permission text, everything
        // else the general one.
        const FbFailure failure = ClassifyFbError(e);
        ReportDbError(e, "TDM.fnAccDatConnected",
                      failure == FbFailure::Access ? kNoAccessMessage : kMessage, false);
        // Only a damaged file is checked (and then marked): a file the
        // engine may not read, a missing one or a lost server is not.
        if (failure == FbFailure::Damage) CheckDataDamage(host, dataFolder, false, true);
    } catch (const std::exception& e) {
        ShowFailure(kMessage, e);
    }
    return false;
}

bool TDM::fnAccDatDisconnected(const std::string& folder, bool writeDataInfo, bool updateDataList) {
    const AppEnvironmentRec& env = AppEnvironment();
    const std::string dataFolder = folder.empty() ? env.dataFolder : folder;
    // Recorded before closing because the record is read from the still open database; status 1
    // pairs with the 2 written at open.
    if (writeDataInfo && env.connectionMode == ConnectionMode::StandAlone && onDataUse &&
        IBDatabaseDAT.isOpen()) {
        // Closing goes on whatever became of the record.
        try {
            onDataUse(dataFolder, 1);
        } catch (...) {
        }
    }
    if (updateDataList && onDataListUpdate && IBDatabaseDAT.isOpen()) {
        // As above: the list row is a copy, the close matters more.
        try {
            TDataInfomation info;
            info.connectionMode = env.connectionMode;
            TDataInfomationRec rec;
            // The list row is updated only when the summary could be read, and then with the
            // status set to free.
            if (info.GetDataInfoRec(rec)) {
                rec.status = kDataStatusFree;
                onDataListUpdate(dataFolder, rec);
            }
        } catch (...) {
        }
    }
    if (IBDatabaseDAT.isOpen()) {
        try {
            IBDatabaseDAT.Close();
        } catch (...) {
            // If a normal close throws, the attachment is forced closed so that disconnecting can
            // still finish.
            IBDatabaseDAT.ForceClose();
        }
    }
    // Cleared even when nothing was open; the call always reports success.
    datParamsSet_ = false;
    return true;
}

bool TDM::AccDatInConnection(int kind, const std::string& host, bool leaveOwnConnection,
                             const std::string& folder, bool* checked) {
    static const std::string kMessage =
        "データベースの使用情報の取得に失敗しました。\r"
        "他で使用中かどうかを確認できないため、このデータは開けません。";
    // checked turns true only when the service list was actually read, so callers can tell "not in
    // use" from "could not check".
    if (checked) *checked = false;
    if (IsBlank(folder)) return false;
    const AppEnvironmentRec& env = AppEnvironment();
    const std::string server = OrHostName(host);
    // kind 0 checks the system database file; any other value checks the user data file.
    const std::string& file = kind == 0 ? ProductInfo().dataDefFile : ProductInfo().dataFile;
    const std::string target =
        ShortFileName(AsciiLower(InFolder(folder, file)), env.connectionMode);

    FbAttachment& own = kind == 0 ? IBDatabaseDEF : IBDatabaseDAT;
    const std::string ownPath = own.database();
    bool closed = false;
    bool attached = false;
    try {
        ThenAlways(
            [&] {
                // Unless asked to keep it, this process's own attachment to the file is closed
                // first so that it is not counted as another user; the second lambda reopens it at
                // the same path.
                if (!leaveOwnConnection && own.isOpen()) {
                    own.Close();
                    closed = true;
                }
                // The server even for this computer (127.0.0.1, where the
                // databases are opened by the embedded engine): the embedded
                // services know this process only, and its logins are not
                // the server's, so no mapping to RDB$ADMIN applies to them.
                FbService service;
                service.Attach(
                    ServiceManager(env.connectionMode != ConnectionMode::StandAlone, server),
                    Login());
                for (const std::string& name : service.AttachedDatabases()) {
                    if (ShortFileName(AsciiLower(name), env.connectionMode) == target) {
                        attached = true;
                        break;
                    }
                }
                service.Detach();
            },
            [&] {
                if (closed) own.Open(ownPath, Login());
            });
        if (checked) *checked = true;
        return attached;
    } catch (const EFbError& e) {
        std::string message = kMessage;
        // The privilege error gets an extra line naming the database user that lacks RDB$ADMIN.
        if (e.engineCode() == isc_insufficient_svc_privileges)
            message +=
                "\rデータベースユーザー " + Login().user + " に管理者権限(RDB$ADMIN)がありません。";
        ReportDbError(e, "TDM.AccDatInConnection", message, true);
    } catch (const std::exception& e) {
        ShowFailure(kMessage, e);
    }
    return false;
}

bool TDM::AccDatDropDatabase(const std::string& host, const std::string& folder) {
    static const std::string kMessage =
        "ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。";
    if (folder.empty()) return false;
    try {
        FbAttachment target;
        // With forceRemote, outside stand-alone mode the file is opened through the server even
        // for the loopback host.
        target.Open(DatabasePath(host, folder, ProductInfo().dataFile, true), Login());
        // The attachment is opened only so that the database file it names can be dropped.
        target.Drop();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.AccDatDropDatabase", kMessage, true);
    } catch (const std::exception& e) {
        ShowFailure(kMessage, e);
    }
    return false;
}

bool TDM::ServerFileOperation(const std::string& operation, const std::string& path1,
                              const std::string& path2) {
    const std::string name = AsciiUpper(operation);
    // Names match after uppercasing, so "MkDir" becomes "MKDIR"; any other name returns false
    // without touching the database.
    const bool onFile = name == "FEXIST" || name == "FCOPY" || name == "FDEL";
    const bool onFolder = name == "DEXIST" || name == "MKDIR" || name == "RMDIR";
    if (!onFile && !onFolder) return false;
    if (IsBlank(path1)) return false;
    // Only FCOPY needs a second path.
    if (name == "FCOPY" && IsBlank(path2)) return false;

    const std::string message = "サーバーへのファイル操作(" + name + ")に失敗しました。";
    try {
        // Runs against the system database, which must already be open; this method does not open
        // it.
        TxScope tx(IBTransactionDEF);
        // File operations pass both paths; folder operations pass only the first.
        FbStatement st(IBDatabaseDEF, IBTransactionDEF,
                       onFile ? "SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)"
                              : "SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)");
        st.SetText("MODE", name);
        st.SetText("FILEPATH1", StoredPath(path1));
        if (onFile) st.SetText("FILEPATH2", StoredPath(path2));
        st.Execute();
        // Success means a row came back with WBOOL equal to 1; no row gives false.
        const bool done = st.Fetch() && st.getInt64("WBOOL") == 1;
        tx.Commit();
        return done;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.ServerFileOperation", message, true);
    } catch (const std::exception& e) {
        ShowFailure(message, e);
    }
    return false;
}

bool TDM::DirExists(const std::string& path, ConnectionMode mode) {
    if (mode == ConnectionMode::StandAlone) {
        std::error_code ec;
        // The error_code overload keeps a missing or unreadable path from throwing; it just gives
        // false.
        return std::filesystem::is_directory(path, ec);
    }
    // Outside stand-alone mode, only modes that FilesOnServer accepts get an answer; any other
    // mode gives false, as in the methods below.
    if (FilesOnServer(mode)) return ServerFileOperation("DExist", path, "");
    return false;
}

bool TDM::MakeDir(const std::string& path, ConnectionMode mode) {
    if (mode == ConnectionMode::StandAlone) return EnsureFolder(path);
    if (FilesOnServer(mode)) return ServerFileOperation("MkDir", path, "");
    return false;
}

bool TDM::RemoveDir(const std::string& path, ConnectionMode mode, bool allowUndo) {
    // allowUndo is passed through to ShellDelete locally and has no effect on the server.
    if (mode == ConnectionMode::StandAlone) return ShellDelete(path, soDelete, allowUndo, true);
    if (FilesOnServer(mode)) return ServerFileOperation("RmDir", path, "");
    return false;
}

bool TDM::FileExistsAt(const std::string& path, ConnectionMode mode) {
    if (mode == ConnectionMode::StandAlone) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    }
    if (FilesOnServer(mode)) return ServerFileOperation("FExist", path, "");
    return false;
}

bool TDM::DeleteFileAt(const std::string& path, ConnectionMode mode, bool allowUndo) {
    if (mode == ConnectionMode::StandAlone) return ShellDelete(path, soDelete, allowUndo, true);
    if (FilesOnServer(mode)) return ServerFileOperation("FDel", path, "");
    return false;
}

bool TDM::MoveFileAt(const std::string& source, const std::string& target, ConnectionMode mode) {
    if (mode == ConnectionMode::StandAlone) {
        std::error_code ec;
        // Errors come back through ec, so a failed rename gives false instead of throwing.
        std::filesystem::rename(source, target, ec);
        return !ec;
    }
    // On the server a move is a copy followed by a delete: the source is deleted only after the
    // copy succeeded, and a failed delete returns false with the copy already in place.
    if (FilesOnServer(mode))
        return ServerFileOperation("FCopy", source, target) &&
               ServerFileOperation("FDel", source, "");
    return false;
}

bool TDM::CopyFileAt(const std::string& source, const std::string& target, ConnectionMode mode) {
    if (mode == ConnectionMode::StandAlone) return ShellCopy(source, target, soCopy);
    if (FilesOnServer(mode)) return ServerFileOperation("FCopy", source, target);
    return false;
}

std::string TDM::ServerLongToShortFileName(const std::string& longName) {
    static const std::string kMessage =
        "サーバーからのファイル名の変換(LongToShort)に失敗しました。";
    bool opened = false;
    std::string shortName;
    try {
        // The system database is opened here if needed and closed again at the end, leaving the
        // connection as it was found.
        if (!IBDatabaseDEF.isOpen()) {
            // A failed connection has already been reported by fnAccDefConnected and gives an
            // empty name.
            if (!fnAccDefConnected(AppEnvironment().hostName, true)) return {};
            opened = true;
        }
        TxScope tx(IBTransactionDEF);
        FbStatement st(IBDatabaseDEF, IBTransactionDEF,
                       "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)");
        st.SetText("LONGNAME", StoredPath(longName));
        st.Execute();
        // No row leaves the name empty; a returned name is turned from its stored form back into a
        // native file name.
        if (st.Fetch()) shortName = NativeFileName(st.getText("SHORTNAME"));
        tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.ServerLongToShortFileName", kMessage, true);
        shortName.clear();
    } catch (const std::exception& e) {
        ShowFailure(kMessage, e);
        shortName.clear();
    }
    if (opened) {
        try {
            IBDatabaseDEF.Close();
        } catch (...) {
        }
    }
    return shortName;
}

std::string TDM::ShortFileName(const std::string& path, ConnectionMode mode) {
    // When files are on the server, the server does the conversion; other non-stand-alone modes
    // keep the path as given.
    if (FilesOnServer(mode)) return ServerLongToShortFileName(path);
    if (mode != ConnectionMode::StandAlone) return path;
    try {
        // If the local conversion throws, the long path is used unchanged.
        return GetShortPath(path);
    } catch (...) {
        return path;
    }
}

bool TDM::ValidateDatabase(int protocol, const std::string& host, const std::string& path) {
    // The user attachment is closed during validation and reopened at the same path afterwards; a
    // failed reopen is ignored and leaves it closed.
    const bool wasOpen = IBDatabaseDAT.isOpen();
    const std::string datPath = IBDatabaseDAT.database();
    bool intact = false;
    try {
        if (wasOpen) IBDatabaseDAT.Close();
        FbService service;
        service.Attach(ServiceManager(protocol != kProtocolLocal, host), Login());
        intact = service.ValidateDatabase(path).intact;
        service.Detach();
    } catch (const EFbError& e) {
        // A file that cannot be opened, a refused parameter or login, a lost
        // server: the validation could not look, which is no sign of damage.
        intact = e.engineCode() == isc_bad_dpb_content || !ShowsDamage(e);
    } catch (...) {
        // Anything that is not an engine error counts as not intact.
        intact = false;
    }
    if (wasOpen) {
        try {
            IBDatabaseDAT.Open(datPath, Login());
        } catch (...) {
        }
    }
    return intact;
}

bool TDM::ValidateDataSet(const std::string& host, const std::string& folder) {
    // An empty host or the loopback address is validated through the local protocol with no host
    // name.
    const bool local = host.empty() || host == kLoopback;
    return ValidateDatabase(local ? kProtocolLocal : kProtocolTcp, local ? "" : host,
                            InFolder(folder, ProductInfo().dataFile));
}

int TDM::CheckDataDamage(const std::string& host, const std::string& folder, bool force,
                         bool silent) {
    const int setting = damageCheckSetting ? damageCheckSetting() : 0;
    // Unless forced, the check runs only when the setting reads 1; a missing setting reader counts
    // as 0.
    if (!force && setting != 1) return 1;
    // A skipped check and a missing hook both give 1; otherwise the hook's own result is returned.
    if (!damageHook_) return 1;
    return damageHook_(host, folder, silent);
}

bool TDM::fnExistence_Table(const std::string& table) {
    try {
        TxScope tx(IBTransactionDAT);
        // Counts the table's rows in RDB$RELATION_FIELDS, so a table is found only if it has at
        // least one field; the name is compared exactly as passed, with no case folding.
        FbStatement st(IBDatabaseDAT, IBTransactionDAT,
                       "SELECT Count(*) FROM RDB$RELATION_FIELDS WHERE "
                       "RDB$RELATION_NAME=:Table_NAME");
        st.SetText("Table_NAME", table);
        st.Execute();
        const bool found = st.Fetch() && st.getInt64(0) > 0;
        tx.Commit();
        return found;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.fnExistence_Table", "テーブルの存在情報の取得に失敗しました。", true);
    }
    return false;
}

bool TDM::fnExistence_Field(const std::string& table, const std::string& field) {
    try {
        TxScope tx(IBTransactionDAT);
        // Both names are compared exactly as passed, with no case folding.
        FbStatement st(IBDatabaseDAT, IBTransactionDAT,
                       "SELECT count(*) FROM RDB$RELATION_FIELDS WHERE "
                       "(RDB$RELATION_NAME=:TABLE_NAME) AND (RDB$FIELD_NAME=:FIELD_NAME )");
        st.SetText("TABLE_NAME", table);
        st.SetText("FIELD_NAME", field);
        st.Execute();
        const bool found = st.Fetch() && st.getInt64(0) > 0;
        tx.Commit();
        return found;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.fnExistence_Field", "テーブル項目の存在情報の取得に失敗しました。",
                      true);
    }
    return false;
}

std::string TDM::fnGetDataBaseVer() {
    static const std::string kMessage = "データベースのバージョンの取得に失敗しました。";
    std::string version = "0.0.0";
    try {
        // A transaction already running on the user database is committed first, so the caller's
        // pending work is committed by this call.
        if (IBTransactionDAT.active()) IBTransactionDAT.Commit();
        IBTransactionDAT.Start();
        FbStatement st(IBDatabaseDAT, IBTransactionDAT,
                       "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
        st.Execute();
        // Without the row the version stays "0.0.0"; values 3, 1 and 4 give "3.1.4".
        if (st.Fetch()) {
            char text[48];
            std::snprintf(text, sizeof text, "%d.%d.%d", st.getInt32("MAJOR"),
                          st.getInt32("MINOR1"), st.getInt32("MINOR2"));
            version = text;
        }
        IBTransactionDAT.Commit();
        return version;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.fnGetDataBaseVer", kMessage, true);
    } catch (const std::exception& e) {
        ShowFailure(kMessage, e);
    }
    // On failure the transaction started here is rolled back, and "0.0.0" is returned just as when
    // the row is missing.
    if (IBTransactionDAT.active()) {
        try {
            IBTransactionDAT.Rollback();
        } catch (...) {
        }
    }
    return "0.0.0";
}

std::pair<int, int> TDM::FindDataListRec(const std::string& folder) {
    if (IsBlank(folder)) return {0, 0};
    const AppEnvironmentRec& env = AppEnvironment();
    // Stand-alone data sets are found from the folder path itself rather than from the data list.
    if (env.connectionMode == ConnectionMode::StandAlone) {
        std::vector<std::string> parts(1);
        for (char c : folder) {
            // Both slash kinds split the path; consecutive delimiters leave empty parts, which
            // give row 0.
            if (c == '\\' || c == '/')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string part = AsciiUpper(parts[i]);
            // The first part equal to DATA or CB_DATA in any case decides: the next part is the
            // row and the one after it the child. So "C:\App\Data\0003\0002" gives {3, 2}, and
            // "C:\App\Data\0003" gives {3, 0}.
            if (part != "DATA" && part != "CB_DATA") continue;
            int rec = i + 1 < parts.size() ? RowNumber(parts[i + 1]) : 0;
            int child = i + 2 < parts.size() ? RowNumber(parts[i + 2]) : 0;
            return {rec, child};
        }
        return {0, 0};
    }
    try {
        TxScope tx(IBTransactionDEF);
        FbStatement st(IBDatabaseDEF, IBTransactionDEF,
                       "SELECT REC FROM DATALIST "
                       "WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)");
        // Client/server data sets are looked up in DATALIST by group and by the stored path,
        // uppercased on both sides.
        st.SetInt32("GROUPID", env.groupId);
        st.SetText("PASNAME", AsciiUpper(StoredPath(folder)));
        st.Execute();
        // With several matching rows the last one fetched wins; the child is always 0 here.
        int rec = 0;
        while (st.Fetch()) rec = st.getInt32("REC");
        tx.Commit();
        return {rec, 0};
    } catch (...) {
        // Any failure gives {0, 0} without a message.
        return {0, 0};
    }
}

namespace {

bool HasFacility(const std::string& facility) {
    return !IsBlank(facility);
}

std::int64_t ValidCount(FbAttachment& db, FbTransaction& tx, const std::string& facility) {
    // With a facility the count is that facility's own; without one it is the sum over all
    // facilities.
    FbStatement st(db, tx,
                   HasFacility(facility)
                       ? "SELECT SIWAKECOUNT AS SWKCNT FROM SISETUMST WHERE (SCODE=:SCODE)"
                       : "SELECT SUM(SIWAKECOUNT) AS SWKCNT FROM SISETUMST");
    if (HasFacility(facility)) st.SetText("SCODE", facility);
    st.Execute();
    return st.Fetch() ? st.getInt64("SWKCNT") : 0;
}

std::int64_t UpdatedOrDeletedCount(FbAttachment& db, FbTransaction& tx,
                                   const std::string& facility) {
    // Counts lines whose DELFLG is 1 or 2 and whose TAISHAKU is 1, optionally narrowed to one
    // facility.
    std::string sql =
        "SELECT COUNT(REC) AS SWKCNT FROM SIWAKE WHERE (DELFLG IN (1,2) AND TAISHAKU=1)";
    if (HasFacility(facility)) sql += " AND (SCODE=:SCODE)";
    FbStatement st(db, tx, sql);
    if (HasFacility(facility)) st.SetText("SCODE", facility);
    st.Execute();
    return st.Fetch() ? st.getInt64("SWKCNT") : 0;
}

// Runs count in tx, joined or its own; a failure is reported only by the call
// that owned tx, and rethrown either way.
template <class Count>
auto CountIn(FbTransaction& tx, const char* where, Count count) -> decltype(count()) {
    // Ownership is read before TxScope starts anything; when the transaction was joined, the error
    // goes up unreported so that the outer owner reports it once.
    const bool owned = !tx.active();
    try {
        TxScope scope(tx);
        auto result = count();
        scope.Commit();
        return result;
    } catch (const EFbError& e) {
        // Reported with an empty message text; the exception is rethrown in both cases.
        if (owned) ReportDbError(e, where, "", true);
        throw;
    }
}

// Whether the journal can change only through this attachment: a stand-alone
// data set opened by the embedded engine, which holds the file exclusively.
// The program itself posts no journal lines. Through a server (the loopback
// provider or another protocol) other programs may post at any time.
bool JournalHeldByUs(FbAttachment& db, FbTransaction& tx) {
    if (AppEnvironment().connectionMode != ConnectionMode::StandAlone) return false;
    FbStatement st(db, tx,
                   "SELECT RDB$GET_CONTEXT('SYSTEM','NETWORK_PROTOCOL') AS PROTOCOL "
                   "FROM RDB$DATABASE");
    st.Execute();
    // A null NETWORK_PROTOCOL marks an embedded connection; no row counts as not held.
    return st.Fetch() && st.isNull("PROTOCOL");
}

}  // namespace

int TDM::UpdatedOrDeleted(const std::string& facility) {
    // Counts for one facility are never cached.
    if (HasFacility(facility))
        return static_cast<int>(UpdatedOrDeletedCount(IBDatabaseDAT, IBTransactionDAT, facility));
    const std::uint64_t attachment = IBDatabaseDAT.serial();
    // The stored count is reused only while the attachment serial matches the one kept with it.
    if (heldUpDel_ && heldUpDel_->attachment == attachment) return heldUpDel_->value;
    // The count reads a page for nearly every such line: the use is recorded
    // at open and at close, and one count serves both where it cannot change.
    const int value =
        static_cast<int>(UpdatedOrDeletedCount(IBDatabaseDAT, IBTransactionDAT, facility));
    // The result is kept only when no other program can post journal lines; otherwise any stored
    // count is dropped.
    if (JournalHeldByUs(IBDatabaseDAT, IBTransactionDAT))
        heldUpDel_ = HeldCount{attachment, value};
    else
        heldUpDel_.reset();
    return value;
}

int TDM::GetYukouSiwakeCount(const std::string& facility) {
    // Each public count runs through CountIn, in its own transaction unless one is already active.
    return CountIn(IBTransactionDAT, "TDM.GetYukouSiwakeCount", [&] {
        return static_cast<int>(ValidCount(IBDatabaseDAT, IBTransactionDAT, facility));
    });
}

int TDM::GetUpDelSiwakeCount(const std::string& facility) {
    return CountIn(IBTransactionDAT, "TDM.GetUpDelSiwakeCount",
                   [&] { return UpdatedOrDeleted(facility); });
}

TDM::SiwakeCounts TDM::GetSiwakeCount(const std::string& facility) {
    return CountIn(IBTransactionDAT, "TDM.GetSiwakeCount", [&] {
        SiwakeCounts counts;
        counts.valid = static_cast<int>(ValidCount(IBDatabaseDAT, IBTransactionDAT, facility));
        counts.updatedOrDeleted = UpdatedOrDeleted(facility);
        // total is the sum of the two counts, so 120 valid and 5 updated or deleted give 125.
        counts.total = counts.valid + counts.updatedOrDeleted;
        return counts;
    });
}

TDM& DM() {
    // Never destroyed: connections must not be torn down after the client
    // library has gone at exit.
    static TDM* module = new TDM;
    // Created on the first call; every caller shares this one instance.
    return *module;
}

}  // namespace rendo
