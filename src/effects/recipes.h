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



// Generators, patterns and textures (effects/generators_patterns.cpp).



// Hooks to floor-4 neighbours (image scripts in Lua) are set by the api floor.
// "Lua Filter" (effects/script_filter.cpp): refresh, then the runner of effects/script_filter.h.
void luaFilterRecipe(EffectRun& run);

}  // namespace orv
