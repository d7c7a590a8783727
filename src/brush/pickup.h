// Loading and changing the pickup (blend) buffer of wet painting.
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "core/page.h"

namespace orv {

// Loads the brushSize x brushSize pickup around (x, y) from a page-sized RGBA64 image,
// mixed with currentColor at weight c (0..256). d set: transparent source pixels keep the
// page's share of alpha. Does nothing while blendStrength is 0.
void copyBlendBuffer(Page& page, BrushState& brush, int32_t x, int32_t y, const uint16_t* src, int32_t c, int32_t d);
// Sources: the current layer, a layer, a page-sized history copy (the undo back buffer), the
// tracing layer. A source smaller than the page does nothing.
void copyBlendBufferSurface(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c, int32_t d);
void copyBlendBufferLayer(Page& page, BrushState& brush, int32_t layer, int32_t x, int32_t y, int32_t c);
void copyBlendBufferHistory(Page& page, BrushState& brush, const Buffer<uint16_t>& history, int32_t x, int32_t y, int32_t c);
void copyBlendBufferTrace(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c);
// The mask-dab pickup: one 16-bit value per pixel from the selection mask.
void copyBlendBufferMask(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c);
// 289 grey, 290 invert, 291 channels below percent x 655.35 to 0, 292 above it to 65280.
void filterBlendBuffer(const PageGeometry& page, BrushState& brush, int32_t kind, int32_t percent);
// Zeroes the first B x B 16-bit values of the buffer.
void clearBlendBuffer(const PageGeometry& page, BrushState& brush) noexcept;

}  // namespace orv
