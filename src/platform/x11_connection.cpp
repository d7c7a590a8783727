#include "platform/x11_connection.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace orv {

namespace {
int ignoreError(Display*, XErrorEvent*) { return 0; }
int ignoreIoError(Display*) { return 0; }
// A lost connection is marked broken and later calls on it fail; the process goes on.
void keepRunning(Display*, void*) {}
}  // namespace

Display* openX11Display() noexcept {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(ignoreError);
        XSetIOErrorHandler(ignoreIoError);
    });
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    // A busy server may turn a connection away: three tries within about 100 ms.
    Display* d = nullptr;
    for (int attempt = 0; attempt < 3 && !d; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        d = XOpenDisplay(name);
    }
    if (d) XSetIOErrorExitHandler(d, keepRunning, nullptr);
    return d;
}

bool waitX11Event(Display* d, XEvent& ev, int timeoutMs, bool (*pred)(const XEvent&, void*), void* ctx) noexcept {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(d) > 0) {
            XNextEvent(d, &ev);
            if (pred(ev, ctx)) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

}  // namespace orv
