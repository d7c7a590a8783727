// The display render: composites the visible layers (with the paint layer of a running
// stroke) into the host's blue-green-red buffer for one page rectangle.
#pragma once
#include <vector>

#include "composite/render_plan.h"

namespace orv {

// Renders what the plan describes. The row renderer is the one in use; the per-pixel
// reference states each step literally and is what the row renderer is checked against.
enum class RenderPath : uint8_t { Rows, Reference };
void renderPlan(const RenderPlan& p, RenderPath path = RenderPath::Rows);

// Renders the rectangle of the request: makeRenderPlan, then the row renderer.
void render(const Page& page, const ViewSettings& view, const LayerRecord* paint, const SelectionOverlay& selection,
            const RenderRequest& r);

// The composited 16-bit pixel of one page pixel, before tracing and checkerboard (reference).
Px compositeReference(const RenderPlan& p, int32_t px, int32_t py);

// What the accumulator holds for one page pixel after the last layer: the fixed 16-bit value
// while no floating-point blend happened, else the float colour (units of 0xFF00) and alpha.
// Tests compare the paths with it bit for bit, below the rounding of the output stage.
struct AccumulatorState {
    bool blended;
    Px fixed;
    float acc[4];
};
AccumulatorState compositeReferenceState(const RenderPlan& p, int32_t px, int32_t py);
// The row renderer's accumulator for output row j, one entry per composited page pixel.
std::vector<AccumulatorState> compositeRowState(const RenderPlan& p, int32_t j);

// The row renderer's split across threads; 0 picks by size. Results never depend on it.
void setRenderThreads(int n) noexcept;

}  // namespace orv
