// The push warp: pixels near a point pushed along a stroke from one point to another.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// dst = src with the neighbourhood of (toX, toY) pulled from where the push started: within
// the radius R = 2 |to - from| + 1 of the end point, pixel p reads src at
// p - (to - from) (1 - d^2)^2, d = |p - to| / R, sampled bilinearly (edges repeated); every
// other pixel is copied. Same-size 4-byte views (premultiplied colour blends correctly).
bool pushWarp(const View8& src, const View8& dst, double fromX, double fromY, double toX, double toY);

}  // namespace orv
