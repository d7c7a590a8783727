// "effect": one named effect on an image through the exported effect processor, with its
// settings by name or by slot; "effects": the catalogue by family; "gallery": every
// catalogue name at its showcase settings on one contact sheet.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "cli.h"
#include "commands.h"
#include "effect_catalogue.h"
#include "effect_runner.h"
#include "orvcore.h"

namespace orvpaint {

namespace {

// Upper bound on either side of a page; makeImagePage refuses a larger image before it creates
// anything, so that refusal leaves nothing to clean up.
constexpr int32_t kMaxSide = 10000;

// Puts the image on layer 1 of a new page of its size and makes it the current layer.
bool makeImagePage(const Image& img, std::string& error) {
    if (img.width > kMaxSide || img.height > kMaxSide) {
        error = "the image is " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                " pixels; the engine's page is at most 10000 a side";
        return false;
    }
    // The page's result is not tested here; a failing ORV_CreateLayer is the test, and its message
    // comes from ORV_GetLastError.
    ORV_CreateImage(nullptr, img.width, img.height, 64, 0);
    if (!ORV_CreateLayer(1, img.width, img.height)) {
        error = std::string("cannot make the page: ") + ORV_GetLastError();
        // Deletes the page again so a failed call leaves no page behind for the next caller.
        ORV_DeleteImage();
        return false;
    }
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    // Rows are read width * 4 bytes apart from the packed RGBA32 buffer, which must hold width *
    // height pixels.
    ORV_LoadRGBA32Layer(img.rgba.data(), img.width * 4, 1, 0, 0, img.width, img.height, 0);
    // Callers run an effect and read layer 1 back straight after this, without choosing a layer
    // themselves.
    ORV_SetLayer(1);
    return true;
}

// "N=V" with N in 1..count.
bool parseIndexed(const std::string& s, int count, int& index, int32_t& value) {
    // Both halves must parse: N within 1..count and V as any int32. For "3=250" with count 6,
    // index becomes 2 and value 250; a string with no '=' fails at once.
    const size_t eq = s.find('=');
    int64_t n = 0, v = 0;
    if (eq == std::string::npos || !parseInt(s.substr(0, eq), 1, count, n) ||
        !parseInt(s.substr(eq + 1), INT32_MIN, INT32_MAX, v))
        return false;
    // Stored zero-based so callers can index sliders, styles or flags directly.
    index = static_cast<int>(n) - 1;
    value = static_cast<int32_t>(v);
    return true;
}

// Accepts exactly three comma-separated integers in 0..255 and writes them into rgb in order.
bool parseColour(const std::string& s, int32_t rgb[3]) {
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = s.find(',', start);
        // The first two parts must be followed by a comma and the third must not be: "1,2" fails
        // at the third part for lacking one, "1,2,3,4" fails there for having one.
        if ((i < 2) == (comma == std::string::npos)) return false;
        int64_t v = 0;
        // The first two parts end at their comma; the third takes everything left.
        if (!parseInt(s.substr(start, i < 2 ? comma - start : std::string::npos), 0, 255, v)) return false;
        rgb[i] = static_cast<int32_t>(v);
        start = comma + 1;
    }
    return true;
}

// Prints every engine name, one a line, marking with a tab those the engine has no recipe for.
void listEffects() {
    for (const EffectName& e : effectNames())
        std::printf("%s%s\n", e.name.c_str(), e.hasRecipe ? "" : "\t(not built yet)");
}

// The first argument that is neither an option nor an option's value.
std::string firstName(const std::vector<std::string>& args) {
    // Must name every option cmdEffect reads a value for, the same eleven as its takesValue test;
    // an option missing here would have its value taken for the effect name.
    static const char* kTakesValue[] = {"-o", "--slider", "--style", "--flag", "--color", "--raw", "--script",
                                        "--seed", "--dpi", "--quality", "--set"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::find(std::begin(kTakesValue), std::end(kTakesValue), args[i]) != std::end(kTakesValue)) {
            ++i;
            continue;
        }
        // A lone "-" counts as a name here. For ["--set", "angle=90", "Blur", "in.png"] the result
        // is "Blur".
        if (!(args[i].size() > 1 && args[i][0] == '-')) return args[i];
    }
    return "";
}

// Area-average reduction of packed RGBA32 to tw x th (premultiplied while summing, so clear
// pixels add no colour).
std::vector<uint8_t> reduce(const Image& img, int tw, int th) {
    // Each output pixel averages the source box [x0, x1) x [y0, y1); the max keeps every box at
    // least one pixel wide and high. For width 300 into 112, x = 0 covers source columns 0..1 and
    // x = 1 covers 2..4.
    std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y) {
        // Products are formed in 64 bits so a large image cannot overflow int before the division.
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * img.height / th);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * img.height / th));
        for (int x = 0; x < tw; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * img.width / tw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * img.width / tw));
            uint64_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &img.rgba[(static_cast<size_t>(sy) * img.width + sx) * 4];
                    // Colour is summed weighted by alpha and later divided by the alpha sum. One
                    // opaque (255,0,0,255) pixel and one clear (0,0,255,0) pixel give colour
                    // 255,0,0 and alpha 127.
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(p[c]) * p[3];
                    sum[3] += p[3];
                }
            uint8_t* q = &out[(static_cast<size_t>(y) * tw + x) * 4];
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
            // A box that is fully clear gets black colour rather than dividing by zero; alpha is a
            // plain mean over the box's n pixels.
            for (int c = 0; c < 3; ++c) q[c] = sum[3] ? static_cast<uint8_t>(sum[c] / sum[3]) : 0;
            q[3] = static_cast<uint8_t>(sum[3] / n);
        }
    }
    return out;
}

// Splits a name into lines of at most width characters at spaces where possible.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    // Works on a copy, cutting lines off the front until the rest fits.
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > width) {
        // Finds the last space at or before position width, so the cut line is at most width
        // characters. For "Gaussian Blur More" at width 10 the cut is at 8, giving "Gaussian" and
        // then "Blur More".
        size_t cut = rest.rfind(' ', width);
        // No usable space (none in reach, or only a leading one): the word is cut hard at width.
        if (cut == std::string::npos || cut == 0) cut = width;
        lines.push_back(rest.substr(0, cut));
        // The space at the cut is dropped; after a hard cut no character is lost.
        rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
    }
    lines.push_back(rest);
    return lines;
}

}  // namespace

// Without --json, prints each family once followed by its effects indented; with it, passes the
// engine's catalogue text through unchanged to standard output or a file.
int cmdEffects(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint effects [--json [-o FILE]]\n"
            "\n"
            "Lists the engine's effects by family, one name a line ('orvpaint effect NAME --help'\n"
            "describes one). --json prints the whole catalogue with every setting as the engine\n"
            "hands it to hosts (the text installed as share/orvcore/effects.json).\n");
        return 0;
    }
    bool json = false;
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") json = true;
        else if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
        else return usageError("effects", "unknown argument '" + args[i].substr(0, 40) + "'");
    }
    if (json) {
        const char* text = ORV_IPLEffectCatalogue();
        // The engine may hand no catalogue text at all; that is reported rather than printed as
        // empty.
        if (!text) return fail("the engine could not list its catalogue");
        if (out.empty()) {
            std::fputs(text, stdout);
            return 0;
        }
        std::FILE* f = std::fopen(out.c_str(), "wb");
        const size_t n = std::strlen(text);
        // A short write counts as failure; the file is still closed below when it was opened.
        const bool written = f && std::fwrite(text, 1, n, f) == n;
        // The close is checked on its own because buffered data may only fail to reach the file at
        // that point.
        if (f && std::fclose(f) != 0) return fail("cannot write " + out);
        return written ? 0 : fail("cannot write " + out);
    }
    // Families keep the order in which they first appear in the catalogue; an empty catalogue
    // prints nothing and still succeeds.
    std::vector<std::string> families;
    for (const EffectInfo& e : effectCatalogue())
        if (std::find(families.begin(), families.end(), e.family) == families.end()) families.push_back(e.family);
    for (const std::string& f : families) {
        std::printf("%s:\n", f.c_str());
        for (const EffectInfo& e : effectCatalogue())
            if (e.family == f) std::printf("  %s%s\n", e.name.c_str(), e.built ? "" : "  (not built yet)");
    }
    return 0;
}

int cmdEffect(const std::vector<std::string>& args) {
    // Help with an effect name shows that effect's settings; help without one falls through to the
    // general usage text.
    if (wantsHelp(args) && !firstName(args).empty()) {
        const std::string name = firstName(args);
        const EffectInfo* e = findEffectInfo(name);
        if (!e) return usageError("effect", unknownEffectText(name));
        std::fputs(settingsHelp(*e).c_str(), stdout);
        return 0;
    }
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint effect NAME [OPTIONS] IMAGE -o OUT\n"
            "       orvpaint effect --list\n"
            "\n"
            "Runs one named effect of the engine's catalogue on an image and writes the result\n"
            "(alpha kept in .png .tga .tif). NAME is matched whole and case-sensitively; quote\n"
            "names with spaces. IMAGE and OUT may be - for standard input and output.\n"
            "  --set ID=V,... settings by name, in the units 'orvpaint effect NAME --help' shows\n"
            "                 (e.g. --set angle=90,x_radius=80); a value outside its range is refused\n"
            "  --showcase     start from the settings that show the effect best\n"
            "  --slider N=V   slider N (1..6), normally 0..1000 (tenths of a percent)\n"
            "  --style N=V    style choice N (1..2)\n"
            "  --flag N=V     flag N (1..6); flags are tested on their low byte\n"
            "  --color R,G,B  the effect colour, each 0..255\n"
            "  --raw V        the raw value some effects read\n"
            "  --script PATH  the script path the script effects read\n"
            "  --seed S       seed the engine's random sequence first (noise effects)\n"
            "  --dpi N        resolution written into the file (default 72)\n"
            "  --quality Q    JPEG quality 1..100 for a .jpg output\n"
            "  --list         list every name; names not built yet are marked\n");
        return 0;
    }
    EffectParams p;
    std::string image, out;
    std::vector<std::string> sets;
    bool haveName = false, seedGiven = false;
    // The showcase goes under everything given by slot or by name.
    const bool fromShowcase = std::count(args.begin(), args.end(), "--showcase") > 0;
    // The name is taken through firstName because the parse loop below has not run yet; an unknown
    // name fails before any option is checked.
    if (fromShowcase) {
        const EffectInfo* e = findEffectInfo(firstName(args));
        if (!e) return usageError("effect", unknownEffectText(firstName(args)));
        showcase(*e, p);
    }
    uint32_t seed = 0;
    OutputOptions oo;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Lists and returns wherever --list appears, though an invalid option before it has
        // already failed.
        if (a == "--list") {
            listEffects();
            return 0;
        }
        // Already applied before the loop; skipped so it is not taken for an unknown option.
        if (a == "--showcase") continue;
        const bool takesValue = a == "-o" || a == "--set" || a == "--slider" || a == "--style" || a == "--flag" || a == "--color" ||
                                a == "--raw" || a == "--script" || a == "--seed" || a == "--dpi" || a == "--quality";
        if (takesValue) {
            if (i + 1 >= args.size()) return usageError("effect", a + " needs a value");
            const std::string& v = args[++i];
            int idx = 0;
            int32_t val = 0;
            int64_t n = 0;
            if (a == "-o") out = v;
            else if (a == "--set") sets.push_back(v);
            else if (a == "--script") p.scriptPath = v;
            else if (a == "--slider") {
                if (!parseIndexed(v, 6, idx, val)) return usageError("effect", "--slider wants N=V with N 1..6 and an integer V");
                p.sliders[idx] = val;
            } else if (a == "--style") {
                if (!parseIndexed(v, 2, idx, val)) return usageError("effect", "--style wants N=V with N 1..2 and an integer V");
                p.styles[idx] = val;
            } else if (a == "--flag") {
                if (!parseIndexed(v, 6, idx, val)) return usageError("effect", "--flag wants N=V with N 1..6 and an integer V");
                p.flags[idx] = val;
            } else if (a == "--color") {
                if (!parseColour(v, p.rgb)) return usageError("effect", "--color wants R,G,B each 0..255");
            } else if (a == "--raw") {
                if (!parseInt(v, INT32_MIN, INT32_MAX, n)) return usageError("effect", "--raw wants an integer");
                p.raw = static_cast<int32_t>(n);
            } else if (a == "--seed") {
                if (!parseInt(v, 0, UINT32_MAX, n)) return usageError("effect", "--seed wants 0..4294967295");
                seed = static_cast<uint32_t>(n), seedGiven = true;
            } else if (a == "--quality") {
                if (!parseInt(v, 1, 100, n)) return usageError("effect", "--quality wants 1..100");
                oo.quality = static_cast<int32_t>(n);
            } else {
                if (!parseInt(v, 1, 10000, n)) return usageError("effect", "--dpi wants 1..10000");
                oo.dpi = static_cast<int32_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("effect", "unknown option '" + a + "'");
        } else if (!haveName) {
            p.name = a, haveName = true;
        } else if (image.empty()) {
            image = a;
        } else {
            return usageError("effect", "one effect and one image at a time");
        }
    }
    if (!haveName) return usageError("effect", "no effect name given");
    // Named settings are applied only after the loop, so the order is showcase, then slot options,
    // then --set lists in the order given; a --set value wins over --slider for the same slot
    // wherever each appears.
    if (fromShowcase || !sets.empty()) {
        const EffectInfo* e = findEffectInfo(p.name);
        if (!e) return usageError("effect", unknownEffectText(p.name));
        std::string why;
        for (const std::string& list : sets)
            if (!applySettings(*e, list, p, why)) return usageError("effect", why);
    }
    if (image.empty()) return usageError("effect", "no image given");
    // Only a missing -o is refused here; an explicitly empty value goes on to checkOutput to be
    // judged.
    if (out.empty() && !std::count(args.begin(), args.end(), "-o")) return usageError("effect", "no output file (-o OUT)");
    // effectStatus gives -1 for an unknown name and 0 for one without a recipe; checking here
    // refuses both before the image is loaded.
    const int status = effectStatus(p.name);
    if (status < 0) return usageError("effect", unknownEffectText(p.name));
    if (status == 0) return fail("effect '" + p.name + "' is not built in this engine yet");
    std::string error;
    if (!checkOutput(out, false, error)) return usageError("effect", error);

    Image img;
    if (!loadImage(image, img, error)) return fail(error);
    if (!makeImagePage(img, error)) return fail(error);
    // Seeded only when --seed was given, and after the page exists, just before the effect runs.
    if (seedGiven) ORV_SetRandomSeed(seed);
    const bool ran = runEffect(p, error);
    // The page was made at the image's size, so the result is read back over img's own pixel
    // buffer.
    if (ran) ORV_GetRGBA32Layer(img.rgba.data(), img.width * 4, 1);
    // The page is deleted before any error return, so a failed effect leaves no page behind.
    ORV_DeleteImage();
    if (!ran) return fail(error);
    if (!writePicture(out, img.rgba.data(), img.width, img.height, oo, error)) return fail(error);
    // The path is printed only when the picture did not go to standard output, so that stream
    // holds image data alone.
    if (out != "-") std::printf("%s\n", out.c_str());
    return 0;
}

namespace {

// The shipped texture a texture effect shows in the gallery, by the family word its name ends
// in; "Pattern Explorer" tiles a grid.
std::string galleryTexture(const std::string& name) {
    // Suffixes carry their leading space, so the family word must stand apart from the rest of the
    // name; the first match in table order wins and no match gives an empty path.
    static const std::pair<const char*, const char*> kTextures[] = {
        {" Material", "textures/material/wood.imgscript"}, {" Nature", "textures/nature/clouds.imgscript"},
        {" Surface", "textures/surface/stucco.imgscript"},  {" Other", "textures/other/bubbles.imgscript"},
        {" Utility", "textures/utility/checks.imgscript"},
    };
    if (name == "Pattern Explorer") return "textures/utility/grid.imgscript";
    for (const auto& [suffix, path] : kTextures)
        if (name.ends_with(suffix)) return path;
    return "";
}

// Visibly different: some channel of at least one pixel in a hundred moved by 8 levels or
// more (alpha-weighted, so a colour change under full transparency does not count).
bool differsVisibly(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t moved = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        // Subtraction is done in int, so std::abs sees a signed difference; an alpha move of 8 or
        // more counts at once.
        bool m = std::abs(a[i + 3] - b[i + 3]) >= 8;
        // Colour is compared premultiplied: at alpha 255 a red move from 100 to 108 reaches 8 *
        // 255 = 2040 and counts, while at alpha 0 any colour change gives 0.
        for (int c = 0; c < 3 && !m; ++c) m = std::abs(a[i + c] * a[i + 3] - b[i + c] * b[i + 3]) >= 8 * 255;
        moved += m;
    }
    // At least one pixel in a hundred must move, and at least one pixel. A 112 x 84 thumbnail has
    // 9408 pixels, so 95 moved pixels pass (9500) and 94 do not (9400).
    return moved * 100 >= a.size() / 4 && moved > 0;
}

}  // namespace

// One page serves every effect; each effect starts from freshly loaded thumbnail pixels and a full
// selection, so no effect sees what an earlier one drew or selected. If the page cannot be made
// the result is empty.
std::vector<GalleryTile> galleryTiles(const Image& thumb) {
    std::vector<GalleryTile> tiles;
    std::string error;
    if (!makeImagePage(thumb, error)) return tiles;
    const size_t pixels = static_cast<size_t>(thumb.width) * thumb.height;
    // 65535 marks a pixel as fully selected; mask is reused to read back each effect's selection.
    std::vector<uint16_t> fullySelected(pixels, 65535), mask(pixels);
    for (const EffectInfo& e : effectCatalogue()) {
        GalleryTile t;
        t.name = e.name;
        // An effect without a recipe is not run; its tile keeps drawn false and becomes a grey
        // square on the sheet.
        if (!e.built) {
            t.note = "(not built yet)";
            tiles.push_back(std::move(t));
            continue;
        }
        EffectParams p;
        p.name = e.name;
        // Defaults go in first so the showcase overrides only the slots the catalogue names;
        // unnamed sliders stay at 500 and the colour at 220,80,40.
        for (auto& v : p.sliders) v = 500;
        p.rgb[0] = 220, p.rgb[1] = 80, p.rgb[2] = 40;
        showcase(e, p);
        // Under the tile: what the showcase moved; not values left at rest (off, the first
        // choice, a black background, the seed) nor any of a script's own.
        for (const SettingInfo& s : e.settings) {
            if ((s.neutral && *s.neutral == s.showcase) || e.script == "lua" || s.slot == "raw") continue;
            // A choice or flag setting shown at 0 is left out; a range setting is listed even at
            // 0.
            if (s.kind != "range" && s.showcase == 0) continue;
            t.settings.push_back(s.id + " " + s.describe(s.showcase));
        }
        if (e.script == "texture") {
            p.scriptPath = galleryTexture(e.name);
            // Drops the first path component, so "textures/material/wood.imgscript" is listed as
            // "material/wood.imgscript".
            t.settings.push_back(p.scriptPath.substr(p.scriptPath.find('/') + 1));
        }
        // Reloading, reselecting and reseeding come before every effect, so each starts from the
        // same pixels, selection and point in the random sequence.
        ORV_LoadRGBA32Layer(thumb.rgba.data(), thumb.width * 4, 1, 0, 0, thumb.width, thumb.height, 0);
        ORV_SetMaskData16(fullySelected.data());
        ORV_SetRandomSeed(1);
        std::string why;
        // A Lua effect is not run: its tile shows the thumbnail unchanged and still counts as
        // drawn.
        if (e.script == "lua") {
            t.note = "(needs a Lua script: --script)";
            t.rgba = thumb.rgba;
            t.drawn = true;
        } else if (runEffect(p, why)) {
            t.rgba.resize(pixels * 4);
            ORV_GetRGBA32Layer(t.rgba.data(), thumb.width * 4, 1);
            // An effect that selects shows its selection: what it left out turns red.
            ORV_GetMaskData16(mask.data());
            bool selected = false;
            for (size_t i = 0; i < pixels; ++i)
                if (mask[i] != 65535) {
                    selected = true;
                    uint8_t* q = &t.rgba[i * 4];
                    // out is how far a pixel is left out, from the mask's top byte: mask 0 gives
                    // 255. At out 255 a grey (100,100,100,255) pixel becomes (216,25,25,255),
                    // three quarters of the way to red.
                    const int out = 255 - (mask[i] >> 8);
                    q[0] = static_cast<uint8_t>(q[0] + ((255 - q[0]) * out * 3 / 4) / 255);
                    q[1] = static_cast<uint8_t>(q[1] - (q[1] * out * 3 / 4) / 255);
                    q[2] = static_cast<uint8_t>(q[2] - (q[2] * out * 3 / 4) / 255);
                    // Alpha is raised to at least out, so a clear pixel that was left out still
                    // shows red.
                    q[3] = static_cast<uint8_t>(std::max<int>(q[3], out));
                }
            if (selected) t.note = "(red: not selected)";
            t.drawn = true;
            // Compared after the red tint, so a selection alone counts as a visible change.
            t.changed = differsVisibly(t.rgba, thumb.rgba);
            // A change-free tile gets this note only if no selection note is already there.
            if (!t.changed && t.note.empty()) t.note = "(no visible change on this picture)";
        } else {
            // A failed run keeps drawn false, so the tile is grey with this note over it.
            t.note = "(failed)";
        }
        tiles.push_back(std::move(t));
    }
    ORV_DeleteImage();
    return tiles;
}

int cmdGallery(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint gallery IMAGE -o SHEET [--tile N] [--columns N]\n"
            "\n"
            "Runs every effect of the catalogue on a small copy of IMAGE and writes one contact\n"
            "sheet: a tile per name, in catalogue order, with the name and the settings used\n"
            "under it. Each effect runs at its showcase settings (what 'orvpaint effect NAME\n"
            "--help' lists), texture effects with a shipped texture, other values at sliders 500\n"
            "and the colour 220,80,40. Effects that select show what they left out in red; names\n"
            "not built yet show a grey tile marked so, and the Lua filter says it needs a script.\n"
            "  --tile N      tile edge in pixels, 32..512 (default 112)\n"
            "  --columns N   tiles per row, 1..64 (default 12)\n");
        return 0;
    }
    std::string image, out;
    bool outGiven = false;
    int tile = 112, columns = 12;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--tile" || a == "--columns") {
            if (i + 1 >= args.size()) return usageError("gallery", a + " needs a value");
            const std::string& v = args[++i];
            int64_t n = 0;
            // outGiven is tracked apart from out so that "-o -" for standard output is still a
            // given output.
            if (a == "-o") out = v, outGiven = true;
            else if (a == "--tile") {
                if (!parseInt(v, 32, 512, n)) return usageError("gallery", "--tile wants 32..512");
                tile = static_cast<int>(n);
            } else {
                if (!parseInt(v, 1, 64, n)) return usageError("gallery", "--columns wants 1..64");
                columns = static_cast<int>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("gallery", "unknown option '" + a + "'");
        } else if (image.empty()) {
            image = a;
        } else {
            return usageError("gallery", "one image at a time");
        }
    }
    if (image.empty()) return usageError("gallery", "no image given");
    if (!outGiven) return usageError("gallery", "no output file (-o SHEET)");
    std::string error;
    if (!checkOutput(out, false, error)) return usageError("gallery", error);
    Image img;
    if (!loadImage(image, img, error)) return fail(error);

    // The thumbnail keeps the image's proportions inside tile x tile.
    const double s = std::min(1.0, std::min(static_cast<double>(tile) / img.width, static_cast<double>(tile) / img.height));
    Image thumb;
    // Truncation could reach 0 for a very thin image; each side is kept at least one pixel.
    thumb.width = std::max(1, static_cast<int>(img.width * s));
    thumb.height = std::max(1, static_cast<int>(img.height * s));
    thumb.rgba = reduce(img, thumb.width, thumb.height);

    const std::vector<GalleryTile> tiles = galleryTiles(thumb);
    // Characters per label line: as many glyphs as fit across the tile plus 4 pixels of the cell's
    // padding.
    const size_t perLine = static_cast<size_t>((tile + 4) / kGlyphAdvance);
    constexpr int kPad = 6, kLabelLines = 6, kLineH = kGlyphHeight + 2, kTop = 20;
    // A cell is padding, the tile square, padding, six label lines and padding again, below a kTop
    // band for the title.
    const int cellW = tile + 2 * kPad, cellH = tile + kPad + kLabelLines * kLineH + kPad;
    // Rounds up, so 150 tiles in 12 columns take 13 rows.
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    // The sheet is made wide enough for the title even with three-digit counts when there are few
    // columns.
    const int sheetW = std::max(columns * cellW, textWidth("orvpaint gallery: 999 effects, 999 built") + 2 * kPad);
    const int sheetH = kTop + rows * cellH;
    // Every byte starts at 255: a white, opaque sheet.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 4, 255);
    const uint8_t ink[3] = {20, 20, 20}, grey[3] = {120, 120, 120};

    size_t built = 0;
    for (size_t k = 0; k < tiles.size(); ++k) {
        const GalleryTile& t = tiles[k];
        // Counts drawn tiles: the Lua tile is counted, failed and unbuilt ones are not.
        built += t.drawn;
        const int cx = static_cast<int>(k % columns) * cellW + kPad, cy = kTop + static_cast<int>(k / columns) * cellH + kPad;
        // Centres a thumbnail narrower or shorter than the tile inside the tile square.
        const int ox = cx + (tile - thumb.width) / 2, oy = cy + (tile - thumb.height) / 2;
        for (int y = 0; y < thumb.height; ++y)
            for (int x = 0; x < thumb.width; ++x) {
                uint8_t* d = &sheet[(static_cast<size_t>(oy + y) * sheetW + ox + x) * 4];
                if (!t.drawn) {
                    // Alpha stays at the sheet's 255, so the grey square is opaque.
                    d[0] = d[1] = d[2] = 200;
                    continue;
                }
                // Over a light checkerboard, so transparency shows.
                const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * thumb.width + x) * 4];
                // Alternating 8-pixel squares of 255 and 225; the pixel is composited over them
                // with rounding, and the sheet's alpha stays 255.
                const int bg = ((x / 8 + y / 8) & 1) ? 255 : 225;
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((p[c] * p[3] + bg * (255 - p[3]) + 127) / 255);
            }
        const auto noteLines = wrap(t.note, perLine);
        // wrap of an empty note still returns one empty line, hence the test of the note itself;
        // notes sit over the middle of the tile.
        for (size_t l = 0; l < noteLines.size() && !t.note.empty(); ++l)
            drawText(sheet.data(), sheetW, sheetH, cx + (tile - textWidth(noteLines[l])) / 2,
                     cy + tile / 2 - 4 + static_cast<int>(l) * kLineH, noteLines[l], ink);
        // The name, then what was set, as many lines as fit.
        auto lines = wrap(t.name, perLine);
        std::string set;
        for (const std::string& v : t.settings) set += (set.empty() ? "" : ", ") + v;
        if (!set.empty())
            for (const std::string& l : wrap(set, perLine)) lines.push_back(l);
        if (lines.size() > static_cast<size_t>(kLabelLines)) {
            lines.resize(kLabelLines);
            // The last kept line is trimmed to make room for "...", so it still fits perLine
            // characters.
            lines.back() = lines.back().substr(0, perLine > 3 ? perLine - 3 : 0) + "...";
        }
        for (size_t l = 0; l < lines.size(); ++l)
            drawText(sheet.data(), sheetW, sheetH, cx + (tile - textWidth(lines[l])) / 2, cy + tile + 3 + static_cast<int>(l) * kLineH,
                     lines[l], t.drawn && l >= wrap(t.name, perLine).size() ? grey : ink);
    }
    const std::string title = "orvpaint gallery: " + std::to_string(tiles.size()) + " effects, " + std::to_string(built) + " built";
    drawText(sheet.data(), sheetW, sheetH, kPad, 6, title, ink);
    if (!writePicture(out, sheet.data(), sheetW, sheetH, OutputOptions{}, error)) return fail(error);
    if (out != "-") std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace orvpaint
