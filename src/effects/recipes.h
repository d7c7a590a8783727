// The recipes of the catalogue, grouped by family; each family's recipes live in its own
// file. Recipes that are a single form (effects/forms.h) are named by the form itself.
#pragma once

namespace orv {

struct EffectRun;

// Tone, colour and mask (effects/tone_colour_mask.cpp).
void levelsRecipe(EffectRun& run);
void maskGenerateHslRecipe(EffectRun& run);
void maskDetailRecipe(EffectRun& run);

}  // namespace orv
