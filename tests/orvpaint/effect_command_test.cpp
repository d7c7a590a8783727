// Effects from the host: the names the engine lists, one effect on an image, Filter records
// in scripts, the gallery sheet and the label font; the catalogue read from the engine's
// text, settings by name beside the slot form, refusals that name the setting, the
// per-effect help and the gallery at the showcase settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "cli.h"
#include "commands.h"
#include "effect_catalogue.h"
#include "effect_runner.h"
#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;

namespace {

// Tags each path with the process id so two test runs at once never share a file; each test
// removes the files it makes.
std::string tempPath(const std::string& name) { return "/tmp/orvpaint-fx-" + std::to_string(getpid()) + "-" + name; }

// A w x h opaque picture whose pixel (x, y) takes the colour paint(x, y, rgb) writes.
template <class Paint>
Image picture(int w, int h, Paint paint) {
    Image img;
    img.width = w, img.height = h;
    // The byte count is worked out in size_t, so a large width times height is not multiplied as
    // int.
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            paint(x, y, p);
            // Alpha is set after paint runs, so paint only fills red, green and blue and every
            // pixel comes out fully opaque.
            p[3] = 255;
        }
    return img;
}

// A small picture with colour variety, written as PNG.
Image sample(int w = 24, int h = 16) {
    return picture(w, h, [](int x, int y, uint8_t* p) {
        // The uint8_t casts keep the low byte. At the default 24 x 16 every channel stays in
        // range: red reaches 230, green 225 and blue falls to 85. In larger pictures such as 40 x
        // 30, red at x = 39 is 390, which keeps 134.
        p[0] = static_cast<uint8_t>(x * 10), p[1] = static_cast<uint8_t>(y * 15), p[2] = static_cast<uint8_t>(200 - x * 5);
    });
}

std::string writeSample(const std::string& name, const Image& img) {
    const std::string path = tempPath(name);
    std::string error;
    // A failed write marks the test failed but still returns the path, so the caller goes on and
    // fails at its own checks.
    EXPECT_TRUE(writePicture(path, img.rgba.data(), img.width, img.height, OutputOptions{}, error)) << error;
    return path;
}

// Sky, ground with grain and a trunk: enough tone and edges for every effect to show.
Image landscape(int w, int h) {
    return picture(w, h, [w, h](int x, int y, uint8_t* p) {
        // The sky is the top 45 percent of rows; at 48 x 36 that is 1620 / 100 = 16, so rows 0 to
        // 15. The trunk is three columns from w / 5 (9 to 11 at width 48) and runs below row h /
        // 4. Since trunk is tested first, it also covers the sky between those rows.
        const bool sky = y < h * 45 / 100, trunk = x >= w / 5 && x < w / 5 + 3 && y > h / 4;
        // For non-negative x and y the xor is non-negative, so n is grain in -11 .. 11. For x = 1,
        // y = 1: 224 ^ 1 = 225, 225 % 23 = 18, and n = 7.
        const int n = ((x * 73 + y * 151) ^ (x * y)) % 23 - 11;
        // On the ground, red is 70 + 80y/h + n, at most 70 + 79 + 11 = 160, so the grain never
        // pushes a channel past a byte.
        p[0] = static_cast<uint8_t>(trunk ? 50 : sky ? 90 + 60 * x / w : 70 + 80 * y / h + n);
        p[1] = static_cast<uint8_t>(trunk ? 35 : sky ? 140 + 50 * y / h : 120 + 30 * x / w + 2 * n);
        p[2] = static_cast<uint8_t>(trunk ? 25 : sky ? 225 - 40 * x / w : 45 + n);
    });
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

Image read(const std::string& path) {
    Image img;
    std::string error;
    // A failed load marks the test failed and returns the Image as loadImage left it, so later
    // comparisons fail instead of the test stopping here.
    EXPECT_TRUE(loadImage(path, img, error)) << error;
    return img;
}

// The layer after running an effect directly through the export, as the reference.
std::vector<uint8_t> direct(const Image& img, const EffectParams& p) {
    // Builds the reference without the host. It makes a fresh engine image and loads the picture
    // into layer 1 with a stride of width × 4 bytes. It selects that layer and allocates both
    // buffers, then runs the processor and reads the layer back at the input's size. Deleting the
    // image at the end means the next caller starts with no engine image.
    ORV_CreateImage(nullptr, img.width, img.height, 64, 0);
    ORV_CreateLayer(1, img.width, img.height);
    ORV_LoadRGBA32Layer(img.rgba.data(), img.width * 4, 1, 0, 0, img.width, img.height, 0);
    ORV_SetLayer(1);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const int32_t* s = p.sliders;
    const int32_t* f = p.flags;
    // Every field of EffectParams is passed in order: raw, six sliders, two styles, six flags and
    // three colour values.
    ORV_IPLImageProcess(0, p.name.c_str(), p.raw, s[0], s[1], s[2], s[3], s[4], s[5], p.styles[0], p.styles[1], f[0], f[1],
                        f[2], f[3], f[4], f[5], p.rgb[0], p.rgb[1], p.rgb[2], "");
    std::vector<uint8_t> out(img.rgba.size());
    ORV_GetRGBA32Layer(out.data(), img.width * 4, 1);
    ORV_DeleteImage();
    return out;
}

std::vector<std::string> readLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    // Blank lines are dropped, so a trailing newline in a data file never adds an empty name.
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

}  // namespace

// The host lists the engine's own catalogue, with the same names marked unbuilt as the
// checked-in list, so effects added to the engine appear without a host change.
TEST(HostEffects, NamesComeFromTheEngine) {
    const auto names = effectNames();
    const auto all = readLines(std::string(ORV_TEST_DATA_DIR) + "/effect_names.txt");
    ASSERT_EQ(names.size(), all.size());
    std::set<std::string> unbuilt;
    for (size_t i = 0; i < names.size(); ++i) {
        // Names are compared by position, so the engine's order must match the file's order as
        // well as its contents.
        EXPECT_EQ(names[i].name, all[i]);
        if (!names[i].hasRecipe) unbuilt.insert(names[i].name);
    }
    const auto listed = readLines(std::string(ORV_TEST_DATA_DIR) + "/effects_without_recipe.txt");
    EXPECT_EQ(unbuilt, std::set<std::string>(listed.begin(), listed.end()));
    // One below and one past the valid range both give null; walking indexes until null is how the
    // catalogue's end is found below.
    EXPECT_EQ(ORV_IPLEffectName(-1, nullptr), nullptr);
    EXPECT_EQ(ORV_IPLEffectName(static_cast<int32_t>(names.size()), nullptr), nullptr);

    EXPECT_TRUE(isBlendMode("Soft Light"));
    EXPECT_FALSE(isBlendMode("soft light"));
    EXPECT_EQ(blendModes().size(), 40u);  // ids 0..40 less the unnamed 20
    // One dropped letter still finds the close candidate; a string near none of them gives an
    // empty result.
    EXPECT_EQ(nearestName("multply", {"Normal", "Multiply", "Screen"}), "Multiply");
    EXPECT_EQ(nearestName("zzzzzzzzzz", {"Normal", "Multiply"}), "");
}

// A catalogue name that runs nothing yet, or "" once every name has a recipe.
std::string unbuiltName() {
    // has is an out parameter that tells whether the effect at index i has a recipe. The walk
    // stops at the first null name and returns the first name with has == 0.
    int32_t has = 1;
    for (int32_t i = 0; const char* name = ORV_IPLEffectName(i, &has); ++i)
        if (!has) return name;
    return "";
}

TEST(HostEffects, EffectCommandMatchesTheExportAndKeepsOutputOnRefusal) {
    const Image img = sample();
    const std::string in = writeSample("in.png", img), out = tempPath("out.png");
    EffectParams levels;
    levels.name = "Levels";
    // The command numbers slots from 1 and the struct from 0, so "--slider 1=200" lands in
    // sliders[0].
    levels.sliders[0] = 200, levels.sliders[1] = 800, levels.sliders[2] = 100, levels.sliders[3] = 900;
    levels.flags[0] = levels.flags[1] = levels.flags[2] = 1;
    ASSERT_EQ(cmdEffect({"Levels", "--slider", "1=200", "--slider", "2=800", "--slider", "3=100", "--slider", "4=900",
                         "--flag", "1=1", "--flag", "2=1", "--flag", "3=1", in, "-o", out}),
              0);
    const std::vector<uint8_t> want = direct(img, levels);
    // Guards against a no-op: if Levels left the picture as it was, the next equality would pass
    // for nothing.
    EXPECT_NE(want, img.rgba) << "the settings must change the picture";
    EXPECT_EQ(read(out).rgba, want);

    // Refusals leave the earlier output alone: misspelt and unbuilt names, bad options.
    std::ofstream(out) << "old";
    // Status 2 is for usage refusals: misspelt name, slider slot 7 past the sixth, a two-part
    // colour, an empty output, an unknown extension. Status 1 is for refusals at run time: an
    // unbuilt effect and a missing input. Once every name is built, the unbuilt row falls back to
    // the misspelt name and expects 2.
    const struct {
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {{"Levls", in, "-o", out}, 2},
        {{unbuiltName().empty() ? "Levls" : unbuiltName(), in, "-o", out}, unbuiltName().empty() ? 2 : 1},
        {{"Levels", "--slider", "7=1", in, "-o", out}, 2},
        {{"Levels", "--color", "1,2", in, "-o", out}, 2},
        {{"Levels", in, "-o", ""}, 2},
        {{"Levels", in, "-o", tempPath("out.xyz")}, 2},
        {{"Levels", tempPath("missing.png"), "-o", out}, 1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(cmdEffect(r.args), r.status) << r.args[0] << " " << r.args[1];
        std::ifstream f(out);
        // Reads the file back after every row, so the first row that writes to it is the one
        // reported.
        std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "old");
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

// A Filter record runs its effect on the layer being painted, exactly as the export does;
// misspelt names stop the script with a suggestion, unbuilt ones are noted and skipped.
TEST(HostEffects, FilterRecordsRunThroughTheProcessor) {
    // After the name, the fields follow the same order as direct's call: raw 0, six sliders, two
    // styles, six flags, three colour values, then an empty last line.
    const std::string filter = "Filter\nLevels\n0\n200\n800\n100\n900\n0\n0\n0\n0\n1\n1\n1\n0\n0\n0\n0\n0\n0\n\n";
    const std::string head = "1554\nDescription\n1\n \nRandomSeed\n7\nLayer\n1\n1\n100\nNormal\n";
    // Returns the error text, with "" meaning the script played. Pixels are read only on success,
    // and the engine image is deleted either way.
    auto playText = [](const std::string& text, std::vector<std::string>& notes, std::vector<uint8_t>& pixels) {
        Script s;
        std::string error;
        if (!parseScript(text, s, error)) return error;
        PlayOptions opt;
        opt.width = 6, opt.height = 4, opt.sizeGiven = true;
        opt.notice = [&](const std::string& m) { notes.push_back(m); };
        int32_t w, h;
        if (playScript(s, opt, w, h, error)) {
            pixels.resize(6 * 4 * 4);
            // The stride is 6 pixels × 4 bytes per row of the 6 x 4 page.
            ORV_GetRGBA32Layer(pixels.data(), 6 * 4, 1);
            error.clear();
        }
        ORV_DeleteImage();
        return error;
    };
    std::vector<std::string> notes;
    std::vector<uint8_t> got;
    ASSERT_EQ(playText(head + filter + "ScriptEnd\n", notes, got), "");
    Image white;
    white.width = 6, white.height = 4;
    // The reference is Levels run on an all-white 6 x 4 picture, which the test takes to be the
    // layer's starting content.
    white.rgba.assign(6 * 4 * 4, 255);
    EffectParams p;
    p.name = "Levels";
    p.sliders[0] = 200, p.sliders[1] = 800, p.sliders[2] = 100, p.sliders[3] = 900;
    p.flags[0] = p.flags[1] = p.flags[2] = 1;
    EXPECT_EQ(got, direct(white, p));
    EXPECT_NE(got, white.rgba);

    std::string misspelt = filter;
    // Replaces exactly the six characters of "Levels".
    misspelt.replace(misspelt.find("Levels"), 6, "Levles");
    // rfind with position 0 checks that the error starts with this text. The 12 is the Filter
    // keyword's line, not the line of the name.
    EXPECT_EQ(playText(head + misspelt + "ScriptEnd\n", notes, got).rfind("12: unknown effect 'Levles' (did you mean 'Levels'?)", 0), 0u);
    // Runs only while the catalogue still holds a name with no recipe.
    if (const std::string name = unbuiltName(); !name.empty()) {
        std::string unbuilt = filter;
        unbuilt.replace(unbuilt.find("Levels"), 6, name);
        EXPECT_EQ(playText(head + unbuilt + "ScriptEnd\n", notes, got), "");
        ASSERT_FALSE(notes.empty());
        // notes builds up over every playText call, so back() is the notice from this run.
        EXPECT_NE(notes.back().find("'" + name + "' skipped"), std::string::npos);
    }
    std::string badValue = filter;
    // Swaps the first slider value, replacing the five characters "\n200\n" with 2e99, which is
    // not a whole number.
    badValue.replace(badValue.find("\n200\n"), 5, "\n2e99\n");
    EXPECT_NE(playText(head + badValue + "ScriptEnd\n", notes, got).find("is not a whole number"), std::string::npos);
}

TEST(HostEffects, GallerySheetHoldsATilePerName) {
    const std::string in = writeSample("gallery-in.png", sample(40, 30)), out = tempPath("sheet.png");
    ASSERT_EQ(cmdGallery({in, "-o", out, "--tile", "40", "--columns", "16"}), 0);
    const Image sheet = read(out);
    // Each cell is the tile plus 12, and rows rounds up: with 100 names, (100 + 15) / 16 = 7 rows.
    // Each row is the tile, 6, six label lines of glyph height plus 2, and 6, under a fixed 20 at
    // the top.
    const int cellW = 40 + 12, rows = static_cast<int>((effectNames().size() + 15) / 16);
    EXPECT_EQ(sheet.width, 16 * cellW);
    EXPECT_EQ(sheet.height, 20 + rows * (40 + 6 + 6 * (kGlyphHeight + 2) + 6));
    // A 4-pixel tile is refused as a usage error.
    EXPECT_EQ(cmdGallery({in, "-o", out, "--tile", "4"}), 2);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(HostEffects, LabelsDrawInsideThePictureOnly) {
    // Both buffers are 12 x 10 RGBA, all zero, so any drawn pixel shows as non-zero alpha.
    std::vector<uint8_t> clipped(12 * 10 * 4, 0), px(12 * 10 * 4, 0);
    const uint8_t ink[3] = {255, 0, 0};
    drawText(clipped.data(), 12, 10, -3, -2, "Wg?~", ink);  // clipped at every edge; '~' drawn as '?'
    // Starts three columns from the right and three rows from the bottom, so the text runs past
    // both edges and must be cut there.
    drawText(clipped.data(), 12, 10, 9, 7, "Wg", ink);
    drawText(px.data(), 12, 10, 0, 0, "I", ink);
    // 'I' is a bar three wide on its first row, from column 1.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(px[x * 4 + 3], (x >= 1 && x <= 3) ? 255 : 0) << x;
    // Six characters give 36 pixels.
    EXPECT_EQ(textWidth("Levels"), 36);
}

TEST(EffectSettingsHost, CatalogueReadsEveryEffectWithItsSettings) {
    const auto& cat = effectCatalogue();
    int32_t n = 0;
    while (ORV_IPLEffectName(n, nullptr)) ++n;
    ASSERT_EQ(static_cast<int32_t>(cat.size()), n);
    const EffectInfo* twirl = findEffectInfo("Twirl");
    ASSERT_NE(twirl, nullptr);
    EXPECT_EQ(twirl->family, "Distortion");
    const SettingInfo* angle = twirl->setting("angle");
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->slot, "slider1");
    EXPECT_EQ(angle->unit, "degrees");
    // The slot range 0 .. 1000 is shown as -360 .. 360 degrees, and the neutral 500 shows as 0.
    // The next test's slot value of 625 for 90 degrees fits this: 500 + 90 × 1000 / 720 = 625.
    EXPECT_DOUBLE_EQ(angle->shown(angle->min), -360);
    EXPECT_DOUBLE_EQ(angle->shown(angle->max), 360);
    EXPECT_EQ(angle->neutral.value_or(-1), 500);
    EXPECT_EQ(findEffectInfo("Backgrounds Nature")->script, "texture");
    EXPECT_EQ(findEffectInfo("Lua Filter")->script, "lua");
}

TEST(EffectSettingsHost, SettingsByNameMatchTheSlotForm) {
    const EffectInfo& twirl = *findEffectInfo("Twirl");
    EffectParams byName, bySlot;
    std::string error;
    // The settings are comma-separated name=value pairs; wrap=on sets flags[0].
    ASSERT_TRUE(applySettings(twirl, "angle=90,x_radius=80,y_radius=80,wrap=on", byName, error)) << error;
    bySlot.sliders[0] = 625, bySlot.sliders[1] = 800, bySlot.sliders[2] = 800, bySlot.flags[0] = 1;
    // All six sliders are compared, so slots no setting names must stay the same in both forms.
    EXPECT_EQ(std::vector<int32_t>(byName.sliders, byName.sliders + 6), std::vector<int32_t>(bySlot.sliders, bySlot.sliders + 6));
    EXPECT_EQ(byName.flags[0], 1);

    // The same through the command: the pictures are byte for byte the same.
    const std::string in = writeSample("twirl-in.png", landscape(40, 30)), a = tempPath("a.png"), b = tempPath("b.png");
    // --set may be repeated and its pairs joined by commas. wrap is left out here because the slot
    // form next to it sets no flag.
    ASSERT_EQ(cmdEffect({"Twirl", "--set", "angle=90,x_radius=80", "--set", "y_radius=80", in, "-o", a}), 0);
    ASSERT_EQ(cmdEffect({"Twirl", "--slider", "1=625", "--slider", "2=800", "--slider", "3=800", in, "-o", b}), 0);
    EXPECT_EQ(bytesOf(a), bytesOf(b));
    // The twirl must change the landscape, or the equality above would prove nothing.
    EXPECT_NE(bytesOf(a), bytesOf(in));
    for (const std::string& p : {in, a, b}) std::remove(p.c_str());
}

TEST(EffectSettingsHost, BadNamesAndValuesAreRefusedByName) {
    struct Row { const char* effect; const char* set; const char* says; };
    // Each row pairs a bad setting with a fragment its error must hold. 400 and -361 both fall
    // just outside -360 .. 360.
    const Row rows[] = {
        {"Twirl", "angel=45", "did you mean 'angle'"},
        {"Twirl", "angle=400", "setting 'angle' is out of range"},
        {"Twirl", "angle=-361", "-360 .. 360 degrees"},
        {"Twirl", "angle=ninety", "wants a number"},
        {"Twirl", "wrap=maybe", "wants on or off"},
        {"Warp Edge", "edge=middle", "has no choice 'middle'"},
        {"Twirl", "angle", "--set wants ID=VALUE"},
        {"Negative", "amount=3", "it has no settings"},
    };
    for (const Row& r : rows) {
        EffectParams p;
        std::string error;
        EXPECT_FALSE(applySettings(*findEffectInfo(r.effect), r.set, p, error)) << r.set;
        EXPECT_NE(error.find(r.says), std::string::npos) << r.set << ": " << error;
    }
    const std::string in = writeSample("bad-in.png", landscape(8, 8)), out = tempPath("bad.png");
    // Bad settings are refused as usage errors with exit 2, the same as on the direct
    // applySettings call.
    EXPECT_EQ(cmdEffect({"Twirl", "--set", "angel=45", in, "-o", out}), 2);
    EXPECT_EQ(cmdEffect({"Twirl", "--set", "angle=400", in, "-o", out}), 2);
    // Help for a misspelt effect name is refused as well, not printed.
    EXPECT_EQ(cmdEffect({"Twirll", "--help"}), 2);
    EXPECT_EQ(cmdEffects({"--xml"}), 2);
    std::remove(in.c_str());
}

TEST(EffectSettingsHost, HelpTellsWhatToPass) {
    const std::string help = settingsHelp(*findEffectInfo("Twirl"));
    for (const char* part : {"Twirl (Distortion)", "angle", "Angle: -360 .. 360 degrees", "unchanged at 0 degrees",
                             "shows best at 90 degrees", "[slider1 0..1000]", "wrap", "off or on"})
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
    EXPECT_NE(settingsHelp(*findEffectInfo("Backgrounds Nature")).find("--script"), std::string::npos);
    EXPECT_NE(settingsHelp(*findEffectInfo("Negative")).find("no settings"), std::string::npos);
}

// At their showcase settings every tile differs visibly from the input, or says why not:
// the Lua filter needs a script, and a drop shadow falls behind an opaque picture.
TEST(EffectSettingsHost, EveryGalleryTileShowsItsEffect) {
    // 48 x 36 has enough tone and edges for the showcase settings to show.
    const std::vector<GalleryTile> tiles = galleryTiles(landscape(48, 36));
    // One tile per catalogue entry, built or not.
    ASSERT_EQ(tiles.size(), effectCatalogue().size());
    for (const GalleryTile& t : tiles) {
        if (!t.drawn) continue;  // not built yet: the tile says so
        if (t.name == "Lua Filter") {
            EXPECT_NE(t.note.find("script"), std::string::npos);
        } else if (t.name == "Drop Shadow") {
            // Either the shadow changed the tile or the tile carries a note explaining why not.
            EXPECT_TRUE(t.changed || !t.note.empty());
        } else {
            EXPECT_TRUE(t.changed) << '"' << t.name << "\" (" << t.note << ") looks like the input";
        }
    }
}
