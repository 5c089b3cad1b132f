#include "datalist/DataRebuild.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "controls/Message.h"
#include "controls/Progress.h"
#include "db/DataInfomation.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"

namespace rendo {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(300);
constexpr const char* kBackupName = "qxacc.fb_";
constexpr const char* kProgressCaption = "再構築中";
constexpr const char* kProgressText = "再構築中、しばらくお待ちください…";

std::string WithExtension(const std::string& path, const std::string& ext) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// In client/server mode the server does the work, also on its own computer:
// a data set this process's engine restored would be this process's file,
// which the server cannot open for the other users. A shared area's copy in
// the temporary folder is this computer's own.
bool ThroughServer(const RebuildRequest& r) {
    const AppEnvironmentRec& env = AppEnvironment();
    if (env.connectionMode == 0 || env.hostName.empty()) return false;
    return !r.fromSharedList || env.hostName != "127.0.0.1";
}

// The data-list row locked for the rebuild (client/server), and unlocked.
class RowLock {
public:
    explicit RowLock(const RebuildRequest& r) : request_(r) {
        if (AppEnvironment().connectionMode != 1 || r.rec <= 0 || r.dataLock != 0) return;
        locked_ = Write(PlainOperatorCode(AppEnvironment().operatorCode));
    }
    ~RowLock() {
        if (locked_) Write(0);
    }
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

private:
    bool Write(int lock) {
        TDM& dm = DM();
        try {
            TxScope tx(dm.IBTransactionDEF);
            FbStatement st(
                dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "UPDATE " + request_.listTable + " SET DATALOCK=:DATALOCK WHERE REC=:REC");
            st.SetInt32("DATALOCK", lock);
            st.SetInt32("REC", request_.rec);
            st.Execute();
            tx.Commit();
            return true;
        } catch (const EFbError& e) {
            ReportDbError(e, "TDataSyosaiInfoBox.DataRebuild", "データリストの更新に失敗しました。",
                          true);
        }
        return false;
    }

    const RebuildRequest& request_;
    bool locked_ = false;
};

// Our own attachment of the user database would keep the restore out; it
// is given back afterwards.
class UserDatabaseAside {
public:
    UserDatabaseAside() : path_(DM().IBDatabaseDAT.database()) {
        FbAttachment& dat = DM().IBDatabaseDAT;
        if (!dat.isOpen()) return;
        try {
            dat.Close();
        } catch (...) {
            dat.ForceClose();
        }
        closed_ = true;
    }
    ~UserDatabaseAside() {
        if (!closed_) return;
        try {
            DM().IBDatabaseDAT.Open(path_, TDM::Login());
        } catch (...) {
        }
    }
    UserDatabaseAside(const UserDatabaseAside&) = delete;
    UserDatabaseAside& operator=(const UserDatabaseAside&) = delete;

private:
    std::string path_;
    bool closed_ = false;
};

void RemoveLeftovers() {
    const std::string& temp = AppEnvironment().tempFolder;
    if (temp.empty()) return;
    const TAppInfoRec& info = ProductInfo();
    for (const std::string& name : {info.dataBackupFile, info.dataFile, info.dataIniFile}) {
        const std::string path = JoinPath(temp, name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) std::filesystem::remove(path, ec);
    }
}

bool RunWorker(const BackupRestoreJob& job, const RebuildRequest& r, ProgressScope& progress) {
    TBackupRestoreWorker worker(job, r.stepHook);
    worker.Start();
    while (!worker.Finished()) {
        std::this_thread::sleep_for(kPollInterval);
        // Keeps the progress window painted.
        progress.SetText(kProgressText);
    }
    worker.Join();
    return worker.Succeeded();
}

}  // namespace

RebuildResult RebuildDataSet(const RebuildRequest& r) {
    const AppEnvironmentRec& env = AppEnvironment();
    const int mode = env.connectionMode;
    TDM& dm = DM();
    if (mode != 0) {
        bool checked = false;
        const bool attached = dm.AccDatInConnection(1, env.hostName, false, r.folder, &checked);
        if (attached) ShowMessage(kRebuildInUse, MsgType::Information, Btn::Ok);
        if (attached || !checked) return RebuildResult::InUse;
    }
    std::string question =
        "データの再構築を行いますか？\r"
        "注意１）データサイズによりデータ再構築に時間がかかる場合があります。再構築中にコンピュータ"
        "の電"
        "源は切らないで下さい。";
    if (r.status == 10)
        question += "\r注意２）破損データの場合はデータ再構築が適正に行われない場合があります。";
    if (ShowMessage(question, MsgType::Confirmation, Btn::Ok | Btn::Cancel) != mrOk)
        return RebuildResult::Declined;

    bool ok = false;
    bool keepCopy = false;
    {
        ProgressScope progress(kProgressCaption, kProgressText, false);
        RowLock lock(r);
        UserDatabaseAside aside;
        RemoveLeftovers();

        const std::string& dataFile = ProductInfo().dataFile;
        const std::string database = JoinPath(r.folder, dataFile);
        const std::string copy =
            r.fromSharedList ? JoinPath(env.tempFolder, dataFile) : WithExtension(database, ".fd_");
        const std::string backup =
            mode != 0 ? JoinPath(r.folder, kBackupName) : JoinPath(env.tempFolder, kBackupName);
        if (!dm.CopyFileAt(database, copy, mode)) {
            progress.StopAnimation();
            ShowMessage(kRebuildCopyFailed, MsgType::Information, Btn::Ok);
        } else {
            BackupRestoreJob job;
            job.kind = BackupRestoreKind::BackupAndRestore;
            job.serviceManager = ThroughServer(r) ? env.hostName + ":service_mgr" : "service_mgr";
            job.login = TDM::Login();
            job.source = job.target = r.fromSharedList ? copy : database;
            job.backupFile = backup;
            const bool rebuilt = RunWorker(job, r, progress);
            ok = rebuilt && (!r.fromSharedList || dm.CopyFileAt(copy, database, mode));
            if (ok) {
                TDataInfomation info;
                info.connectionMode = static_cast<std::uint8_t>(mode);
                info.SetDataStatus(r.folder, kDataStatusFree);
            } else {
                progress.StopAnimation();
                ShowMessage(kRebuildFailed, MsgType::Information, Btn::Ok);
                if (!r.fromSharedList) {
                    // Whatever the engine left behind, the books are those of the copy.
                    keepCopy = !dm.CopyFileAt(copy, database, mode);
                } else {
                    // The area's database was not touched unless the rebuilt
                    // copy was being put over it: then that copy is kept.
                    keepCopy = rebuilt;
                }
            }
        }
        // A copy that could not be put back is all that is left of the books.
        if (!keepCopy && dm.FileExistsAt(copy, mode)) dm.DeleteFileAt(copy, mode, false);
        if (dm.FileExistsAt(backup, mode)) dm.DeleteFileAt(backup, mode, false);
    }
    if (!ok) return RebuildResult::Failed;
    ShowMessage(kRebuildDone, MsgType::Information, Btn::Ok);
    return RebuildResult::Rebuilt;
}

}  // namespace rendo
