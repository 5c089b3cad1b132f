/*
 * Runs one backup, restore or both on a std::thread the worker owns. Start launches Run, which
 * attaches to the service manager afresh for each action and reports each reached step through the
 * hook. When countSql is set, Run also checks the restored database before counting the job a
 * success. Any failure ends Run early and leaves its text, plus the engine code for engine errors,
 * under the mutex for the polling thread. finished_ is set last.
 */
#include "db/BackupRestoreWorker.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "db/FbError.h"
#include "db/FbService.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"

namespace rendo {

TBackupRestoreWorker::TBackupRestoreWorker(BackupRestoreJob job, StepHook hook)
    : job_(std::move(job)), hook_(std::move(hook)) {}

// Joining here keeps the thread from outliving the members Run reads.
TBackupRestoreWorker::~TBackupRestoreWorker() {
    Join();
}

void TBackupRestoreWorker::Start() {
    // While a thread is still held, running or not yet joined, a second Start does nothing.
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

void TBackupRestoreWorker::Step(BackupRestoreStep step) {
    // Whatever the hook throws leaves Step into Run's handlers and fails the job.
    if (hook_) hook_(step, job_);
}

// A restore that the engine reports done may still have lost rows (a
// damaged source) or pages; only a database that validates and holds what
// the source held may take the source's place.
void TBackupRestoreWorker::CheckRestored(FbService& service) {
    service.Attach(job_.serviceManager, job_.login);
    const FbValidation validation = service.ValidateDatabase(job_.target);
    service.Detach();
    if (!validation.intact) throw std::runtime_error("the restored database does not validate");
    FbAttachment db;
    db.Open(job_.targetConnection, job_.login);
    // Stays -1 when the query returns no row, so the comparison then fails unless -1 was expected.
    std::int64_t count = -1;
    {
        FbTransaction tx(db, FbTransactionKind::ReadCommitted);
        tx.Start();
        FbStatement st(db, tx, job_.countSql);
        st.Execute();
        if (st.Fetch()) count = st.getInt64(0);
        st.Close();
        tx.Commit();
    }
    db.Close();
    if (count != job_.expectedCount)
        throw std::runtime_error("the restored database holds " + std::to_string(count) +
                                 " rows, the source " + std::to_string(job_.expectedCount));
}

void TBackupRestoreWorker::Run() {
    bool ok = false;
    try {
        FbService service;
        // Backup runs only the first part, Restore only the second, and BackupAndRestore both.
        const bool backup = job_.kind != BackupRestoreKind::Restore;
        const bool restore = job_.kind != BackupRestoreKind::Backup;
        // A fresh attachment for each action, so that the restore never
        // waits on what is left of the backup's.
        if (backup) {
            service.Attach(job_.serviceManager, job_.login);
            service.Backup(job_.source, job_.backupFile);
            service.Detach();
            Step(BackupRestoreStep::BackedUp);
        }
        if (restore) {
            // Reported before the restore attaches, so a hook that throws here stops the job
            // before the restore is started.
            Step(BackupRestoreStep::RestoreStarting);
            service.Attach(job_.serviceManager, job_.login);
            service.Restore(job_.backupFile, job_.target);
            service.Detach();
            Step(BackupRestoreStep::Restored);
            if (!job_.countSql.empty()) {
                CheckRestored(service);
                Step(BackupRestoreStep::Validated);
            }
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
    // succeeded_ is written before the atomic finished_, so a caller that sees Finished true reads
    // the final result.
    succeeded_ = ok;
    finished_ = true;
}

}  // namespace rendo
