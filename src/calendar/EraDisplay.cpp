/*
 * Keeps the era display switch in one process-wide atomic int, relaxed ordering, zero until set.
 */
#include "calendar/EraDisplay.h"

#include <atomic>

namespace rendo {

namespace {
std::atomic<int> g_eraDisplay{0};
}

void SetEraDisplaySwitch(int value) {
    g_eraDisplay.store(value, std::memory_order_relaxed);
}

int EraDisplaySwitch() {
    return g_eraDisplay.load(std::memory_order_relaxed);
}

}  // namespace rendo
