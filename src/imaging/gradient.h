// Colour gradients and smooth-edged shapes drawn into RGBA images.
#pragma once
#include <cstdint>
#include <span>

#include "core/pixel_views.h"

namespace orv {

// A colour at a position 0 .. 100 along the gradient. Stops are given in increasing
// position; before the first stop the first colour holds, after the last the last one.
struct GradientStop {
    double position;
    Color8 colour;
};

// The colour at position t (0 .. 100): each byte linearly between the two stops around t,
// rounded to nearest.
Color8 gradientColour(std::span<const GradientStop> stops, double t) noexcept;

// Linear: pixel (x, y) takes the position of its projection on the line from (x1, y1)
// (position 0) to (x2, y2) (position 100). A zero-length line gives position 0 everywhere.
void fillLinearGradient(const View8& rgba, double x1, double y1, double x2, double y2,
                        std::span<const GradientStop> stops);

// Radial: position 100 x distance from (cx, cy) / radius; a radius of 0 or less gives every
// pixel position 100.
void fillRadialGradient(const View8& rgba, double radius, double cx, double cy, std::span<const GradientStop> stops);

// A filled ellipse of radii rx, ry about (cx, cy) (pixel centres at integer positions) in
// colour c: each pixel's alpha becomes the larger of its own and c.a times its coverage,
// measured on a 4 x 4 grid inside the pixel, and its colour becomes c where covered. So the
// edge is smooth and the inside exact. Radii below 0.5 draw nothing.
void fillEllipseSmooth(const View8& rgba, double cx, double cy, double rx, double ry, const Color8& c);

}  // namespace orv
