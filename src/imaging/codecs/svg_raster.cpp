#include "imaging/codecs/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orv {
namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};
struct HandleFree {
    void operator()(RsvgHandle* h) const noexcept { g_object_unref(h); }
};

// Cairo's ARGB32 is one native-endian word per pixel, colour premultiplied by alpha:
// c' = (c * a + 127) / 255 on the way in, c = (c' * 255 + a / 2) / a on the way out.
void toSurface(const RgbaImage& img, unsigned char* data, int stride) {
    for (int32_t y = 0; y < img.height; ++y) {
        const uint8_t* s = img.row(y);
        uint32_t* d = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < img.width; ++x, s += 4) {
            const uint32_t a = s[3];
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
            auto un = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
            d[0] = un((p >> 16) & 255), d[1] = un((p >> 8) & 255), d[2] = un(p & 255), d[3] = uint8_t(a);
        }
    }
}

}  // namespace

bool drawSvgOnto(std::string_view svg, RgbaImage& canvas) {
    if (canvas.empty() || svg.empty()) return false;
    GError* error = nullptr;
    // No base file: the renderer then refuses every reference outside the document.
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error));
    if (error) g_error_free(error);
    if (!handle) return false;
    rsvg_handle_set_dpi(handle.get(), 96.0);

    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    toSurface(canvas, data, stride);
    cairo_surface_mark_dirty(surface.get());

    // The document's own size is the viewport, so its user units land one per pixel.
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || !(w > 0) || !(h > 0)) {
        w = canvas.width;
        h = canvas.height;
    }
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, w, h};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error);
    if (error) g_error_free(error);
    if (!drawn || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    cr.reset();
    cairo_surface_flush(surface.get());
    fromSurface(data, stride, canvas);
    return true;
}

}  // namespace orv
