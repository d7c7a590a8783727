/*
 * Builds the effects catalogue from the engine's list of effect names and attaches the named
 * settings read from the first effects.json that yields any. It also turns setting values into the
 * argument block of the engine's effect call: setValue routes one value by its slot, and
 * startValues applies each neutral. runEffect wraps each engine call in the allocation and release
 * of its source and destination buffers. EffectPreview copies one layer at 16 bits per channel
 * when it is built and restores that copy before each show, so results never build on each other.
 * On cancel it restores the copy, and on commit it records an undo step.
 */
#include "effects.h"

#include <json-glib/json-glib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "orvcore.h"

namespace studio {

namespace {

bool parseSlot(const std::string& s, EffectSetting& out) {
    struct Form {
        const char* prefix;
        Slot slot;
        int count;
    };
    static constexpr Form kForms[] = {{"slider", Slot::Slider, 6}, {"flag", Slot::Flag, 6}, {"style", Slot::Style, 2}};
    for (const Form& f : kForms) {
        const std::string p = f.prefix;
        // Accepts a prefix plus one digit from 1 up to the form's count: "slider4" gives index 3,
        // while "style3" fails because '3' is not below '1' + 2.
        if (s.size() == p.size() + 1 && s.compare(0, p.size(), p) == 0 && s.back() >= '1' && s.back() < '1' + f.count) {
            out.slot = f.slot;
            out.index = s.back() - '1';
            return true;
        }
    }
    // Any other slot name makes the caller drop the setting.
    if (s == "colour" || s == "color" || s == "red" || s == "rgb") {
        out.slot = Slot::Colour;
        return true;
    }
    return false;
}

std::string text(JsonObject* o, const char* key) {
    // Empty when the member is missing, is not a plain value, or has no string.
    return json_object_has_member(o, key) && JSON_NODE_HOLDS_VALUE(json_object_get_member(o, key))
               ? std::string(json_object_get_string_member(o, key) ? json_object_get_string_member(o, key) : "")
               : std::string();
}
double number(JsonObject* o, const char* key, double fallback) {
    if (!json_object_has_member(o, key)) return fallback;
    JsonNode* n = json_object_get_member(o, key);
    const GType t = JSON_NODE_HOLDS_VALUE(n) ? json_node_get_value_type(n) : G_TYPE_INVALID;
    // Integers and decimals are both read; any other value type, an object or an array gives the
    // fallback.
    return t == G_TYPE_DOUBLE || t == G_TYPE_INT64 ? json_node_get_double(n) : fallback;
}

// The objects of the array member `key` of o; other elements (and a missing member) give none.
std::vector<JsonObject*> objectsIn(JsonObject* o, const char* key) {
    std::vector<JsonObject*> v;
    if (!o || !json_object_has_member(o, key) || !JSON_NODE_HOLDS_ARRAY(json_object_get_member(o, key))) return v;
    JsonArray* a = json_object_get_array_member(o, key);
    for (guint i = 0; i < json_array_get_length(a); ++i)
        if (JsonNode* n = json_array_get_element(a, i); JSON_NODE_HOLDS_OBJECT(n)) v.push_back(json_node_get_object(n));
    return v;
}

// The named settings of the file, by effect name; empty when the file is missing or unreadable.
std::map<std::string, EffectEntry> readSettingsFile(const std::string& path) {
    std::map<std::string, EffectEntry> out;
    JsonParser* parser = json_parser_new();
    // A file that fails to load leaves the map empty.
    if (json_parser_load_from_file(parser, path.c_str(), nullptr)) {
        JsonNode* root = json_parser_get_root(parser);
        JsonObject* top = root && JSON_NODE_HOLDS_OBJECT(root) ? json_node_get_object(root) : nullptr;
        for (JsonObject* eo : objectsIn(top, "effects")) {
            EffectEntry e;
            e.name = text(eo, "name");
            e.family = text(eo, "family");
            for (JsonObject* so : objectsIn(eo, "settings")) {
                EffectSetting s;
                // Settings whose slot is not recognised are skipped.
                if (!parseSlot(text(so, "slot"), s)) continue;
                s.id = text(so, "id");
                s.label = text(so, "label");
                s.kind = text(so, "kind");
                s.unit = text(so, "unit");
                s.description = text(so, "description");
                s.min = number(so, "min", 0);
                // Sliders default to 0..1000 and every other slot to 0..1.
                s.max = number(so, "max", s.slot == Slot::Slider ? 1000 : 1);
                // Neutral and showcase are held within the range: min 0, max 100 and neutral 150
                // give 100.
                s.neutral = std::clamp(number(so, "neutral", s.min), s.min, s.max);
                s.showcase = std::clamp(number(so, "showcase", s.neutral), s.min, s.max);
                if (s.label.empty()) s.label = s.id;
                e.settings.push_back(s);
            }
            // Unnamed entries are dropped, and a later entry with the same name replaces the
            // earlier one.
            if (!e.name.empty()) out[e.name] = e;
        }
    }
    // The unref frees the parsed tree; every string was already copied out of it.
    g_object_unref(parser);
    return out;
}

}  // namespace

void EffectCatalogue::load(const std::vector<std::string>& dataDirs) {
    std::map<std::string, EffectEntry> named;
    for (const std::string& d : dataDirs) {
        std::error_code ec;
        const std::string p = d + "/effects.json";
        // A directory without the file, or whose file gives no entries, passes the search on to
        // the next directory.
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        named = readSettingsFile(p);
        if (!named.empty()) break;
    }
    named_ = !named.empty();
    entries_.clear();
    // Walks the engine's indices until the engine gives no name, so the catalogue keeps the
    // engine's order and also holds effects the file does not describe.
    for (int32_t i = 0;; ++i) {
        int32_t recipe = 0;
        const char* n = ORV_IPLEffectName(i, &recipe);
        if (!n) break;
        EffectEntry e;
        if (auto it = named.find(n); it != named.end()) e = it->second;
        // The engine's spelling of the name is kept, and file entries that name no engine effect
        // never appear.
        e.name = n;
        if (e.family.empty()) e.family = "Effects";
        e.runs = recipe != 0;
        entries_.push_back(e);
    }
}

std::vector<std::string> EffectCatalogue::families() const {
    std::vector<std::string> f;
    // The linear search keeps the families in order of first appearance.
    for (const EffectEntry& e : entries_)
        if (std::find(f.begin(), f.end(), e.family) == f.end()) f.push_back(e.family);
    return f;
}

// The first match wins; the pointer goes into entries_, which the next load() clears and rebuilds.
const EffectEntry* EffectCatalogue::find(const std::string& name) const {
    for (const EffectEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

void setValue(EffectValues& v, const EffectSetting& s, double value) {
    // Clamps to the setting's range before rounding: 1200 on a 0..1000 slider gives 1000, and
    // 499.6 gives 500.
    const int32_t i = static_cast<int32_t>(std::lround(std::clamp(value, s.min, s.max)));
    switch (s.slot) {
        case Slot::Slider: v.slider[s.index] = i; break;
        case Slot::Flag: v.flag[s.index] = i; break;
        case Slot::Style: v.style[s.index] = i; break;
        case Slot::Colour:  // a colour setting holds 0xRRGGBB
            // For example, 0x102030 gives 0x10, 0x20 and 0x30; each cast keeps only the low byte
            // of its shift.
            v.rgb[0] = static_cast<uint8_t>(i >> 16), v.rgb[1] = static_cast<uint8_t>(i >> 8), v.rgb[2] = static_cast<uint8_t>(i);
            break;
    }
}

EffectValues startValues(const EffectEntry& e) {
    EffectValues v;
    // Slots that no setting names keep the defaults of EffectValues.
    for (const EffectSetting& s : e.settings) setValue(v, s, s.neutral);
    return v;
}

bool runEffect(const std::string& name, const EffectValues& v) {
    // The source and destination buffers live only for this one call and are freed whatever the
    // result.
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const int32_t ok = ORV_IPLImageProcess(0, name.c_str(), 0, v.slider[0], v.slider[1], v.slider[2], v.slider[3],
                                           v.slider[4], v.slider[5], v.style[0], v.style[1], v.flag[0], v.flag[1],
                                           v.flag[2], v.flag[3], v.flag[4], v.flag[5], v.rgb[0], v.rgb[1], v.rgb[2], "");
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
    return ok != 0;
}

EffectPreview::EffectPreview(int32_t layer, int32_t width, int32_t height) : layer_(layer), width_(width), height_(height) {
    // Four 16-bit channels a pixel make a row width * 8 bytes, which is 800 for a page 100 pixels
    // wide.
    before_.resize(static_cast<size_t>(width) * height * 4);
    ORV_GetRGBA64Layer(before_.data(), width * 8, layer);
}

EffectPreview::~EffectPreview() {
    // A preview that was neither committed nor cancelled puts the layer back when it is destroyed.
    if (open_) cancel();
}

void EffectPreview::restore() { ORV_SetRGBA64Layer(before_.data(), width_ * 8, layer_); }

bool EffectPreview::show(const std::string& name, const EffectValues& v) {
    // After cancel or commit, nothing more runs.
    if (!open_) return false;
    // Restoring first makes each run start from the copy, so two previews of a blur give one blur,
    // not two.
    if (shown_) restore();
    shown_ = true;
    // runEffect works on the current layer, so the copied layer's slot is made current first.
    ORV_SetLayer(layer_);
    return runEffect(name, v);
}

void EffectPreview::cancel() {
    if (!open_) return;
    open_ = false;
    // If nothing was shown, the layer was never changed.
    if (shown_) restore();
}

void EffectPreview::commit() {
    if (!open_) return;
    open_ = false;
    // Nothing shown means nothing changed, so no undo step is recorded.
    if (shown_) ORV_SaveUndoBuffer(1, 0);
}

}  // namespace studio
