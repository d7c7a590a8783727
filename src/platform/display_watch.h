// Display and settings change notices. A desktop watcher (or a test) calls
// notifyDisplayChanged(); the host polls the flag through the engine.
#pragma once

namespace orv {
void notifyDisplayChanged() noexcept;
// Returns whether a change was seen since the last call, clearing the flag.
bool takeDisplayChanged() noexcept;
// Starts the watcher of the X display named by DISPLAY, once: a thread of its own that
// notes a change when the screen's root window changes size (screen resolution or
// rotation) or the desktop's resource settings change. Without a display nothing starts;
// a later call tries again (at most every 5 seconds).
void watchDisplay() noexcept;
}  // namespace orv
