#include "platform/ParentProgram.h"

#include <windows.h>

#include <cstdint>

namespace rendo::platform {
namespace {

// A handle that names no window of this session does nothing.
HWND WindowOf(ParentWindow parent) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(parent));
    return parent != 0 && IsWindow(window) ? window : nullptr;
}

}  // namespace

void DisableParentWindow(ParentWindow parent) {
    if (const HWND w = WindowOf(parent)) EnableWindow(w, FALSE);
}

void EnableParentWindow(ParentWindow parent) {
    if (const HWND w = WindowOf(parent)) EnableWindow(w, TRUE);
}

void BringParentToFront(ParentWindow parent) {
    if (const HWND w = WindowOf(parent)) SetForegroundWindow(w);
}

// The message carries the link kind as its WPARAM and the outcome as its LPARAM.
void NotifyParent(ParentWindow parent, int message, int linkKind, int exitCode) {
    if (const HWND w = WindowOf(parent))
        PostMessageW(w, static_cast<UINT>(message), static_cast<WPARAM>(linkKind),
                     static_cast<LPARAM>(exitCode));
}

}  // namespace rendo::platform
