// The paint layer a stroke collects on before it is merged into its layer.
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "core/page.h"

namespace orv {

// Makes the page-sized paint layer when absent (cleared), then sets its blend mode by name
// (unknown names give "Normal"), opacity trunc(percent x 2.56), visible, alpha unlocked.
void createPaintLayer(const PageGeometry& page, BrushState& brush, int32_t opacityPercent, const char* blendName);
// Opaque white everywhere, transparent black inside the touched rectangle, then empty.
void clearPaintLayerOld(const PageGeometry& page, BrushState& brush) noexcept;
void deletePaintLayer(BrushState& brush) noexcept;
// Softens the paint layer's alpha: pixels with a high alpha byte of 240 or more become
// opaque, the others take a 3 x 3 blur of the alpha bytes.
void blurPaintLayerAlpha(const PageGeometry& page, BrushState& brush);

}  // namespace orv
