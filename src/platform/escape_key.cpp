#include "platform/escape_key.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace orv {

namespace {

std::atomic<bool> pending{false};

// The keyboard through X: a display opened on the first look when DISPLAY names one, kept
// for the process; one failed open is not retried.
struct XKeyboard {
    Display* display = nullptr;
    bool tried = false;
    int escapeCode = 0;
    bool wasDown = false;
    std::chrono::steady_clock::time_point nextLook{};

    void look() noexcept {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) return;
        nextLook = now + std::chrono::milliseconds(10);  // a round trip to the server per look
        if (!tried) {
            tried = true;
            const char* name = std::getenv("DISPLAY");
            if (name && *name) display = XOpenDisplay(nullptr);
            if (display) escapeCode = XKeysymToKeycode(display, XK_Escape);
        }
        if (!display || escapeCode <= 0) return;
        char keys[32] = {};
        XQueryKeymap(display, keys);
        const bool down = (keys[escapeCode >> 3] >> (escapeCode & 7)) & 1;
        if (down && !wasDown) pending.store(true, std::memory_order_relaxed);
        wasDown = down;
    }
};

XKeyboard& keyboard() noexcept {
    static XKeyboard k;
    return k;
}

}  // namespace

void requestEscape() noexcept { pending.store(true, std::memory_order_relaxed); }

bool takeEscape() noexcept {
    keyboard().look();
    return pending.exchange(false, std::memory_order_relaxed);
}

bool escapePending() noexcept {
    keyboard().look();
    return pending.load(std::memory_order_relaxed);
}

void clearEscape() noexcept { pending.store(false, std::memory_order_relaxed); }

}  // namespace orv
