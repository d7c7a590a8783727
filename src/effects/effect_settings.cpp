/*
 * Names setting slots and kinds as text, and maps a shown value back to the nearest slot value.
 */
#include "effects/effect_settings.h"

#include <cmath>

namespace orv {

const char* settingSlotName(SettingSlot s) noexcept {
    static constexpr const char* kNames[kSettingSlots] = {
        "slider1", "slider2", "slider3", "slider4", "slider5", "slider6", "flag1", "flag2",
        "flag3",   "flag4",   "flag5",   "flag6",   "style1",  "style2",  "colour", "raw",
    };
    const auto i = static_cast<size_t>(s);
    // A value past the table gives the empty string.
    return i < kSettingSlots ? kNames[i] : "";
}

const char* settingKindName(SettingKind k) noexcept {
    switch (k) {
        case SettingKind::range: return "range";
        case SettingKind::flag: return "flag";
        case SettingKind::choice: return "choice";
        case SettingKind::colour: return "colour";
    }
    return "";
}

int32_t slotValue(const EffectSetting& s, double shown) noexcept {
    // Inverts shown = v x scale + offset, and a zero scale gives 0. For example, scale 0.1, offset
    // 0 and shown 45.3 give 453.
    const double v = s.scale != 0 ? (shown - s.offset) / s.scale : 0;
    if (!(v > INT32_MIN)) return INT32_MIN;  // also NaN
    if (v >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace orv
