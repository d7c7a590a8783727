/*
 * Turns the engine's JSON effect catalogue into EffectInfo and SettingInfo records. The catalogue
 * is parsed once into a static vector on first use, so the pointers returned by findEffectInfo and
 * EffectInfo::setting stay valid for the rest of the process. User text from --set is checked
 * against each setting's kind and range and converted into the integer the engine expects. put
 * then writes that integer into the matching slider, flag, style, raw or colour slot of an
 * EffectParams. The same records drive the help text, the human-readable values and the showcase
 * defaults.
 */
#include "effect_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "orvcore.h"

namespace orvpaint {

namespace {

// A null text, invalid JSON or a document without "effects" gives an empty catalogue rather than
// an error; parse is called with exceptions turned off, so bad JSON is reported through
// is_discarded.
std::vector<EffectInfo> parse(const char* text) {
    std::vector<EffectInfo> out;
    if (!text) return out;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("effects")) return out;
    for (const auto& e : doc["effects"]) {
        EffectInfo info;
        // Missing fields take the defaults given here, such as an empty name or a min and max of
        // 0.
        info.name = e.value("name", "");
        info.family = e.value("family", "");
        info.built = e.value("built", false);
        info.script = e.value("script", "");
        for (const auto& s : e["settings"]) {
            SettingInfo si;
            si.id = s.value("id", ""), si.label = s.value("label", ""), si.slot = s.value("slot", "");
            si.kind = s.value("kind", ""), si.unit = s.value("unit", ""), si.description = s.value("description", "");
            si.min = s.value("min", 0), si.max = s.value("max", 0), si.showcase = s.value("showcase", 0);
            if (s.contains("neutral") && s["neutral"].is_number()) si.neutral = s["neutral"].get<int32_t>();
            si.scale = s.value("scale", 1.0), si.offset = s.value("offset", 0.0);
            if (s.contains("choices")) si.choices = s["choices"].get<std::vector<std::string>>();
            info.settings.push_back(std::move(si));
        }
        out.push_back(std::move(info));
    }
    return out;
}

std::string number(double v) {
    char buf[32];
    // Magnitudes below 5e-7 print as 0 instead of a tiny or negative-zero figure; %.4g keeps four
    // significant digits, so 12.3456 prints as 12.35.
    std::snprintf(buf, sizeof buf, "%.4g", std::abs(v) < 5e-7 ? 0.0 : v);
    return buf;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The shown range of a range setting, low end first (a negative scale turns it round).
std::pair<double, double> shownRange(const SettingInfo& s) {
    const double a = s.shown(s.min), b = s.shown(s.max);
    return {std::min(a, b), std::max(a, b)};
}

std::string rangeText(const SettingInfo& s) {
    if (s.kind == "flag") return "off or on";
    if (s.kind == "colour") return "a colour #rrggbb";
    if (s.kind == "choice") {
        std::string t;
        // Choices are joined with '|', so choices soft and hard read "soft|hard".
        for (size_t i = 0; i < s.choices.size(); ++i) t += (i ? "|" : "") + s.choices[i];
        return t;
    }
    const auto [lo, hi] = shownRange(s);
    return number(lo) + " .. " + number(hi) + (s.unit.empty() ? "" : " " + s.unit);
}

// Only slider1..slider6 and flag1..flag6 map to array indices 0..5; any other unknown slot name
// returns null, and put then writes nothing.
int32_t* slotOf(const std::string& slot, EffectParams& p) {
    if (slot.size() == 7 && slot.starts_with("slider") && slot[6] >= '1' && slot[6] <= '6') return &p.sliders[slot[6] - '1'];
    if (slot.size() == 5 && slot.starts_with("flag") && slot[4] >= '1' && slot[4] <= '6') return &p.flags[slot[4] - '1'];
    if (slot == "style1") return &p.styles[0];
    if (slot == "style2") return &p.styles[1];
    if (slot == "raw") return &p.raw;
    return nullptr;
}

void put(const SettingInfo& s, int32_t v, EffectParams& p) {
    if (s.slot == "colour") {
        // A colour value is packed with red in the low byte: 0x0080ff puts 0xff in rgb[0], 0x80 in
        // rgb[1] and 0 in rgb[2].
        for (int c = 0; c < 3; ++c) p.rgb[c] = (v >> (8 * c)) & 0xFF;
    } else if (int32_t* slot = slotOf(s.slot, p)) {
        *slot = v;
    }
}

}  // namespace

std::string SettingInfo::describe(int32_t v) const {
    if (kind == "flag") return v ? "on" : "off";
    // An index outside the choices prints as the bare number.
    if (kind == "choice") return v >= 0 && static_cast<size_t>(v) < choices.size() ? choices[v] : std::to_string(v);
    if (kind == "colour") {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
        return buf;
    }
    // A "%" unit follows the number directly; any other unit is separated by a space.
    return number(shown(v)) + (unit.empty() ? "" : (unit == "%" ? "" : " ") + unit);
}

const SettingInfo* EffectInfo::setting(const std::string& id) const {
    for (const SettingInfo& s : settings)
        if (s.id == id) return &s;
    return nullptr;
}

// A function-local static, so the engine catalogue is fetched and parsed on the first call only.
const std::vector<EffectInfo>& effectCatalogue() {
    static const std::vector<EffectInfo> cat = parse(ORV_IPLEffectCatalogue());
    return cat;
}

const EffectInfo* findEffectInfo(const std::string& name) {
    for (const EffectInfo& e : effectCatalogue())
        if (e.name == name) return &e;
    return nullptr;
}

bool setSetting(const SettingInfo& s, const std::string& value, EffectParams& p, std::string& error) {
    // Matching uses the lower-cased value, while error messages quote the original text cut to 40
    // characters.
    const std::string v = lower(value);
    auto refuse = [&](const std::string& why) {
        error = "setting '" + s.id + "' " + why + " (it takes " + rangeText(s) + ")";
        return false;
    };
    if (s.kind == "flag") {
        if (v == "on" || v == "1" || v == "true" || v == "yes") return put(s, 1, p), true;
        if (v == "off" || v == "0" || v == "false" || v == "no") return put(s, 0, p), true;
        return refuse("wants on or off, not '" + value.substr(0, 40) + "'");
    }
    if (s.kind == "choice") {
        for (size_t i = 0; i < s.choices.size(); ++i)
            if (lower(s.choices[i]) == v) return put(s, static_cast<int32_t>(i), p), true;
        return refuse("has no choice '" + value.substr(0, 40) + "'");
    }
    if (s.kind == "colour") {
        const std::string hex = v.starts_with("#") ? v.substr(1) : v;
        char* end = nullptr;
        const long c = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 6 || *end) return refuse("wants a colour #rrggbb, not '" + value.substr(0, 40) + "'");
        // The colour is repacked with red in the low byte to match put and describe: "#ff8000"
        // becomes 0x0080ff, which describe turns back into "#ff8000".
        put(s, static_cast<int32_t>(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16)), p);
        return true;
    }
    char* end = nullptr;
    const double shown = std::strtod(value.c_str(), &end);
    // Empty text, trailing characters, infinity and NaN are all refused before conversion.
    if (value.empty() || *end || !std::isfinite(shown)) return refuse("wants a number, not '" + value.substr(0, 40) + "'");
    // The shown value is mapped back to the slot value: with scale 0.5 and offset 10, a shown 12
    // becomes (12 - 10) / 0.5 = 4.
    const double slot = std::round((shown - s.offset) / s.scale);
    // Written as a negated test so that a NaN quotient also counts as out of range.
    if (!(slot >= s.min && slot <= s.max)) return refuse("is out of range at " + value.substr(0, 40));
    put(s, static_cast<int32_t>(slot), p);
    return true;
}

bool applySettings(const EffectInfo& e, const std::string& list, EffectParams& p, std::string& error) {
    size_t start = 0;
    // Using <= makes an empty list yield one empty item, which is refused, and a trailing comma
    // yields a final empty item, which is refused too.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        // Only the first '=' splits an item, so the value may itself contain '='.
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "--set wants ID=VALUE[,ID=VALUE...], not '" + item.substr(0, 40) + "'";
            return false;
        }
        const std::string id = item.substr(0, eq);
        const SettingInfo* s = e.setting(id);
        if (!s) {
            std::vector<std::string> ids;
            for (const SettingInfo& si : e.settings) ids.push_back(si.id);
            error = "effect '" + e.name + "' has no setting '" + id.substr(0, 40) + "'";
            const std::string near = nearestName(id, ids);
            if (!near.empty()) error += " (did you mean '" + near + "'?)";
            error += e.settings.empty() ? "; it has no settings" : "; 'orvpaint effect \"" + e.name + "\" --help' lists them";
            return false;
        }
        // Items are applied in order, so settings before a failing item have already been written
        // into p.
        if (!setSetting(*s, item.substr(eq + 1), p, error)) return false;
    }
    return true;
}

void showcase(const EffectInfo& e, EffectParams& p) {
    // Writes every setting's showcase value, including flags, choices and the colour, over
    // whatever p held before.
    for (const SettingInfo& s : e.settings) put(s, s.showcase, p);
}

std::string settingsHelp(const EffectInfo& e) {
    std::string t = e.name + " (" + e.family + ")";
    if (!e.built) t += ", not built in this engine yet";
    t += "\n";
    if (e.script == "texture") t += "reads a texture image script: --script PATH (e.g. textures/nature/clouds.imgscript)\n";
    if (e.script == "lua") t += "reads a Lua filter script: --script PATH\n";
    if (e.settings.empty()) return t + "no settings\n";
    t += "settings (--set ID=VALUE,...; values in the unit shown):\n";
    for (const SettingInfo& s : e.settings) {
        // Ids are padded to 18 columns, with at least one space after longer ones, so the labels
        // line up.
        t += "  " + s.id + std::string(s.id.size() < 18 ? 18 - s.id.size() : 1, ' ') + s.label + ": " + rangeText(s);
        if (s.neutral) t += "; unchanged at " + s.describe(*s.neutral);
        t += "; shows best at " + s.describe(s.showcase) + "  [" + s.slot;
        // Range settings also show the raw slot bounds next to the slot name, unlike the shown
        // range given earlier in the line.
        if (s.kind == "range") t += " " + std::to_string(s.min) + ".." + std::to_string(s.max);
        t += "]\n" + std::string(20, ' ') + s.description + "\n";
    }
    return t;
}

}  // namespace orvpaint
