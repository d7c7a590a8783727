/*
 * Maps a family, weight, style and size to a font file through fontconfig. fontPattern builds a
 * fontconfig name string. matchFont parses that string against the configuration, which config
 * loads once, and copies the file, family, index, weight, slant and size from the best match.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <mutex>

namespace orv {

namespace {

// The process's font configuration, loaded once.
FcConfig* config() {
    static std::once_flag once;
    static FcConfig* cfg = nullptr;
    // call_once makes concurrent first calls load the configuration only once. A failed load stays
    // null, and matchFont then returns nothing.
    std::call_once(once, [] { cfg = FcInitLoadConfigAndFonts(); });
    return cfg;
}

// Characters the configuration treats specially inside a family name.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Example: "Foo-Bar" becomes "Foo\-Bar".
        if (c == '-' || c == ':' || c == ',' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string fontPattern(const std::string& family, int32_t weight, bool italic, int32_t pixelSize) {
    std::string p = escaped(family);
    // Example: ("DejaVu Sans", 700, true, 14) gives "DejaVu Sans:bold:italic:pixelsize=14"; a
    // weight below 600 adds nothing.
    p += weight >= 600 ? ":bold" : "";
    p += italic ? ":italic" : "";
    if (pixelSize > 0) p += ":pixelsize=" + std::to_string(pixelSize);
    return p;
}

std::optional<FontMatch> matchFont(const std::string& pattern) {
    FcConfig* cfg = config();
    if (!cfg) return std::nullopt;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return std::nullopt;
    // Configuration substitutions run before the defaults are filled in, and the match is chosen
    // from the result.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(cfg, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return std::nullopt;
    FontMatch m;
    FcChar8* s = nullptr;
    // The strings belong to found, so they are copied before it is destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch && s) m.file = reinterpret_cast<const char*>(s);
    if (FcPatternGetString(found, FC_FAMILY, 0, &s) == FcResultMatch && s) m.family = reinterpret_cast<const char*>(s);
    int v = 0;
    if (FcPatternGetInteger(found, FC_INDEX, 0, &v) == FcResultMatch) m.faceIndex = v;
    // fontconfig weights are converted to the OpenType scale.
    if (FcPatternGetInteger(found, FC_WEIGHT, 0, &v) == FcResultMatch) m.weight = FcWeightToOpenType(v);
    if (FcPatternGetInteger(found, FC_SLANT, 0, &v) == FcResultMatch) m.italic = v != FC_SLANT_ROMAN;
    double size = 0;
    if (FcPatternGetDouble(found, FC_PIXEL_SIZE, 0, &size) == FcResultMatch && size > 0) m.pixelSize = int32_t(std::lround(size));
    else if (FcPatternGetDouble(found, FC_SIZE, 0, &size) == FcResultMatch && size > 0) m.pixelSize = int32_t(std::lround(size * 96.0 / 72.0));
    FcPatternDestroy(found);
    // A match without a file path is no use to the caller, so it counts as no match.
    if (m.file.empty()) return std::nullopt;
    return m;
}

}  // namespace orv
