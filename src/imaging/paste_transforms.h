// Scaling, turning and overlaying of RGBA images for pasted pictures.
#pragma once
#include <cstdint>

#include "imaging/image.h"

namespace orv {

// Nearest-pixel resampling to w x h (sides of at least 1); false (out untouched) otherwise.
bool resizeNearest(const RgbaImage& src, int32_t w, int32_t h, RgbaImage& out);
// Bicubic resampling to w x h, channels clamped to 0..255.
bool resizeBicubic(const RgbaImage& src, int32_t w, int32_t h, RgbaImage& out);

struct PixelSize {
    int32_t width = 0, height = 0;
};
// The bounding size of a w x h image turned by radians: ceil(w |cos| + h |sin|) by
// ceil(w |sin| + h |cos|), with a hair of tolerance so right angles give exact sides.
PixelSize rotatedPixelSize(int32_t w, int32_t h, float radians) noexcept;
// Turns src clockwise (as displayed) by radians about its centre into the centre of a
// zeroed canvas of the given size. Quality 0: nearest pixel; 1: bilinear; 2: bicubic.
bool rotateIntoCanvas(const RgbaImage& src, float radians, PixelSize canvas, int quality, RgbaImage& out);

// Places src (sw x sh, packed) at (x, y) of dst (dw x dh, packed), clipped to dst. blend
// false copies the pixels unchanged; blend true lays them over dst by their alpha (8-bit
// source-over, dst alpha = Sa + Da (255 - Sa) / 255). False when either buffer is missing.
bool overlayRgba(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh, int32_t x, int32_t y,
                 bool blend) noexcept;

}  // namespace orv
