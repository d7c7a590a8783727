// The dab painter: stamps the brush shape through the footprint scale table onto the paint
// layer or the current layer (or, in mask-maker mode, into the selection mask).
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "core/page.h"
#include "core/rect.h"

namespace orv {

// Which implementation of the per-pixel loop runs: the literal one that follows the
// arithmetic step by step with every choice made per pixel, or the specialised one that
// makes the choices once per dab. Both give identical pixels; the literal one is the
// reference the tests hold the fast one to.
enum class DabLoop { Fast, Literal };

// x, y: the dab centre in page pixels; r, g, b: 16-bit colour of which only the high byte
// counts. With mask-maker mode on, paints a mask dab instead. Returns the changed rectangle
// for the undo history: the footprint clipped to the page (its corners count even when it
// holds no pixels), or PixelRect::none() when the page, the target or the brush buffers are
// missing and nothing was set up. The paint layer's own dirty rectangle grows here.
PixelRect drawDabGrit(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b,
                      DabLoop loop = DabLoop::Fast);
// Paints a grey level from currentColor into the selection mask; returns the changed
// rectangle as drawDabGrit does.
PixelRect drawDabGritMask(Page& page, BrushState& brush, int32_t x, int32_t y);

}  // namespace orv
