/*
 * captureScreen opens its own display connection and reads the root window's size. It then reads
 * the pixels through a shared-memory image when readShared succeeds, and through XGetImage
 * otherwise. Both reads go through toRgba, which writes red, green, blue and alpha 255 per pixel.
 * The caller's width, height and rgba change only when a read and its conversion both succeed, and
 * the connection is closed after either path.
 */
#include "platform/screen_capture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11_connection.h"

namespace orv {

namespace {

// The position of the lowest set bit: 0xFF00 gives 8; zero gives 0.
int shiftOf(unsigned long mask) noexcept {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}
// The number of set bits, so 0xF800 gives 5 and a channel maximum of 31.
int bitsOf(unsigned long mask) noexcept {
    int n = 0;
    for (; mask; mask >>= 1) n += int(mask & 1);
    return n;
}

// Converts one image of a true-colour visual. 24-bit colour in 32-bit pixels takes the
// direct path; other layouts go through the channel masks.
bool toRgba(XImage* img, std::vector<uint8_t>& out) {
    const int w = img->width, h = img->height;
    out.resize(size_t(w) * h * 4);
    const unsigned long rm = img->red_mask, gm = img->green_mask, bm = img->blue_mask;
    if (img->bits_per_pixel == 32 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF && img->byte_order == LSBFirst) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = reinterpret_cast<const uint8_t*>(img->data) + size_t(y) * img->bytes_per_line;
            uint8_t* d = out.data() + size_t(y) * w * 4;
            for (int x = 0; x < w; ++x, s += 4, d += 4) {
                // Little-endian 0x00RRGGBB lies in memory as blue, green, red, unused, hence the
                // reversed copy.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 255;
            }
        }
        return true;
    }
    // A zero mask would make its channel maximum 0 and divide by zero below, so such visuals are
    // refused.
    if (!rm || !gm || !bm) return false;
    const int rs = shiftOf(rm), gs = shiftOf(gm), bs = shiftOf(bm);
    const unsigned rmax = (1u << bitsOf(rm)) - 1, gmax = (1u << bitsOf(gm)) - 1, bmax = (1u << bitsOf(bm)) - 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = out.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            unsigned long p = XGetPixel(img, x, y);
            // Each channel is scaled to 0..255: a 5-bit red of 31 gives 31 x 255 / 31 = 255, and
            // one of 16 gives 131.
            d[0] = uint8_t(((p & rm) >> rs) * 255 / rmax);
            d[1] = uint8_t(((p & gm) >> gs) * 255 / gmax);
            d[2] = uint8_t(((p & bm) >> bs) * 255 / bmax);
            d[3] = 255;
        }
    }
    return true;
}

// Reads the root window through a shared-memory image when the server offers it (a local
// server writes the pixels straight into our memory); false to fall back to XGetImage.
// ORV_SCREEN_SHM=0 turns the shared-memory read off (for comparing the two reads).
bool readShared(Display* d, Window root, const XWindowAttributes& a, std::vector<uint8_t>& out) {
    const char* use = std::getenv("ORV_SCREEN_SHM");
    if ((use && std::strcmp(use, "0") == 0) || !XShmQueryExtension(d)) return false;
    XShmSegmentInfo info{};
    XImage* img = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &info, unsigned(a.width),
                                  unsigned(a.height));
    if (!img) return false;
    bool ok = false;
    // The segment is sized to the image's own row stride times its height, readable and writable
    // only by this user.
    info.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
    if (info.shmid >= 0) {
        info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        if (info.shmaddr != reinterpret_cast<char*>(-1)) {
            info.readOnly = False;
            if (XShmAttach(d, &info)) {
                // XSync makes the server attach the segment before the read; after the detach it
                // makes sure the server has let go before shmdt.
                XSync(d, False);
                ok = XShmGetImage(d, root, img, 0, 0, AllPlanes) && toRgba(img, out);
                XShmDetach(d, &info);
                XSync(d, False);
            }
            shmdt(info.shmaddr);
        }
        // IPC_RMID marks the segment for removal even when attaching failed, so none outlives the
        // call.
        shmctl(info.shmid, IPC_RMID, nullptr);
    }
    // The pixels lived in the shared segment, not in memory XDestroyImage should free, so the
    // pointer is cleared first.
    img->data = nullptr;
    XDestroyImage(img);
    return ok;
}

}  // namespace

bool captureScreen(int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) {
    Display* d = openX11Display();
    if (!d) return false;
    Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    bool ok = XGetWindowAttributes(d, root, &a) && a.width > 0 && a.height > 0;
    std::vector<uint8_t> shared;
    if (ok && readShared(d, root, a, shared)) {
        width = a.width;
        height = a.height;
        rgba = std::move(shared);
    } else if (ok) {
        XImage* img = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        ok = img != nullptr;
        if (ok) {
            std::vector<uint8_t> px;
            ok = toRgba(img, px);
            if (ok) {
                width = a.width;
                height = a.height;
                rgba = std::move(px);
            }
            XDestroyImage(img);
        }
    }
    XCloseDisplay(d);
    return ok;
}

}  // namespace orv
