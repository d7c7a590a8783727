// Recipes of the blur, sharpen and noise effects. The built-in smoothing filters of this
// family ("Anti Alias", "Value Blur", "Noise Reduction", ...) are catalogue rows over
// builtinForm and need nothing here.
#include <cstring>
#include <new>

#include "core/work_buffers.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/recipes.h"
#include "imaging/blur.h"

namespace orv {
namespace {

View8 page24(EffectRun& run, uint8_t* p) { return View8::packed(p, run.W(), run.H(), 3); }

}  // namespace

// The seed is two draws of the engine's random sequence (15 bits each), so the grain repeats
// for a given engine seed and changes from one call to the next.
OpValues noiseValues(EffectRun& run) {
    uint32_t seed = kFixedNoiseSeed;
    if (EngineRandom* r = run.call.random) {
        const uint32_t high = static_cast<uint32_t>(r->next());
        seed = high << 15 | static_cast<uint32_t>(r->next());
    }
    return OpValues::of({{3, trunc32(run.pct(1) * 200.0)},
                         {4, flagIs1(run.call.flags[0]) ? 1 : 0},
                         {5, kColourChannels},
                         {6, static_cast<int32_t>(seed)}});
}

// Filter form, a box blur of radius t(pct1).
void blurRecipe(EffectRun& run) { filterForm(run, OpValues::of({{3, trunc32(run.pct(1))}, {4, 15}})); }

// Filter form, radius t(pct1 x 0.2f), strength pct2 x 0.01 as a 32-bit float.
void blurMoreRecipe(EffectRun& run) {
    filterForm(run,
               OpValues::of(
                   {{3, trunc32(run.pct(1) * 0.2f)}, {4, static_cast<float>(run.pct(2) * 0.01)}, {5, 15}}));
}

// Filter form; radius (32-bit float) pct1 x 0.4 + 0.6, or with flag1's low byte set
// pct1 x 0.01 x max(W, H) x 0.05 (5 % of the longer side at 100).
void gaussianBlurRecipe(EffectRun& run) {
    const float r = (run.call.flags[0] & 0xFF) == 0
                        ? static_cast<float>(run.pct(1) * 0.4 + 0.6)
                        : static_cast<float>(run.pct(1) * 0.01 * (run.W() > run.H() ? run.W() : run.H()) * 0.05);
    filterForm(run, OpValues::of({{3, r}, {4, 15}}));
}

// Filter form over "Motion Blur": angle pct1 x 0.01 x 360 - 180 degrees and length
// pct2 x 0.2f pixels (32-bit floats), density t(pct3), a straight streak.
void motionBlurRecipe(EffectRun& run) {
    const float angle = static_cast<float>(run.pct(1) * 0.01 * 360 - 180);
    const float length = run.pct(2) * 0.2f;
    filterForm(run, OpValues::of({{3, angle}, {4, length}, {5, trunc32(run.pct(3))}, {6, 0}}));
}

// Filter form over "Motion Blur": angle 0, length pct1 x 0.2f, density t(pct2); the row's
// script-mode constant (1 spin, 2 zoom) picks the path.
void radialBlurRecipe(EffectRun& run) {
    const int32_t kind = std::strcmp(run.entry.name, "Zoom Blur") == 0 ? 2 : 1;
    filterForm(
        run,
        OpValues::of({{3, 0.f}, {4, run.pct(1) * 0.2f}, {5, trunc32(run.pct(2))}, {6, kind}}));
}

// Filter form ("Arithmetic Mean", "Midpoint"): radius t(pct1 x 0.2f), every channel.
void squareFilterRecipe(EffectRun& run) { filterForm(run, OpValues::of({{3, trunc32(run.pct(1) * 0.2f)}, {4, 15}})); }

// "Geometric Mean", "Harmonic Mean", "Maximum2", "Minimum2", "Median": source32 as it stands
// (no refresh, no premultiply) filtered into destination32 with radius t(pct1 x 0.2f); on
// success destination32 is loaded.
void sourceAsIsFilterRecipe(EffectRun& run) {
    std::memcpy(run.D(), run.S(), run.page.pixelCount() * 4);
    if (runOp(entryOp(run.entry), View8::packed(run.D(), run.W(), run.H(), 4),
              OpValues::of({{3, trunc32(run.pct(1) * 0.2f)}, {4, 15}})))
        loadLayer32(run, run.D());
}

// Script form: the maximum over radius t(pct1 x 0.25 + 1).
void maximumRecipe(EffectRun& run) {
    const ScriptEffect e{run.entry.scriptId, OpValues::of({{3, trunc32(run.pct(1) * 0.25 + 1)}})};
    scriptForm(run, {&e, 1});
}

// Script form around premultiplied pixels: refresh; premultiply source32; the minimum over
// radius t(pct1 x 0.25 + 1); on success unpremultiply and load source32.
void minimumRecipe(EffectRun& run) {
    refresh(run);
    premultiplyPage(run, run.S());
    const ScriptEffect e{run.entry.scriptId, OpValues::of({{3, trunc32(run.pct(1) * 0.25 + 1)}})};
    if (!runScriptEffects({&e, 1}, View8::packed(run.S(), run.W(), run.H(), 4))) return;
    unpremultiplyPage(run, run.S());
    loadLayer32(run, run.S());
}

// RGB form: bilateral blur of radius t(pct1 x 0.2f) and threshold s = pct2 x 0.25 (at least
// 0.1), colour scale 135.
void surfaceBlurRecipe(EffectRun& run) {
    double s = run.pct(2) * 0.25;
    if (s < 0.1) s = 0.1;
    rgbForm(run,
            OpValues::of({{3, trunc32(run.pct(1) * 0.2f)}, {4, 0}, {5, static_cast<float>(s)}, {6, 135}}),
            false);
}

// In-place form on red, green and blue.
void despeckleRecipe(EffectRun& run) { inPlaceForm(run, OpValues::of({{3, 7}})); }

// In-place form: mode 1 (odd rows copied from above) when flag1's low byte is non-zero,
// else 5 (odd rows interpolated).
void deinterlaceRecipe(EffectRun& run) { inPlaceForm(run, OpValues::of({{3, flagSet(run.call.flags[0]) ? 1 : 5}})); }

// RGB form: radius t(pct1) when above 1, else 2; threshold t(255 - pct2 x 2.559); amount
// pct3 x 0.01 as a 32-bit float.
void dustAndScratchesRecipe(EffectRun& run) {
    const int32_t r = trunc32(run.pct(1)) > 1 ? trunc32(run.pct(1)) : 2;
    rgbForm(run,
            OpValues::of({{3, r},
                          {4, trunc32(255 - run.pct(2) * 2.559)},
                          {5, static_cast<float>(run.pct(3) * 0.01)},
                          {6, 7}}),
            false);
}

// RGB form: strength t(pct1).
void sharpenRecipe(EffectRun& run) { rgbForm(run, OpValues::of({{3, trunc32(run.pct(1))}, {4, 7}}), false); }

// RGB form: radius t(pct1 x 0.1f), strength pct2 x 0.01 as a 32-bit float.
void sharpenMoreRecipe(EffectRun& run) {
    rgbForm(
        run,
        OpValues::of({{3, trunc32(run.pct(1) * 0.1f)}, {4, static_cast<float>(run.pct(2) * 0.01)}, {5, 7}}),
        false);
}

constexpr int32_t kMaxUnsharpPasses = 10;

// amount t(pct1 x 2.559), radius pct2 x 0.01 and threshold pct3 x 0.04f + 0.2 (32-bit
// floats), passes t(pct4 x 0.1f), at least 1 and at most 10. Each pass sharpens source24 into
// destination24 and copies the result back into source24; when every pass succeeded,
// destination24 is loaded.
void unsharpMaskRecipe(EffectRun& run) {
    if (!run.rgbBuffers()) return;
    uint8_t* s24 = run.page.work.src24.data();
    uint8_t* d24 = run.page.work.dst24.data();
    const float radius = static_cast<float>(run.pct(2) * 0.01);
    const float threshold = static_cast<float>(run.pct(3) * 0.04f + 0.2);
    int32_t passes = trunc32(run.pct(4) * 0.1f);
    if (passes < 1) passes = 1;
    // The slider's range gives at most ten passes; a value far beyond it would otherwise
    // repeat the pass millions of times.
    if (passes > kMaxUnsharpPasses) passes = kMaxUnsharpPasses;
    const OpValues v =
        OpValues::of({{3, trunc32(run.pct(1) * 2.559)}, {4, radius}, {5, threshold}, {6, 7}});
    const size_t bytes = run.page.pixelCount() * 3;
    bool ok = true;
    for (int32_t i = 0; i < passes; ++i) {
        std::memcpy(d24, s24, bytes);
        ok = runOp("Unsharp Mask", page24(run, d24), v) && ok;
        std::memcpy(s24, d24, bytes);
    }
    if (ok) loadLayer24(run, d24);
}

// In-place form, amount t(pct1 x 200), grey grain when flag1 is 1, colour channels.
void noiseRecipe(EffectRun& run) { inPlaceForm(run, noiseValues(run)); }

}  // namespace orv
