// Registry rows of the blur, sharpen and noise operations. Channel sets are bit masks,
// bit 0 red .. bit 3 alpha (15 every channel); fractional values are real values
// (OpValues::real) taken as 32-bit floats.
#include "imaging/op_families.h"

#include <algorithm>
#include <cstdint>

#include "imaging/blur.h"
#include "imaging/motion_blur.h"
#include "imaging/noise.h"
#include "imaging/sharpen.h"

namespace orv {
namespace {

using enum OpFamily;

uint32_t chans(const OpValues& v, int32_t index) { return static_cast<uint32_t>(v.value(index, kAllChannels)); }
// Radii are bounded so a wild value cannot ask for a kernel larger than any page.
int32_t radius(const OpValues& v, int32_t index, int32_t fallback) { return std::clamp(v.value(index, fallback), 0, 1000); }
float clampedFloat(const OpValues& v, int32_t index, float fallback, float lo, float hi) {
    const double f = v.real(index, fallback);
    return f >= lo ? (f <= hi ? static_cast<float>(f) : hi) : lo;  // NaN gives lo
}

// 3: radius, 4: channels. The mean of the (2r + 1)^2 square.
bool blurOp(const View8& im, const OpValues& v) { return boxBlur(im, radius(v, 3, 1), chans(v, 4)); }
// 3: radius (at least 1), 4: strength 0..1 (float), 5: channels. Three box passes (close to
// a Gaussian) mixed in at 50 % + strength / 2: always a stronger blur than "Blur".
bool blurMoreOp(const View8& im, const OpValues& v) {
    const double mix = 0.5 + clampedFloat(v, 4, 1.f, 0.f, 1.f) * 0.5;
    return sharpenByBox(im, std::max(radius(v, 3, 1), 1), -mix, chans(v, 5), 3);
}
// 3: radius in pixels (float), 4: channels. A Gaussian of standard deviation radius / 2,
// so the weight has fallen to about an eighth at the radius.
bool gaussianBlurOp(const View8& im, const OpValues& v) {
    return gaussianBlur(im, clampedFloat(v, 3, 1.f, 0.f, 2000.f) * 0.5, chans(v, 4));
}
// 3: angle in degrees (float), 4: length (float), 5: sample density 0..100, 6: 0 a straight
// streak, 1 a spin about the centre (length in degrees), 2 a zoom (length in percent).
bool motionBlurOp(const View8& im, const OpValues& v) {
    const int32_t kind = v.value(6, 0);
    if (kind < 0 || kind > 2) return false;
    return streakBlur(im, static_cast<StreakKind>(kind), clampedFloat(v, 3, 0.f, -1e6f, 1e6f),
                      clampedFloat(v, 4, 0.f, 0.f, 1e6f), v.value(5, 0));
}
bool medianOp(const View8& im, const OpValues& v) { return medianFilter(im, radius(v, 3, 1), chans(v, 4)); }
bool maximumOp(const View8& im, const OpValues& v) { return rankFilter(im, radius(v, 3, 1), true, chans(v, 4)); }
bool minimumOp(const View8& im, const OpValues& v) { return rankFilter(im, radius(v, 3, 1), false, chans(v, 4)); }
bool midpointOp(const View8& im, const OpValues& v) { return midpointFilter(im, radius(v, 3, 1), chans(v, 4)); }
bool geometricMeanOp(const View8& im, const OpValues& v) { return geometricMeanFilter(im, radius(v, 3, 1), chans(v, 4)); }
bool harmonicMeanOp(const View8& im, const OpValues& v) { return harmonicMeanFilter(im, radius(v, 3, 1), chans(v, 4)); }
// 3: radius, 5: threshold 0.1..25 (float), 6: colour scale: the colour sigma is
// threshold / 25 x scale levels, the spatial sigma the radius.
bool surfaceBlurOp(const View8& im, const OpValues& v) {
    const double sigma = clampedFloat(v, 5, 1.f, 0.1f, 25.f) / 25.0 * std::clamp(v.value(6, 135), 1, 1000);
    return bilateralFilter(im, std::min(radius(v, 3, 1), 50), sigma);
}
// 3: channels.
bool despeckleOp(const View8& im, const OpValues& v) { return despeckle(im, chans(v, 3)); }
// 3: mode (imaging/sharpen.h: bit 0 odd rows, bit 2 interpolate).
bool deinterlaceOp(const View8& im, const OpValues& v) { return deinterlace(im, v.value(3, 5)); }
// 3: radius, 4: threshold (levels), 5: amount 0..1 (float), 6: channels.
bool dustOp(const View8& im, const OpValues& v) {
    return dustAndScratches(im, std::max(radius(v, 3, 2), 1), v.value(4, 0), clampedFloat(v, 5, 1.f, 0.f, 1.f),
                            chans(v, 6));
}
// 3: strength 0..100 (v + strength / 25 x (v - 3 x 3 mean)), 4: channels.
bool sharpenOp(const View8& im, const OpValues& v) {
    return sharpenByBox(im, 1, std::clamp(v.value(3, 50), 0, 1000) / 25.0, chans(v, 4));
}
// 3: radius (at least 1), 4: strength 0..1 (float): v + (1 + 3 strength)(v - box mean),
// 5: channels.
bool sharpenMoreOp(const View8& im, const OpValues& v) {
    return sharpenByBox(im, std::max(radius(v, 3, 1), 1), 1.0 + 3.0 * clampedFloat(v, 4, 0.5f, 0.f, 1.f), chans(v, 5));
}
// 3: amount in percent, 4: radius 0..1 (float; the Gaussian's sigma is 0.5 + 9.5 radius
// pixels), 5: threshold in levels (float), 6: channels.
bool unsharpOp(const View8& im, const OpValues& v) {
    const double sigma = 0.5 + 9.5 * clampedFloat(v, 4, 0.1f, 0.f, 100.f);
    return unsharpMask(im, sigma, std::clamp(v.value(3, 100), 0, 1000) / 100.0, clampedFloat(v, 5, 0.f, 0.f, 255.f),
                       chans(v, 6));
}
// 3: amount 0..20000, 4: grey grain when non-zero, 5: channels, 6: seed.
template <NoiseKind K>
bool noiseOp(const View8& im, const OpValues& v) {
    return addNoise(im, K, v.value(3, 2000), v.value(4, 0) != 0, chans(v, 5), static_cast<uint32_t>(v.value(6, 0)));
}

// name, family, script id (0: not offered to scripts), forms, run
constexpr uint8_t kAny = kGrey8 | kRgb24 | kRgba32;
constexpr ImageOp kRows[] = {
    {"Blur", Blur, 0, kAny, blurOp},
    {"Blur More", Blur, 0, kAny, blurMoreOp},
    {"Gaussian Blur", Blur, 0, kAny, gaussianBlurOp},
    {"Motion Blur", Blur, 0, kAny, motionBlurOp},
    {"Median", Blur, 0, kAny, medianOp},
    {"Maximum", Blur, 25, kAny, maximumOp},
    {"Minimum", Blur, 26, kAny, minimumOp},
    {"Midpoint", Blur, 0, kAny, midpointOp},
    {"Geometric Mean", Blur, 0, kAny, geometricMeanOp},
    {"Harmonic Mean", Blur, 0, kAny, harmonicMeanOp},
    {"Surface Blur", Blur, 0, kGrey8 | kRgb24, surfaceBlurOp},
    {"Despeckle", Blur, 0, kAny, despeckleOp},
    {"Deinterlace", Blur, 0, kAny, deinterlaceOp},
    {"Dust and Scratches", Blur, 0, kAny, dustOp},
    {"Sharpen", Sharpen, 0, kAny, sharpenOp},
    {"Sharpen More", Sharpen, 0, kAny, sharpenMoreOp},
    {"Unsharp Mask", Sharpen, 0, kAny, unsharpOp},
    {"Add Gaussian Noise", Noise, 0, kAny, noiseOp<NoiseKind::Gaussian>},
    {"Add Negative Exponential Noise", Noise, 0, kAny, noiseOp<NoiseKind::NegativeExponential>},
    {"Add Rayleigh Noise", Noise, 0, kAny, noiseOp<NoiseKind::Rayleigh>},
    {"Add Uniform Noise", Noise, 0, kAny, noiseOp<NoiseKind::Uniform>},
};

}  // namespace

std::span<const ImageOp> blurSharpenNoiseOps() noexcept { return kRows; }

}  // namespace orv
