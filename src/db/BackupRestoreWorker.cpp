#include "db/BackupRestoreWorker.h"

#include <exception>
#include <utility>

#include "db/FbError.h"
#include "db/FbService.h"

namespace rendo {

TBackupRestoreWorker::TBackupRestoreWorker(BackupRestoreJob job, StepHook hook)
    : job_(std::move(job)), hook_(std::move(hook)) {}

TBackupRestoreWorker::~TBackupRestoreWorker() {
    Join();
}

void TBackupRestoreWorker::Start() {
    if (thread_.joinable()) return;
    finished_ = false;
    succeeded_ = false;
    thread_ = std::thread([this] { Run(); });
}

void TBackupRestoreWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

std::string TBackupRestoreWorker::ErrorText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

int TBackupRestoreWorker::EngineCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return engineCode_;
}

void TBackupRestoreWorker::Run() {
    bool ok = false;
    try {
        FbService service;
        const bool backup = job_.kind != BackupRestoreKind::Restore;
        const bool restore = job_.kind != BackupRestoreKind::Backup;
        // A fresh attachment for each action, so that the restore never
        // waits on what is left of the backup's.
        if (backup) {
            service.Attach(job_.serviceManager, job_.login);
            service.Backup(job_.source, job_.backupFile);
            service.Detach();
            if (hook_) hook_(BackupRestoreStep::BackedUp);
        }
        if (restore) {
            service.Attach(job_.serviceManager, job_.login);
            service.Restore(job_.backupFile, job_.target);
            service.Detach();
            if (hook_) hook_(BackupRestoreStep::Restored);
        }
        ok = true;
    } catch (const EFbError& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = e.what();
        engineCode_ = static_cast<int>(e.engineCode());
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = e.what();
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = "backup and restore failed";
    }
    succeeded_ = ok;
    finished_ = true;
}

}  // namespace rendo
