// Connections to the X display named by DISPLAY. Each user opens its own connection and uses
// it from one thread. Protocol errors never end the process: they are counted and ignored.
#pragma once
#include <X11/Xlib.h>

namespace orv {

// Opens a connection; null when DISPLAY is unset or the display cannot be reached.
Display* openX11Display() noexcept;
// Waits up to timeoutMs for an event matching pred on d (events that do not match are
// dropped). False on time-out.
bool waitX11Event(Display* d, XEvent& ev, int timeoutMs, bool (*pred)(const XEvent&, void*), void* ctx) noexcept;

}  // namespace orv
