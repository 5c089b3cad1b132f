/*
 * Lets a test rerun its own executable as a child process, with extra environment variables whose
 * names carry the REBUILD_CHILD_ prefix. The parent calls RunChildTest and gets back the signal
 * that ended the child. The child reads those variables back with ChildVar and installs the hook
 * from KillAt in its backup/restore worker. The hook sends SIGKILL at the chosen step, or, for
 * RestoreStarting, once the restore has begun to write its target file.
 */
#include "RebuildKill.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rendo::test {

namespace {

// ChildVar adds the same prefix when it looks a name up, so the child's variables stay apart from
// inherited ones.
constexpr const char* kPrefix = "REBUILD_CHILD_";

// The inode of a file, 0 when there is none.
ino_t InodeOf(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    // When stat fails, 0 is returned and *size is left as the caller set it.
    if (::stat(path.c_str(), &st) != 0) return 0;
    if (size) *size = st.st_size;
    return st.st_ino;
}

}  // namespace

const char* StepName(BackupRestoreStep step) {
    switch (step) {
        case BackupRestoreStep::CopyTaken:
            return "copy taken";
        case BackupRestoreStep::BackedUp:
            return "backed up";
        case BackupRestoreStep::RestoreStarting:
            return "during the restore";
        case BackupRestoreStep::Restored:
            return "restored";
        case BackupRestoreStep::Validated:
            return "validated";
        case BackupRestoreStep::InPlace:
            return "in place";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

int RunChildTest(const std::string& childTest, const std::map<std::string, std::string>& vars) {
    std::vector<std::string> env;
    // The whole parent environment is copied first, and the child's variables are appended after
    // it.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& [name, value] : vars) env.push_back(kPrefix + name + "=" + value);
    std::vector<char*> envp;
    // envp holds pointers into the strings of env, so env must not change from here until execve.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // /proc/self/exe resolves to the running test binary, so the child runs the same program.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + childTest;
    // Child tests are DISABLED_ ones, which a normal run skips; this flag lets the filter run that
    // one.
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(exe.c_str(), argv, envp.data());
        ::_exit(127);
    }
    // A failed fork gives -1, as does a failed waitpid below.
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A child that exits normally, even after failed assertions, yields 0. Only a signal number,
    // such as 9 for SIGKILL, tells the kill apart.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string ChildVar(const char* name) {
    const char* v = std::getenv((std::string(kPrefix) + name).c_str());
    return v ? v : "";
}

TBackupRestoreWorker::StepHook KillAt(BackupRestoreStep at) {
    // At is captured by value; every other step passes through untouched.
    return [at](BackupRestoreStep step, const BackupRestoreJob& job) {
        if (step != at) return;
        // SIGKILL cannot be caught, so for these steps the process dies inside the hook with no
        // cleanup.
        if (step != BackupRestoreStep::RestoreStarting) ::raise(SIGKILL);
        // The restore runs once this returns; a watcher ends the process as
        // soon as the restore's database is a new, non-empty file.
        const std::string target = job.target;
        off_t beforeSize = 0;
        // The target's inode and size are recorded before the restore touches it. Both are 0 when
        // the file does not exist yet.
        const ino_t before = InodeOf(target, &beforeSize);
        // The watcher thread is detached so the hook can return and let the restore run.
        std::thread([target, before, beforeSize] {
            // After 60 seconds the loop ends and the watcher kills anyway, so the child never
            // outlives the restore.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < end) {
                off_t size = 0;
                const ino_t now = InodeOf(target, &size);
                // Remade means the file was replaced (a new inode) or rewritten in place (a
                // smaller size).
                const bool remade = now != before || size < beforeSize;
                // Worked: before = 0 with no file, then the restore creates a file of 4096 bytes.
                // now != 0, remade holds and size > 0, so the loop breaks and the kill follows.
                if (now != 0 && remade && size > 0) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ::raise(SIGKILL);
        }).detach();
    };
}

}  // namespace rendo::test
