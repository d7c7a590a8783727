/*
 * Wraps the engine's effect exports for the commands: the list of effect names with whether each
 * is built, blend-mode names, did-you-mean messages chosen by edit distance, parsing a
 * twenty-value Filter list into EffectParams, and running one effect on the current page.
 * runEffect frames the process call with the engine's init and buffer allocation before it and the
 * matching frees and exit after it, and it reads the engine's error text before that teardown.
 * Every lookup asks the engine afresh.
 */
#include "effect_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "orvcore.h"

namespace orvpaint {

std::vector<EffectName> effectNames() {
    std::vector<EffectName> out;
    // Asks for names by index from 0 until the engine returns null; a nonzero has marks a recipe.
    for (int32_t i = 0;; ++i) {
        int32_t has = 0;
        const char* n = ORV_IPLEffectName(i, &has);
        if (!n) break;
        out.push_back({n, has != 0});
    }
    return out;
}

// 1 for a built name, 0 for a listed one without a recipe, -1 for a name the engine does not list;
// the first match wins.
int effectStatus(const std::string& name) {
    for (const EffectName& e : effectNames())
        if (e.name == name) return e.hasRecipe ? 1 : 0;
    return -1;
}

std::vector<std::pair<int32_t, std::string>> blendModes() {
    std::vector<std::pair<int32_t, std::string>> out;
    // Only ids 0..63 are probed; ids the engine leaves unnamed are skipped.
    for (int32_t id = 0; id < 64; ++id)
        if (const char* n = ORV_GetBlendModeName(id)) out.emplace_back(id, n);
    return out;
}

bool isBlendMode(const std::string& name) {
    for (const auto& m : blendModes())
        if (m.second == name) return true;
    return false;
}

namespace {

std::string lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Levenshtein distance kept in two rows swapped after each character of a; "blurr" against "blur"
// gives 1.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

std::string unknownText(const char* what, const std::string& name, const std::vector<std::string>& names) {
    std::string t = std::string("unknown ") + what + " '" + name.substr(0, 80) + "'";
    const std::string near = nearestName(name, names);
    if (!near.empty()) t += " (did you mean '" + near + "'?)";
    return t;
}

}  // namespace

std::string nearestName(const std::string& word, const std::vector<std::string>& candidates) {
    // Matching ignores case, and only the first 80 characters of the word count.
    const std::string w = lower(word.substr(0, 80));
    std::string best;
    size_t bestD = SIZE_MAX;
    for (const std::string& c : candidates) {
        const size_t d = editDistance(w, lower(c));
        if (d < bestD) bestD = d, best = c;
    }
    // A suggestion far from every name helps nobody.
    return bestD <= std::max<size_t>(2, w.size() / 2) ? best : std::string();
}

std::string unknownEffectText(const std::string& name) {
    std::vector<std::string> names;
    for (const EffectName& e : effectNames()) names.push_back(e.name);
    return unknownText("effect", name, names) + "; 'orvpaint effect --list' lists the names";
}

std::string unknownBlendText(const std::string& name) {
    std::vector<std::string> names;
    for (const auto& m : blendModes()) names.push_back(m.second);
    return unknownText("blend mode", name, names) + "; 'orvpaint modes' lists the names";
}

bool filterParams(const std::vector<std::string>& v, EffectParams& out, std::string& error) {
    if (v.size() != 20) {
        error = "Filter needs 20 values";
        return false;
    }
    EffectParams p;
    p.name = v[0];
    // The 18 numeric slots are filled in Filter order: raw, six sliders, two styles, six flags,
    // then the three colour values.
    int32_t* slots[18] = {&p.raw};
    for (int i = 0; i < 6; ++i) slots[1 + i] = &p.sliders[i];
    for (int i = 0; i < 2; ++i) slots[7 + i] = &p.styles[i];
    for (int i = 0; i < 6; ++i) slots[9 + i] = &p.flags[i];
    for (int i = 0; i < 3; ++i) slots[15 + i] = &p.rgb[i];
    for (int i = 0; i < 18; ++i) {
        const std::string& t = v[1 + i];
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        // strtod accepts "12.0" and "1e3" as whole numbers but refuses "1.5", trailing text and
        // values outside int32; the error numbers values from 1, counting the name as the first.
        if (end == t.c_str() || *end || !(d >= INT32_MIN && d <= INT32_MAX) || d != static_cast<int64_t>(d)) {
            error = "Filter value " + std::to_string(i + 2) + " '" + t.substr(0, 40) + "' is not a whole number";
            return false;
        }
        *slots[i] = static_cast<int32_t>(d);
    }
    for (int i = 0; i < 3; ++i)
        if (p.rgb[i] < 0 || p.rgb[i] > 255) {
            error = "Filter colour value " + v[16 + i] + " is outside 0..255";
            return false;
        }
    const std::string& path = v[19];
    // A blank path or "0" means no script.
    p.scriptPath = path.find_first_not_of(" \t") == std::string::npos || path == "0" ? std::string() : path;
    // out is written only once every check has passed.
    out = p;
    return true;
}

bool runEffect(const EffectParams& p, std::string& error) {
    const int status = effectStatus(p.name);
    if (status < 0) {
        error = unknownEffectText(p.name);
        return false;
    }
    if (status == 0) {
        error = "effect '" + p.name + "' is not built in this engine yet";
        return false;
    }
    ORV_IPLInit(0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    // The error text is cleared first, so any text read after the call comes from this effect.
    ORV_SetLastError("");
    const int32_t* s = p.sliders;
    const int32_t* f = p.flags;
    const int32_t r = ORV_IPLImageProcess(0, p.name.c_str(), p.raw, s[0], s[1], s[2], s[3], s[4], s[5], p.styles[0],
                                          p.styles[1], f[0], f[1], f[2], f[3], f[4], f[5], p.rgb[0], p.rgb[1], p.rgb[2],
                                          p.scriptPath.c_str());
    // Read before the buffers are freed and the engine exits.
    const std::string fault = ORV_GetLastError();
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
    ORV_IPLExit();
    // A zero result is reported before any error text the engine left.
    if (!r) {
        error = "effect '" + p.name + "' could not run: the page has no work buffers";
        return false;
    }
    if (!fault.empty()) {
        error = "effect '" + p.name + "' failed: " + fault;
        return false;
    }
    return true;
}

}  // namespace orvpaint
