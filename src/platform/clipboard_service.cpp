/*
 * Gives the process an X11 clipboard served from a background thread, and reads other programs'
 * clipboards over a connection of the caller's own. putClipboard hands blocks to the single
 * ClipboardOwner, which stores them under its mutex. When DISPLAY is set, the owner starts or
 * reuses a thread that claims the CLIPBOARD selection and answers SelectionRequest events from
 * those blocks. put and the thread meet through claimRequest_, claimed_ and a pipe that wakes the
 * thread's poll. getClipboard opens a new connection per call. It answers from the stored blocks
 * when the owner thread's window holds the selection, and otherwise converts the selection type by
 * type, following INCR transfers.
 */
#include "platform/clipboard_service.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/x11_connection.h"

namespace orv {

namespace {

// The process's clipboard: the blocks last copied and, with a display, the owner thread that
// serves them.
class ClipboardOwner {
public:
    // Stops the thread so it never outlives the members it reads.
    ~ClipboardOwner() { stop(); }

    // Every path returns true. The blocks are stored first, so findLocal can serve them even when
    // no display takes them.
    bool put(std::vector<ClipboardBlock> blocks) {
        std::unique_lock<std::mutex> lock(mutex_);
        blocks_ = std::move(blocks);
        const char* name = std::getenv("DISPLAY");
        std::string display = name ? name : "";
        if (display.empty()) {
            // stop joins the owner thread, which itself locks mutex_, so the lock is released
            // around the call to avoid waiting on a thread that waits on us.
            lock.unlock();
            stop();
            lock.lock();
            owning_ = false;
            return true;  // the in-process clipboard
        }
        // A thread on another display, or one whose connection has ended, is replaced rather than
        // reused.
        if (thread_.joinable() && (display != display_ || !alive_)) {
            lock.unlock();
            stop();
            lock.lock();
        }
        if (!thread_.joinable()) {
            Display* d = openX11Display();
            if (!d) {
                owning_ = false;
                return true;  // no display reachable: in-process only
            }
            display_ = display;
            running_ = true;
            alive_ = true;
            if (pipe(wake_) != 0) {
                XCloseDisplay(d);
                return true;
            }
            // The thread takes over the connection d and closes it when it ends.
            thread_ = std::thread([this, d] { serve(d); });
        }
        // Only the thread uses its connection, so the claim is requested of it. The pipe byte
        // wakes its poll at once instead of after up to 200 ms.
        claimed_ = false;
        claimRequest_ = true;
        char c = 1;
        (void)!write(wake_[1], &c, 1);
        // Waits at most 2 seconds for the claim. The thread also sets claimed_ when it exits,
        // which ends this wait early.
        claimedCv_.wait_for(lock, std::chrono::seconds(2), [&] { return claimed_; });
        return true;
    }

    // The first of the types among the blocks last copied.
    bool findLocal(const std::vector<std::string>& types, ClipboardBlock& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& t : types)
            for (const ClipboardBlock& b : blocks_)
                if (b.type == t) {
                    out = b;
                    return true;
                }
        return false;
    }
    // The window the owner thread serves from; None when it has no display.
    Window window() const noexcept { return alive_ ? window_.load() : Window(None); }

private:
    std::mutex mutex_;
    std::condition_variable claimedCv_;
    std::vector<ClipboardBlock> blocks_;
    std::thread thread_;
    std::string display_;
    std::atomic<bool> running_{false};
    std::atomic<bool> alive_{false};  // the owner thread still has its display
    std::atomic<Window> window_{None};
    // Set by put and cleared by the thread when it calls XSetSelectionOwner.
    bool claimRequest_ = false;
    bool claimed_ = false;
    // Whether the thread's window holds the selection; answer serves data only while it is true.
    bool owning_ = false;
    // The thread polls the read end, while put and stop write to the other end; both ends are -1
    // when no thread runs.
    int wake_[2] = {-1, -1};

    void stop() {
        if (!thread_.joinable()) return;
        // running_ is cleared before the wake byte is written, so the woken thread sees it at its
        // next loop test.
        running_ = false;
        char c = 0;
        (void)!write(wake_[1], &c, 1);
        thread_.join();
        close(wake_[0]);
        close(wake_[1]);
        wake_[0] = wake_[1] = -1;
        // Retaking the lock here cannot block on the thread, because it has been joined.
        std::lock_guard<std::mutex> lock(mutex_);
        owning_ = false;
    }

    void serve(Display* d) {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        window_ = w;
        Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
        Atom targets = XInternAtom(d, "TARGETS", False);
        Atom timestamp = XInternAtom(d, "TIMESTAMP", False);
        // The server gives its maximum request in 4-byte units, and 1024 bytes are held back for
        // the request's own fields. Example: 262143 units allow 1047548 bytes, and larger blocks
        // are refused in answer.
        const long maxBytes = (XExtendedMaxRequestSize(d) ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d)) * 4 - 1024;
        while (running_) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (claimRequest_) {
                    claimRequest_ = false;
                    XSetSelectionOwner(d, clipboard, w, CurrentTime);
                    // Ownership is read back, since another client's claim can win.
                    owning_ = XGetSelectionOwner(d, clipboard) == w;
                    claimed_ = true;
                    claimedCv_.notify_all();
                }
            }
            // Queued events are drained before polling, as poll on the socket cannot see events
            // Xlib has already read into its queue.
            while (XPending(d) > 0) {
                XEvent ev;
                XNextEvent(d, &ev);
                // Another program took the selection, so requests that still arrive are refused
                // from now on.
                if (ev.type == SelectionClear && ev.xselectionclear.selection == clipboard) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    owning_ = false;
                } else if (ev.type == SelectionRequest) {
                    answer(d, ev.xselectionrequest, targets, timestamp, maxBytes);
                }
            }
            pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            // The 200 ms timeout bounds how long a cleared running_ goes unseen when no wake byte
            // arrives.
            poll(p, 2, 200);
            if (p[0].revents & (POLLHUP | POLLERR)) break;  // the display went away
            // The pipe's bytes only wake the loop, so their values are ignored.
            if (p[1].revents & POLLIN) {
                char buf[16];
                (void)!read(wake_[0], buf, sizeof buf);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            owning_ = false;
            // Releases any put still waiting for a claim this thread will no longer make.
            claimed_ = true;
            claimedCv_.notify_all();
        }
        alive_ = false;
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }

    // Answers one request: TARGETS lists the types; a type we hold is written whole to the
    // requestor's property (blocks larger than one request are refused).
    void answer(Display* d, const XSelectionRequestEvent& rq, Atom targets, Atom timestamp, long maxBytes) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = rq.display;
        reply.requestor = rq.requestor;
        reply.selection = rq.selection;
        reply.target = rq.target;
        reply.time = rq.time;
        reply.property = None;
        // A requestor that names no property gets the data in a property named after the target.
        Atom property = rq.property != None ? rq.property : rq.target;
        std::lock_guard<std::mutex> lock(mutex_);
        // reply.property stays None unless a branch below writes data, and None tells the
        // requestor the request was refused.
        if (owning_ && rq.target == targets) {
            // TARGETS lists itself, TIMESTAMP and each block's type, as 32-bit atoms.
            std::vector<Atom> list{targets, timestamp};
            for (const ClipboardBlock& b : blocks_) list.push_back(XInternAtom(d, b.type.c_str(), False));
            XChangeProperty(d, rq.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
            reply.property = property;
        } else if (owning_ && rq.target == timestamp) {
            long t = CurrentTime;
            XChangeProperty(d, rq.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&t), 1);
            reply.property = property;
        } else if (owning_) {
            for (const ClipboardBlock& b : blocks_)
                if (XInternAtom(d, b.type.c_str(), False) == rq.target && static_cast<long>(b.bytes.size()) <= maxBytes) {
                    XChangeProperty(d, rq.requestor, property, rq.target, 8, PropModeReplace, b.bytes.data(),
                                    static_cast<int>(b.bytes.size()));
                    reply.property = property;
                    break;
                }
        }
        // The reply goes straight to the requestor with an empty event mask.
        XSendEvent(d, rq.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
    }
};

// A function-local static gives the process one owner, built on first use.
ClipboardOwner& owner() {
    static ClipboardOwner o;
    return o;
}

// Carries the window the predicates compare against, passed through their void* context.
struct Notify {
    Window w;
};
bool isSelectionNotify(const XEvent& ev, void* ctx) {
    return ev.type == SelectionNotify && ev.xselection.requestor == static_cast<Notify*>(ctx)->w;
}
bool isNewProperty(const XEvent& ev, void* ctx) {
    return ev.type == PropertyNotify && ev.xproperty.window == static_cast<Notify*>(ctx)->w &&
           ev.xproperty.state == PropertyNewValue;
}

// Reads the whole property (deleting it); false when it is missing.
bool takeProperty(Display* d, Window w, Atom prop, Atom& type, std::vector<uint8_t>& out) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for 0x1FFFFFFF 32-bit units so one call returns the whole property. The True argument
    // deletes it, which in an INCR transfer tells the owner to send the next chunk.
    if (XGetWindowProperty(d, w, prop, 0, 0x1FFFFFFF, True, AnyPropertyType, &actual, &format, &items, &after, &data) !=
            Success ||
        actual == None) {
        if (data) XFree(data);
        return false;
    }
    // Xlib hands format-32 data over as longs in client memory, so each item takes sizeof(long)
    // bytes there and format / 8 bytes otherwise.
    size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    out.assign(data, data + items * unit);
    type = actual;
    XFree(data);
    return true;
}

// Asks the selection owner for one type; follows the incremental protocol for large blocks.
bool requestType(Display* d, Window w, Atom clipboard, const std::string& type, std::vector<uint8_t>& out, int timeoutMs) {
    Atom target = XInternAtom(d, type.c_str(), False);
    // The owner writes the data into this property on our window w, where takeProperty reads it
    // back.
    Atom prop = XInternAtom(d, "ORV_CLIPBOARD", False);
    Atom incr = XInternAtom(d, "INCR", False);
    XConvertSelection(d, clipboard, target, prop, w, CurrentTime);
    XFlush(d);
    Notify n{w};
    XEvent ev;
    // A property of None in the notice means the owner refused this type.
    if (!waitX11Event(d, ev, timeoutMs, isSelectionNotify, &n) || ev.xselection.property == None) return false;
    Atom got = None;
    std::vector<uint8_t> bytes;
    if (!takeProperty(d, w, prop, got, bytes)) return false;
    if (got != incr) {
        out = std::move(bytes);
        // A reply of any type other than the one asked for is not accepted.
        return got == target;
    }
    // Incremental: each new value of the property is the next chunk; an empty one ends it.
    out.clear();
    // Flushes the deletion made by takeProperty so the owner sees it and starts sending chunks.
    XFlush(d);
    for (;;) {
        if (!waitX11Event(d, ev, timeoutMs, isNewProperty, &n)) return false;
        // Changes to other properties on w are ignored.
        if (ev.xproperty.atom != prop) continue;
        std::vector<uint8_t> chunk;
        if (!takeProperty(d, w, prop, got, chunk)) return false;
        XFlush(d);
        // An empty chunk ends the transfer; when no data came before it, the request fails.
        if (chunk.empty()) return !out.empty();
        out.insert(out.end(), chunk.begin(), chunk.end());
        // Transfers past 1 GiB are abandoned.
        if (out.size() > (size_t(1) << 30)) return false;
    }
}

}  // namespace

bool putClipboard(std::vector<ClipboardBlock> blocks) { return owner().put(std::move(blocks)); }

bool getClipboard(const std::vector<std::string>& types, ClipboardBlock& out, int timeoutMs) {
    // No display, or the selection is our own: the blocks in the process answer.
    Display* d = openX11Display();
    if (!d) return owner().findLocal(types, out);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Window current = XGetSelectionOwner(d, clipboard);
    // When the owner thread holds the selection, its blocks answer directly, with no request over
    // X to our own thread.
    if (current != None && current == owner().window()) {
        XCloseDisplay(d);
        return owner().findLocal(types, out);
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    // The PropertyNotify events that carry INCR chunks arrive only with this mask.
    XSelectInput(d, w, PropertyChangeMask);
    bool ok = false;
    // With no owner there is nothing to ask, so the call returns false.
    if (current != None)
        for (const std::string& t : types) {
            std::vector<uint8_t> bytes;
            if (requestType(d, w, clipboard, t, bytes, timeoutMs)) {
                out.type = t;
                out.bytes = std::move(bytes);
                ok = true;
                break;
            }
        }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return ok;
}

}  // namespace orv
