// The recipes of the catalogue, grouped by family; each family's recipes live in its own
// file. Recipes that are a single form (effects/forms.h) are named by the form itself.
#pragma once
#include <cstdint>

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
void charcoalRecipe(EffectRun& run);
void colorPencilRecipe(EffectRun& run);
void colorPencil2Recipe(EffectRun& run);
void crayonRecipe(EffectRun& run);
void pointillismRecipe(EffectRun& run);
void oilPaintRecipe(EffectRun& run);
void stippleRecipe(EffectRun& run);
void watercolorTintRecipe(EffectRun& run);
void crackleRecipe(EffectRun& run);
void scribbleRecipe(EffectRun& run);
void gausyRecipe(EffectRun& run);
void halftoneRecipe(EffectRun& run);
void mosaicRecipe(EffectRun& run);
void fingerprintRecipe(EffectRun& run);
void radiantRecipe(EffectRun& run);
void radiant2Recipe(EffectRun& run);
void glowRecipe(EffectRun& run);
void dropShadowRecipe(EffectRun& run);
void edgeRecipe(EffectRun& run);
void edge2Recipe(EffectRun& run);
void edge3Recipe(EffectRun& run);
void outliner1Recipe(EffectRun& run);
void outliner2Recipe(EffectRun& run);
void watercolorAndInkRecipe(EffectRun& run);
void bumpRecipe(EffectRun& run);
void embossRecipe(EffectRun& run);
void emboss2Recipe(EffectRun& run);
void emboss3Recipe(EffectRun& run);
void bevelRecipe(EffectRun& run);


// Blur, sharpen and noise (effects/blur_sharpen_noise.cpp).
void blurRecipe(EffectRun& run);
void blurMoreRecipe(EffectRun& run);
void gaussianBlurRecipe(EffectRun& run);
void motionBlurRecipe(EffectRun& run);
void radialBlurRecipe(EffectRun& run);  // "Radial Blur" and "Zoom Blur"
void squareFilterRecipe(EffectRun& run);
void sourceAsIsFilterRecipe(EffectRun& run);
void maximumRecipe(EffectRun& run);
void minimumRecipe(EffectRun& run);
void surfaceBlurRecipe(EffectRun& run);  // "Surface Blur" and "Noise Reduction 2"
void despeckleRecipe(EffectRun& run);
void deinterlaceRecipe(EffectRun& run);
void dustAndScratchesRecipe(EffectRun& run);
void sharpenRecipe(EffectRun& run);
void sharpenMoreRecipe(EffectRun& run);
void unsharpMaskRecipe(EffectRun& run);
void noiseRecipe(EffectRun& run);  // the four "Add ... Noise" effects
// The noise values (amount, grain, channels, seed) "Pointillism" shares.
struct OpValues;
OpValues noiseValues(const EffectRun& run);
inline constexpr int32_t kNoiseSeed = 0x0A11CE;


// Distortion (effects/distortion.cpp).



// Generators, patterns and textures (effects/generators_patterns.cpp).



// Hooks to floor-4 neighbours (image scripts in Lua) are set by the api floor.
// "Lua Filter" (effects/script_filter.cpp): refresh, then the runner of effects/script_filter.h.
void luaFilterRecipe(EffectRun& run);

}  // namespace orv
