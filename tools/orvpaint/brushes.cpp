/*
 * Keeps the built-in brush presets as a constant table indexed by the SelectBrush number, and
 * works out the rim softness a round dab is drawn with from its size.
 */
#include "brushes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvpaint {

namespace {
// name, size, opacity, edge, mix, amount, grit cell/cell thr/pixel thr/repeat/density,
// pickup strength/primary, remix, colour vary, erase, paint layer, pressure, spacing
constexpr BrushPreset kBrushes[] = {
    {"hard round", 12, 100, 0, 32, 256, 0, 0, 0, 1, 256, 0, 0, 0, 0, false, true, Pressure::Size, 0.15f},
    {"soft airbrush", 40, 35, 255, 32, 256, 0, 0, 0, 1, 256, 0, 0, 0, 0, false, true, Pressure::Opacity, 0.1f},
    {"grit chalk", 24, 100, 40, 32, 256, 3, 140, 200, 3, 200, 0, 0, 0, 12, false, false, Pressure::Opacity, 0.25f},
    {"wet smudge", 28, 100, 160, 32, 256, 0, 0, 0, 1, 256, 200, 30, 1, 0, false, false, Pressure::Size, 0.12f},
    {"multiply marker", 18, 100, 60, 33, 256, 0, 0, 0, 1, 256, 0, 0, 0, 0, false, false, Pressure::None, 0.15f},
    {"overlay glaze", 48, 100, 200, 40, 160, 0, 0, 0, 1, 256, 0, 0, 0, 0, false, false, Pressure::Opacity, 0.15f},
    {"eraser", 30, 100, 80, 32, 256, 0, 0, 0, 1, 256, 0, 0, 0, 0, true, false, Pressure::Size, 0.15f},
    {"colour jitter", 16, 100, 30, 32, 256, 0, 0, 0, 1, 256, 0, 0, 0, 40, false, false, Pressure::Size, 0.5f},
};
}  // namespace

int brushCount() { return static_cast<int>(std::size(kBrushes)); }

// Numbers outside 0..count-1, negative ones included, give null rather than reading past the
// table.
const BrushPreset* brushPreset(int n) { return n >= 0 && n < brushCount() ? &kBrushes[n] : nullptr; }

uint8_t rimSoftness(uint8_t own, int32_t dabSize) {
    // max(1, dabSize) keeps a zero or negative size from dividing by zero. A 40-pixel dab gives
    // lround(25.5) = 26, and a 4-pixel dab gives 255.
    const long rim = std::lround(1020.0 / std::max(1, dabSize));
    // The larger of the brush's own softness and the rim clamped to 1..255 wins, so a soft brush
    // keeps its softness at every size. Very large dabs round to 0, which the clamp raises to 1.
    return static_cast<uint8_t>(std::max<long>(own, std::clamp<long>(rim, 1, 255)));
}

}  // namespace orvpaint
