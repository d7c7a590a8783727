// The recipes of the catalogue, grouped by family; each family's recipes live in its own
// file. Recipes that are a single form (effects/forms.h) are named by the form itself.
#pragma once

namespace orv {

struct EffectRun;

// Tone, colour and mask (effects/tone_colour_mask.cpp).
void levelsRecipe(EffectRun& run);
void brightnessContrastRecipe(EffectRun& run);
void gammaRecipe(EffectRun& run);
void histogramEqualizeRecipe(EffectRun& run);
void histogramStretchRecipe(EffectRun& run);
void channelStretchRecipe(EffectRun& run);
void thresholdRecipe(EffectRun& run);
void rgbInPlaceRecipe(EffectRun& run);
void contrastMaskRecipe(EffectRun& run);
void colorizeRecipe(EffectRun& run);
void colourBalanceRecipe(EffectRun& run);
void adjustHslRecipe(EffectRun& run);
void adjustHsvRecipe(EffectRun& run);
void hyperSaturationRecipe(EffectRun& run);
void tintRecipe(EffectRun& run);
void duotoneRecipe(EffectRun& run);
void grayscaleRecipe(EffectRun& run);
void photoPopRecipe(EffectRun& run);
void photoDetailerRecipe(EffectRun& run);
// The photo-pop sequence on the layer: the layer sharpened through RGB24 (the registry's
// "Sharpen", values 3 = 5, 4 = 7); when flag's low byte is 1 a "Hyper Contrast" pass with
// slider 1; a "Hyper Contrast" pass with slider contrast (each loaded, then source32
// refreshed); source32 refreshed and saturated by sat(saturation), loaded. The first pass
// starts from source32 as the caller left it.
void photoPopSteps(EffectRun& run, int32_t contrast, double saturation, int32_t flag);
void maskGenerateHslRecipe(EffectRun& run);
void maskDetailRecipe(EffectRun& run);



// Artistic, edge and relief (effects/artistic_edge_relief.cpp).



// Blur, sharpen and noise (effects/blur_sharpen_noise.cpp).



// Distortion (effects/distortion.cpp).



// Generators, patterns and textures (effects/generators_patterns.cpp).



// Hooks to floor-4 neighbours (image scripts in Lua) are set by the api floor.
// "Lua Filter" (effects/script_filter.cpp): refresh, then the runner of effects/script_filter.h.
void luaFilterRecipe(EffectRun& run);

}  // namespace orv
