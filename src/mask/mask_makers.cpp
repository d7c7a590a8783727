/*
 * Builds selections by testing each pixel of a page-sized host buffer and writing a mask value
 * only where the test holds. Every maker except maskFromDiffRgba passes a per-pixel predicate to
 * selectWhere, with the value from maskFromStrength. The range makers first reject tolerances
 * outside 0..100 and turn the rest into a byte limit with rangeLimit8, and the hue makers compare
 * angles through hueWithin.
 */
#include "mask/mask_makers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "colour/colour_models.h"
#include "core/page.h"
#include "core/pixel_views.h"
#include "mask/mask_buffer.h"
#include "mask/mask_grey.h"

namespace orv {

namespace {

// Writes value into the mask wherever selected(pixel bytes) holds, over a page-sized packed
// buffer of bytesPerPixel bytes a pixel. The store is unconditional (old or new value) so the
// loop has no data-dependent branch and can be vectorised; predicates combine their tests
// with & for the same reason.
template <int BytesPerPixel, class Pred>
void selectWhere(Page& page, const uint8_t* buf, uint16_t value, Pred&& selected) noexcept {
    uint16_t* m = pageMask(page);
    if (!m || !buf) return;
    const size_t n = page.pixelCount();
    // buf is read for pixelCount pixels of BytesPerPixel bytes each, so the caller's buffer must
    // be at least that long.
    for (size_t i = 0; i < n; ++i) m[i] = selected(buf + i * BytesPerPixel) ? value : m[i];
}

// A reference level of the range makers brought into -512..767. Pixel levels are 0..255 and
// the range limit at most 256, so a reference beyond those bounds matches nothing either way;
// clamping it first keeps every difference far from overflow without changing a result.
int32_t rangeReference(int64_t v) noexcept { return static_cast<int32_t>(std::clamp<int64_t>(v, -512, 767)); }

}  // namespace

bool hueWithin(double h, double h0, double limit) noexcept {
    // Each difference is truncated toward zero before the test, so 10.9 degrees passes a limit of
    // 10. Across the wrap, h = 5 and h0 = 355 give h - (h0 - 360) = 10, and h = 355 and h0 = 5
    // give h - 360 - h0 = -10; both are within a limit of 10.
    return std::fabs(std::trunc(h - h0)) <= limit || std::fabs(std::trunc(h - (h0 - 360))) <= limit ||
           std::fabs(std::trunc(h - 360 - h0)) <= limit;
}

void maskFromRgbaColor(Page& page, const uint8_t* rgba, Rgb c, int32_t a) noexcept {
    // Pixel bytes are compared as int with the int32 channels, so a colour channel outside 0..255
    // matches no pixel.
    selectWhere<4>(page, rgba, maskFromStrength(a), [c](const uint8_t* p) { return (p[0] == c.r) & (p[1] == c.g) & (p[2] == c.b); });
}

void maskFromRgb24Color(Page& page, const uint8_t* rgb, Rgb c, int32_t a) noexcept {
    selectWhere<3>(page, rgb, maskFromStrength(a), [c](const uint8_t* p) { return (p[0] == c.r) & (p[1] == c.g) & (p[2] == c.b); });
}

void maskFromRgbaColorDistance(Page& page, const uint8_t* rgba, Rgb c, uint32_t maxDistanceSq, int32_t a) noexcept {
    // The channels are cast to bytes here, so a value outside 0..255 keeps only its low byte.
    const Color8 ref{uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255};
    selectWhere<4>(page, rgba, maskFromStrength(a),
                   [&ref, maxDistanceSq](const uint8_t* p) { return colorDistanceSq(p, 4, ref) <= maxDistanceSq; });
}

void maskFromRgbaColorRange(Page& page, const uint8_t* rgba, Rgb c, int32_t tolerance, int32_t a) noexcept {
    if (!validTolerancePercent(tolerance)) return;
    const int32_t T = rangeLimit8(tolerance);
    c = {rangeReference(c.r), rangeReference(c.g), rangeReference(c.b)};
    selectWhere<4>(page, rgba, maskFromStrength(a), [c, T](const uint8_t* p) {
        return (std::abs(p[0] - c.r) <= T) & (std::abs(p[1] - c.g) <= T) & (std::abs(p[2] - c.b) <= T);
    });
}

void maskFromRgbaAlphaRange(Page& page, const uint8_t* rgba, int32_t alpha, int32_t tolerance, int32_t a) noexcept {
    if (!validTolerancePercent(tolerance)) return;
    const int32_t T = rangeLimit8(tolerance);
    alpha = rangeReference(alpha);
    selectWhere<4>(page, rgba, maskFromStrength(a), [alpha, T](const uint8_t* p) { return std::abs(p[3] - alpha) <= T; });
}

void maskFromRgbaLuminanceRange(Page& page, const uint8_t* rgba, Rgb c, int32_t tolerance, int32_t a) noexcept {
    if (!validTolerancePercent(tolerance)) return;
    const int32_t T = rangeLimit8(tolerance);
    // Both means divide by 3 with truncation: 10, 11 and 13 give 34 / 3 = 11.
    const int32_t ref = rangeReference((int64_t(c.r) + c.g + c.b) / 3);
    selectWhere<4>(page, rgba, maskFromStrength(a), [ref, T](const uint8_t* p) {
        return std::abs((p[0] + p[1] + p[2]) / 3 - ref) <= T;
    });
}

void maskFromRgbaHueRange(Page& page, const uint8_t* rgba, Rgb c, int32_t tolerance, int32_t a) noexcept {
    if (!validTolerancePercent(tolerance)) return;
    // The limit is cut to whole degrees: tolerance 50 gives 90, and 33 gives 59.4, cut to 59.
    const double limit = static_cast<int32_t>(tolerance * 1.8);
    double h0, sat, val;
    RgbToHsv(c.r, c.g, c.b, h0, sat, val);
    selectWhere<4>(page, rgba, maskFromStrength(a), [h0, limit](const uint8_t* p) {
        double h, ps, pv;
        // Only the hue takes part; saturation and value are computed and then ignored.
        RgbToHsv(p[0], p[1], p[2], h, ps, pv);
        return hueWithin(h, h0, limit);
    });
}

void maskFromRgbaHslRange(Page& page, const uint8_t* rgba, Rgb c, const HslTolerance& t, int32_t a) noexcept {
    // The hue tolerance is a fraction scaled to degrees, so 0.5 gives 90.
    const double limit = t.hue * 180;
    double h0, s0, l0;
    RgbToHsl(c.r, c.g, c.b, h0, s0, l0);
    selectWhere<4>(page, rgba, maskFromStrength(a), [&](const uint8_t* p) {
        double h, ps, pl;
        RgbToHsl(p[0], p[1], p[2], h, ps, pl);
        // All three tests must hold; saturation and lightness use plain absolute differences,
        // without the wrap that hue gets.
        return hueWithin(h, h0, limit) && std::fabs(ps - s0) <= t.saturation && std::fabs(pl - l0) <= t.lightness;
    });
}

void maskFromFloodMap(Page& page, const uint8_t* map, int32_t a) noexcept {
    // Only map bytes equal to 1 select; other nonzero bytes do not.
    selectWhere<1>(page, map, maskFromStrength(a), [](const uint8_t* p) { return *p == 1; });
}

void maskFromDiffRgba(Page& page, const uint8_t* rgba1, const uint8_t* rgba2, int32_t value) noexcept {
    uint16_t* m = pageMask(page);
    if (!m || !rgba1 || !rgba2) return;
    const uint16_t v = static_cast<uint16_t>(value);
    // value is written as given rather than through maskFromStrength, and only at pixels whose
    // four bytes differ.
    for (size_t i = 0, n = page.pixelCount(); i < n; ++i)
        if (std::memcmp(rgba1 + 4 * i, rgba2 + 4 * i, 4) != 0) m[i] = v;
}

}  // namespace orv
