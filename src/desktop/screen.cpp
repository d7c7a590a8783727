/*
 * Grabs the screen into the loaded-image buffer, or lays it over the page's source buffer at (0,
 * 0) and loads the result into the current layer.
 */
#include "desktop/screen.h"

#include "core/pixel_transfer.h"
#include "core/work_buffers.h"
#include "imaging/paste_transforms.h"
#include "media/new_rgba.h"
#include "platform/screen_capture.h"

namespace orv {

bool captureScreenToNewRGBA(MediaState& m) {
    RgbaImage img;
    if (!captureScreen(img.width, img.height, img.rgba)) return false;
    replaceNewRGBA(m, std::move(img));
    return true;
}

namespace {
// Frees the loaded-image buffer however the placing ends.
struct NewRgbaRelease {
    MediaState& m;
    ~NewRgbaRelease() { deleteNewRGBA(m); }
};
struct SourceWork {
    Page& page;
    uint8_t* px;
    explicit SourceWork(Page& p) : page(p), px(allocSrcBuffer32(p)) {}
    ~SourceWork() { freeSrcBuffer32(page); }
};
}  // namespace

bool captureScreenInto(Page& page, MediaState& m) {
    // Declared first, so the loaded-image buffer is freed on every return, even when capture
    // fails.
    NewRgbaRelease release{m};
    if (!captureScreenToNewRGBA(m)) return false;
    // Its destructor frees the source buffer whenever this function returns.
    SourceWork src(page);
    LayerRecord* layer = page.currentLayerIfPresent();
    const RgbaImage& img = m.newRGBA.image;
    // A failed buffer allocation, a missing layer or a failed overlay leaves the layer untouched.
    if (!src.px || !layer ||
        !overlayRgba(src.px, page.pageWidth, page.pageHeight, img.rgba.data(), img.width, img.height, 0, 0, true))
        return false;
    // Rows of the source buffer are pageWidth × 4 bytes.
    loadRGBA32(page, layer, {src.px, page.pageWidth * 4, 0, 0, layer->width, layer->height, true});
    return true;
}

}  // namespace orv
