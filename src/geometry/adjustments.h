// Adjustments of 8-bit host buffers: hue, saturation and lightness or value shifts of RGBA,
// and the blend of an RGB buffer with its blur.
#pragma once
#include <cstdint>

#include "core/page.h"

namespace orv {

// Every pixel of a w x h RGBA buffer (rows w x 4 bytes): hue += dh degrees (brought back
// into 0..360), saturation += ds / 100 and lightness (or value) += dl / 100, both limited to
// 0..1; a colour without hue keeps hue 0 and saturation 0, so a grey stays grey. Alpha is
// unchanged. Returns w; nothing happens for a null buffer or a side of 0 or less.
int32_t hslAdjust(uint8_t* rgba, int32_t w, int32_t h, int32_t dh, int32_t ds, int32_t dl);
int32_t hsvAdjust(uint8_t* rgba, int32_t w, int32_t h, int32_t dh, int32_t ds, int32_t dv);

// The hue after a shift: hue + dh, minus 360 when above 360, plus 360 when below 0 (and
// brought fully into 0..360 for shifts beyond a turn).
double shiftedHue(double hue, double dh) noexcept;

// A w x h RGB buffer blended with its blur: the box average of radius radius / 5 + 1 (so a
// radius below 5 still blurs 3 x 3, edges averaged over the pixels that exist), then
// buf + amount / 100 x (blur - buf) with amount limited to 0..100, rounded to nearest.
// Throws std::bad_alloc when the working copy cannot be had (the buffer is then unchanged).
void blurMoreRGB24(uint8_t* rgb, int32_t w, int32_t h, int32_t radius, int32_t amount);

// The push warp on the work buffers: source32 is premultiplied (and stays so: the host
// refreshes it before the next warp), pushed from (fx, fy) to (tx, ty) into destination32
// (imaging/push_warp.h), which is unpremultiplied and loaded into the current layer with
// selection weighting. Nothing happens without both buffers.
void warpPointToPoint(Page& page, int32_t fx, int32_t fy, int32_t tx, int32_t ty);

}  // namespace orv
