/*
 * Applies one push-warp stroke by copying src into dst row by row, then resampling only the pixels
 * inside a disc around the stroke's end point. The sample helper performs the bilinear read.
 */
#include "imaging/push_warp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

namespace {

// Bilinear sample of a 4-byte image at (x, y), positions outside read the nearest edge.
void sample(const View8& img, double x, double y, uint8_t* out) {
    x = std::clamp(x, 0.0, double(img.width - 1));
    y = std::clamp(y, 0.0, double(img.height - 1));
    // After clamping, x and y are non-negative, so the truncation is a floor.
    const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
    const int32_t x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const double fx = x - x0, fy = y - y0;
    const uint8_t *a = img.pixel(x0, y0), *b = img.pixel(x1, y0), *c = img.pixel(x0, y1), *d = img.pixel(x1, y1);
    for (int k = 0; k < 4; ++k) {
        const double top = a[k] + fx * (b[k] - a[k]), bottom = c[k] + fx * (d[k] - c[k]);
        out[k] = static_cast<uint8_t>(std::clamp(top + fy * (bottom - top) + 0.5, 0.0, 255.0));
    }
}

}  // namespace

bool pushWarp(const View8& src, const View8& dst, double fromX, double fromY, double toX, double toY) {
    if (!src.valid() || !dst.valid() || src.bytesPerPixel != 4 || dst.bytesPerPixel != 4 || src.width != dst.width ||
        src.height != dst.height || !std::isfinite(fromX) || !std::isfinite(fromY) || !std::isfinite(toX) || !std::isfinite(toY))
        return false;
    const double mx = toX - fromX, my = toY - fromY;
    // The radius grows with the stroke and is at least 1, so R * R is never zero.
    const double R = 2.0 * std::hypot(mx, my) + 1.0;
    for (int32_t y = 0; y < src.height; ++y) {
        std::memcpy(dst.row(y), src.row(y), static_cast<size_t>(src.width) * 4);
        const double dy = y - toY;
        if (std::fabs(dy) >= R) continue;
        const double half = std::sqrt(R * R - dy * dy);
        const int32_t x0 = static_cast<int32_t>(std::clamp(std::ceil(toX - half), 0.0, double(src.width)));
        // Clamping to -1 and width leaves x0 > x1, an empty loop, when the disc misses the row's
        // pixels.
        const int32_t x1 = static_cast<int32_t>(std::clamp(std::floor(toX + half), -1.0, double(src.width - 1)));
        for (int32_t x = x0; x <= x1; ++x) {
            const double dx = x - toX, d2 = (dx * dx + dy * dy) / (R * R);
            if (d2 >= 1.0) continue;
            // Weight 1 at the end point reads src at the start point. For from (10, 10) and to
            // (13, 14), R is 11, and a pixel 5.5 to the right of the end point has d2 0.25 and
            // weight 0.5625.
            const double w = (1.0 - d2) * (1.0 - d2);
            sample(src, x - mx * w, y - my * w, dst.pixel(x, y));
        }
    }
    return true;
}

}  // namespace orv
