/*
 * Keeps the one atomic cancel flag: handlers set it with exchange, whose old value marks a second
 * request, and the run polls it.
 */
#include "platform/CancelSignals.h"

#include <atomic>

#include "platform/CancelSignalsInternal.h"

namespace rendo::platform {
namespace {

std::atomic<bool> g_cancel{false};

}  // namespace

bool MarkCancelRequested() {
    return g_cancel.exchange(true);
}

bool CancelRequested() {
    return g_cancel.load();
}

void ClearCancelRequest() {
    g_cancel = false;
}

}  // namespace rendo::platform
