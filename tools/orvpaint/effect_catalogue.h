// The engine's effect catalogue as orvpaint reads it from ORV_IPLEffectCatalogue: every
// effect with its family and named settings, and the translation of "--set id=value" into
// the effect call's sliders, flags and styles.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effect_runner.h"

namespace orvpaint {

struct SettingInfo {
    std::string id, label, slot, kind, unit, description;
    int32_t min = 0, max = 0, showcase = 0;
    std::optional<int32_t> neutral;
    double scale = 1, offset = 0;
    std::vector<std::string> choices;

    double shown(int32_t v) const { return v * scale + offset; }
    // "90 degrees", "on", "left", "#2878dc": a slot value as the user reads it.
    std::string describe(int32_t v) const;
};

struct EffectInfo {
    std::string name, family, script;  // script: "", "texture" or "lua"
    bool built = false;
    std::vector<SettingInfo> settings;

    const SettingInfo* setting(const std::string& id) const;
};

// Parsed once from the engine's text; empty when the engine hands none.
const std::vector<EffectInfo>& effectCatalogue();
const EffectInfo* findEffectInfo(const std::string& name);

// Puts value into the setting's slot of p. False with a message naming the setting when the
// value is not of its kind or lies outside its range.
bool setSetting(const SettingInfo& s, const std::string& value, EffectParams& p, std::string& error);
// Applies "id=value,id=value" for effect e; an unknown id is named with the nearest one.
bool applySettings(const EffectInfo& e, const std::string& list, EffectParams& p, std::string& error);
// Every named setting of e at its showcase value.
void showcase(const EffectInfo& e, EffectParams& p);
// The --help text of one effect: its settings with labels, ranges, neutral and showcase values.
std::string settingsHelp(const EffectInfo& e);

// One gallery tile: the effect at its showcase settings on the thumbnail (effect_command.cpp).
struct GalleryTile {
    std::string name, note;             // note: drawn on the tile, why it shows what it shows
    std::vector<std::string> settings;  // what was set, "angle 90 degrees"
    std::vector<uint8_t> rgba;          // the result, the thumbnail's size
    bool drawn = false, changed = false;  // changed: differs visibly from the thumbnail
};
struct Image;
// Every catalogue effect run on thumb in a page of its own size, in catalogue order.
std::vector<GalleryTile> galleryTiles(const Image& thumb);

}  // namespace orvpaint
