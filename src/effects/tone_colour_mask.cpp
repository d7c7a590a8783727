// Recipes of the tone, colour and mask effects. The single-form built-in filters of this
// family ("Hyper Contrast", "Adjust Lab", "Channel", ...) are catalogue rows over
// builtinForm and need nothing here.
#include "colour/colour_models.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/recipes.h"
#include "mask/mask_buffer.h"
#include "mask/mask_makers.h"

namespace orv {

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
