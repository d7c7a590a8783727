// The effects menu: every effect the engine names (in its catalogue order), grouped by family
// and described by named settings when the shipped settings file (effects.json) is found, and
// the run of one effect on the current layer with a preview that can be taken back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace studio {

// Where an effect setting goes in the engine's call.
enum class Slot { Slider, Flag, Style, Colour };

struct EffectSetting {
    std::string id, label, kind = "range", unit, description;
    Slot slot = Slot::Slider;
    int index = 0;  // slider1..6 / flag1..6 / style1..2 counted from 0
    double min = 0, max = 1000, neutral = 500, showcase = 500;
};

struct EffectEntry {
    std::string name, family;
    bool runs = true;  // the engine has a recipe for it
    std::vector<EffectSetting> settings;  // empty: raw sliders, flags and styles
};

// The values of one run, as the engine takes them.
struct EffectValues {
    int32_t slider[6] = {500, 500, 500, 500, 500, 500};
    int32_t flag[6] = {0, 0, 0, 0, 0, 0};
    int32_t style[2] = {0, 0};
    uint8_t rgb[3] = {0, 0, 0};
};

class EffectCatalogue {
public:
    // Reads the names from the engine and the settings file from the first of dataDirs that
    // holds one; without it every effect is in the family "Effects" with raw settings.
    void load(const std::vector<std::string>& dataDirs);
    const std::vector<EffectEntry>& entries() const { return entries_; }
    // The families in order of first appearance.
    std::vector<std::string> families() const;
    const EffectEntry* find(const std::string& name) const;
    // Whether named settings were found.
    bool named() const { return named_; }

private:
    std::vector<EffectEntry> entries_;
    bool named_ = false;
};

// The values an entry starts from: the neutral of each named setting (raw: mid sliders).
EffectValues startValues(const EffectEntry& e);
void setValue(EffectValues& v, const EffectSetting& s, double value);

// Runs the effect on the current layer (no undo step); false when the engine refused it.
bool runEffect(const std::string& name, const EffectValues& v);

// A preview on the current layer: each show() starts again from the layer as it was when the
// preview began; cancel() puts that back; commit() keeps the last result as one undo step.
class EffectPreview {
public:
    EffectPreview(int32_t layer, int32_t width, int32_t height);
    ~EffectPreview();
    bool show(const std::string& name, const EffectValues& v);
    void cancel();
    void commit();

private:
    void restore();
    int32_t layer_, width_, height_;
    std::vector<uint16_t> before_;
    bool open_ = true, shown_ = false;
};

}  // namespace studio
