#include "platform/display_watch.h"

#include <atomic>

namespace orv {

namespace {
// Set by the watcher (any thread), taken by the host's poll.
std::atomic<bool> displayChanged{false};
}  // namespace

void notifyDisplayChanged() noexcept { displayChanged.store(true, std::memory_order_relaxed); }

bool takeDisplayChanged() noexcept { return displayChanged.exchange(false, std::memory_order_relaxed); }

}  // namespace orv
