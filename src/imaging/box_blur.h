// Box blur of 8-bit images of 1, 3 or 4 bytes per pixel.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// dst = the mean over the (2 r + 1) x (2 r + 1) box around each pixel, the box cut to the
// image (edge pixels average over fewer neighbours), rounded to nearest. Separable: a
// horizontal then a vertical running sum, exact in integers. Same-size views of one form
// that do not overlap; r below 1 copies. Throws std::bad_alloc when memory is short.
void boxBlur(const View8& src, const View8& dst, int32_t r);

}  // namespace orv
