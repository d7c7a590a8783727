// Resampling of 8-bit images (both views must have the same bytes per pixel), shared by thumbnails, web pictures,
// the loaded-image buffer and every later operation that scales pixels.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// Shrinking: each destination pixel is the mean of the source area it covers, partly covered
// source pixels weighted by their covered fraction (a box filter over exact footprints).
void decimateImage(const View8& src, const View8& dst);

// Enlarging (or any other size): bilinear interpolation between the four source pixels around
// each destination pixel centre, edges clamped.
void resizeSmooth(const View8& src, const View8& dst);

// Decimates when both destination sides are smaller than the source's, otherwise resizes
// smoothly. Sides of 0 or less do nothing.
void resampleImage(const View8& src, const View8& dst);

}  // namespace orv
