/*
 * Flattens only the clipped, brush-sized window of the visible page through ORV_MergeRect, copies
 * it row by row into a page-sized buffer at the same position, then hands that buffer to the
 * engine's blend-copy call for the dab.
 */
#include "picture_pickup.h"

#include <algorithm>

#include "orvcore.h"

namespace brushkit {

void PicturePickup::load(int32_t x, int32_t y, int32_t size, int32_t pageW, int32_t pageH) {
    picture_.resize(static_cast<size_t>(pageW) * pageH * 4);
    // The window the engine reads: size pixels from (x - size / 2, y - size / 2), clipped.
    const int32_t x0 = std::max(0, x - size / 2), y0 = std::max(0, y - size / 2);
    // Example: x = 5, size = 10 on a 100-wide page gives x0 = 0 and w = min(100, 10) - 0 = 10; a
    // dab wholly off the page yields w <= 0 and skips the merge.
    const int32_t w = std::min(pageW, x - size / 2 + size) - x0, h = std::min(pageH, y - size / 2 + size) - y0;
    if (w > 0 && h > 0) {
        window_.resize(static_cast<size_t>(w) * h * 4);
        ORV_MergeRect(window_.data(), x0, y0, w, h);
        for (int32_t r = 0; r < h; ++r)
            std::copy_n(&window_[static_cast<size_t>(r) * w * 4], static_cast<size_t>(w) * 4,
                        &picture_[(static_cast<size_t>(y0 + r) * pageW + x0) * 4]);
    }
    ORV_DoCopyBlendBuffer(x, y, picture_.data(), 40, 0);
}

}  // namespace brushkit
