// Named effects through the exported effect processor, and the names the engine knows
// (effects and blend modes), with the nearest-name suggestion used in messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orvpaint {

// The parameters of one effect call, in the order the processor takes them.
struct EffectParams {
    std::string name;
    int32_t raw = 0;
    int32_t sliders[6] = {};
    int32_t styles[2] = {};
    int32_t flags[6] = {};
    int32_t rgb[3] = {};
    std::string scriptPath;
};

struct EffectName {
    std::string name;
    bool hasRecipe;
};

// Every effect name in catalogue order, as the engine lists them.
std::vector<EffectName> effectNames();
// 1: a name with a recipe, 0: a catalogue name that runs nothing yet, -1: not a name.
int effectStatus(const std::string& name);

// Every named blend mode with its id, in id order.
std::vector<std::pair<int32_t, std::string>> blendModes();
bool isBlendMode(const std::string& name);

// The candidate closest to word (case-insensitive edit distance), or empty.
std::string nearestName(const std::string& word, const std::vector<std::string>& candidates);
// "unknown effect 'X' (did you mean 'Y'?)" and the like.
std::string unknownEffectText(const std::string& name);
std::string unknownBlendText(const std::string& name);

// Runs the effect on the current layer of the engine's page: makes the 32-bit work buffers
// from the layer, calls the processor and releases them. False with a one-line error when the
// name is unknown, has no recipe yet, or the processor reports a failure.
bool runEffect(const EffectParams& params, std::string& error);

// The values of a script's "Filter" record in order: the effect name, the raw value, sliders
// 1..6, styles 1..2, flags 1..6, red, green, blue (integers), then the script path ("0" or
// blank for none). False with a message naming the bad value.
bool filterParams(const std::vector<std::string>& values, EffectParams& out, std::string& error);

}  // namespace orvpaint
