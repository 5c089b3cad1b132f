#include "datalist/DataRebuild.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "controls/BusyWork.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "datalist/RebuildFiles.h"
#include "datalist/RebuildLeftovers.h"
#include "datalist/RebuildMarker.h"
#include "db/DataInfomation.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"
#include "platform/ProcessStamp.h"
#include "platform/SpecialFolders.h"

namespace rendo {

namespace {

constexpr const char* kBackupName = "qxacc.fb_";
constexpr const char* kProgressCaption = "再構築中";
constexpr const char* kProgressText = "再構築中、しばらくお待ちください…";

// In client/server mode the server does the work, also on its own computer:
// a data set this process's engine restored would be this process's file,
// which the server cannot open for the other users. A shared area's copy in
// the temporary folder is this computer's own.
bool ThroughServer(const RebuildRequest& r) {
    const AppEnvironmentRec& env = AppEnvironment();
    if (env.connectionMode == ConnectionMode::StandAlone || env.hostName.empty()) return false;
    return !r.fromSharedList || env.hostName != "127.0.0.1";
}

// The data-list row locked for the rebuild (client/server), and unlocked.
class RowLock {
public:
    explicit RowLock(const RebuildRequest& r) : request_(r) {
        if (AppEnvironment().connectionMode != ConnectionMode::ClientServer || r.rec <= 0 ||
            r.dataLock != 0)
            return;
        const int lock = PlainOperatorCode(AppEnvironment().operatorCode);
        switch (ChangeRebuildRowLock(r.listTable, r.rec, 0, lock)) {
            case LockWrite::Written:
                value_ = lock;
                break;
            case LockWrite::Lost:
                lost_ = true;
                break;
            case LockWrite::Failed:
                break;
        }
    }
    ~RowLock() {
        if (value_ != 0) ChangeRebuildRowLock(request_.listTable, request_.rec, value_, 0);
    }
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;
    // The lock written, 0 when none.
    int value() const { return value_; }
    // Another operator locked the row between the list's look and ours.
    bool lost() const { return lost_; }

private:
    const RebuildRequest& request_;
    int value_ = 0;
    bool lost_ = false;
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

// Why a rebuild failed, in the engine's words, for whoever looks after the
// computer; the operator is told in Japanese.
void LogRebuildFailure(const std::string& why) {
    const std::string& folder = AppEnvironment().logFolder;
    if (folder.empty()) return;
    std::ofstream log(JoinPath(folder, "ErrRebuild.log"), std::ios::app | std::ios::binary);
    log << platform::LocalTimeStamp() << " " << why << "\r\n";
}

RebuildStage StageOf(BackupRestoreStep step) {
    switch (step) {
        case BackupRestoreStep::CopyTaken:
            return RebuildStage::CopyTaken;
        case BackupRestoreStep::BackedUp:
            return RebuildStage::BackedUp;
        case BackupRestoreStep::RestoreStarting:
            return RebuildStage::Restoring;
        case BackupRestoreStep::Restored:
            return RebuildStage::Restored;
        case BackupRestoreStep::Validated:
            return RebuildStage::Validated;
        case BackupRestoreStep::InPlace:
            return RebuildStage::InPlace;
    }
    return RebuildStage::Started;
}

// The marker follows the rebuild step by step; a step it cannot record is
// not taken, so that the marker never says less than what was done.
class MarkerTrail {
public:
    MarkerTrail(std::string path, RebuildMarker marker)
        : path_(std::move(path)), marker_(std::move(marker)) {}
    bool Begin() { return Write(RebuildStage::Started); }
    void Reached(BackupRestoreStep step, const BackupRestoreJob& job,
                 const TBackupRestoreWorker::StepHook& hook) {
        if (!Write(StageOf(step))) throw std::runtime_error("cannot write " + path_);
        if (hook) hook(step, job);
    }
    void Remove() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

private:
    bool Write(RebuildStage stage) {
        std::lock_guard<std::mutex> guard(mutex_);
        marker_.stage = stage;
        return WriteRebuildMarker(path_, marker_);
    }

    std::string path_;
    RebuildMarker marker_;
    std::mutex mutex_;
};

// Called off the windows' thread (RunBusy), which keeps the progress window
// alive meanwhile.
bool RunWorker(const BackupRestoreJob& job, TBackupRestoreWorker::StepHook hook) {
    TBackupRestoreWorker worker(job, std::move(hook));
    worker.Start();
    worker.Join();
    if (!worker.Succeeded()) LogRebuildFailure(worker.ErrorText());
    return worker.Succeeded();
}

std::string Question(int status) {
    std::string question =
        "データの再構築を行いますか？\r"
        "注意１）データサイズによりデータ再構築に時間がかかる場合があります。再構築中にコンピュータ"
        "の電源は切らないで下さい。";
    if (status == 10)
        question += "\r注意２）破損データの場合はデータ再構築が適正に行われない場合があります。";
    return question;
}

}  // namespace

RebuildResult RebuildDataSet(const RebuildRequest& r) {
    const AppEnvironmentRec& env = AppEnvironment();
    const ConnectionMode mode = env.connectionMode;
    TDM& dm = DM();
    if (mode != ConnectionMode::StandAlone) {
        bool checked = false;
        const bool attached = dm.AccDatInConnection(1, env.hostName, false, r.folder, &checked);
        if (attached) ShowMessage(kRebuildInUse, MsgType::Information, Btn::Ok);
        if (attached || !checked) return RebuildResult::InUse;
    }
    // What an earlier rebuild left is settled first: its copy may be all
    // that is left of the books, so it is never overwritten.
    const LeftoverCheck left = CheckRebuildLeftovers(r.folder, r.fromSharedList);
    if (left == LeftoverCheck::Refused) return RebuildResult::Failed;
    if (left == LeftoverCheck::Kept) {
        ShowMessage(kRebuildLeftoversKept, MsgType::Information, Btn::Ok);
        return RebuildResult::Failed;
    }
    if (ShowMessage(Question(r.status), MsgType::Confirmation, Btn::Ok | Btn::Cancel) != mrOk)
        return RebuildResult::Declined;

    const bool server = ThroughServer(r);
    const std::string serverHost = server ? env.hostName : std::string();
    // The shared area's database is rebuilt on this computer.
    const ConnectionMode fileMode = r.fromSharedList ? ConnectionMode::StandAlone : mode;
    bool ok = false;
    bool lost = false;
    ProgressScope progress(kProgressCaption, kProgressText, false);
    // The copy, the engine's work and the checks run off the windows' thread.
    RunBusy([&] {
        RowLock lock(r);
        if (lock.lost()) {
            progress.StopAnimation();
            ShowMessage(kRebuildLockedByOther, MsgType::Information, Btn::Ok);
            lost = true;
            return;
        }
        UserDatabaseAside aside;
        RemoveLeftovers();

        const std::string& dataFile = ProductInfo().dataFile;
        const std::string database = JoinPath(r.folder, dataFile);
        const std::string copy =
            r.fromSharedList ? JoinPath(env.tempFolder, dataFile) : WithExtension(database, ".fd_");
        const std::string backup = mode != ConnectionMode::StandAlone
                                       ? JoinPath(r.folder, kBackupName)
                                       : JoinPath(env.tempFolder, kBackupName);
        // The restore makes a new database; the books are replaced by it
        // only once it is checked.
        const std::string restored = WithExtension(r.fromSharedList ? copy : database, ".fdn");
        const std::string areaRestored = WithExtension(database, ".fdn");
        const ConnectionMode workMode = r.fromSharedList ? ConnectionMode::StandAlone : mode;

        RebuildMarker m;
        m.host = platform::ComputerName();
        m.process = ThisProcess();
        m.connectionMode = fileMode;
        m.server = serverHost;
        m.database = database;
        m.copy = copy;
        m.backup = backup;
        m.restored = r.fromSharedList ? areaRestored : restored;
        if (r.fromSharedList) m.workCopy = restored;
        m.rowTable = r.listTable;
        m.rowRec = r.rec;
        m.rowLock = lock.value();
        const std::string source = r.fromSharedList ? copy : database;
        auto failed = [&progress](const char* text) {
            progress.StopAnimation();
            ShowMessage(text, MsgType::Information, Btn::Ok);
        };

        // Work files of an earlier rebuild whose marker is settled are
        // nobody's; a leftover copy was refused above.
        bool canStart = !dm.FileExistsAt(copy, workMode) || r.fromSharedList;
        for (const std::string* file : {&backup, &restored})
            canStart = canStart && RemoveWorkFile(*file, workMode);
        if (r.fromSharedList)
            canStart = canStart && RemoveWorkFile(areaRestored, ConnectionMode::StandAlone);
        m.lines = canStart ? JournalLines(database, r.fromSharedList ? "" : serverHost) : -1;
        MarkerTrail trail(RebuildMarkerPath(r.folder, fileMode, env.hostName), m);
        if (m.lines < 0 || !trail.Begin()) {
            LogRebuildFailure("the books could not be read, or the marker not written");
            failed(kRebuildFailed);
        } else if (!dm.CopyFileAt(database, copy, fileMode)) {
            failed(kRebuildCopyFailed);
            RemoveWorkFile(copy, fileMode);
            trail.Remove();
        } else {
            BackupRestoreJob job;
            job.kind = BackupRestoreKind::BackupAndRestore;
            job.serviceManager = RebuildServiceManager(serverHost);
            job.login = TDM::Login();
            job.source = source;
            job.target = restored;
            job.backupFile = backup;
            job.targetConnection = RebuildConnection(restored, serverHost);
            job.countSql = "SELECT COUNT(*) FROM SIWAKE";
            job.expectedCount = m.lines;
            const TBackupRestoreWorker::StepHook hook = r.stepHook;
            const auto step = [&trail, &hook](BackupRestoreStep s, const BackupRestoreJob& j) {
                trail.Reached(s, j, hook);
            };
            bool inPlace = false;
            try {
                step(BackupRestoreStep::CopyTaken, job);
                if (RunWorker(job, step)) {
                    if (r.fromSharedList) {
                        inPlace =
                            dm.CopyFileAt(restored, areaRestored, ConnectionMode::StandAlone) &&
                            PutInPlace(areaRestored, database, ConnectionMode::StandAlone);
                    } else {
                        inPlace = PutInPlace(restored, database, mode);
                    }
                    if (!inPlace) LogRebuildFailure("the new database could not be put in place");
                }
                if (inPlace) {
                    step(BackupRestoreStep::InPlace, job);
                    ok = true;
                }
            } catch (const std::exception& e) {
                LogRebuildFailure(e.what());
            }
            if (ok) {
                TDataInfomation info;
                info.connectionMode = mode;
                info.SetDataStatus(r.folder, kDataStatusFree);
            } else {
                failed(kRebuildFailed);
            }
            // Until the new database was put in place the books were not
            // written; a server's copy over them cut short is put back.
            bool keep = false;
            if (!ok && !inPlace && fileMode != ConnectionMode::StandAlone &&
                !DatabaseWhole(database, serverHost, m.lines))
                keep = !CopyOver(copy, database, fileMode) ||
                       !DatabaseWhole(database, serverHost, m.lines);
            if (!keep) {
                bool gone = RemoveWorkFile(copy, fileMode);
                gone = RemoveWorkFile(backup, workMode) && gone;
                gone = RemoveWorkFile(restored, workMode) && gone;
                if (r.fromSharedList)
                    gone = RemoveWorkFile(areaRestored, ConnectionMode::StandAlone) && gone;
                if (gone) trail.Remove();
            }
        }
    });
    progress.Close();
    if (lost) return RebuildResult::InUse;
    if (!ok) return RebuildResult::Failed;
    ShowMessage(kRebuildDone, MsgType::Information, Btn::Ok);
    return RebuildResult::Rebuilt;
}

}  // namespace rendo
