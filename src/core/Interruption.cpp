/*
 * Interruption requests are kept in one lock-free atomic counter that signal handlers may touch.
 * Every access is relaxed, since no other data is published through it; clearing sets it back to
 * zero.
 */
#include "core/Interruption.h"

#include <atomic>

namespace qv {

namespace {

std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from signal handlers");

}  // namespace

void requestInterruption() {
    requests.fetch_add(1, std::memory_order_relaxed);
}

bool interruptionRequested() {
    return requests.load(std::memory_order_relaxed) > 0;
}

int interruptionRequests() {
    return requests.load(std::memory_order_relaxed);
}

void clearInterruption() {
    requests.store(0, std::memory_order_relaxed);
}

}  // namespace qv
