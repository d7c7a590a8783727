/*
 * Fills RGBA images with gradients and draws antialiased ellipses. Both gradient fills compute a
 * position per pixel and look up its colour with gradientColour, which interpolates between the
 * two stops around that position. fillEllipseSmooth scans only the ellipse's bounding rows and
 * columns and estimates coverage by 16 samples per pixel. All of these return without drawing
 * unless the view is valid and has 4 bytes per pixel.
 */
#include "imaging/gradient.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

template <class Position>
void fillGradient(const View8& img, std::span<const GradientStop> stops, Position&& at) {
    if (!img.valid() || img.bytesPerPixel != 4 || stops.empty()) return;
    for (int32_t y = 0; y < img.height; ++y) {
        uint8_t* p = img.row(y);
        for (int32_t x = 0; x < img.width; ++x, p += 4) {
            const Color8 c = gradientColour(stops, at(x, y));
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
}

uint8_t mix(uint8_t a, uint8_t b, double f) noexcept {
    // Rounds to nearest and clamps, so f outside 0 .. 1 still yields a byte.
    return static_cast<uint8_t>(std::clamp(a + f * (b - a) + 0.5, 0.0, 255.0));
}

}  // namespace

Color8 gradientColour(std::span<const GradientStop> stops, double t) noexcept {
    if (stops.empty()) return {};
    // Comparing with > sends NaN here, since any comparison with NaN is false.
    if (!(t > stops.front().position)) return stops.front().colour;  // also NaN
    for (size_t i = 1; i < stops.size(); ++i) {
        const GradientStop &a = stops[i - 1], &b = stops[i];
        if (t > b.position) continue;
        const double span = b.position - a.position;
        // Two stops at the same position give f 1, so the colour steps sharply to the later stop.
        const double f = span > 0 ? (t - a.position) / span : 1.0;
        return {mix(a.colour.r, b.colour.r, f), mix(a.colour.g, b.colour.g, f), mix(a.colour.b, b.colour.b, f),
                mix(a.colour.a, b.colour.a, f)};
    }
    return stops.back().colour;
}

void fillLinearGradient(const View8& rgba, double x1, double y1, double x2, double y2,
                        std::span<const GradientStop> stops) {
    const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    fillGradient(rgba, stops, [&](int32_t x, int32_t y) {
        // Scaled projection: from (0, 0) to (100, 0), pixel (25, 7) gives 100 x 2500 / 10 000 =
        // 25.
        return len2 > 0 ? 100.0 * ((x - x1) * dx + (y - y1) * dy) / len2 : 0.0;
    });
}

void fillRadialGradient(const View8& rgba, double radius, double cx, double cy, std::span<const GradientStop> stops) {
    fillGradient(rgba, stops, [&](int32_t x, int32_t y) {
        return radius > 0 ? 100.0 * std::hypot(x - cx, y - cy) / radius : 100.0;
    });
}

void fillEllipseSmooth(const View8& img, double cx, double cy, double rx, double ry, const Color8& c) {
    if (!img.valid() || img.bytesPerPixel != 4 || !(rx >= 0.5) || !(ry >= 0.5)) return;
    // Only rows and columns the ellipse can reach, clipped to the image.
    const int32_t y0 = static_cast<int32_t>(std::clamp(std::floor(cy - ry - 1), 0.0, double(img.height)));
    const int32_t y1 = static_cast<int32_t>(std::clamp(std::ceil(cy + ry + 1), 0.0, double(img.height - 1)));
    const double irx2 = 1.0 / (rx * rx), iry2 = 1.0 / (ry * ry);
    for (int32_t y = y0; y <= y1 && y < img.height; ++y) {
        // Columns covered at all: the widest extent over the pixel's rows.
        const double ny = std::min(std::fabs(y - cy) - 0.5, ry);
        const double half = ny <= 0 ? rx : rx * std::sqrt(std::max(0.0, 1.0 - ny * ny * iry2));
        const int32_t x0 = static_cast<int32_t>(std::clamp(std::floor(cx - half - 1), 0.0, double(img.width)));
        const int32_t x1 = static_cast<int32_t>(std::clamp(std::ceil(cx + half + 1), 0.0, double(img.width - 1)));
        uint8_t* p = img.pixel(x0, y);
        for (int32_t x = x0; x <= x1 && x < img.width; ++x, p += 4) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                // Offsets -0.375, -0.125, 0.125, 0.375 give a 4 x 4 grid centred in the pixel.
                const double py = y - 0.375 + 0.25 * sy - cy;
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x - 0.375 + 0.25 * sx - cx;
                    inside += px * px * irx2 + py * py * iry2 <= 1.0;
                }
            }
            if (!inside) continue;
            // Alpha scales with the 16 samples, rounded: c.a 255 with 8 inside gives (2040 + 8) /
            // 16 = 128.
            const uint8_t a = static_cast<uint8_t>((c.a * inside + 8) / 16);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            // Taking the larger alpha means a repeated or overlapping draw never lowers coverage.
            p[3] = std::max(p[3], a);
        }
    }
}

}  // namespace orv
