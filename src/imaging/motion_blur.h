// Streak blurs of 8-bit images, in place: each pixel becomes the mean of the image sampled
// (bilinearly, edges repeated) along a path through it.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

enum class StreakKind : uint8_t {
    Linear,  // a straight path of `length` pixels centred on the pixel, at `angle` degrees
    Radial,  // an arc of `length` degrees about the image centre, centred on the pixel
    Zoom,    // a ray toward the image centre over `length` percent of the pixel's distance
};

// density (0..100, percent) adds samples beyond one per pixel of path for a smoother streak;
// at most 256 samples a pixel on a straight streak, 64 on a spin or zoom. length <= 0 leaves
// the image. False for an invalid view or when memory runs out.
bool streakBlur(const View8& image, StreakKind kind, double angle, double length, int32_t density);

}  // namespace orv
