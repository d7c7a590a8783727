// What an effect's settings mean to the person moving them: for each of the fourteen values
// a recipe reads (six sliders, six flags, two styles) and the effect colour and raw value
// where it reads them, a name, a label, a unit, the range the recipe's formula uses, the
// value that leaves the picture unchanged where there is one, and a value that shows the
// effect clearly on a photograph. The catalogue rows point at these lists; hosts read them
// through the catalogue text (effects/catalogue_text.h).
#pragma once
#include <climits>
#include <cstdint>
#include <span>

namespace orv {

// Which argument of the effect call a setting travels in.
enum class SettingSlot : uint8_t {
    slider1, slider2, slider3, slider4, slider5, slider6,
    flag1, flag2, flag3, flag4, flag5, flag6,
    style1, style2,
    colour,  // the red, green, blue arguments, as a colour word (red in bits 0..7)
    raw,     // the raw value
};
inline constexpr int kSettingSlots = 16;

enum class SettingKind : uint8_t {
    range,   // a number between min and max
    flag,    // 0 off, 1 on
    choice,  // 0-based index into the named choices
    colour,  // a colour word
};

inline constexpr int32_t kNoNeutral = INT32_MIN;

struct EffectSetting {
    const char* id;           // lower-case name, unique within the effect: "angle", "radius"
    SettingSlot slot;
    SettingKind kind;
    const char* label;        // for a dialog: "Angle"
    const char* unit;         // of the shown value: "degrees", "px", "%"; "" for none
    double scale, offset;     // shown value = slot value x scale + offset
    int32_t min, max;         // slot values the formula is meant for
    int32_t neutral;          // slot value that leaves the picture unchanged, or kNoNeutral
    int32_t showcase;         // slot value that shows the effect clearly on a photograph
    const char* description;  // what it does, in the user's terms
    const char* choices;      // a choice's names separated by '|', else null
};

using EffectSettings = std::span<const EffectSetting>;

// Which script file an effect reads from its path argument.
enum class EffectScript : uint8_t { none, texture, lua };

const char* settingSlotName(SettingSlot s) noexcept;  // "slider1" .. "style2", "colour", "raw"
const char* settingKindName(SettingKind k) noexcept;  // "range", "flag", "choice", "colour"
// The shown value of a slot value, and the nearest slot value of a shown one.
inline double shownValue(const EffectSetting& s, int32_t v) noexcept { return v * s.scale + s.offset; }
int32_t slotValue(const EffectSetting& s, double shown) noexcept;
// The number of names in a choice list ("a|b|c" has 3); 0 for null.
constexpr int32_t choiceCount(const char* choices) noexcept {
    if (!choices) return 0;
    int32_t n = 1;
    for (const char* c = choices; *c; ++c) n += *c == '|';
    return n;
}

}  // namespace orv
