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
// The noise values (amount, grain, channels, seed) "Pointillism" shares; the seed is drawn
// from the engine's random sequence.
struct OpValues;
OpValues noiseValues(EffectRun& run);


// Distortion (effects/distortion.cpp).
void ellipticalRecipe(EffectRun& run);
void lensRecipe(EffectRun& run);
void marbleRecipe(EffectRun& run);
void offsetRecipe(EffectRun& run);
void pinchRecipe(EffectRun& run);
void rippleRecipe(EffectRun& run);
void spinRecipe(EffectRun& run);
void spinWaveRecipe(EffectRun& run);
void waveRecipe(EffectRun& run);
void wowRecipe(EffectRun& run);
void zigZagRecipe(EffectRun& run);
void frostedGlassRecipe(EffectRun& run);
void perspectiveRecipe(EffectRun& run);
void warpEffectRecipe(EffectRun& run);
void warpEdgeRecipe(EffectRun& run);
void warp3PointRecipe(EffectRun& run);
void stretchRecipe(EffectRun& run);
void stretchEdgeRecipe(EffectRun& run);
void verticalPivotRecipe(EffectRun& run);
void horizontalPivotRecipe(EffectRun& run);
void skewRecipe(EffectRun& run);
void twirlRecipe(EffectRun& run);
void sineDistortionRecipe(EffectRun& run);
void kaleidoscopeRecipe(EffectRun& run);
void wavesRecipe(EffectRun& run);
void zoomRecipe(EffectRun& run);
void rotateRecipe(EffectRun& run);
void tiltRecipe(EffectRun& run);
void scratchRecipe(EffectRun& run);
void dividerRecipe(EffectRun& run);
void carpetRecipe(EffectRun& run);
void glassRecipe(EffectRun& run);
void voxelRecipe(EffectRun& run);
void seamlessRecipe(EffectRun& run);
void flipRecipe(EffectRun& run);



// Generators, patterns and textures (effects/generators_patterns.cpp).
void linesRecipe(EffectRun& run);
void pointsRecipe(EffectRun& run);
void circlesRecipe(EffectRun& run);
void rectanglesRecipe(EffectRun& run);
void splinesRecipe(EffectRun& run);
void wormsRecipe(EffectRun& run);
void fibersRecipe(EffectRun& run);
void treesRecipe(EffectRun& run);
void generateNoiseRecipe(EffectRun& run);
void blobsRecipe(EffectRun& run);
void plasmaRecipe(EffectRun& run);
void sinePlasmaRecipe(EffectRun& run);
void fractalPlasmaRecipe(EffectRun& run);
void perlinScriptRecipe(EffectRun& run);
void patternRecipe(EffectRun& run);
void colorNoiseRecipe(EffectRun& run);
void hugoNoiseRecipe(EffectRun& run);
void perlinNoiseRecipe(EffectRun& run);
void patternizerRecipe(EffectRun& run);
void patternExplorerRecipe(EffectRun& run);
void backgroundsRecipe(EffectRun& run);
void texturizeEmbossRecipe(EffectRun& run);
void texturizeBumpRecipe(EffectRun& run);
void displacementBumpRecipe(EffectRun& run);



// Hooks to floor-4 neighbours (image scripts in Lua) are set by the api floor.
// "Lua Filter" (effects/script_filter.cpp): refresh, then the runner of effects/script_filter.h.
void luaFilterRecipe(EffectRun& run);

}  // namespace orv
