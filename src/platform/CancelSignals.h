// SIGINT and SIGTERM as a request to cancel the run. The first one sets a
// flag that the run looks at between its steps, so that it can give its data
// set back and log off; a second one ends the process at once, whatever it is
// waiting for.
#pragma once

#include <functional>

namespace rendo::platform {

// Blocks both signals in the calling thread (and so in every thread it
// starts later: call it first thing in main) and waits for them on a thread
// of its own. onFirst runs on that thread after the flag is set; it must
// only post work to the program's own thread. secondExitCode is the status
// of the immediate end.
void InstallCancelSignals(std::function<void()> onFirst, int secondExitCode);

bool CancelRequested();

// Tests only: forget an earlier request.
void ClearCancelRequest();

}  // namespace rendo::platform
