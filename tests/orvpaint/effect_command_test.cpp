// Effects from the host: the names the engine lists, one effect on an image, Filter records
// in scripts, the gallery sheet and the label font.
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
#include "effect_runner.h"
#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;

namespace {

std::string tempPath(const std::string& name) { return "/tmp/orvpaint-fx-" + std::to_string(getpid()) + "-" + name; }

// A small picture with colour and alpha variety, written as PNG.
Image sample(int w = 24, int h = 16) {
    Image img;
    img.width = w, img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 10), p[1] = static_cast<uint8_t>(y * 15), p[2] = static_cast<uint8_t>(200 - x * 5);
            p[3] = 255;
        }
    return img;
}

std::string writeSample(const std::string& name, const Image& img) {
    const std::string path = tempPath(name);
    std::string error;
    EXPECT_TRUE(writePicture(path, img.rgba.data(), img.width, img.height, OutputOptions{}, error)) << error;
    return path;
}

Image read(const std::string& path) {
    Image img;
    std::string error;
    EXPECT_TRUE(loadImage(path, img, error)) << error;
    return img;
}

// The layer after running an effect directly through the export, as the reference.
std::vector<uint8_t> direct(const Image& img, const EffectParams& p) {
    ORV_CreateImage(nullptr, img.width, img.height, 64, 0);
    ORV_CreateLayer(1, img.width, img.height);
    ORV_LoadRGBA32Layer(img.rgba.data(), img.width * 4, 1, 0, 0, img.width, img.height, 0);
    ORV_SetLayer(1);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const int32_t* s = p.sliders;
    const int32_t* f = p.flags;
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
        EXPECT_EQ(names[i].name, all[i]);
        if (!names[i].hasRecipe) unbuilt.insert(names[i].name);
    }
    const auto listed = readLines(std::string(ORV_TEST_DATA_DIR) + "/effects_without_recipe.txt");
    EXPECT_EQ(unbuilt, std::set<std::string>(listed.begin(), listed.end()));
    EXPECT_EQ(ORV_IPLEffectName(-1, nullptr), nullptr);
    EXPECT_EQ(ORV_IPLEffectName(static_cast<int32_t>(names.size()), nullptr), nullptr);

    EXPECT_TRUE(isBlendMode("Soft Light"));
    EXPECT_FALSE(isBlendMode("soft light"));
    EXPECT_EQ(blendModes().size(), 40u);  // ids 0..40 less the unnamed 20
    EXPECT_EQ(nearestName("multply", {"Normal", "Multiply", "Screen"}), "Multiply");
    EXPECT_EQ(nearestName("zzzzzzzzzz", {"Normal", "Multiply"}), "");
}

// A catalogue name that runs nothing yet, or "" once every name has a recipe.
std::string unbuiltName() {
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
    levels.sliders[0] = 200, levels.sliders[1] = 800, levels.sliders[2] = 100, levels.sliders[3] = 900;
    levels.flags[0] = levels.flags[1] = levels.flags[2] = 1;
    ASSERT_EQ(cmdEffect({"Levels", "--slider", "1=200", "--slider", "2=800", "--slider", "3=100", "--slider", "4=900",
                         "--flag", "1=1", "--flag", "2=1", "--flag", "3=1", in, "-o", out}),
              0);
    const std::vector<uint8_t> want = direct(img, levels);
    EXPECT_NE(want, img.rgba) << "the settings must change the picture";
    EXPECT_EQ(read(out).rgba, want);

    // Refusals leave the earlier output alone: misspelt and unbuilt names, bad options.
    std::ofstream(out) << "old";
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
        std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "old");
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

// A Filter record runs its effect on the layer being painted, exactly as the export does;
// misspelt names stop the script with a suggestion, unbuilt ones are noted and skipped.
TEST(HostEffects, FilterRecordsRunThroughTheProcessor) {
    const std::string filter = "Filter\nLevels\n0\n200\n800\n100\n900\n0\n0\n0\n0\n1\n1\n1\n0\n0\n0\n0\n0\n0\n\n";
    const std::string head = "1554\nDescription\n1\n \nRandomSeed\n7\nLayer\n1\n1\n100\nNormal\n";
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
    white.rgba.assign(6 * 4 * 4, 255);
    EffectParams p;
    p.name = "Levels";
    p.sliders[0] = 200, p.sliders[1] = 800, p.sliders[2] = 100, p.sliders[3] = 900;
    p.flags[0] = p.flags[1] = p.flags[2] = 1;
    EXPECT_EQ(got, direct(white, p));
    EXPECT_NE(got, white.rgba);

    std::string misspelt = filter;
    misspelt.replace(misspelt.find("Levels"), 6, "Levles");
    EXPECT_EQ(playText(head + misspelt + "ScriptEnd\n", notes, got).rfind("12: unknown effect 'Levles' (did you mean 'Levels'?)", 0), 0u);
    if (const std::string name = unbuiltName(); !name.empty()) {
        std::string unbuilt = filter;
        unbuilt.replace(unbuilt.find("Levels"), 6, name);
        EXPECT_EQ(playText(head + unbuilt + "ScriptEnd\n", notes, got), "");
        ASSERT_FALSE(notes.empty());
        EXPECT_NE(notes.back().find("'" + name + "' skipped"), std::string::npos);
    }
    std::string badValue = filter;
    badValue.replace(badValue.find("\n200\n"), 5, "\n2e99\n");
    EXPECT_NE(playText(head + badValue + "ScriptEnd\n", notes, got).find("is not a whole number"), std::string::npos);
}

TEST(HostEffects, GallerySheetHoldsATilePerName) {
    const std::string in = writeSample("gallery-in.png", sample(40, 30)), out = tempPath("sheet.png");
    ASSERT_EQ(cmdGallery({in, "-o", out, "--tile", "40", "--columns", "16"}), 0);
    const Image sheet = read(out);
    const int cellW = 40 + 12, rows = static_cast<int>((effectNames().size() + 15) / 16);
    EXPECT_EQ(sheet.width, 16 * cellW);
    EXPECT_EQ(sheet.height, 20 + rows * (40 + 6 + 3 * (kGlyphHeight + 2) + 6));
    EXPECT_EQ(cmdGallery({in, "-o", out, "--tile", "4"}), 2);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(HostEffects, LabelsDrawInsideThePictureOnly) {
    std::vector<uint8_t> clipped(12 * 10 * 4, 0), px(12 * 10 * 4, 0);
    const uint8_t ink[3] = {255, 0, 0};
    drawText(clipped.data(), 12, 10, -3, -2, "Wg?~", ink);  // clipped at every edge; '~' drawn as '?'
    drawText(clipped.data(), 12, 10, 9, 7, "Wg", ink);
    drawText(px.data(), 12, 10, 0, 0, "I", ink);
    // 'I' is a bar three wide on its first row, from column 1.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(px[x * 4 + 3], (x >= 1 && x <= 3) ? 255 : 0) << x;
    EXPECT_EQ(textWidth("Levels"), 36);
}
