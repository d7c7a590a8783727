// How a host turns a brush preset into the engine's tool and a pen path into dabs: the
// settings calls, the dab size and opacity a pressure gives, and the walk that places dabs
// along a path at the brush's spacing. orvpaint's script player and orvstudio's strokes both
// paint through these.
#pragma once
#include <cstdint>
#include <functional>

#include "brushes.h"

namespace brushkit {

// The largest brush: the engine's widest dab footprint (the page's brush buffers are made for it).
inline constexpr int32_t kMaxBrush = 999;

// Configures the engine's tool for the preset at size (edge: the softness the shape is drawn
// with, see dabSoftness), with the stroke opacity and grit density the host chose. A brush
// that collects on the paint layer paints its dabs at full opacity; the layer carries the rest.
void applyTool(const BrushPreset& b, int32_t size, int32_t opacity, int32_t density, uint8_t edge);

// The dab a pressure gives: size by the brush's size curve, opacity percent by its opacity
// curve (at least 1). A pressure of 0 or below counts as full pressure (a mouse).
struct DabSetting {
    int32_t size = 1;
    int32_t opacity = 100;
};
DabSetting dabSetting(const BrushPreset& b, int32_t size, int32_t opacity, double pressure);

// Places dabs along a path: the first point gets a dab, then one every `step` pixels of path
// length, the distance left over carried into the next segment.
class DabWalk {
public:
    using Place = std::function<void(double x, double y)>;
    void reset() { started_ = false; }
    bool started() const { return started_; }
    void moveTo(double x, double y, double step, const Place& place);

private:
    bool started_ = false;
    double x_ = 0, y_ = 0, carry_ = 0;
};

// The dab spacing of a brush at a size: the brush's spacing fraction of the size, at least 1 pixel.
double dabStep(const BrushPreset& b, int32_t size);

}  // namespace brushkit
