// Saves and restores a user database with the engine's own backup and
// restore, on a thread of its own, while the caller's thread polls it and
// keeps its window alive.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "db/FbAttachment.h"

namespace rendo {

class FbService;

enum class BackupRestoreKind : int { Backup = 1, Restore = 2, BackupAndRestore = 3 };

// The moments a rebuild has reached. The worker reports BackedUp,
// RestoreStarting (the target not yet touched), Restored and, when it checks
// the restored database, Validated; CopyTaken and InPlace are the steps
// around it that the rebuild itself reports through the same hook.
enum class BackupRestoreStep { CopyTaken, BackedUp, RestoreStarting, Restored, Validated, InPlace };

struct BackupRestoreJob {
    BackupRestoreKind kind = BackupRestoreKind::BackupAndRestore;
    // "service_mgr" for this process's engine, "host:service_mgr" for a server.
    std::string serviceManager;
    FbLogin login;
    std::string source;      // the database saved
    std::string target;      // the database restored
    std::string backupFile;  // as the engine behind the service sees it
    // When countSql is set, the restored database must pass the engine's
    // validation and, attached through targetConnection, give countSql's one
    // value equal to expectedCount; otherwise the job fails.
    std::string targetConnection;
    std::string countSql;
    std::int64_t expectedCount = 0;
};

class TBackupRestoreWorker {
public:
    // Called on the worker's thread after each step; what it throws fails
    // the job as an engine error would. Lets a caller watch the steps, or
    // stop a job between them.
    using StepHook = std::function<void(BackupRestoreStep, const BackupRestoreJob&)>;

    explicit TBackupRestoreWorker(BackupRestoreJob job, StepHook hook = {});
    // Waits for the job to end.
    ~TBackupRestoreWorker();
    TBackupRestoreWorker(const TBackupRestoreWorker&) = delete;
    TBackupRestoreWorker& operator=(const TBackupRestoreWorker&) = delete;

    void Start();
    bool Finished() const { return finished_.load(); }
    // Valid once Finished.
    bool Succeeded() const { return succeeded_; }
    // The failure's text, and the engine's code when the engine failed it.
    std::string ErrorText() const;
    int EngineCode() const;
    // Waits for the thread; Finished is then true.
    void Join();

private:
    void Run();
    void Step(BackupRestoreStep step);
    void CheckRestored(FbService& service);

    BackupRestoreJob job_;
    StepHook hook_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool succeeded_ = false;
    mutable std::mutex mutex_;
    std::string error_;
    int engineCode_ = 0;
};

}  // namespace rendo
