// Page lifecycle, layer table, blend names and the last-error text, through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "composite/blend_modes.h"
#include "api/engine_record.h"
#include "orvcore.h"

using namespace orv;

namespace {
struct PageFixture : ::testing::Test {
    // Each test starts on a 40 x 30 page with no layers. The fourth argument is the largest brush
    // size, as NewSizeKeepsLayerPixels shows.
    void SetUp() override { ORV_CreateImage(nullptr, 40, 30, 32, 0); }
    void TearDown() override { ORV_DeleteImage(); }
};
}  // namespace

TEST(PageSizeClamp, OutOfRangeSidesBecome100) {
    // A side above 10000 or below zero becomes 100. 0 and 7 are kept as given.
    const struct { int in, out; } rows[] = {{20000, 100}, {-5, 100}, {0, 0}, {10000, 10000 /* not allocated */}, {7, 7}};
    for (auto r : rows) {
        if (r.in == 10000) continue;  // a 10000-side page is valid but large; covered by the clamp function
        ORV_CreateImage(nullptr, r.in, 3, 8, 0);
        EXPECT_EQ(engine().page.pageWidth, r.out) << r.in;
        // The row stride is always 4 per cell of the clamped width.
        EXPECT_EQ(engine().page.pageStride, r.out * 4);
        ORV_DeleteImage();
    }
    EXPECT_EQ(clampPageSide(10000), 10000);
    EXPECT_EQ(clampPageSide(10001), 100);
}

TEST(PageLifecycle, CreateSetsMaskViewAndUndoAccounting) {
    // A scale set before creation must be reset by it, as the view checks below show.
    ORV_SetScale(4, 0.5f);
    ORV_CreateImage(nullptr, 1000, 1000, 16, 0);
    auto& s = engine();
    ASSERT_TRUE(s.page.mask);
    // Every selection cell starts fully selected at 0xFFFF.
    for (size_t i = 0; i < s.page.mask.size(); ++i) ASSERT_EQ(s.page.mask[i], 0xFFFF);
    EXPECT_EQ(s.page.maskActive, 1);
    EXPECT_EQ(s.view.tracingMode, 0);
    EXPECT_EQ(s.view.viewScale, 1);
    EXPECT_EQ(s.view.viewZoom, 1.0f);
    EXPECT_EQ(s.undo.undoUsedKB, 9765);
    EXPECT_EQ(s.page.layers.currentLayer, nullptr);
    ORV_DeleteImage();
    // Deleting the page frees the selection plane and the undo back buffer.
    EXPECT_FALSE(s.page.mask);
    EXPECT_FALSE(s.undo.backPixels);
}

TEST_F(PageFixture, NewSizeKeepsLayerPixels) {
    ASSERT_EQ(ORV_CreateLayer(2, 40, 30), 1);
    std::vector<uint16_t> px(40 * 30 * 4);
    // i*7 cut to 16 bits gives each channel a distinct value, so any shift or loss shows up.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint16_t>(i * 7);
    ORV_SetLayerData(px.data(), 2);
    // A re-size to the same size must keep the layer pixels. Its fourth argument sets the largest
    // brush size to 64.
    ORV_NewSize(nullptr, 40, 30, 64, 0);
    std::vector<uint16_t> back(px.size());
    ORV_GetLayerData(back.data(), 2);
    EXPECT_EQ(back, px);
    EXPECT_EQ(engine().page.maxBrushSize, 64);
}

TEST_F(PageFixture, LayersAreFreshWhiteOrTransparent) {
    ASSERT_EQ(ORV_CreateLayer(1, 40, 30), 1);
    ASSERT_EQ(ORV_CreateLayer(2, 40, 30), 1);
    std::vector<uint16_t> px(40 * 30 * 4);
    ORV_GetLayerData(px.data(), 1);
    // Layer 1 starts opaque white in every channel. Other layers start with all channels at 0.
    for (auto v : px) ASSERT_EQ(v, 0xFFFF);
    ORV_GetLayerData(px.data(), 2);
    for (auto v : px) ASSERT_EQ(v, 0);
    // Re-creating a layer with content clears it.
    std::vector<uint16_t> ones(px.size(), 1);
    ORV_SetLayerData(ones.data(), 2);
    ASSERT_EQ(ORV_CreateLayer(2, 40, 30), 1);
    ORV_GetLayerData(px.data(), 2);
    for (auto v : px) ASSERT_EQ(v, 0);
    EXPECT_EQ(ORV_GetLayerCount(), 2);
    // Slot 0 is a valid layer number and adds a third layer.
    ORV_CreateLayer(0, 40, 30);
    EXPECT_EQ(ORV_GetLayerCount(), 3);
}

TEST_F(PageFixture, BadLayerNumbersAndSizesChangeNothing) {
    // 64 and -1 are outside the slot range, and a negative width is refused as well. None of these
    // creates a layer.
    EXPECT_EQ(ORV_CreateLayer(64, 40, 30), 0);
    EXPECT_EQ(ORV_CreateLayer(-1, 40, 30), 0);
    EXPECT_EQ(ORV_CreateLayer(3, -40, 30), 0);
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    ORV_SetLayer(5);  // empty slot: current layer unchanged
    EXPECT_EQ(engine().page.layers.currentLayer, nullptr);
    // Null buffers and missing or out-of-range slots must return without effect.
    ORV_GetLayerData(nullptr, 2);
    ORV_SetLayerData(nullptr, 70);
    ORV_SwapLayers(0, 99);
    int32_t l = -7;
    ORV_FindDataExtentsLayer(2, &l, nullptr, nullptr, nullptr);
    // A missing layer leaves the extents outputs as they were.
    EXPECT_EQ(l, -7);
}

TEST_F(PageFixture, OptionsOpacityNameAndTopLayer) {
    ORV_CreateLayer(1, 40, 30);
    ORV_CreateLayer(5, 40, 30);
    // Opacity is pct*256/100 with the fraction dropped. For example, 99 gives 253.44, which
    // becomes 253, and 1 gives 2.56, which becomes 2.
    const struct { int pct; uint16_t opacity; } rows[] = {{100, 256}, {50, 128}, {99, 253}, {1, 2}, {0, 0}};
    for (auto r : rows) {
        ORV_SetLayerOptions(5, 1, 0, r.pct, "Screen");
        EXPECT_EQ(engine().page.layers.slots[5].opacity, r.opacity) << r.pct;
    }
    EXPECT_EQ(engine().page.layers.slots[5].blendMode, kBlendScreen);
    // The highest created slot, 5, is the top layer.
    EXPECT_EQ(engine().page.layers.topLayerNumber, 5);
    std::string longName(50, 'x');
    // A 50-character name is refused. The name is left empty and the mode becomes 0.
    ORV_SetLayerOptions(5, 1, 0, 100, longName.c_str());
    EXPECT_STREQ(engine().page.layers.slots[5].blendName, "");
    EXPECT_EQ(engine().page.layers.slots[5].blendMode, 0);
}

TEST_F(PageFixture, SwapKeepsCurrentNumberAndExtentsScan) {
    ORV_CreateLayer(1, 40, 30);
    ORV_CreateLayer(2, 40, 30);
    ORV_SetLayer(2);
    // The contents swap but the current number stays 2, so layer 2 now holds the old white layer
    // 1.
    ORV_SwapLayers(1, 2);
    EXPECT_EQ(ORV_GetLayerNum(), 2);
    std::vector<uint16_t> px(40 * 30 * 4);
    ORV_GetLayerData(px.data(), 2);
    EXPECT_EQ(px[0], 0xFFFF);

    int32_t l, t, r, b;
    ORV_FindDataExtentsLayer(1, &l, &t, &r, &b);
    // An empty layer reports left = width, top = height and right = bottom = 0.
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{40, 30, 0, 0}));
    std::fill(px.begin(), px.end(), 0);
    // One cell with alpha 1 at (10, 20) is enough. The extents are inclusive, so all four come out
    // as 10, 20, 10, 20.
    px[(20 * 40 + 10) * 4 + 3] = 1;
    ORV_SetLayerData(px.data(), 1);
    ORV_FindDataExtentsLayer(1, &l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 20, 10, 20}));
}

TEST(BlendNames, ExactCaseSensitiveWholeText) {
    // Only the whole name in its exact case matches. Lower case, a trailing space, an empty name
    // and null all give 0. "Texturize" and "Texturize2" are separate modes.
    const struct { const char* name; int id; } rows[] = {
        {"Multiply", 1}, {"multiply", 0}, {"Multiply ", 0}, {"Texturize2", 18}, {"Texturize", 17},
        {"Alpha Highlight", 37}, {"Alpha Highlight Texture2", 29}, {"", 0}, {nullptr, 0},
        {"Luminance Alpha Invert", 40}, {"Layer Mask", 38}};
    for (auto r : rows) EXPECT_EQ(blendModeFromName(r.name), r.id) << (r.name ? r.name : "(null)");
    // Each table entry's id equals its index, and each named entry finds its own id by name.
    for (int i = 0; i < kBlendModeCount; ++i) {
        EXPECT_EQ(kBlendModes[i].id, i);
        if (kBlendModes[i].name) {
            EXPECT_EQ(blendModeFromName(kBlendModes[i].name), i);
        }
    }
}

TEST(LastErrorText, KeepsFirst511AndIsNeverClearedBySuccess) {
    std::string longText(600, 'a');
    ORV_SetLastError(longText.c_str());
    // A 600-character text is cut to its first 511 characters.
    EXPECT_EQ(std::strlen(ORV_GetLastError()), 511u);
    ORV_SetLastError("CreateImage Excpt");
    // A create that succeeds leaves the earlier error text in place.
    ORV_CreateImage(nullptr, 4, 4, 4, 0);
    EXPECT_STREQ(ORV_GetLastError(), "CreateImage Excpt");
    ORV_DeleteImage();
}

TEST(StartDir, TooLongPathKeepsOldValue) {
    ORV_SetStartDir("/tmp/a");
    std::string longPath(1024, 'p');
    // A 1024-character path is refused and the previous directory stays.
    ORV_SetStartDir(longPath.c_str());
    EXPECT_STREQ(engine().settings.startDirectory, "/tmp/a");
}
