// Recipes of the artistic, edge and relief effects. "Bas Relief" is a catalogue row over
// builtinForm and needs nothing here.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "brush/alpha_ops.h"
#include "composite/merge.h"
#include "core/work_buffers.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/page_effects.h"
#include "effects/recipes.h"
#include "imaging/blur.h"
#include "imaging/grey.h"
#include "imaging/tone.h"

namespace orv {
namespace {

View8 page32(EffectRun& run, uint8_t* p) { return View8::packed(p, run.W(), run.H(), 4); }
View8 plane(EffectRun& run, uint8_t* p) { return View8::packed(p, run.W(), run.H(), 1); }
int32_t slider(const EffectRun& run, int i) { return run.call.sliders[i - 1]; }
// 1000 - slider i, held in 32 bits for every slider (the smallest would overflow).
int32_t sliderLeft(const EffectRun& run, int i) {
    return static_cast<int32_t>(std::clamp<int64_t>(1000LL - run.call.sliders[i - 1], INT32_MIN, INT32_MAX));
}
int32_t flag1(const EffectRun& run) { return flagIs1(run.call.flags[0]) ? 1 : 0; }
// flag1 is 1 gives 1, flag2 is 1 adds 2.
int32_t oilFlags(const EffectRun& run) { return flag1(run) | (flagIs1(run.call.flags[1]) ? 2 : 0); }
// x rounded to a 32-bit float, handed over as a real value.
double fl(double x) { return static_cast<float>(x); }

// A saturation factor from -2 to 3: x > 50 gives (x - 50) x 0.02 x 2 + 1, else x x 0.02 x 3 - 2.
double sat(double x) { return x > 50 ? (x - 50) * 0.02 * 2 + 1 : x * 0.02 * 3 - 2; }

// The cell size of "Halftone" and "Mosaic": t(pct1 x 0.5), or 1 when that is not above 0.
int32_t cellSize(const EffectRun& run) {
    const int32_t n = trunc32(run.pct(1) * 0.5);
    return n > 0 ? n : 1;
}

// One script effect on source32 as it stands; on success source32 is loaded.
void scriptOnSource(EffectRun& run, const OpValues& v) {
    const ScriptEffect e{run.entry.scriptId, v};
    if (runScriptEffects({&e, 1}, page32(run, run.S()))) loadLayer32(run, run.S());
}

// Refresh; grey copy into destination32 (style1), loaded. Refresh; inverted copy blurred
// by "Value Blur" with sliders a and b; merged with "Dodge" at 255.
void greyDodge(EffectRun& run, int32_t a, int32_t b) {
    refresh(run);
    bf(run, "Grayscale", 0, 0, 0, run.call.style1);
    loadLayer32(run, run.D());
    refresh(run);
    bf(run, "Invert", 0, 0, 0, run.call.style1);
    bf(run, "Value Blur", 1, a, b, 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// Refresh; the inverted grey of source32 into destination32 (style1).
void invertedGrey(EffectRun& run) {
    refresh(run);
    bf(run, "Grayscale", 0, 0, 0, run.call.style1);
    bf(run, "Invert", 1, 0, 0, run.call.style1);
}

}  // namespace

void charcoalRecipe(EffectRun& run) { greyDodge(run, slider(run, 1), slider(run, 2)); }
void edge3Recipe(EffectRun& run) { greyDodge(run, sliderLeft(run, 1), sliderLeft(run, 2)); }

// Refresh; "Bas Relief" 0.3 (style1), loaded. Refresh; "Hyper Contrast" slider1, loaded.
// Refresh; saturation sat(pct2) on source32; on success loaded.
void colorPencilRecipe(EffectRun& run) {
    refresh(run);
    bf(run, "Bas Relief", 0, 300, 0, run.call.style1);
    loadLayer32(run, run.D());
    refresh(run);
    bf(run, "Hyper Contrast", 0, slider(run, 1), 0, 0);
    loadLayer32(run, run.D());
    refresh(run);
    if (runOp("Saturation", page32(run, run.S()), OpValues::of({{3, roundToMillionth(sat(run.pct(2)))}})))
        loadLayer32(run, run.S());
}

// "Color Pencil", then "Value Blur" (slider3, slider3) from source32 as the saturation step
// left it; destination32 loaded.
void crayonRecipe(EffectRun& run) {
    colorPencilRecipe(run);
    bf(run, "Value Blur", 0, slider(run, 3), slider(run, 3), 0);
    loadLayer32(run, run.D());
}

// "Crayon", then refresh and Gaussian noise of amount t(pct4 x 200) (grey grain when flag1
// is 1) on source32; on success loaded.
void pointillismRecipe(EffectRun& run) {
    crayonRecipe(run);
    refresh(run);
    OpValues v = noiseValues(run);
    v.set(3, trunc32(run.pct(4) * 200.0));
    if (runOp("Add Gaussian Noise", page32(run, run.S()), v)) loadLayer32(run, run.S());
}

// The inverted grey in destination32; script 23 {3: t(pct1 x 2.55 + 1), 4: 180, 5: 90,
// 7: 0} on source32 (not refreshed again), loaded on success; then destination32 merged
// with "Dodge" whether the script ran or not.
void colorPencil2Recipe(EffectRun& run) {
    invertedGrey(run);
    scriptOnSource(run, OpValues::of({{3, trunc32(run.pct(1) * 2.55 + 1)}, {4, 180}, {5, 90}, {7, 0}}));
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// As "Color Pencil 2" with {3: t(pct1 x 2.559 + 1), 4: t(pct2 x 3.6), 5: 45, 7: 0}.
void emboss3Recipe(EffectRun& run) {
    invertedGrey(run);
    scriptOnSource(
        run, OpValues::of({{3, trunc32(run.pct(1) * 2.559 + 1)}, {4, trunc32(run.pct(2) * 3.6)}, {5, 45}, {7, 0}}));
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// The inverted grey blurred by "Value Blur" (1000, 1000 - slider1), merged with "Texturize".
void outliner1Recipe(EffectRun& run) {
    invertedGrey(run);
    bf(run, "Value Blur", 1, 1000, sliderLeft(run, 1), 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// Refresh; photo pop (slider1, pct2, flag1); then as "Outliner 1" with "Value Blur"
// (1000, 1000 - slider3).
void outliner2Recipe(EffectRun& run) {
    refresh(run);
    photoPopSteps(run, slider(run, 1), run.pct(2), run.call.flags[0]);
    invertedGrey(run);
    bf(run, "Value Blur", 1, 1000, sliderLeft(run, 3), 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// Refresh; photo pop (slider1, pct2, flag1); "Grayscale" then "Invert" into destination32
// (style 0); with both 24-bit buffers, destination32's colour scribbled (style 0, coloured
// ink when flag2 is 1, density 100) and written back into its colour, alpha kept; "Value
// Blur" (1000, 1000 - slider3) on it; merged with "Texturize2".
void watercolorAndInkRecipe(EffectRun& run) {
    refresh(run);
    photoPopSteps(run, slider(run, 1), run.pct(2), run.call.flags[0]);
    bf(run, "Grayscale", 0, 0, 0, 0);
    bf(run, "Invert", 1, 0, 0, 0);
    if (run.rgbBuffers()) {
        const size_t n = run.page.pixelCount();
        uint8_t *s24 = run.page.work.src24.data(), *d24 = run.page.work.dst24.data(), *d = run.D();
        for (size_t i = 0; i < n; ++i) std::memcpy(s24 + i * 3, d + i * 4, 3);
        std::memcpy(d24, s24, n * 3);
        if (runOp("Scribble", View8::packed(d24, run.W(), run.H(), 3),
                  OpValues::of({{3, 0}, {4, flagIs1(run.call.flags[1]) ? 1 : 0}, {5, 100}})))
            for (size_t i = 0; i < n; ++i) std::memcpy(d + i * 4, d24 + i * 3, 3);
    }
    freeSrcBuffer24(run.page);
    freeDstBuffer24(run.page);
    bf(run, "Value Blur", 1, 1000, sliderLeft(run, 3), 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// RGB form: brush radius t(pct1 x 0.01 x 10 + 2), classes t(pct2 x 0.01 x 255), oilFlags.
void oilPaintRecipe(EffectRun& run) {
    rgbForm(run,
            OpValues::of(
                {{3, trunc32(run.pct(1) * 0.01 * 10 + 2)}, {4, trunc32(run.pct(2) * 0.01 * 255)}, {5, oilFlags(run)}}),
            false);
}

// RGB form: density t(pct1), ink style1, dot size style2.
void stippleRecipe(EffectRun& run) {
    rgbForm(run, OpValues::of({{3, trunc32(run.pct(1))}, {4, run.call.style1}, {5, run.call.style2}}), false);
}

// RGB form: strength pct1 x 0.01 as a 32-bit float, oilFlags.
void watercolorTintRecipe(EffectRun& run) {
    rgbForm(run, OpValues::of({{3, fl(run.pct(1) * 0.01)}, {4, oilFlags(run)}}), false);
}

// RGB form: crack width style1, cell size t(pct1), raised tiles when flag1 is 1.
void crackleRecipe(EffectRun& run) {
    rgbForm(run, OpValues::of({{3, run.call.style1}, {4, trunc32(run.pct(1))}, {5, flag1(run)}}), false);
}

// RGB form: style1, coloured ink when flag1 is 1, density t(pct1).
void scribbleRecipe(EffectRun& run) {
    rgbForm(run, OpValues::of({{3, run.call.style1}, {4, flag1(run)}, {5, trunc32(run.pct(1))}}), false);
}

// RGB form over "Gauzy": pct1, pct2, pct3 x 0.01 (32-bit floats), style1.
void gausyRecipe(EffectRun& run) {
    rgbForm(
        run,
        OpValues::of(
            {{3, fl(run.pct(1) * 0.01)}, {4, fl(run.pct(2) * 0.01)}, {5, fl(run.pct(3) * 0.01)}, {6, run.call.style1}}),
        false);
}

// RGB form in place: cell size as cellSize, coloured dots when flag1 is 1.
void halftoneRecipe(EffectRun& run) { rgbForm(run, OpValues::of({{3, cellSize(run)}, {4, flag1(run)}}), true); }

// Refresh; premultiply source32; cells of cellSize in place; on success unpremultiply and
// load source32.
void mosaicRecipe(EffectRun& run) {
    refresh(run);
    premultiplyPage(run, run.S());
    if (!runOp("Mosaic", page32(run, run.S()), OpValues::of({{3, cellSize(run)}}))) return;
    unpremultiplyPage(run, run.S());
    loadLayer32(run, run.S());
}

// From source32 as it stands: grey plane A; the fingerprint of A in plane B (warp t(pct1),
// period t(pct2 x 0.1f), inverted when flag1 is 1); B into red, green and blue of
// destination24, loaded. A missing destination24 is allocated.
void fingerprintRecipe(EffectRun& run) {
    const size_t n = run.page.pixelCount();
    uint8_t* a = run.scratchBlock(0, n);
    uint8_t* b = run.scratchBlock(1, n);
    if (!a || !b) return;
    const uint8_t* s = run.S();
    for (size_t i = 0; i < n; ++i) a[i] = greyOf(s[i * 4], s[i * 4 + 1], s[i * 4 + 2]);
    std::memcpy(b, a, n);
    if (!runOp("Fingerprint", plane(run, b),
               OpValues::of({{3, trunc32(run.pct(1))}, {4, trunc32(run.pct(2) * 0.1f)}, {5, flag1(run)}})))
        return;
    uint8_t* d24 = run.rgbDestination();
    if (!d24) return;
    for (size_t i = 0; i < n; ++i) d24[i * 3] = d24[i * 3 + 1] = d24[i * 3 + 2] = b[i];
    loadLayer24(run, d24);
}

// Refresh; premultiply; source32 blurred into destination32 (radius pct1 x 0.4 + 0.6); on
// success unpremultiply and merge with "Overlay" at t(pct2 x 2.5).
void radiantRecipe(EffectRun& run) {
    refresh(run);
    premultiplyPage(run, run.S());
    std::memcpy(run.D(), run.S(), run.page.pixelCount() * 4);
    if (!runOp("Gaussian Blur", page32(run, run.D()), OpValues::of({{3, fl(run.pct(1) * 0.4 + 0.6)}, {4, 15}}))) return;
    unpremultiplyPage(run, run.D());
    mergeStep(run, run.D(), run.entry.mergeMode, static_cast<uint32_t>(trunc32(run.pct(2) * 2.5)));
}

// Refresh; contrast mask (spread 4.777777777777778) on source32; its inverse merged with
// "Texturize" at t(pct1 x 2.559).
void radiant2Recipe(EffectRun& run) {
    refresh(run);
    runOp("Contrast Mask", page32(run, run.S()), OpValues::of({{3, 0}, {4, roundToMillionth(4.777777777777778)}}));
    bf(run, "Invert", 0, 0, 0, 0);
    mergeStep(run, run.D(), run.entry.mergeMode, static_cast<uint32_t>(trunc32(run.pct(1) * 2.559)));
}

// Refresh; the inverse blurred by "Value Blur" (1000 - slider1, 1000); merged with
// "Subtract".
void glowRecipe(EffectRun& run) {
    refresh(run);
    bf(run, "Invert", 0, 0, 0, 0);
    bf(run, "Value Blur", 1, sliderLeft(run, 1), 1000, 0);
    mergeStep(run, run.D(), run.entry.mergeMode, run.entry.mergeOpacity);
}

// The layer's alpha moved by (dx, dy) = (t(W x pct1 x 0.01 x 2 - W), t(H x pct2 x 0.01 x 2 - H))
// as a black shadow (pixels moved in from outside are clear), blurred (radius
// pct3 x 0.4 + 0.6), merged "Normal" at t(pct4 x 2.559) through the selection, then the
// layer's own pixels merged back over it at 255 (not through the selection).
void dropShadowRecipe(EffectRun& run) {
    const int32_t W = run.W(), H = run.H();
    const int32_t dx = trunc32(W * (run.pct(1) * 0.01) * 2 - W), dy = trunc32(H * (run.pct(2) * 0.01) * 2 - H);
    refresh(run);
    uint8_t* s = run.S();
    uint8_t* d = run.D();
    std::memset(d, 0, run.page.pixelCount() * 4);
    for (int32_t y = 0; y < H; ++y) {
        const int64_t sy = int64_t(y) - dy;
        if (sy < 0 || sy >= H) continue;
        for (int32_t x = 0; x < W; ++x) {
            const int64_t sx = int64_t(x) - dx;
            if (sx >= 0 && sx < W) std::memcpy(d + (size_t(y) * W + x) * 4, s + (size_t(sy) * W + size_t(sx)) * 4, 4);
        }
    }
    setColorRGBABuf(d, W, H, 0, 0, 0);
    premultiplyPage(run, d);
    std::memcpy(s, d, run.page.pixelCount() * 4);
    runOp("Gaussian Blur", page32(run, s), OpValues::of({{3, fl(run.pct(3) * 0.4 + 0.6)}, {4, 15}}));
    unpremultiplyPage(run, s);
    setDstBuffer32(run.page, s);
    refresh(run);
    mergeStep(run, d, run.entry.mergeMode, static_cast<uint32_t>(trunc32(run.pct(4) * 2.559)));
    LayerRecord* l = run.page.layers.presentLayer(run.page.layers.currentLayerNumber);
    if (l) mergeBufferIntoLayer(run.page, s, *l, run.entry.mergeMode, 255, l->lockAlpha != 0);
}

// Script form: edge strength t(pct1 x 2.559), threshold t(pct2), original kept t(pct3).
void edgeRecipe(EffectRun& run) {
    const ScriptEffect e{
        run.entry.scriptId,
        OpValues::of({{3, trunc32(run.pct(1) * 2.559)}, {4, trunc32(run.pct(2))}, {5, trunc32(run.pct(3))}})};
    scriptForm(run, {&e, 1});
}

// Script form: depth t(pct1 x 2.559 + 1), softness t(pct2 x 0.5 + 1), lift t(pct3 x 0.5 - 25).
void bumpRecipe(EffectRun& run) {
    const ScriptEffect e{run.entry.scriptId, OpValues::of({{3, trunc32(run.pct(1) * 2.559 + 1)},
                                                           {4, trunc32(run.pct(2) * 0.5 + 1)},
                                                           {5, trunc32(run.pct(3) * 0.5 - 25)}})};
    scriptForm(run, {&e, 1});
}

// Script form: depth t(pct1 x 2.559 + 1), azimuth t(pct2 x 3.6), elevation t(pct3 x 1.8),
// colour kept t(pct4).
void emboss2Recipe(EffectRun& run) {
    const ScriptEffect e{run.entry.scriptId, OpValues::of({{3, trunc32(run.pct(1) * 2.559 + 1)},
                                                           {4, trunc32(run.pct(2) * 3.6)},
                                                           {5, trunc32(run.pct(3) * 1.8)},
                                                           {7, trunc32(run.pct(4))}})};
    scriptForm(run, {&e, 1});
}

// Edges of the grey of source24 (Canny: smoothing pct1 x 1.8 x 0.01 + 0.6, high
// pct2 x 0.3 x 0.01 + 0.2, low pct3 x 0.3 x 0.01 x 0.6, 32-bit floats) into red, green and
// blue of destination24, loaded.
void edge2Recipe(EffectRun& run) {
    if (!run.rgbBuffers()) return;
    const size_t n = run.page.pixelCount();
    uint8_t* a = run.scratchBlock(0, n);
    if (!a) return;
    const uint8_t* s24 = run.page.work.src24.data();
    for (size_t i = 0; i < n; ++i) a[i] = greyOf(s24[i * 3], s24[i * 3 + 1], s24[i * 3 + 2]);
    const OpValues v = OpValues::of({{3, fl(run.pct(1) * 1.8 * 0.01 + 0.6)},
                                     {4, fl(run.pct(2) * 0.3 * 0.01 + 0.2)},
                                     {5, fl(run.pct(3) * 0.3 * 0.01 * 0.6)}});
    if (!runOp("Canny Edges", plane(run, a), v)) return;
    uint8_t* d24 = run.page.work.dst24.data();
    for (size_t i = 0; i < n; ++i) d24[i * 3] = d24[i * 3 + 1] = d24[i * 3 + 2] = a[i];
    loadLayer24(run, d24);
}

// RGB form: light at azimuth pct1 x 3.6 x (1/360) x 6.28 and elevation
// pct2 x 3.6 x (1/360) x 3.14 (radians, 32-bit floats), depth t(pct3 x 0.5).
void embossRecipe(EffectRun& run) {
    const float az = static_cast<float>(run.pct(1) * 3.6 * (1.0 / 360) * 6.28);
    const float el = static_cast<float>(run.pct(2) * 3.6 * (1.0 / 360) * 3.14);
    rgbForm(run, OpValues::of({{3, az}, {4, el}, {5, trunc32(run.pct(3) * 0.5)}}), false);
}

// RGB form in place over "Shade Bevel": width e = t(pct1 x 0.01 x m), m half the shorter
// page side, when flag1 is non-zero, else t(pct1); highlight, shadow, curve and value 9 are
// t(pct2 .. pct5 x 2.559), the light angle t(pct6 x 5).
void bevelRecipe(EffectRun& run) {
    const int32_t m = (run.W() < run.H() ? run.W() : run.H()) / 2;
    const int32_t e = flagSet(run.call.flags[0]) ? trunc32(run.pct(1) * 0.01 * m) : trunc32(run.pct(1));
    rgbForm(run,
            OpValues::of({{3, e},
                          {4, 3},
                          {5, 0},
                          {6, trunc32(run.pct(2) * 2.559)},
                          {7, trunc32(run.pct(3) * 2.559)},
                          {8, trunc32(run.pct(4) * 2.559)},
                          {9, trunc32(run.pct(5) * 2.559)},
                          {10, trunc32(run.pct(6) * 5.0)}}),
            true);
}

}  // namespace orv
