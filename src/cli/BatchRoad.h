// The whole road of a link run without a window: start-up, logon, the data
// set, the period, the export and the closing sequence, through the same
// core controllers as the wizard. Messages go through ShowMessage.
#pragma once

#include <functional>
#include <string>

#include "cli/BatchOptions.h"

namespace rendo {

// Returns the exit status: 0 created, 1 cancelled, 2 failed, 3 (--check) a
// self-check failed. The password is
// asked for only when needed (from ORVANE_PASSWORD or the terminal).
int RunBatch(const std::string& programFilePath, const TBatchOptions& options,
             const std::function<std::string()>& password);

}  // namespace rendo
