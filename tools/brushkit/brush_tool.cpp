/*
 * Turns a preset and the host's choices into engine settings and dab placement. applyTool sets up
 * the engine tool once through the ORV_ calls. dabSetting and dabStep give each dab's size,
 * opacity and spacing. DabWalk keeps the last point and the leftover distance between moveTo
 * calls, so dabs stay evenly spaced across segments.
 */
#include "brush_tool.h"

#include <algorithm>
#include <cmath>

#include "orvcore.h"

namespace brushkit {

void applyTool(const BrushPreset& b, int32_t size, int32_t opacity, int32_t density, uint8_t edge) {
    ORV_SetSize(size);
    ORV_SetTool(1.0f, b.gritCellSize, b.gritCellThreshold, b.gritPixelThreshold, edge, b.colorVary, b.gritRepeat,
                b.blendStrength, b.blendPrimary, b.remix, 0, 0, 0, b.paper.c_str(), b.shape.c_str(), b.shapeAngle);
    ORV_SetMixMode(b.mixMode, b.mixAmount);
    // For grit brushes the host's density is capped by the preset's own density.
    ORV_SetDensity(b.gritCellSize ? std::min(density, b.density) : density);
    ORV_SetAlpha(b.usePaintLayer ? 100 : opacity);
}

DabSetting dabSetting(const BrushPreset& b, int32_t size, int32_t opacity, double pressure) {
    // A pressure of 0 or below becomes 1; clamp also caps values above 1.
    pressure = std::clamp(pressure <= 0 ? 1.0 : pressure, 0.0, 1.0);
    DabSetting d;
    // Example: size 20 with a size-curve factor of 0.5 gives 10; the result is never below 1.
    d.size = std::max(1, static_cast<int32_t>(std::lround(size * b.sizePressure.at(pressure))));
    const int32_t base = b.usePaintLayer ? 100 : opacity;
    d.opacity = std::max(1, static_cast<int32_t>(base * b.opacityPressure.at(pressure)));
    return d;
}

double dabStep(const BrushPreset& b, int32_t size) { return std::max(1.0, size * static_cast<double>(b.spacing)); }

void DabWalk::moveTo(double x, double y, double step, const Place& place) {
    if (!started_) {
        place(x, y);
        x_ = x, y_ = y, carry_ = 0, started_ = true;
        return;
    }
    const double dx = x - x_, dy = y - y_, len = std::hypot(dx, dy);
    // The first dab of this segment comes step - carry_ along it. Example: step 4, carry_ 1, len
    // 10 puts dabs at 3 and 7, then t = 11 and carry_ becomes 3. When no dab fits, carry_ grows by
    // len, and t stays positive, so a zero-length segment places nothing.
    double t = step - carry_;
    while (t <= len) {
        place(x_ + dx * t / len, y_ + dy * t / len);
        t += step;
    }
    carry_ = len - (t - step);
    x_ = x, y_ = y;
}

}  // namespace brushkit
