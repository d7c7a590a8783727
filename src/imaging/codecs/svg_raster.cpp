#include "imaging/codecs/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "imaging/codecs/metafile_canvas.h"

namespace orv {
namespace {

struct HandleFree {
    void operator()(RsvgHandle* h) const noexcept { g_object_unref(h); }
};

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
    // The document's own size is the viewport, so its user units land one per pixel.
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || !(w > 0) || !(h > 0)) {
        w = canvas.width;
        h = canvas.height;
    }
    return paintOnto(canvas, [&](cairo_t* cr) {
        const RsvgRectangle viewport{0, 0, w, h};
        GError* failure = nullptr;
        const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &failure);
        if (failure) g_error_free(failure);
        return drawn;
    });
}

}  // namespace orv
