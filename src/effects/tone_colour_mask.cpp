// Recipes of the tone, colour and mask effects. The single-form built-in filters of this
// family ("Hyper Contrast", "Adjust Lab", "Channel", ...) are catalogue rows over
// builtinForm and need nothing here. Real numbers reach the imaging operations rounded to
// the nearest millionth (roundToMillionth); t(x) is trunc32.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "colour/colour_models.h"
#include "core/blend_ids.h"
#include "core/work_buffers.h"
#include "effects/catalogue.h"
#include "colour/buffer_adjust.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/page_effects.h"
#include "effects/recipes.h"
#include "imaging/channels.h"
#include "imaging/tone.h"
#include "mask/mask_buffer.h"
#include "mask/mask_makers.h"

namespace orv {
namespace {

View8 pageView(EffectRun& run, uint8_t* p, int32_t bytesPerPixel) noexcept {
    return p ? View8::packed(p, run.W(), run.H(), bytesPerPixel) : View8{};
}

// t(pct x 2.559): a slider as a byte level (1000 gives 255).
int32_t level(float pct) noexcept { return trunc32(pct * 2.559); }

// Values 3 and 4 (and 7 when channels is not negative) of the histogram and threshold rows.
OpValues rangeValues(double lo, double hi, int32_t channels = -1) {
    OpValues v;
    v.setReal(3, lo), v.setReal(4, hi);
    if (channels >= 0) v.set(7, channels);
    return v;
}

// The two forms of "Contrast Mask". Style 0: the registry's contrast mask on source32 with
// the flag byte and radius pct1 x (1/18) + 2. Otherwise an inverted copy (destination32),
// premultiplied, blurred with radius pct1 x 0.4 + 0.6 into source32, unpremultiplied and
// merged in soft light at full opacity.
void contrastMaskSteps(EffectRun& run, int32_t flagByte) {
    refresh(run);
    if (run.call.style1 == 0) {
        OpValues v;
        v.set(3, flagByte);
        v.setReal(4, roundToMillionth(run.pct(1) * (1.0 / 18) + 2));
        if (runOp("Contrast Mask", pageView(run, run.S(), 4), v)) loadLayer32(run, run.S());
        return;
    }
    bf(run, "Invert", 0, 0, 0, 0);
    premultiplyPage(run, run.D());
    std::memcpy(run.S(), run.D(), run.page.pixelCount() * 4);
    // The blur family takes its radius as the bit pattern of a 32-bit float, and channels.
    OpValues blur;
    blur.setReal(3, static_cast<float>(run.pct(1) * 0.4 + 0.6));
    blur.set(4, 15);
    if (!runOp("Gaussian Blur", pageView(run, run.S(), 4), blur)) return;
    unpremultiplyPage(run, run.S());
    mergeStep(run, run.S(), kBlendSoftLight, 255);
}

}  // namespace

void photoPopSteps(EffectRun& run, int32_t contrast, double saturation, int32_t flag) {
    // 1. The layer as RGB, sharpened (amount 5, radius 7) into destination24 and loaded.
    if (run.rgbBuffers()) {
        uint8_t* s24 = run.page.work.src24.data();
        uint8_t* d24 = run.page.work.dst24.data();
        std::memcpy(d24, s24, run.page.pixelCount() * 3);
        OpValues sharpen;
        sharpen.set(3, 5), sharpen.set(4, 7);
        if (runOp("Sharpen", pageView(run, d24, 3), sharpen)) loadLayer24(run, d24);
    }
    freeSrcBuffer24(run.page);
    freeDstBuffer24(run.page);
    // 2, 3. Hyper contrast passes from source32 as the caller left it.
    if ((flag & 0xFF) == 1) {
        bf(run, "Hyper Contrast", 0, 1, 0, 0);
        loadLayer32(run, run.D());
        refresh(run);
    }
    bf(run, "Hyper Contrast", 0, contrast, 0, 0);
    loadLayer32(run, run.D());
    refresh(run);
    // 4. Saturation by sat(saturation).
    refresh(run);
    OpValues v;
    v.setReal(3, roundToMillionth(saturation > 50 ? (saturation - 50) * 0.02 * 2 + 1 : saturation * 0.02 * 3 - 2));
    if (runOp("Saturation", pageView(run, run.S(), 4), v)) loadLayer32(run, run.S());
}

// In-place form over the registry's "Levels". Input range lo = t(pct1 x 2.559) and
// hi = t(pct2 x 2.559), both as bytes; output range from t(pct3 x 2.559) as a byte to
// t(pct4 x 2.559). Flags 1..4 (low byte non-zero) choose red, green, blue and alpha.
void levelsRecipe(EffectRun& run) {
    uint32_t channels = 0;
    for (int i = 0; i < 4; ++i)
        if (flagSet(run.call.flags[i])) channels |= 1u << i;
    OpValues v;
    v.set(3, static_cast<uint8_t>(trunc32(run.pct(1) * 2.559)));
    v.set(4, static_cast<uint8_t>(trunc32(run.pct(2) * 2.559)));
    v.set(5, static_cast<uint8_t>(trunc32(run.pct(3) * 2.559)));
    v.set(6, trunc32(run.pct(4) * 2.559));
    v.set(7, static_cast<int32_t>(channels));
    inPlaceForm(run, v);
}

// Brightness pct1 x 0.01 x 2 - 1 and contrast pct2 x 0.01 x 2 - 1, both -1..1.
void brightnessContrastRecipe(EffectRun& run) {
    OpValues v;
    v.setReal(3, roundToMillionth(run.pct(1) * 0.01 * 2 - 1));
    v.setReal(4, roundToMillionth(run.pct(2) * 0.01 * 2 - 1));
    inPlaceForm(run, v);
}

// Gamma pct1 x 0.01 x 2 (0..2).
void gammaRecipe(EffectRun& run) {
    OpValues v;
    v.setReal(3, roundToMillionth(run.pct(1) * 0.01 * 2));
    inPlaceForm(run, v);
}

// Equalised onto t(pct1 x 2.559) .. t(pct2 x 2.559), channel set 15.
void histogramEqualizeRecipe(EffectRun& run) { inPlaceForm(run, rangeValues(level(run.pct(1)), level(run.pct(2)), 15)); }

// Stretched between tails of pct1 and pct2 per cent (brightness, or HSL lightness).
void histogramStretchRecipe(EffectRun& run) { inPlaceForm(run, rangeValues(roundToMillionth(run.pct(1)), roundToMillionth(run.pct(2)))); }

// The same, each channel on its own histogram, channel set 15.
void channelStretchRecipe(EffectRun& run) {
    inPlaceForm(run, rangeValues(roundToMillionth(run.pct(1)), roundToMillionth(run.pct(2)), 15));
}

// Brightness in t(pct1 x 2.5500000000000003) .. t(pct2 x 2.5500000000000003) becomes white.
void thresholdRecipe(EffectRun& run) {
    constexpr double k = 2.5500000000000003;
    inPlaceForm(run, rangeValues(trunc32(run.pct(1) * k), trunc32(run.pct(2) * k), 15));
}

// "Posterize", "Solarize", "Negative": the RGB form in place with the operation's defaults.
void rgbInPlaceRecipe(EffectRun& run) { rgbForm(run, OpValues{}, true); }

void contrastMaskRecipe(EffectRun& run) { contrastMaskSteps(run, run.call.flags[0] & 0xFF); }

// Refresh, then the photo pop with contrast slider1, saturation pct2 and flag1.
void photoPopRecipe(EffectRun& run) {
    refresh(run);
    photoPopSteps(run, run.call.sliders[0], run.pct(2), run.call.flags[0]);
}

// "Contrast Mask" with flag byte 0; refresh; the photo pop with contrast slider2 and
// saturation pct3; then grey, inverted and value-blurred (1000, 1000 - slider4) copies in
// destination32, merged as the row says (Texturize, 255).
void photoDetailerRecipe(EffectRun& run) {
    contrastMaskSteps(run, 0);
    refresh(run);
    photoPopSteps(run, run.call.sliders[1], run.pct(3), 0);
    bf(run, "Grayscale", 0, 0, 0, 0);
    bf(run, "Invert", 1, 0, 0, 0);
    const int64_t blurB = 1000LL - run.call.sliders[3];  // no overflow for the smallest slider
    bf(run, "Value Blur", 1, 1000, static_cast<int32_t>(std::clamp<int64_t>(blurB, INT32_MIN, INT32_MAX)), 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// Image script 28 with values 3, 4, 5 = t(pct1 x 2.559), t(pct2 x 2.559), t(pct3 x 2.559).
void colorizeRecipe(EffectRun& run) {
    ScriptEffect e{run.entry.scriptId, {}};
    for (int i = 0; i < 3; ++i) e.set(3 + i, level(run.pct(1 + i)));
    scriptForm(run, std::span<const ScriptEffect>(&e, 1));
}

// Nine shifts start at 0; flag1, flag2, flag3 (each when 1) set the shadows, midtones and
// highlights to t(pct1 - 50), t(pct2 - 50), t(pct3 - 50); value 10 is t(pct4 - 50) always.
void colourBalanceRecipe(EffectRun& run) {
    OpValues v;
    for (int range = 0; range < 3; ++range)
        for (int c = 0; c < 3; ++c)
            v.set(1 + range * 3 + c, flagIs1(run.call.flags[range]) ? trunc32(run.pct(1 + c) - 50.0) : 0);
    v.set(10, trunc32(run.pct(4) - 50.0));
    inPlaceForm(run, v);
}

// refresh; shift source32 by hue t(pct1 x 3.6 - 180) degrees, saturation t(pct2 x 2 - 100)
// and lightness (value) t(pct3 x 2 - 100) per cent; load source32.
void adjustHslRecipe(EffectRun& run) {
    refresh(run);
    hslAdjustBuffer(run.S(), run.W(), run.H(), trunc32(run.pct(1) * 3.6 - 180), trunc32(run.pct(2) * 2.0 - 100),
                    trunc32(run.pct(3) * 2.0 - 100));
    loadLayer32(run, run.S());
}
void adjustHsvRecipe(EffectRun& run) {
    refresh(run);
    hsvAdjustBuffer(run.S(), run.W(), run.H(), trunc32(run.pct(1) * 3.6 - 180), trunc32(run.pct(2) * 2.0 - 100),
                    trunc32(run.pct(3) * 2.0 - 100));
    loadLayer32(run, run.S());
}

// Saturation factor (pct1 - 50) x 0.02 x 9 + 1 above 50 (1..10), else pct1 x 0.02 x 11 - 10
// (-10..1).
void hyperSaturationRecipe(EffectRun& run) {
    const double p = run.pct(1);
    OpValues v;
    v.setReal(3, roundToMillionth(p > 50 ? (p - 50) * 0.02 * 9 + 1 : p * 0.02 * 11 - 10));
    inPlaceForm(run, v);
}

// Hue turned by t(pct1 x 0.01 x 360 - 180) degrees.
void tintRecipe(EffectRun& run) {
    OpValues v;
    v.set(3, trunc32(run.pct(1) * 0.01 * 360 - 180));
    inPlaceForm(run, v);
}

// The colour word t(pct3) << 16 | t(pct2) << 8 | t(pct1): each channel 0..100 at the slider
// ends, so the middle tone is dark. Shifted as unsigned, so out-of-range sliders only
// overlap bits.
void duotoneRecipe(EffectRun& run) {
    const auto t = [&](int i) { return static_cast<uint32_t>(trunc32(run.pct(i))); };
    OpValues v;
    v.set(3, static_cast<int32_t>(t(3) << 16 | t(2) << 8 | t(1)));
    inPlaceForm(run, v);
}

// From source32 as it stands (no refresh): its grey plane (scratch block 0) thrice into
// destination24, then load24 destination24.
void grayscaleRecipe(EffectRun& run) {
    uint8_t* plane = run.scratchBlock(0, run.page.pixelCount());
    if (!plane) return;
    uint8_t* d24 = run.rgbDestination();
    if (!d24 || !greyPlaneOf(pageView(run, run.S(), 4), plane, run.W())) return;
    const uint8_t* planes[4] = {plane, plane, plane, nullptr};
    if (combinePlanes(planes, run.W(), pageView(run, d24, 3))) loadLayer24(run, d24);
}

// Selects the pixels of source32 (as it stands: no refresh) near the HSL colour
// (pct1 x 3.6 degrees, pct3 %, pct5 %), within pct2 x 0.01 (of 180 degrees), pct4 x 0.01
// and pct6 x 0.01. Flag 1 clears the mask first; style1 0 selects fully, else at strength 0.
void maskGenerateHslRecipe(EffectRun& run) {
    uint8_t r = 0, g = 0, b = 0;
    HslToRgb(run.pct(1) * 3.6, run.pct(3) * 0.01, run.pct(5) * 0.01, r, g, b);
    if (flagIs1(run.call.flags[0])) clearMask(run.page, 0, 0, 0);
    maskFromRgbaHslRange(run.page, run.S(), {r, g, b}, {run.pct(2) * 0.01, run.pct(4) * 0.01, run.pct(6) * 0.01},
                         run.call.style1 == 0 ? 255 : 0);
}

// Flag 1 clears the mask first; then the built-in filter "Mask Detail" as a built-in form.
void maskDetailRecipe(EffectRun& run) {
    if (flagIs1(run.call.flags[0])) clearMask(run.page, 0, 0, 0);
    builtinForm(run);
}

}  // namespace orv
