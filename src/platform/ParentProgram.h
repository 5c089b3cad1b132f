// The program that started this one with a window handle on its command
// line (the tax-form product). While this program runs the parent's window
// is disabled; at the end it is brought back and told the outcome.
//
// Where windows have handles the handle is a window of the parent and the
// outcome is a posted window message. On Linux there is no such window: the
// handle is kept for information only, the window calls do nothing, and the
// outcome is one line on standard output, which the parent reads.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace rendo::platform {

// The parent window as given on the command line (a decimal number).
using ParentWindow = std::int64_t;

void DisableParentWindow(ParentWindow parent);
void EnableParentWindow(ParentWindow parent);
void BringParentToFront(ParentWindow parent);

// Tells the parent the outcome: exitCode 0 created, 1 cancelled, 2 failed.
// On Windows posts message to the parent's window, with linkKind as its
// WPARAM and exitCode as its LPARAM. On Linux writes "RESULT <message> <linkKind> <exitCode>" and a
// new line, flushed at once.
void NotifyParent(ParentWindow parent, int message, int linkKind, int exitCode);
// The same line written to a given stream.
void NotifyParent(std::ostream& out, int message, int linkKind, int exitCode);

}  // namespace rendo::platform
