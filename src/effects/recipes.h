// The recipes of the catalogue, grouped by family; each family's recipes live in its own
// file. Recipes that are a single form (effects/forms.h) are named by the form itself.
#pragma once

namespace orv {

struct EffectRun;

// Tone, colour and mask (effects/tone_colour_mask.cpp).
void levelsRecipe(EffectRun& run);
void maskGenerateHslRecipe(EffectRun& run);
void maskDetailRecipe(EffectRun& run);



// Artistic, edge and relief (effects/artistic_edge_relief.cpp).



// Blur, sharpen and noise (effects/blur_sharpen_noise.cpp).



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
void texturizeBumpRecipe(EffectRun& run);



// Hooks to floor-4 neighbours (image scripts in Lua) are set by the api floor.

}  // namespace orv
