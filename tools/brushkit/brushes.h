// The host's brush library: the built-in brushes, chosen by number or name with the
// "SelectBrush" record, and the brushes a brush file adds (brush_file.h).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brushkit {

// A piecewise-linear map from pen pressure 0..1 to a factor 0..1 through points of rising
// pressure; beyond the first and last point the factor stays level. No points: always 1.
struct PressureCurve {
    std::vector<std::pair<double, double>> points;  // (pressure, factor)
    double at(double pressure) const;
    bool operator==(const PressureCurve&) const = default;
};

struct BrushPreset {
    std::string name;
    int32_t size = 12;            // default edge in pixels
    int32_t minSize = 1, maxSize = 999;   // sizes a stroke of this brush is kept within
    int32_t opacity = 100;        // default opacity percent of a stroke
    uint8_t edgeSoftness = 0;     // 0 hard .. 255 soft
    int32_t mixMode = 32;         // dab mix mode (32 normal, 33 multiply, 32 + blend id for the others)
    int32_t mixAmount = 256;      // 0..256
    int32_t gritCellSize = 0, gritCellThreshold = 0, gritPixelThreshold = 0, gritRepeat = 1, density = 256;
    int32_t blendStrength = 0, blendPrimary = 0;  // pickup: 0 off
    bool pickupPicture = false;   // pick up from the visible picture flattened, not only the own layer
    uint8_t remix = 0;
    int32_t colorVary = 0;
    bool erase = false;
    bool usePaintLayer = false;   // collect the stroke on the paint layer and merge it once
    PressureCurve sizePressure, opacityPressure;
    float spacing = 0.15f;        // dab spacing as a fraction of the size
    std::string shape;            // shape image or image script; empty: the round shape
    int32_t shapeAngle = 0;
    std::string paper;            // paper grain image or image script; empty: none
    bool operator==(const BrushPreset&) const = default;
};

int brushCount();
// The built-in preset of a number, or null when there is none.
const BrushPreset* brushPreset(int number);

// The edge softness a round dab of dabSize pixels is drawn with: a soft rim about two shape
// pixels wide at the dab's scale, which the engine's truncated distances turn into a one-pixel
// anti-aliased edge, or the brush's own softness when that is wider. The shape is drawn at the
// brush size and sampled at the dab size, so the rim depends on the dab size alone:
// rim = radius * e / 255 = 2 dab pixels gives e = 1020 / dabSize, kept to 1..255.
uint8_t rimSoftness(uint8_t own, int32_t dabSize);
// The edge softness a dab of dabSize of the brush at brushSize is drawn with: the rim for the
// round shape, the brush's own softness for a shape of its own. A new softness re-makes the
// tool, which re-seeds the engine's random sequence; brushes with colour variation or grit
// therefore keep the rim of their full size through a stroke, so their dabs stay random.
uint8_t dabSoftness(const BrushPreset& b, int32_t brushSize, int32_t dabSize);

}  // namespace brushkit
