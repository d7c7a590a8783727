/*
 * Serializes the effect catalogue into one JSON text. build walks effectCatalogue() in catalogue
 * order and writes each effect's name, family, whether it has a recipe, its script kind when it
 * has one, and its settings. setting writes one setting object, and field, quoted and number write
 * keys, escaped strings and numerals. catalogueText builds the text on its first call and returns
 * that same string after.
 */
#include "effects/catalogue_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "effects/catalogue.h"

namespace orv {
namespace {

void quoted(std::string& out, const char* s) {
    out += '"';
    for (; s && *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// A whole number as digits; any other as short as it reads back exactly.
void number(std::string& out, double v) {
    char buf[32];
    // Whole values under 1e15 in magnitude print as plain digits, so 3.0 writes 3 rather than 3.0.
    if (v == static_cast<double>(static_cast<int64_t>(v)) && v > -1e15 && v < 1e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        out += buf;
        return;
    }
    // Tries 1 to 17 significant digits and keeps the first that reads back equal, so 0.1 stops at
    // one digit.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    out += buf;
}

// Only the first key of an object passes first, which leaves out the leading comma.
void field(std::string& out, const char* name, bool first = false) {
    if (!first) out += ',';
    quoted(out, name);
    out += ':';
}

void setting(std::string& out, const EffectSetting& s) {
    out += "{";
    field(out, "id", true), quoted(out, s.id);
    field(out, "label"), quoted(out, s.label);
    field(out, "slot"), quoted(out, settingSlotName(s.slot));
    field(out, "kind"), quoted(out, settingKindName(s.kind));
    field(out, "min"), number(out, s.min);
    field(out, "max"), number(out, s.max);
    field(out, "neutral");
    // The kNoNeutral marker is written as JSON null instead of a number.
    if (s.neutral == kNoNeutral) out += "null";
    else number(out, s.neutral);
    field(out, "showcase"), number(out, s.showcase);
    field(out, "unit"), quoted(out, s.unit);
    field(out, "scale"), number(out, s.scale);
    field(out, "offset"), number(out, s.offset);
    if (s.choices) {
        field(out, "choices");
        out += '[';
        std::string name;
        // Splits the '|'-separated list, keeping empty parts: "a||b" gives ["a","","b"].
        for (const char* c = s.choices;; ++c) {
            if (*c == '|' || !*c) {
                // The bracket is the last character only before the first choice.
                if (out.back() != '[') out += ',';
                quoted(out, name.c_str());
                name.clear();
                if (!*c) break;
            } else {
                name += *c;
            }
        }
        out += ']';
    }
    field(out, "description"), quoted(out, s.description);
    out += "}";
}

std::string build() {
    std::string out = "{\"effects\":[\n";
    bool firstEffect = true;
    for (const EffectEntry& e : effectCatalogue()) {
        if (!firstEffect) out += ",\n";
        firstEffect = false;
        out += "{";
        field(out, "name", true), quoted(out, e.name);
        field(out, "family"), quoted(out, effectFamilyName(e.family));
        field(out, "built"), out += e.recipe ? "true" : "false";
        if (e.script != EffectScript::none) field(out, "script"), quoted(out, e.script == EffectScript::lua ? "lua" : "texture");
        field(out, "settings");
        out += '[';
        bool firstSetting = true;
        for (const EffectSetting& s : e.settings) {
            // Puts each setting on its own line, indented by one space.
            out += firstSetting ? "\n " : ",\n ";
            firstSetting = false;
            setting(out, s);
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}

}  // namespace

const std::string& catalogueText() {
    // A function-local static is built once, even with concurrent first calls, and then shared.
    static const std::string text = build();
    return text;
}

}  // namespace orv
