// The signals that end a process from outside as a request to cancel the
// run: SIGINT, SIGTERM, SIGHUP (a closed terminal) and every other one whose
// default would end the process and that can be caught and is not a fault of
// the program itself (SIGUSR1, SIGALRM, SIGXCPU, ...). The first one sets a
// flag that the run looks at between its steps, so that it can give its data
// set back and log off; a second one ends the process at once, whatever it is
// waiting for. SIGPIPE is ignored: a write to a closed pipe is then an error
// of that write, which the run reports.
//
// On Windows the requests are the console's events: Ctrl+C, Ctrl+Break, the
// console closed, logoff and shutdown, taken by a console control handler.
#pragma once

#include <functional>
#include <vector>

namespace rendo::platform {

// Blocks the signals in the calling thread (and so in every thread it
// starts later: call it first thing in main) and waits for them on a thread
// of its own. onFirst runs on that thread after the flag is set; it must
// only post work to the program's own thread or wake what waits. secondExitCode
// is the status of the immediate end.
void InstallCancelSignals(std::function<void()> onFirst, int secondExitCode);

// The signals taken as a request to cancel.
std::vector<int> CancelSignalNumbers();

bool CancelRequested();

// Tests only: forget an earlier request.
void ClearCancelRequest();

}  // namespace rendo::platform
