// Registry rows of the artistic, edge and relief operations. Fractional values are real
// values (OpValues::real) taken as 32-bit floats; flags are tested for non-zero.
#include "imaging/op_families.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/artistic.h"
#include "imaging/blur.h"
#include "imaging/relief.h"

namespace orv {
namespace {

using enum OpFamily;

constexpr double kRadian = 3.14159265358979323846 / 180;

float floatIn(const OpValues& v, int32_t index, float fallback, float lo, float hi) {
    const double f = v.real(index, fallback);
    return f >= lo ? (f <= hi ? static_cast<float>(f) : hi) : lo;  // NaN gives lo
}
bool on(const OpValues& v, int32_t index) { return v.value(index, 0) != 0; }

// 3: brush radius, 4: brightness classes, 5: flags (imaging/artistic.h).
bool oilPaintOp(const View8& im, const OpValues& v) { return oilPaint(im, v.value(3, 4), v.value(4, 32), v.value(5, 0)); }
// 3: density 0..100, 4: ink (0 black, else colour), 5: dot radius.
bool stippleOp(const View8& im, const OpValues& v) { return stipple(im, v.value(3, 50), v.value(4, 0), v.value(5, 0)); }
// 3: strength 0..1 (float), 4: flags.
bool watercolourOp(const View8& im, const OpValues& v) {
    return watercolourTint(im, floatIn(v, 3, 0.5f, 0.f, 1.f), v.value(4, 0));
}
// 3: crack width 0..4, 4: cell size, 5: raised tiles.
bool crackleOp(const View8& im, const OpValues& v) { return crackle(im, v.value(3, 0), v.value(4, 20), on(v, 5)); }
// 3: style, 4: coloured ink, 5: density 0..100.
bool scribbleOp(const View8& im, const OpValues& v) { return scribble(im, v.value(3, 0), on(v, 4), v.value(5, 50)); }
// 3: softness, 4: strength, 5: glow (floats 0..1), 6: style.
bool gauzyOp(const View8& im, const OpValues& v) {
    return gauzy(im, floatIn(v, 3, 0.5f, 0.f, 1.f), floatIn(v, 4, 0.5f, 0.f, 1.f), floatIn(v, 5, 0.f, 0.f, 1.f),
                 v.value(6, 0));
}
// 3: cell size, 4: coloured dots.
bool halftoneOp(const View8& im, const OpValues& v) { return halftone(im, v.value(3, 4), on(v, 4)); }
// 3: cell size.
bool mosaicOp(const View8& im, const OpValues& v) { return mosaic(im, v.value(3, 8)); }
// 3: warp, 4: ridge period, 5: invert.
bool fingerprintOp(const View8& im, const OpValues& v) { return fingerprint(im, v.value(3, 0), v.value(4, 3), on(v, 5)); }
// A grey plane: 3: smoothing sigma (float), 4: high threshold as a fraction of 360, the
// Sobel magnitude of a step of about 90 levels (float), 5: low threshold as
// (0.3 + 3 x value5) of the high.
bool cannyOp(const View8& im, const OpValues& v) {
    if (im.bytesPerPixel != 1) return false;
    std::vector<uint8_t> grey = greyOfView(im);
    const View8 g = View8::packed(grey.data(), im.width, im.height, 1);
    if (!gaussianBlur(g, floatIn(v, 3, 1.f, 0.f, 100.f))) return false;
    const double high = floatIn(v, 4, 0.3f, 0.f, 1.f) * 360.0;
    const double low = high * (0.3 + 3.0 * floatIn(v, 5, 0.f, 0.f, 0.2333f));
    std::vector<uint8_t> edges(grey.size());
    if (!cannyEdges(grey.data(), edges.data(), im.width, im.height, low, high)) return false;
    for (int32_t y = 0; y < im.height; ++y) std::copy_n(&edges[size_t(y) * im.width], im.width, im.row(y));
    return true;
}
// Colour lit by its own relief: 3: azimuth, 4: elevation (radians, floats), 5: depth.
bool embossOp(const View8& im, const OpValues& v) {
    std::vector<uint8_t> grey = greyOfView(im);
    return embossColour(im, grey.data(), floatIn(v, 3, 2.36f, -1e4f, 1e4f), floatIn(v, 4, 0.79f, -1e4f, 1e4f),
                        std::clamp(v.value(5, 10), 0, 10000));
}
// Colour lit by the relief held in the alpha channel (a height map of another picture; the
// alpha itself is left): 3: azimuth, 4: elevation (radians, floats), 5: depth.
bool embossByAlphaOp(const View8& im, const OpValues& v) {
    std::vector<uint8_t> height(static_cast<size_t>(im.width) * static_cast<size_t>(im.height));
    for (int32_t y = 0; y < im.height; ++y)
        for (int32_t x = 0; x < im.width; ++x) height[static_cast<size_t>(y) * im.width + x] = im.pixel(x, y)[3];
    return embossColour(im, height.data(), floatIn(v, 3, 2.36f, -1e4f, 1e4f), floatIn(v, 4, 0.79f, -1e4f, 1e4f),
                        std::clamp(v.value(5, 10), 0, 10000));
}
// Grey relief: 3: depth, 4: azimuth, 5: elevation (degrees), 7: colour kept 0..100 %.
bool embossReliefOp(const View8& im, const OpValues& v) {
    return embossGrey(im, v.value(4, 135) * kRadian, v.value(5, 45) * kRadian, std::clamp(v.value(3, 10), 0, 10000),
                      v.value(7, 0));
}
// Colour lit by its relief from the top left at 45 degrees: 3: depth, 4: 1 + the blur
// radius that softens the height, 5: brightness offset in half-levels.
bool bumpOp(const View8& im, const OpValues& v) {
    std::vector<uint8_t> grey = greyOfView(im);
    const View8 g = View8::packed(grey.data(), im.width, im.height, 1);
    if (!boxBlur(g, std::clamp(v.value(4, 1), 1, 101) - 1)) return false;
    if (!embossColour(im, grey.data(), 135 * kRadian, 45 * kRadian, std::clamp(v.value(3, 10), 0, 10000))) return false;
    const int32_t lift = std::clamp(v.value(5, 0), -255, 255) * 2;
    if (lift == 0) return true;
    const int32_t colours = im.bytesPerPixel == 4 ? 3 : im.bytesPerPixel;
    for (int32_t y = 0; y < im.height; ++y)
        for (int32_t x = 0; x < im.width; ++x)
            for (int32_t c = 0; c < colours; ++c) {
                uint8_t* p = im.pixel(x, y) + c;
                *p = static_cast<uint8_t>(std::clamp(*p + lift, 0, 255));
            }
    return true;
}
// 3: width, 6: highlight, 7: shadow (0..255), 8: curve, 10: light angle in degrees; values
// 4, 5 and 9 are accepted and change nothing.
bool bevelOp(const View8& im, const OpValues& v) {
    return shadeBevel(im, std::clamp(v.value(3, 10), 0, 1 << 20), v.value(6, 128), v.value(7, 128), v.value(8, 0),
                      v.value(10, 135));
}
// 3: gain (x / 64), 4: threshold, 5: original kept 0..100 %.
bool edgeOp(const View8& im, const OpValues& v) { return edgeDetect(im, v.value(3, 64), v.value(4, 0), v.value(5, 0)); }

// name, family, script id (0: not offered to scripts), forms, run
constexpr uint8_t kColour = kRgb24 | kRgba32, kAny = kGrey8 | kRgb24 | kRgba32;
constexpr ImageOp kRows[] = {
    {"Oil Paint", Artistic, 0, kAny, oilPaintOp},
    {"Stipple", Artistic, 0, kAny, stippleOp},
    {"Watercolor Tint", Artistic, 0, kGrey8 | kRgb24, watercolourOp},
    {"Crackle", Artistic, 0, kAny, crackleOp},
    {"Scribble", Artistic, 0, kAny, scribbleOp},
    {"Gauzy", Artistic, 0, kAny, gauzyOp},
    {"Halftone", Artistic, 0, kAny, halftoneOp},
    {"Mosaic", Artistic, 0, kAny, mosaicOp},
    {"Fingerprint", Artistic, 0, kGrey8, fingerprintOp},
    {"Canny Edges", Edge, 0, kGrey8, cannyOp},
    {"Edge Detect", Edge, 19, kAny, edgeOp},
    {"Emboss", Relief, 0, kAny, embossOp},
    {"Emboss By Alpha Relief", Relief, 0, kRgba32, embossByAlphaOp},
    {"Emboss Relief", Relief, 23, kAny, embossReliefOp},
    {"Bump", Relief, 27, kAny, bumpOp},
    {"Shade Bevel", Relief, 0, kAny, bevelOp},
};

}  // namespace

std::span<const ImageOp> artisticEdgeReliefOps() noexcept { return kRows; }

}  // namespace orv
