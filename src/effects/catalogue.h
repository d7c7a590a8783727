// The effect catalogue: every name the effect processor accepts, in the order the names are
// tested, with the family, the recipe form, the recipe, the row data the recipe reads and
// the named settings a host offers for it.
// Adding or fixing an effect touches one row here and, at most, its recipe in the family's
// file.
#pragma once
#include <cstdint>
#include <span>

#include "effects/effect_settings.h"

namespace orv {

struct EffectRun;

// A recipe runs one effect on the work buffers and the current layer.
using EffectRecipe = void (*)(EffectRun& run);

enum class EffectFamily : uint8_t { ArtisticEdgeRelief, ToneColourMask, BlurSharpenNoise, Distortion, GeneratorPatternTexture };

// The recipe forms every recipe is built from (see effects/forms.h); Steps is a recipe of
// several forms or of engine calls of its own.
enum class EffectForm : uint8_t {
    InPlace, Filter, Rgb, Builtin, Merge, Script, AlphaPlaneScript, Transform, Warp, Tile, Steps,
};

inline constexpr int8_t kNoMerge = -1;

struct EffectEntry {
    const char* name;      // unique, matched whole and case-sensitively
    EffectFamily family;
    EffectForm form;
    EffectRecipe recipe;   // null: not built yet; the name runs nothing
    const char* op;        // the imaging operation or built-in filter; null: the effect's name
    bool premultiply;      // premultiply around the filter step
    int8_t mergeMode;      // blend-mode id of the closing merge step, or kNoMerge
    uint8_t mergeOpacity;  // 0..255, when the opacity is a constant
    int16_t scriptId;      // image-script operation id of script forms, else 0
    EffectSettings settings = {};  // every value the recipe reads, named (effects/effect_settings.h)
    EffectScript script = EffectScript::none;  // the script file its path argument names
};

inline constexpr size_t kEffectCount = 176;

// All rows in catalogue order.
std::span<const EffectEntry> effectCatalogue() noexcept;
// The row whose name equals name byte for byte, or null (also for a null name).
const EffectEntry* findEffect(const char* name) noexcept;
// The family's name as hosts show it: "Artistic, edge and relief" ...
const char* effectFamilyName(EffectFamily f) noexcept;
// The setting of a row travelling in slot, or null when the recipe does not read it.
const EffectSetting* findSetting(const EffectEntry& e, SettingSlot slot) noexcept;
// The imaging operation or built-in filter a row runs.
inline const char* entryOp(const EffectEntry& e) noexcept { return e.op ? e.op : e.name; }

}  // namespace orv
