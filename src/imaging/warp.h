// The four-corner polygon warp: the quadrilateral of four source corners carried onto the
// quadrilateral of four target corners by the one projective map that joins them, sampled
// bilinearly; pixels outside the target quadrilateral take the background colour.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// Corners as x, y pairs, in the order bottom-left, top-left, top-right, bottom-right (any
// consistent order of a quadrilateral's corners works).
struct Quad {
    double x[4], y[4];
};

// Warps image in place. False, image untouched, when either quadrilateral is degenerate
// (three corners on a line, a zero area) or folded (not convex): no projective map carries
// a rectangle onto it. bg is the colour word (red bits 0..7 .. alpha 24..31).
bool polygonWarp(const View8& image, const Quad& source, const Quad& target, uint32_t bg);

}  // namespace orv
