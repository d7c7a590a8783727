// Brush files: the shipped built-in brushes, errors naming file and line, and brushes from
// files painting with their shapes, grains and names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "brush_file.h"
#include "orvcore.h"
#include "paint_script.h"
#include "played_layer.h"
#include "player.h"

using namespace orvpaint;
using namespace brushkit;

namespace {

std::string dataDir() {
    const std::string tests = ORV_TEST_DATA_DIR;  // <source>/tests/data
    return tests.substr(0, tests.rfind("/tests/data")) + "/data";
}

struct Page {
    bool ok = false;
    std::string error;
    int32_t w = 0;
    std::vector<uint16_t> layer2;
    uint16_t alpha(int x, int y) const { return layer2[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

Page play(const std::string& body) {
    Page p;
    p.w = 200;
    p.layer2 = playedLayer("1554\nRandomSeed\n3\n" + body + "ScriptEnd\n", p.w, 120, 2, p.error);
    p.ok = !p.layer2.empty();
    return p;
}

std::string writeTemp(const char* name, const std::string& text) {
    const std::string path = "/tmp/orvpaint-brushes-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(BrushFile, ShippedFileHoldsTheBuiltInBrushes) {
    std::vector<BrushPreset> got;
    std::string error;
    ASSERT_TRUE(readBrushFile(dataDir() + "/brushes/builtin.brushes", got, error)) << error;
    ASSERT_EQ(static_cast<int>(got.size()), brushCount());
    for (int i = 0; i < brushCount(); ++i) EXPECT_EQ(got[i], *brushPreset(i)) << brushPreset(i)->name;
}

TEST(BrushFile, BadFilesNameFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"size = 3\n", "b.brushes:1: 'size' comes before the first [brush name]"},
        {"[a]\n\n# note\nopacity = 140\n", "b.brushes:4: 'opacity' value '140' is not a whole number in 1..100"},
        {"[a]\nsize = 12.5\n", "b.brushes:2: 'size' value '12.5' is not a whole number in 1..999"},
        {"[a]\nsize = 1000\n", "b.brushes:2: 'size' value '1000' is not a whole number in 1..999"},
        {"[a]\nwetness = 3\n", "b.brushes:2: unknown setting 'wetness'"},
        {"[a]\n[a]\n", "b.brushes:2: brush 'a' is given twice"},
        {"[a\n", "b.brushes:1: a section starts with '[', a brush name and ']'"},
        {"[ ]\n", "b.brushes:1: a section starts with '[', a brush name and ']'"},
        {"[a]\nsize 3\n", "b.brushes:2: expected 'key = value' or '[brush name]'"},
        {"[a]\nmix = 32\n", "b.brushes:2: 'mix' needs 2 value(s)"},
        {"[a]\nerase = maybe\n", "b.brushes:2: 'erase' is yes or no"},
        {"[a]\nsize pressure = 0 0 1\n", "b.brushes:2: 'size pressure' needs 1 to 16 pairs of pressure and factor"},
        {"[a]\nsize pressure = 1 1 0 0\n", "b.brushes:2: 'size pressure' pressures must rise from point to point"},
        {"[a]\nopacity pressure = 0 2\n", "b.brushes:2: 'opacity pressure' value '2' is not a number in 0..1"},
        {"[a]\ngrit = 3 1 1 0\n", "b.brushes:2: 'grit' repeat is 1 or more"},
        {"[a]\nsizes = 9 3\n", "b.brushes:2: 'sizes' gives the smallest size first"},
        {"[a]\nshape = nowhere.png\n", "b.brushes:2: 'shape' file 'dir/nowhere.png' cannot be read"},
        {"[a]\nsize = 50\nsizes = 1 20\n", "dir/b.brushes: brush 'a' has its size outside its sizes"},
    };
    for (const auto& r : rows) {
        std::vector<BrushPreset> out(1);
        std::string error;
        EXPECT_FALSE(parseBrushText(r.text, "dir/b.brushes", out, error)) << r.text;
        EXPECT_NE(error.find(r.error), std::string::npos) << "got: " << error << "\nwanted: " << r.error;
        EXPECT_EQ(out.size(), 1u);  // a bad file changes nothing
    }
    std::vector<BrushPreset> out;
    std::string error;
    EXPECT_FALSE(readBrushFile("/nonexistent/x.brushes", out, error));
    EXPECT_EQ(error, "/nonexistent/x.brushes: cannot be read");
}

TEST(BrushFile, CurvesAreLinearBetweenPointsAndLevelBeyond) {
    const PressureCurve c{{{0.2, 0.5}, {0.6, 1.0}, {1.0, 0.0}}};
    const struct { double p, want; } rows[] = {{0, 0.5}, {0.2, 0.5}, {0.4, 0.75}, {0.6, 1.0}, {0.8, 0.5}, {1, 0}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(c.at(r.p), r.want) << r.p;
    EXPECT_EQ(PressureCurve{}.at(0.3), 1.0);
}

// A brush loaded from a file paints with the shipped diamond shape (a square with its corners
// cut): a point outside the round dab's disc lies inside it, its box's corner stays clear. Names select as numbers do; a loaded brush
// takes the next number; its size is kept within its sizes.
TEST(BrushFile, LoadedBrushesPaintWithTheirShapeAndAreFoundByName) {
    const std::string file = writeTemp("shapes.brushes", "[diamond]\nsize = 60\nsizes = 10 60\nshape = " + dataDir() +
                                                             "/brushes/diamond.imgscript\n"
                                                             "[grained]\nsize = 40\ngrit = 4 0 0 5\ndensity = 150\npaper = " +
                                                             dataDir() + "/grains/canvas.png\n");
    const std::string load = "LoadBrushes\n" + file + "\n";
    const Page round = play("SelectBrush\nhard round\n60\n100\nDab\n100\n60\n1\n");
    const Page diamond = play(load + "SelectBrush\ndiamond\n0\n100\nDab\n100\n60\n1\n");
    const Page byNumber = play(load + "SelectBrush\n8\n0\n100\nDab\n100\n60\n1\n");
    const Page clamped = play(load + "SelectBrush\ndiamond\n500\n100\nDab\n100\n60\n1\n");
    for (const Page* p : {&round, &diamond, &byNumber, &clamped}) ASSERT_TRUE(p->ok) << p->error;
    EXPECT_EQ(round.alpha(100 + 29, 60 + 11), 0);
    EXPECT_GT(diamond.alpha(100 + 29, 60 + 11), 60000);
    EXPECT_EQ(diamond.alpha(100 + 29, 60 + 29), 0);
    EXPECT_GT(diamond.alpha(100, 60), 60000);
    EXPECT_EQ(byNumber.layer2, diamond.layer2);
    EXPECT_EQ(clamped.layer2, diamond.layer2);

    // The paper grain's light places, above the density, stay clear inside the dab.
    const Page grained = play(load + "SelectBrush\ngrained\n0\n100\nDab\n100\n60\n1\n");
    ASSERT_TRUE(grained.ok) << grained.error;
    int clear = 0, painted = 0;
    for (int y = 50; y < 70; ++y)
        for (int x = 90; x < 110; ++x) (grained.alpha(x, y) == 0 ? clear : painted)++;
    EXPECT_GT(clear, 20);
    EXPECT_GT(painted, 20);

    const Page missing = play("SelectBrush\ndiamond\n0\n0\n");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.rfind("4: no brush named 'diamond' (0..7 or a brush name)", 0), 0u) << missing.error;
    const std::string bad = writeTemp("bad.brushes", "[x]\nspacing = 0\n");
    const Page broken = play("LoadBrushes\n" + bad + "\n");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error, "4: " + bad + ":2: 'spacing' value '0' is not a number in 0.01..10");
    std::remove(file.c_str());
    std::remove(bad.c_str());
}

// The wet smudge picks up the visible picture: on an empty layer above a red and a blue half,
// a stroke across both carries their colours onto the empty layer. A brush picking up only
// its own layer finds nothing there and paints just its brush colour.
TEST(BrushFile, SmudgeOnAnEmptyLayerSmearsThePictureBelow) {
    const std::string picture =
        "Layer\n1\n1\n100\nNormal\nSelectBrush\n0\n150\n100\nSetColor\n255\n0\n0\nLine2\n0\n50\n100\n50\n"
        "SetColor\n0\n0\n255\nLine2\n200\n50\n300\n50\nLayer\n3\n1\n100\nNormal\nSetColor\n0\n0\n0\n";
    const std::string stroke = "Line2\n60\n50\n200\n50\n";
    const std::string file = writeTemp("own.brushes", "[own layer smudge]\nsize = 28\nsoftness = 160\n"
                                                      "spacing = 0.12\npickup = 200 30\nremix = yes\n");
    for (const bool picture_pickup : {true, false}) {
        std::string error;
        const std::string select = picture_pickup ? "SelectBrush\nwet smudge\n0\n0\n"
                                                  : "LoadBrushes\n" + file + "\nSelectBrush\nown layer smudge\n0\n0\n";
        const int32_t w = 300;
        const std::vector<uint16_t> px = playedLayer("1554\n" + picture + select + stroke + "ScriptEnd\n", w, 100, 3, error);
        ASSERT_FALSE(px.empty()) << error;
        const auto at = [&](int x) { return &px[(50u * w + static_cast<unsigned>(x)) * 4]; };
        for (int x : {100, 160}) {
            const uint16_t* p = at(x);
            EXPECT_GT(p[3], 30000) << picture_pickup << " " << x;
            const bool red = x < 125;  // the halves meet at x = 125
            if (picture_pickup) {
                // The picture's colour under the dab, darkened by the brush colour's share.
                EXPECT_GT(red ? p[0] : p[2], 8000) << x;
                EXPECT_EQ(red ? p[2] : p[0], 0) << x;
            } else {
                EXPECT_EQ(p[0] + p[2], 0) << x;  // only the black brush colour
            }
        }
    }
    std::remove(file.c_str());
}
