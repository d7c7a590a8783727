/*
 * Lets a callback draw onto an RgbaImage with cairo. The image is copied into a new ARGB32
 * surface, the callback draws through a context on that surface, and the result is copied back,
 * converting between straight and premultiplied alpha each way. If surface creation, drawing or
 * the context fails, the canvas is left untouched.
 */
#include "imaging/codecs/metafile_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

namespace orv {
namespace {

// Destroys the surface when its owner goes out of scope, so early returns do not leak it.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};

// Cairo's ARGB32 is one native-endian word per pixel, colour premultiplied by alpha:
// c' = (c * a + 127) / 255 on the way in, c = (c' * 255 + a / 2) / a on the way out.
void toSurface(const RgbaImage& img, unsigned char* data, int stride) {
    // Rows are addressed by cairo's stride, which may be wider than width x 4.
    for (int32_t y = 0; y < img.height; ++y) {
        const uint8_t* s = img.row(y);
        uint32_t* d = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < img.width; ++x, s += 4) {
            const uint32_t a = s[3];
            // For example, c = 200 and a = 128 give (25600 + 127) / 255 = 100.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            d[x] = a << 24 | pm(s[0]) << 16 | pm(s[1]) << 8 | pm(s[2]);
        }
    }
}

void fromSurface(const unsigned char* data, int stride, RgbaImage& img) {
    for (int32_t y = 0; y < img.height; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* d = img.row(y);
        for (int32_t x = 0; x < img.width; ++x, d += 4) {
            const uint32_t p = s[x], a = p >> 24;
            // Continuing the example, (100 x 255 + 64) / 128 = 199, so one unit can be lost on a
            // round trip. The min caps a channel above its alpha at 255, and alpha 0 gives 0.
            auto un = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
            d[0] = un((p >> 16) & 255), d[1] = un((p >> 8) & 255), d[2] = un(p & 255), d[3] = uint8_t(a);
        }
    }
}

}  // namespace

bool paintOnto(RgbaImage& canvas, const std::function<bool(_cairo*)>& draw) {
    if (canvas.empty()) return false;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height));
    // cairo reports a failed create through the surface's status rather than a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    // cairo requires a flush before its pixel data is written directly and mark_dirty afterwards.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    toSurface(canvas, data, stride);
    cairo_surface_mark_dirty(surface.get());
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    if (!draw(cr.get()) || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    // The context is destroyed before the final flush, so all drawing has reached the pixels
    // before they are read back.
    cr.reset();
    cairo_surface_flush(surface.get());
    fromSurface(data, stride, canvas);
    return true;
}

}  // namespace orv
