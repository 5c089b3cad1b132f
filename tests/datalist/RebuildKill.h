// A rebuild killed as a power cut or a kill -9 would end it: this test
// program runs again as a child, rebuilds and sends itself SIGKILL at a step.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "db/BackupRestoreWorker.h"

namespace rendo::test {

// The step names of the kill table, in the order a rebuild passes them.
const char* StepName(BackupRestoreStep step);

// Runs this program's test `childTest` (a DISABLED_ one) with the variables
// set; the signal that ended it, or 0 when it ended by itself.
int RunChildTest(const std::string& childTest, const std::map<std::string, std::string>& vars);

// A variable the parent gave the child; empty when this is no child.
std::string ChildVar(const char* name);

// The hook that kills this process at step. At RestoreStarting it kills once
// the restore has begun to write its database: a restore cut short.
TBackupRestoreWorker::StepHook KillAt(BackupRestoreStep step);

}  // namespace rendo::test
