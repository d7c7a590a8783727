/*
 * Holds the built-in presets, the pressure curve lookup and the edge-softness rules. The built-ins
 * are made once, on first use, behind builtins(), and brushCount and brushPreset index into that
 * vector. PressureCurve::at interpolates between the curve points, and rimSoftness and dabSoftness
 * give the softness a dab is drawn with.
 */
#include "brushes.h"

#include <algorithm>
#include <cmath>

namespace brushkit {

namespace {

// Maps each pressure to the same factor.
const PressureCurve kLinear{{{0.0, 0.0}, {1.0, 1.0}}};

// Fields not set here keep their BrushPreset defaults. In makeBuiltins each preset() call also
// clears whatever the brush before it set on b.
BrushPreset preset(const char* name, int32_t size, int32_t opacity, uint8_t edge, float spacing) {
    BrushPreset b;
    b.name = name;
    b.size = size;
    b.opacity = opacity;
    b.edgeSoftness = edge;
    b.spacing = spacing;
    return b;
}

// The eight built-in brushes; data/brushes/builtin.brushes holds the same brushes as a file.
std::vector<BrushPreset> makeBuiltins() {
    std::vector<BrushPreset> v;
    BrushPreset b = preset("hard round", 12, 100, 0, 0.15f);
    b.usePaintLayer = true, b.sizePressure = kLinear;
    v.push_back(b);
    b = preset("soft airbrush", 40, 35, 255, 0.1f);
    b.usePaintLayer = true, b.opacityPressure = kLinear;
    v.push_back(b);
    b = preset("grit chalk", 24, 100, 40, 0.25f);
    b.gritCellSize = 3, b.gritCellThreshold = 140, b.gritPixelThreshold = 200, b.gritRepeat = 3, b.density = 200;
    b.colorVary = 12, b.opacityPressure = kLinear;
    v.push_back(b);
    b = preset("wet smudge", 28, 100, 160, 0.12f);
    b.blendStrength = 200, b.blendPrimary = 30, b.remix = 1, b.pickupPicture = true, b.sizePressure = kLinear;
    v.push_back(b);
    b = preset("multiply marker", 18, 100, 60, 0.15f);
    b.mixMode = 33;
    v.push_back(b);
    b = preset("overlay glaze", 48, 100, 200, 0.15f);
    b.mixMode = 40, b.mixAmount = 160, b.opacityPressure = kLinear;
    v.push_back(b);
    b = preset("eraser", 30, 100, 80, 0.15f);
    b.erase = true, b.sizePressure = kLinear;
    v.push_back(b);
    b = preset("colour jitter", 16, 100, 30, 0.5f);
    b.colorVary = 40, b.sizePressure = kLinear;
    v.push_back(b);
    return v;
}

const std::vector<BrushPreset>& builtins() {
    // Built once on the first call and kept for the program's lifetime, so brushPreset pointers
    // stay valid.
    static const std::vector<BrushPreset> v = makeBuiltins();
    return v;
}

}  // namespace

double PressureCurve::at(double p) const {
    if (points.empty()) return 1.0;
    if (p <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [p0, f0] = points[i - 1];
        const auto& [p1, f1] = points[i];
        // Example: points (0,0),(1,1) at p = 0.25 give 0.25. Equal pressures return the later
        // factor and avoid dividing by zero.
        if (p <= p1) return p1 == p0 ? f1 : f0 + (p - p0) * (f1 - f0) / (p1 - p0);
    }
    return points.back().second;
}

int brushCount() { return static_cast<int>(builtins().size()); }

const BrushPreset* brushPreset(int n) { return n >= 0 && n < brushCount() ? &builtins()[n] : nullptr; }

uint8_t rimSoftness(uint8_t own, int32_t dabSize) {
    // Example: dabSize 10 gives 102, and dabSize 999 rounds to 1. The result is never below the
    // brush's own softness.
    const long rim = std::lround(1020.0 / std::max(1, dabSize));
    return static_cast<uint8_t>(std::max<long>(own, std::clamp<long>(rim, 1, 255)));
}

uint8_t dabSoftness(const BrushPreset& b, int32_t brushSize, int32_t dabSize) {
    if (!b.shape.empty()) return b.edgeSoftness;
    // Colour-vary or grit brushes use the brush size, so the softness stays the same for the whole
    // stroke.
    return rimSoftness(b.edgeSoftness, b.colorVary != 0 || b.gritCellSize != 0 ? brushSize : dabSize);
}

}  // namespace brushkit
