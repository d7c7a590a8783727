// The brush and colour setters and the values derived from them.
#pragma once
#include <array>
#include <cstdint>

#include "brush/brush_state.h"
#include "core/page.h"

namespace orv {

void setColor(BrushSettings& b, int32_t r, int32_t g, int32_t bl) noexcept;
void setColor16(BrushSettings& b, int32_t r, int32_t g, int32_t bl) noexcept;
// Twelve values r0, g0, b0, r1 ... b3; bank k = (low byte x 256 of rk, gk, bk), alpha 65535.
void setColorBanks(BrushSettings& b, const std::array<int32_t, 12>& rgb) noexcept;
void setBlendStrength(BrushSettings& b, int32_t a) noexcept;
void setBlendPrimaryColorStrength(BrushSettings& b, int32_t a) noexcept;
void setDensity(BrushSettings& b, int32_t a) noexcept;
void setAlpha(BrushSettings& b, int32_t a) noexcept;
void setRotateBrushMode(BrushSettings& b, int32_t mode, int32_t degrees) noexcept;
void setMixMode(BrushSettings& b, int32_t mode, int32_t amount) noexcept;
// Brush size, limited to min(1000, maxBrushSize) (1000 when no page is made yet); the
// footprint becomes the whole shape.
void setSize(BrushSettings& b, int32_t s, int32_t maxBrushSize) noexcept;
// Footprint of n pixels sampling the centre of each of n equal parts of the shape.
void setScaleSize(BrushSettings& b, int32_t n) noexcept;
// The pixel-variation byte arrays: 3 x maxBrushSize bytes, modulus 1000 for colour and 256
// for luminance.
inline constexpr int32_t kColorVaryModulus = 1000;
inline constexpr int32_t kLumVaryModulus = 256;
uint32_t pixelVaryLength(const PageGeometry& page) noexcept;

// Pixel colour and luminance variation; a range above 0 (re)makes its byte array from the
// engine seed.
void setPixColorVary(const PageGeometry& page, BrushState& brush, const EngineSettings& es, int32_t v);
void setPixLumVary(const PageGeometry& page, BrushState& brush, const EngineSettings& es, int32_t v);

// Fills the array with draws of the engine sequence (restarting it from the engine seed)
// unless it already holds exactly this length and modulus made with the current seed.
// Reports "MakeRandArrayByte Excpt" through a StepFailure when memory runs out.
void makeRandomByteArray(BrushState& brush, const EngineSettings& es, RandomByteArray& a, int32_t modulus, uint32_t length);

}  // namespace orv
