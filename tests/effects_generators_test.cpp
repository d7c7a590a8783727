// The generator, pattern and texture effects through ORV_IPLImageProcess: the value mapping
// against the registry operation itself, the generator colour, determinism, the tile
// recipes' sizes, the pattern cache and missing or useless scripts.
#include <cstdio>
#include <fstream>
#include <string>

#include "effects/catalogue.h"
#include "effects_test_page.h"
#include "imaging/image_ops.h"
#include "imaging/image_script.h"

using namespace effect_test;

namespace {
using Generators = TestPage;

// The layer's bytes as RGBA32, the form the registry operations run on.
std::vector<uint8_t> bytesOf(const std::vector<uint16_t>& px) {
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i) out[i] = static_cast<uint8_t>(px[i] >> 8);
    return out;
}

std::string writeScript(const std::string& name, const std::string& body) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << "orv-image-script 1\n" << body;
    return path;
}
}  // namespace

// "Lines" on a 100 x 50 page: area 5000, so nB = 1 and slider1 = 30 asks for t(1 x 3) = 3
// lines. The effect equals script 1 run with the values its row lists.
TEST_F(Generators, LinesSetTheValuesOfItsRowWithNBOfOne) {
    TearDown();
    make(100, 50);
    const Call lines{"Lines", {30, 20, 0, 250, 40, 0}, 1, 3, {1, 0}, 10, 20, 30, 1234};
    run(lines);
    const orv::ImageOp* op = orv::findScriptOp(1);
    ASSERT_NE(op, nullptr);
    orv::OpValues v;
    const int32_t values[][2] = {{14, 2}, {3, 1234}, {4, 3}, {5, 20}, {18, 0}, {6, 90}, {7, 1}, {17, 0},
                                 {15, 1}, {16, 0}, {8, 10}, {9, 20}, {10, 30}};
    for (const auto& iv : values) v.set(iv[0], iv[1]);
    std::vector<uint8_t> expected = bytesOf(layer);
    ASSERT_TRUE(orv::runImageOp(*op, orv::View8::packed(expected.data(), w, h, 4), v));
    EXPECT_NE(expected, bytesOf(layer)) << "three lines were drawn";
    EXPECT_EQ(bytesOf(now()), expected);
}

// Hard blobs as large as the page cover every pixel: style1 0 paints white whatever the
// effect colour, style1 1 the colour itself; alpha is kept.
TEST_F(Generators, StyleZeroDrawsInWhite) {
    for (int32_t style1 : {0, 1}) {
        reset();
        run({"Blobs", {1000, 1000}, style1, 0, {1}, 200, 0, 40});
        const auto px = now();
        for (int32_t p = 0; p < w * h; ++p) {
            const int expect[4] = {style1 ? 200 : 255, style1 ? 0 : 255, style1 ? 40 : 255, 255};
            for (int c = 0; c < 4; ++c) ASSERT_EQ(px[p * 4 + c] >> 8, expect[c]) << "style1 " << style1 << " pixel " << p;
        }
    }
}

// Every generator of the family gives the same layer twice for the same call; the seeded
// ones change with rawValue.
TEST_F(Generators, GeneratorsAreDeterministic) {
    TearDown();
    make(40, 30);
    const char* seeded[] = {"Lines", "Points", "Circles", "Rectangles", "Splines", "Worms", "Fibers", "Trees",
                            "Generate Noise", "Blobs", "Plasma", "Fractal Plasma", "Generate Perlin Noise",
                            "Color Noise", "Hugo Noise", "Perlin Noise"};
    for (const orv::EffectEntry& e : orv::effectCatalogue()) {
        const std::string name = e.name;
        if (e.family != orv::EffectFamily::GeneratorPatternTexture || e.form == orv::EffectForm::Tile || !e.recipe ||
            name.rfind("Texturize", 0) == 0 || name.rfind("Displacement", 0) == 0)
            continue;  // the tile and texture effects need a script: tested below
        const Call call{e.name, {50, 10, 700, 600, 100, 800}, 1, 0, {0, 0}, 90, 180, 30, 77};
        reset();
        run(call);
        const auto first = now();
        reset();
        run(call);
        EXPECT_EQ(now(), first) << e.name;
        EXPECT_NE(first, layer) << e.name << " painted nothing";
        for (const char* s : seeded)
            if (std::string(s) == e.name) {
                Call other = call;
                other.raw = 78;
                reset();
                run(other);
                EXPECT_NE(now(), first) << e.name << " ignores its seed";
            }
    }
}

// "Hugo Noise" and "Perlin Noise" load one grey plane into all three colour channels.
TEST_F(Generators, NoisePlanesAreGrey) {
    for (const char* name : {"Hugo Noise", "Perlin Noise"}) {
        reset();
        run({name, {500, 500, 500}});
        const auto px = now();
        for (int32_t p = 0; p < w * h; ++p) {
            ASSERT_EQ(px[p * 4], px[p * 4 + 1]) << name;
            ASSERT_EQ(px[p * 4], px[p * 4 + 2]) << name;
        }
    }
}

// "Patternizer" with slider6 below 50 on a 90 x 90 page: max(t(0.049 x 90), 5) = 5, a
// 5 x 5 tile repeated from (0, 0), every alpha 255. Sliders 4 and 5 at 500 and rawValue 0
// leave the tile unturned and unshifted.
TEST_F(Generators, PatternizerShrinksToAFivePixelTile) {
    TearDown();
    make(90, 90);
    layer[3] = 0;  // alpha is made opaque anyway
    reset();
    run({"Patternizer", {0, 0, 0, 500, 500, 49}});
    const auto px = now();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            ASSERT_EQ(at(px, x, y, 3), 255);
            for (int c = 0; c < 3; ++c) ASSERT_EQ(at(px, x, y, c), at(px, x % 5, y % 5, c)) << x << "," << y;
        }
    EXPECT_NE(px, layer);
}

// Called twice with one path, "Pattern Explorer" renders the script once: a changed file
// under the same path is not read again; another path is.
TEST_F(Generators, PatternExplorerRendersAPathOnce) {
    const std::string a = writeScript("explorer_a.ois", "size 3 2\nfill 200 10 20 255\n");
    const std::string b = writeScript("explorer_b.ois", "size 2 2\nfill 5 100 250 255\n");
    Call call{"Pattern Explorer", {0, 0, 0, 500, 500, 1000}};
    call.path = a.c_str();
    run(call);
    EXPECT_EQ(at(now(), 4, 3, 0), 200);
    writeScript("explorer_a.ois", "size 3 2\nfill 1 2 3 255\n");
    reset();
    run(call);
    EXPECT_EQ(at(now(), 4, 3, 0), 200) << "the cached tile was used";
    call.path = b.c_str();
    reset();
    run(call);
    EXPECT_EQ(at(now(), 4, 3, 2), 250);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// A missing or malformed script, or a scale that leaves the tile no pixel, changes nothing.
TEST_F(Generators, BackgroundsWithoutAUsableTileDoNothing) {
    const std::string bad = writeScript("background_bad.ois", "size 0 4\n");
    const std::string good = writeScript("background_good.ois", "size 4 4\nfill 9 9 9 255\n");
    const std::string missing = ::testing::TempDir() + "no_such_background.ois";
    const struct {
        const char* path;
        int32_t slider1;
    } cases[] = {{missing.c_str(), 1000}, {bad.c_str(), 1000}, {good.c_str(), 0}, {good.c_str(), -5000}, {nullptr, 1000}};
    for (const auto& c : cases) {
        Call call{"Backgrounds Nature", {c.slider1}};
        call.path = c.path;
        reset();
        EXPECT_EQ(run(call), 1);
        EXPECT_EQ(now(), layer) << (c.path ? c.path : "(null)") << " scale " << c.slider1;
    }
    Call scaled{"Backgrounds Surface", {500}};
    scaled.path = good.c_str();
    reset();
    run(scaled);
    EXPECT_EQ(at(now(), 7, 5, 1), 9);  // a 2 x 2 tile everywhere
    std::remove(bad.c_str());
    std::remove(good.c_str());
}

// Sliders and rawValue far outside their ranges: every generator returns and the page keeps
// its size.
TEST_F(Generators, WildInputsNeverBreakThePage) {
    for (const orv::EffectEntry& e : orv::effectCatalogue()) {
        if (e.family != orv::EffectFamily::GeneratorPatternTexture || !e.recipe) continue;
        for (int32_t v : {-100000, 100000, 2147483647}) {
            Call c{e.name, {v, v, v, v, v, v}, 1, v, {1, 1, 1, 1, 1, 1}, 255, 255, 255, v};
            reset();
            EXPECT_EQ(run(c), 1) << e.name << " " << v;
            EXPECT_EQ(now().size(), layer.size());
        }
    }
}

// "Texturize Bump": the script's tile merged into the layer, alpha kept; without a tile the
// layer stays.
TEST_F(Generators, TexturizeBumpMergesTheTileAtItsOpacity) {
    const std::string tile = writeScript("texture_tile.ois", "size 3 3\nfill 30 140 220 255\n");
    Call call{"Texturize Bump Surface", {500, 500, 500, 1000}};
    call.path = tile.c_str();
    run(call);
    EXPECT_NE(now(), layer);
    for (int32_t p = 0; p < w * h; ++p) EXPECT_EQ(now()[p * 4 + 3], layer[p * 4 + 3]) << "alpha is kept";
    const std::string missing = ::testing::TempDir() + "no_such_texture.ois";
    call.path = missing.c_str();
    reset();
    run(call);
    EXPECT_EQ(now(), layer);
    std::remove(tile.c_str());
}

// "Texturize Emboss" and "Displacement Bump" read a texture's relief: a flat texture has
// none and leaves the layer exactly as it was, a plasma moves it, a missing script changes
// nothing; alpha is kept throughout.
TEST_F(Generators, TextureReliefEffectsFollowTheTexture) {
    const std::string flat = writeScript("flat_texture.ois", "size 3 3\nfill 90 90 90 255\n");
    const std::string plasma = writeScript("plasma_texture.ois", "size 16 16\nfill 0 0 0 255\neffect 5 3=7 4=400\n");
    const std::string missing = ::testing::TempDir() + "no_such_texture.ois";
    for (const char* name : {"Texturize Emboss Nature", "Displacement Bump Other"}) {
        Call call{name, {1000, 500, 1000}};
        for (const std::string* path : {&flat, &missing}) {
            reset();
            call.path = path->c_str();
            run(call);
            EXPECT_EQ(now(), layer) << name << " " << *path;
        }
        reset();
        call.path = plasma.c_str();
        run(call);
        EXPECT_NE(now(), layer) << name;
        for (int32_t p = 0; p < w * h; ++p) EXPECT_EQ(now()[p * 4 + 3], layer[p * 4 + 3]) << name << " keeps alpha";
    }
    // The direct entries need both 32-bit work buffers; without them nothing happens.
    ORV_IPLFreeSrcBuffer32();
    reset();
    ORV_IPLDisplacementBummp(plasma.c_str(), 100.0, 0);
    ORV_IPLPhotoPop(500, 80.0, 1);
    EXPECT_EQ(now(), layer);
    EXPECT_STREQ(ORV_GetLastError(), "");
    std::remove(flat.c_str());
    std::remove(plasma.c_str());
}
