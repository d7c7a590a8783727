// The distortion effects through ORV_IPLImageProcess: settings that move nothing give the
// layer back exactly, exact shifts and flips, the warp corners' rules, alpha carried with
// colour, and inputs that must neither crash nor read outside a buffer.
#include <sstream>
#include <string>

#include "effects/catalogue.h"
#include "effects_test_page.h"
#include "imaging/image_ops.h"
#include "imaging/warp.h"

using namespace effect_test;

namespace {
using Distortion = TestPage;

std::string what(const Call& c) {
    std::ostringstream s;
    s << c.name;
    for (int32_t v : c.sliders) s << ' ' << v;
    s << " style " << c.style1;
    return s.str();
}
}  // namespace

// Each of these settings moves no pixel: the layer comes back byte for byte (all opaque,
// so premultiplying around the step changes nothing).
TEST_F(Distortion, NeutralSettingsGiveTheLayerBack) {
    const Call neutral[] = {
        {"Elliptical"},                              // radii 0
        {"Lens"},                                    // radius 0
        {"Offset", {500, 500}},                      // ctr(50, n) = 0
        {"Offset", {500, 500}, 1},
        {"Pinch", {1000, 0, 500, 500}},              // amount 0
        {"Ripple", {0, 10, 10, 500, 500}},           // radius 0
        {"Spin", {1000, 500, 500, 500}},             // 0 degrees
        {"Spin Wave", {1000, 500, 3, 500, 500}},
        {"Wave", {0, 20}},                           // amplitude 0
        {"Wow"},
        {"Zig Zag", {0, 5}},
        {"Frosted Glass"},                           // reach 0
        {"Perspective", {500, 500, 500, 500}},
        {"Warp", {500, 500, 500, 500}},
        {"Stretch", {500, 500}},
        {"Stretch Edge", {500, 500, 500, 500}},
        {"Skew", {500, 500, 500, 500}},
        {"Warp Edge", {500, 500, 500}},
        {"Warp Edge", {0, 1000, 0}, 5},              // style 5 moves no edge
        {"Warp 3 Point", {500, 500, 500, 500, 500, 500}, 0, 0, {0, 1, 1, 1, 1}},
        {"Warp 3 Point", {0, 1000, 0, 1000, 0, 1000}},  // no corner selected
        {"Vertical Pivot", {500, 0, 500, 1000}},
        {"Horizontal Pivot", {500, 0, 500, 1000}},
        {"Twirl", {500, 500, 500}},                  // 0 degrees
        {"Rotate", {500, 1000}},
        {"Tilt", {500, 500}},
        {"Sine Distortion"},
        {"Waves", {500, 0, 0}},                      // amplitude 0
        {"Carpet", {1000, 1000}},                    // block larger than the page
        {"Divider"},                                 // one column, one row
        {"Seamless"},                                // overlap 0
    };
    for (const Call& c : neutral) {
        reset();
        EXPECT_EQ(run(c), 1);
        EXPECT_EQ(now(), layer) << what(c);
    }
    // Zoom 1:1 is a factor of 500 = t(pct1 x 10 + 1) with pct1 = 49.9.
    reset();
    run({"Zoom", {499, 500, 500}});
    EXPECT_EQ(now(), layer);
    // A flip twice is no flip.
    for (const char* flip : {"Horizontal Flip", "Vertical Flip"}) {
        reset();
        run({flip});
        EXPECT_NE(now(), layer) << flip;
        run({flip});
        EXPECT_EQ(now(), layer) << flip;
    }
}

TEST_F(Distortion, OffsetAndFlipsMovePixelsExactly) {
    // ctr(56.3, 8) = t(8 x 0.563 x 2 - 8) = 1 and ctr(66.7, 6) = t(6 x 0.667 x 2 - 6) = 2:
    // style 0 wraps the layer one pixel right and two down.
    run({"Offset", {563, 667}});
    auto px = now();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(at(px, x, y, c), at(layer, (x + w - 1) % w, (y + h - 2) % h, c)) << x << "," << y;

    // Style 1 leaves the uncovered column and rows to the background: transparent.
    reset();
    run({"Offset", {563, 667}, 1});
    px = now();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (x < 1 || y < 2) {
                EXPECT_EQ(at(px, x, y, 3), 0) << x << "," << y;
                continue;
            }
            for (int c = 0; c < 4; ++c) ASSERT_EQ(at(px, x, y, c), at(layer, x - 1, y - 2, c)) << x << "," << y;
        }

    reset();
    run({"Horizontal Flip"});
    px = now();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(at(px, x, y, c), at(layer, w - 1 - x, y, c));
    reset();
    run({"Vertical Flip"});
    px = now();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(at(px, x, y, c), at(layer, x, h - 1 - y, c));
}

// Flags 2..5 all set: three offset pairs go to Q1, Q2 and Q3; the bottom-right corner keeps
// its place, so its pixel is unchanged while the others move.
TEST_F(Distortion, Warp3PointLeavesTheFourthSelectedCornerInPlace) {
    run({"Warp 3 Point", {400, 600, 600, 400, 400, 600}, 0, 0, {0, 1, 1, 1, 1}});
    const auto px = now();
    EXPECT_NE(px, layer);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(px, w - 1, h - 1, c), at(layer, w - 1, h - 1, c));
}

// A half turn carries a transparent pixel to the opposite corner with its colour.
TEST_F(Distortion, AlphaMovesWithColour) {
    layer[3] = 0;  // pixel (0, 0) transparent
    reset();
    run({"Rotate", {750, 1000}});  // t(75 x 7.2 - 360) = 180 degrees
    const auto px = now();
    EXPECT_EQ(at(px, w - 1, h - 1, 3), 0);
    EXPECT_EQ(at(px, 0, 0, 3), 255);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(px, 0, 0, c), at(layer, w - 1, h - 1, c));
}

// Corners that collapse the rectangle to a line, fold it or fly far off, sliders far outside
// 0..1000, and a bounding box of an empty layer: each call returns, the page keeps its
// size, and nothing is read or written outside a buffer.
TEST_F(Distortion, WildInputsNeverBreakThePage) {
    // "Stretch" with pct1 0 on a 9-wide page (span 8): the left corners move right by 4 and
    // the right ones left by 4, all to x = 4. The collapsed quadrilateral fails the step:
    // the layer stays.
    TearDown();
    make(9, 6);
    run({"Stretch", {0, 500}});
    EXPECT_EQ(now(), layer);

    const int32_t extremes[] = {0, 1000, -100000, 100000, 2147483647};
    for (const orv::EffectEntry& e : orv::effectCatalogue()) {
        if (e.family != orv::EffectFamily::Distortion || !e.recipe) continue;
        for (int32_t v : extremes) {
            Call c{e.name, {v, 1000 - v, v, v, 1000 - v, v}, 1, 0, {1, 1, 1, 1, 1, 0}};
            c.raw = v;
            reset();
            EXPECT_EQ(run(c), 1) << what(c);
            EXPECT_EQ(now().size(), layer.size());
        }
    }
    // flag1 asks for the layer's bounding box; an empty layer has none: nothing moves.
    std::vector<uint16_t> empty(layer.size(), 0);
    ORV_SetLayerData(empty.data(), 2);
    run({"Perspective", {0, 1000, 0, 1000}, 0, 0, {1}});
    EXPECT_EQ(now(), empty);
}

// The warp kernel: a folded (bow-tie) or collapsed target fails without touching the image.
TEST(PolygonWarp, DegenerateOrFoldedCornersFail) {
    std::vector<uint8_t> px(16 * 16 * 4, 7);
    const orv::View8 v = orv::View8::packed(px.data(), 16, 16, 4);
    const orv::Quad square{{0, 0, 15, 15}, {15, 0, 0, 15}};
    const orv::Quad bowTie{{0, 15, 15, 0}, {15, 0, 0, 15}};
    const orv::Quad line{{0, 5, 10, 15}, {0, 5, 10, 15}};
    const orv::Quad point{{3, 3, 3, 3}, {3, 3, 3, 3}};
    for (const orv::Quad* q : {&bowTie, &line, &point}) {
        EXPECT_FALSE(orv::polygonWarp(v, square, *q, 0));
        EXPECT_FALSE(orv::polygonWarp(v, *q, square, 0));
    }
    EXPECT_EQ(px, std::vector<uint8_t>(px.size(), 7));
    // Onto the left half: the right half is background.
    const orv::Quad left{{0, 0, 7, 7}, {15, 0, 0, 15}};
    ASSERT_TRUE(orv::polygonWarp(v, square, left, 0x11223344u));
    EXPECT_EQ(px[(3 * 16 + 2) * 4], 7);
    EXPECT_EQ(px[(3 * 16 + 12) * 4 + 3], 0x11);
}

// The transforms take every pixel form and refuse an edge mode they do not know.
TEST(TransformOps, EdgeModeOutsideTheThreeFails) {
    std::vector<uint8_t> px(5 * 4 * 3, 9);
    const orv::View8 v = orv::View8::packed(px.data(), 5, 4, 3);
    const orv::ImageOp* offset = orv::findImageOp("Offset");
    ASSERT_NE(offset, nullptr);
    orv::OpValues values;
    values.set(3, 2);
    values.set(0, 7);
    EXPECT_FALSE(orv::runImageOp(*offset, v, values));
    values.set(0, 1);
    EXPECT_TRUE(orv::runImageOp(*offset, v, values));
}
