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

bool captureScreenInto(Page& page, MediaState& m) {
    bool placed = false;
    if (captureScreenToNewRGBA(m)) {
        uint8_t* src = allocSrcBuffer32(page);
        LayerRecord* layer = page.currentLayerIfPresent();
        const RgbaImage& img = m.newRGBA.image;
        if (src && layer &&
            overlayRgba(src, page.pageWidth, page.pageHeight, img.rgba.data(), img.width, img.height, 0, 0, true)) {
            loadRGBA32(page, layer, {src, page.pageWidth * 4, 0, 0, layer->width, layer->height, true});
            placed = true;
        }
        freeSrcBuffer32(page);
    }
    deleteNewRGBA(m);
    return placed;
}

}  // namespace orv
