// Streak blurs of 8-bit images, in place: each pixel becomes the mean of the image sampled
// (bilinearly, edges repeated) along a path through it.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

enum class StreakKind : uint8_t {
    Linear,  // a straight path of `length` pixels centred on the pixel, at `angle` degrees
    Radial,  // an arc of `length` degrees about the image centre, centred on the pixel
    Zoom,    // a ray toward the image centre over `length` percent (at most 99) of the pixel's
             // distance
};

// density (0..100, percent) adds samples: on a straight streak beyond one per pixel of path
// (at most 256), on a spin or zoom from 32 evenly spread samples to 64 (50) and 128 (100).
// length <= 0 leaves the image. False for an invalid view or when memory runs out.
bool streakBlur(const View8& image, StreakKind kind, double angle, double length, int32_t density);

}  // namespace orv
