/*
 * On POSIX the parent has no window, so the three window calls ignore the handle and do nothing.
 * The outcome goes to standard output.
 */
#include "platform/ParentProgram.h"

#include <iostream>

namespace rendo::platform {

void DisableParentWindow(ParentWindow) {}

void EnableParentWindow(ParentWindow) {}

void BringParentToFront(ParentWindow) {}

void NotifyParent(ParentWindow, int message, int linkKind, int exitCode) {
    NotifyParent(std::cout, message, linkKind, exitCode);
}

}  // namespace rendo::platform
