// The brush engine's page-tied buffers, made and released with the page.
#pragma once
#include <cstdint>

#include "core/last_error.h"

namespace orv {
struct EngineState;

// Allocates the 20 grit maps, then the shape buffer, then the blend buffer (uninitialised).
void allocateBrushBuffers(EngineState& s);
// Releases the blend buffer, the paint layer pixels, the shape buffer, the brush-shape
// source image and the grit maps, in that order.
void releaseBrushBuffers(EngineState& s);
// Makes the two page random byte arrays (modulus 255, then 254, 1,000,000 bytes each) from
// the engine seed. Pixel-variation arrays in use that are shorter than the new page's
// 3 x maxBrushSize are rebuilt too, so the painter never reads past them.
void makePageRandomArrays(EngineState& s, StepReport& report);
}  // namespace orv
