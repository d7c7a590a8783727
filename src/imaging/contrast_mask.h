// Contrast mask: shadows opened and highlights held back by a blurred negative of the image.
#pragma once
#include "core/pixel_views.h"

namespace orv {

// The brightness plane is inverted and blurred (Gaussian, sigma = radius, within 0.3..64), then
// laid over every colour channel with the soft-light formula
// f(a, m) = a + (2m - 1)(a - a^2) (a, m in 0..1), or with overlay when strong. Alpha is kept.
// False, image unchanged, when the plane cannot be had or the view is not 3 or 4 bytes per
// pixel.
bool contrastMask(const View8& image, double radius, bool strong);

}  // namespace orv
