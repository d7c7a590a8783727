// Adjustments of 8-bit host buffers: the blend of an RGB buffer with its blur and the push
// warp through the work buffers.
#pragma once
#include <cstdint>

#include "core/page.h"

namespace orv {

// The hue, saturation and lightness or value shifts are colour/buffer_adjust.h.

// A w x h RGB buffer blended with its blur: the box average of radius radius / 5 + 1 (so a
// radius below 5 still blurs 3 x 3, edges averaged over the pixels that exist), then
// buf + amount / 100 x (blur - buf) with amount limited to 0..100, rounded to nearest.
// Throws std::bad_alloc when the working copy cannot be had (the buffer is then unchanged).
void blurMoreRGB24(uint8_t* rgb, int32_t w, int32_t h, int32_t radius, int32_t amount);

// The push warp on the work buffers: source32 is premultiplied (and stays so: the host
// refreshes it before the next warp), pushed from (fx, fy) to (tx, ty) into destination32
// (imaging/push_warp.h), which is unpremultiplied and loaded into the current layer with
// selection weighting. Nothing happens without both buffers or without a current layer.
void warpPointToPoint(Page& page, int32_t fx, int32_t fy, int32_t tx, int32_t ty);

}  // namespace orv
