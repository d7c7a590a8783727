/*
 * Runs one background thread that watches the X display's root window and raises a shared flag on
 * relevant changes. watchDisplay starts the single DisplayWatcher, which opens a connection,
 * selects structure and property events on the root, and hands the connection to run. run calls
 * notifyDisplayChanged, and takeDisplayChanged reads and clears the flag.
 */
#include "platform/display_watch.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/x11_connection.h"

namespace orv {

namespace {
// Set by the watcher (any thread), taken by the host's poll.
std::atomic<bool> displayChanged{false};

class DisplayWatcher {
public:
    ~DisplayWatcher() {
        // running_ is cleared first so that run leaves its loop within one 200 ms poll before the
        // join.
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    void start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable()) return;
        auto now = std::chrono::steady_clock::now();
        // A failed open is retried at most once every 5 seconds.
        if (tried_ && now - lastTry_ < std::chrono::seconds(5)) return;
        tried_ = true;
        lastTry_ = now;
        Display* d = openX11Display();
        if (!d) return;
        Window root = DefaultRootWindow(d);
        // Events are selected before the thread starts, so changes after start returns are queued
        // for it.
        XSelectInput(d, root, StructureNotifyMask | PropertyChangeMask);
        XFlush(d);
        running_ = true;
        thread_ = std::thread([this, d] { run(d); });
    }

private:
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    bool tried_ = false;
    std::chrono::steady_clock::time_point lastTry_{};

    void run(Display* d) {
        Window root = DefaultRootWindow(d);
        Atom resources = XInternAtom(d, "RESOURCE_MANAGER", False);
        while (running_) {
            while (XPending(d) > 0) {
                XEvent ev;
                XNextEvent(d, &ev);
                // ConfigureNotify on the root reports a size change, and the property change means
                // the resource database was rewritten.
                if ((ev.type == ConfigureNotify && ev.xconfigure.window == root) ||
                    (ev.type == PropertyNotify && ev.xproperty.atom == resources))
                    notifyDisplayChanged();
            }
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            // A poll error or a hung-up connection ends the thread.
            if (poll(&p, 1, 200) < 0) break;
            if (p.revents & (POLLHUP | POLLERR)) break;  // the display went away
        }
        XCloseDisplay(d);
    }
};

DisplayWatcher& watcher() {
    static DisplayWatcher w;
    return w;
}
}  // namespace

// Relaxed order suffices because the flag carries no other data with it.
void notifyDisplayChanged() noexcept { displayChanged.store(true, std::memory_order_relaxed); }

bool takeDisplayChanged() noexcept { return displayChanged.exchange(false, std::memory_order_relaxed); }

void watchDisplay() noexcept {
    // Starting a thread can throw, and this function is noexcept.
    try {
        watcher().start();
    } catch (...) {
        // No thread: changes go unnoticed, as without a display.
    }
}

}  // namespace orv
