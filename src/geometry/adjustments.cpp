/*
 * Blends an RGB buffer toward a box-blurred copy of itself, and pushes the current layer's pixels
 * from one point toward another, working on the page's 32-bit work buffers and loading the result
 * back into the layer.
 */
#include "geometry/adjustments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/buffer.h"
#include "core/pixel_transfer.h"
#include "core/premultiply.h"
#include "imaging/box_blur.h"
#include "imaging/push_warp.h"

namespace orv {

void blurMoreRGB24(uint8_t* rgb, int32_t w, int32_t h, int32_t radius, int32_t amount) {
    if (!rgb || w <= 0 || h <= 0) return;
    std::vector<uint8_t> blurred(checkedSize(w, h, 3));
    // Box radius is radius / 5 + 1 with negatives taken as 0, so radius 12 gives 3 and radius -4
    // gives 1.
    boxBlur(View8::reading(rgb, w, h, 3), View8::packed(blurred.data(), w, h, 3), std::max(radius, 0) / 5 + 1);
    const int32_t a = std::clamp(amount, 0, 100);
    for (size_t i = 0; i < blurred.size(); ++i)
        rgb[i] = static_cast<uint8_t>((rgb[i] * (100 - a) + blurred[i] * a + 50) / 100);
}

void warpPointToPoint(Page& page, int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
    const size_t n = page.pixelCount();
    LayerRecord* l = page.currentLayerIfPresent();
    if (n == 0 || !l || page.work.src32.size() < n * 4 || page.work.dst32.size() < n * 4) return;
    const int32_t W = page.pageWidth, H = page.pageHeight;
    uint8_t* src = page.work.src32.data();
    uint8_t* dst = page.work.dst32.data();
    // Premultiplied so that transparent pixels add no colour to the warp; undone on destination
    // before loading.
    premultiplyRGBA32(src, n);
    if (!pushWarp(View8::packed(src, W, H, 4), View8::packed(dst, W, H, 4), fx, fy, tx, ty)) return;
    unpremultiplyRGBA32(dst, n);
    loadRGBA32(page, l, {dst, W * 4, 0, 0, l->width, l->height, true});
}

}  // namespace orv
