// The brush engine's page-tied buffers, made and released with the page.
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "core/last_error.h"
#include "core/page.h"
#include "core/page_lifecycle.h"

namespace orv {

// Allocates the 20 grit maps, then the shape buffer, then the blend buffer. A new page
// starts with the first B x B 16-bit values of the blend buffer zeroed; a re-size leaves
// them as allocated.
void allocateBrushBuffers(const PageGeometry& page, BrushState& brush, PageEvent event);
// Releases the blend buffer, the paint layer pixels, the shape buffer, the brush-shape
// source image and the grit maps, in that order.
void releaseBrushBuffers(BrushState& brush) noexcept;
// Makes the two page random byte arrays (modulus 255, then 254, 1,000,000 bytes each) from
// the engine seed. Pixel-variation arrays in use that are shorter than the new page's
// 3 x maxBrushSize are rebuilt too, so the painter never reads past them.
void makePageRandomArrays(const PageGeometry& page, BrushState& brush, const EngineSettings& es, StepReport& report);

}  // namespace orv
