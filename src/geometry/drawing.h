// Drawing on the current layer: flood fills, rectangles, ellipses and gradients. Shapes and
// gradients are drawn into destination32 (made and released here), weighted by the
// selection and the paper texture, and merged over the layer (Normal) with the layer's
// alpha lock; fills work on source32 (made from the layer and released here) and load it
// back with selection weighting.
#pragma once
#include <cstdint>

#include "core/page.h"
#include "core/pixel_views.h"

namespace orv {

// Flood fill seeded at (x, y) in colour (r, g, b) with tolerance 0 .. 50000 (a squared RGB
// distance of trunc(t x 0.00002 x 195075)). Modes by exact name: "Paint Non-connected",
// "Erase Non-connected", "Paint Connected", "Erase Connected", "Paint Alpha Connected"
// (layers above 1), "Paint Alpha Non-Connected". Erasing on layer 1 paints instead. A seed
// outside the page or a missing current layer does nothing at all (source32 stays as it
// was); otherwise source32 is made afresh and released at the end, also when the mode is
// unknown or does not apply to the layer.
struct FloodFillParams {
    uint8_t r, g, b;
    int32_t x, y, tolerance;
    const char* mode;
};
void floodFillLayer(Page& page, const FloodFillParams& p);

// The box of a rectangle or ellipse as the host gives it: two corners.
struct ShapeBox {
    int32_t x1, y1, x2, y2;
};
// Columns left .. right and rows top .. bottom a shape covers: when x1 < x2, x1 .. x2 - 1,
// otherwise x2 + 1 .. x1; rows min(y1, y2) .. max(y1, y2).
struct ShapeExtent {
    int32_t left, top, right, bottom;
};
ShapeExtent shapeExtent(const ShapeBox& b) noexcept;

// Filled rectangle and ellipse in (r, g, b) at opacity 0 .. 100 (merged at
// trunc(opacity x 2.559)). The ellipse has radii (right - left) / 2 and (bottom - top) / 2,
// each at least 2, about (left + rx, top + ry), with a smooth edge.
void drawRectangle(Page& page, Color8 c, const ShapeBox& box, int32_t opacity);
void drawEllipse(Page& page, Color8 c, const ShapeBox& box, int32_t opacity);

// The ellipse's centre and radii for a box.
struct EllipseGeometry {
    int32_t cx, cy, rx, ry;
};
EllipseGeometry ellipseGeometry(const ShapeBox& box) noexcept;

// Gradient of `count` colours (limited to 0 .. 4) from (x1, y1) to (x2, y2). Count 0: colour
// 1 fading from transparent at the start to opaque at the end; 1: the reverse; 2 .. 4: the
// colours opaque at positions 0, s, 2s, 3s with s = 100 / (count - 1) (whole numbers).
// "Linear" runs along the line; any other kind is radial about (x1, y1) with radius the
// line's length.
struct GradientParams {
    Color8 colours[4];
    int32_t count;
    int32_t x1, y1, x2, y2;
    const char* kind;
};
void drawGradient(Page& page, const GradientParams& p);

// The stops positions a colour count gives (before the alpha is inverted), for the record.
struct GradientStops {
    int32_t count;
    double positions[4];
    Color8 colours[4];
};
GradientStops gradientStops(const GradientParams& p) noexcept;

}  // namespace orv
