// Drawing on the current layer: flood fills, rectangles, ellipses and gradients.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "geometry/adjustments.h"
#include "geometry/drawing.h"
#include "orvcore.h"

using namespace orv;

namespace {

struct DrawFixture : ::testing::Test {
    int W = 40, H = 30;
    void SetUp() override { makePage(W, H); }
    void makePage(int w, int h) {
        W = w, H = h;
        ORV_CreateImage(nullptr, W, H, 16, 0);
        ASSERT_EQ(ORV_CreateLayer(1, W, H), 1);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    static const uint16_t* px(int layer, int x, int y) {
        const LayerRecord& l = engine().page.layers.slots[layer];
        return &l.pixels[(size_t(y) * l.width + x) * 4];
    }
    static int hi(int layer, int x, int y, int c) {
        const LayerRecord& l = engine().page.layers.slots[layer];
        if (!l.present() || x < 0 || y < 0 || x >= l.width || y >= l.height) {
            ADD_FAILURE() << "no pixel (" << x << ", " << y << ") on layer " << layer;
            return -1;
        }
        return px(layer, x, y)[c] >> 8;
    }
    // A layer of one colour with a vertical black wall at column wall.
    void fillWithWall(int layer, int wall) {
        std::vector<uint8_t> img(size_t(W) * H * 4, 200);
        for (int y = 0; y < H; ++y) std::memset(&img[(size_t(y) * W + wall) * 4], 0, 3);
        for (size_t i = 3; i < img.size(); i += 4) img[i] = 255;
        ORV_LoadRGBA32Layer(img.data(), W * 4, layer, 0, 0, W, H, 0);
    }
    static std::string lastError() { return ORV_GetLastError(); }
    static bool workBuffersReleased() { return !engine().page.work.src32 && !engine().page.work.dst32; }
};

}  // namespace

TEST(ShapeBoxes, ExtentsAndEllipseRadii) {
    const struct { ShapeBox box; ShapeExtent want; } rows[] = {
        {{10, 10, 20, 20}, {10, 10, 19, 20}},
        {{20, 20, 10, 10}, {11, 10, 20, 20}},
        {{5, 9, 5, 3}, {6, 3, 5, 9}},  // x1 = x2: right < left, nothing drawn
        {{INT32_MIN, 0, INT32_MAX, 0}, {INT32_MIN, 0, INT32_MAX - 1, 0}},
    };
    for (auto r : rows) {
        const ShapeExtent e = shapeExtent(r.box);
        EXPECT_EQ(e.left, r.want.left);
        EXPECT_EQ(e.top, r.want.top);
        EXPECT_EQ(e.right, r.want.right);
        EXPECT_EQ(e.bottom, r.want.bottom);
    }
    const EllipseGeometry g = ellipseGeometry({7, 0, 7, 30});
    EXPECT_EQ(g.rx, 2);
    EXPECT_EQ(g.ry, 15);
    EXPECT_EQ(g.cy, 15);
}

TEST(GradientStopsTable, PositionsAndCountLimits) {
    GradientParams p{{{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}, 4, 0, 0, 10, 0, "Linear"};
    GradientStops s = gradientStops(p);
    ASSERT_EQ(s.count, 4);
    EXPECT_EQ(s.positions[1], 33);
    EXPECT_EQ(s.positions[2], 66);
    EXPECT_EQ(s.positions[3], 99);
    EXPECT_EQ(s.colours[3].r, 10);
    EXPECT_EQ(s.colours[3].a, 0);
    for (int n : {-5, 0}) {
        p.count = n;
        s = gradientStops(p);
        EXPECT_EQ(s.count, 2);
        EXPECT_EQ(s.colours[0].a, 255);
        EXPECT_EQ(s.colours[1].a, 0);
    }
    p.count = 1;
    EXPECT_EQ(gradientStops(p).colours[1].a, 255);
    p.count = 99;
    EXPECT_EQ(gradientStops(p).count, 4);
}

TEST_F(DrawFixture, RectangleMergesInsideTheBoxAndReleasesTheBuffer) {
    ORV_IPLAllocDstBuffer32();
    ORV_IPLRectangle(255, 0, 0, 10, 5, 20, 8, 100);
    EXPECT_TRUE(workBuffersReleased());
    EXPECT_EQ(hi(2, 10, 5, 0), 255);
    EXPECT_EQ(hi(2, 10, 5, 3), 255);
    EXPECT_EQ(hi(2, 19, 8, 3), 255);
    EXPECT_EQ(hi(2, 20, 8, 3), 0);  // the right edge loses a column
    EXPECT_EQ(hi(2, 10, 9, 3), 0);
    // Half opacity merges half the alpha.
    ORV_IPLRectangle(0, 0, 255, 0, 20, 5, 25, 50);
    EXPECT_NEAR(hi(2, 2, 22, 3), 128, 2);
    // Boxes far off the page or of any corners draw nothing outside and never crash.
    ORV_IPLRectangle(1, 2, 3, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 100);
    ORV_IPLRectangle(1, 2, 3, -50, -50, -10, -10, 100);
    ORV_IPLRectangle(1, 2, 3, 5, 5, 6, 6, 1000);
    EXPECT_EQ(lastError(), "");
}

TEST_F(DrawFixture, EllipseHasASolidInsideAndASmoothEdge) {
    ORV_IPLEllipse(0, 255, 0, 0, 0, 40, 30, 100);
    EXPECT_TRUE(workBuffersReleased());
    EXPECT_EQ(hi(2, 20, 15, 3), 255);
    EXPECT_EQ(hi(2, 20, 15, 1), 255);
    EXPECT_EQ(hi(2, 0, 0, 3), 0);
    // Along the row through the centre the alpha rises from 0 through partial values.
    bool partial = false;
    for (int x = 0; x < 20; ++x) partial |= hi(2, x, 3, 3) > 0 && hi(2, x, 3, 3) < 255;
    EXPECT_TRUE(partial);
    ORV_IPLEllipse(0, 0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 100);
    ORV_IPLEllipse(0, 0, 0, 3, 3, 3, 3, 100);  // radii made 2
    EXPECT_EQ(hi(2, 5, 5, 3), 255);
}

TEST_F(DrawFixture, GradientsRunBetweenTheirColours) {
    ORV_IPLGradient(255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 2, 0, 0, W - 1, 0, "Linear");
    EXPECT_TRUE(workBuffersReleased());
    EXPECT_EQ(hi(2, 0, 10, 0), 255);
    EXPECT_EQ(hi(2, W - 1, 10, 2), 255);
    EXPECT_EQ(hi(2, W - 1, 10, 0), 0);
    EXPECT_EQ(hi(2, W / 2, 3, 3), 255);  // opaque throughout
    // One colour: a fade from clear at the start to opaque at the end.
    ORV_CreateLayer(3, W, H);
    ORV_SetLayer(3);
    ORV_IPLGradient(9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, H - 1, "Linear");
    EXPECT_EQ(hi(3, 4, 0, 3), 0);
    EXPECT_EQ(hi(3, 4, H - 1, 3), 255);
    // Degenerate lines and radii, and counts out of range, draw without failing.
    ORV_IPLGradient(1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 3, 5, 5, 5, 5, "Linear");
    ORV_IPLGradient(1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, -7, 5, 5, 5, 5, "Radial");
    ORV_IPLGradient(1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 77, 0, 0, INT32_MAX, INT32_MIN, nullptr);
    EXPECT_EQ(lastError(), "");
    ORV_IPLGradient(255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 2, 10, 10, 20, 10, "Radial");
    EXPECT_EQ(hi(3, 10, 10, 0), 255);
    EXPECT_EQ(hi(3, 35, 10, 1), 255);
}

TEST_F(DrawFixture, ConnectedFillStopsAtTheWallAndReleasesSource) {
    fillWithWall(2, 15);
    ORV_IPLFloodFill(10, 20, 30, 3, 3, 0, "Paint Connected");
    EXPECT_TRUE(workBuffersReleased());
    EXPECT_EQ(hi(2, 0, 0, 0), 10);
    EXPECT_EQ(hi(2, 14, H - 1, 2), 30);
    EXPECT_EQ(hi(2, 15, 0, 0), 0);    // the wall
    EXPECT_EQ(hi(2, 16, 0, 0), 200);  // beyond it
    // Non-connected reaches both sides.
    ORV_IPLFloodFill(1, 1, 1, 30, 3, 0, "Paint Non-connected");
    EXPECT_EQ(hi(2, 30, 0, 0), 1);
    EXPECT_EQ(hi(2, 0, 0, 0), 10);
}

TEST_F(DrawFixture, EraseModesClearAlphaExceptOnLayerOne) {
    fillWithWall(2, 15);
    ORV_IPLFloodFill(0, 0, 0, 3, 3, 0, "Erase Connected");
    EXPECT_EQ(hi(2, 3, 3, 3), 0);
    EXPECT_EQ(hi(2, 20, 3, 3), 255);
    ORV_IPLFloodFill(0, 0, 0, 15, 3, 0, "Erase Non-connected");
    EXPECT_EQ(hi(2, 15, 20, 3), 0);
    EXPECT_EQ(hi(2, 20, 3, 3), 255);
    // Layer 1 paints instead.
    fillWithWall(1, 15);
    ORV_SetLayer(1);
    ORV_IPLFloodFill(7, 8, 9, 3, 3, 0, "Erase Connected");
    EXPECT_EQ(hi(1, 3, 3, 3), 255);
    EXPECT_EQ(hi(1, 3, 3, 0), 7);
    EXPECT_TRUE(workBuffersReleased());
}

TEST_F(DrawFixture, AlphaModesFollowTheLayerAlpha) {
    // Layer 2 is clear everywhere: the whole layer is one alpha region.
    ORV_IPLFloodFill(50, 60, 70, 1, 1, 0, "Paint Alpha Connected");
    EXPECT_EQ(hi(2, W - 1, H - 1, 3), 255);
    EXPECT_EQ(hi(2, W - 1, H - 1, 1), 60);
    ORV_CreateLayer(3, W, H);
    ORV_SetLayer(3);
    ORV_IPLFloodFill(5, 6, 7, 1, 1, 0, "Paint Alpha Non-Connected");
    EXPECT_EQ(hi(3, 9, 9, 2), 7);
    EXPECT_TRUE(workBuffersReleased());
}

TEST_F(DrawFixture, FillsThatCannotRunChangeNothing) {
    fillWithWall(2, 15);
    ORV_IPLAllocSrcBuffer32();
    const uint8_t first = engine().page.work.src32[0];
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {W, 0}, {0, H}, {INT32_MIN, INT32_MAX}})
        ORV_IPLFloodFill(1, 2, 3, x, y, 0, "Paint Connected");
    ASSERT_TRUE(engine().page.work.src32);  // a seed outside leaves source32 as it was
    EXPECT_EQ(engine().page.work.src32[0], first);
    ORV_IPLFloodFill(1, 2, 3, 2, 2, 0, "paint connected");
    ORV_IPLFloodFill(1, 2, 3, 2, 2, 0, nullptr);
    ORV_IPLFloodFill(1, 2, 3, 2, 2, -999, "Paint Connected");  // tolerance limited to 0
    EXPECT_EQ(hi(2, 20, 2, 0), 200);
    EXPECT_EQ(lastError(), "");
}

// Once the seed lies on the page the fill re-makes source32 from the layer and releases it
// at the end, whether or not its mode ran: an effect that follows without a new
// allocation finds no buffer and runs nothing.
TEST_F(DrawFixture, FillReleasesSourceWhateverTheMode) {
    ORV_CreateLayer(0, W, H);
    fillWithWall(1, 15);
    fillWithWall(2, 15);
    const struct { int layer; const char* mode; bool paints; } rows[] = {
        {2, "paint connected", false},  // names match exactly
        {2, nullptr, false},
        {2, "Paint Connected", true},
        {1, "Paint Alpha Connected", false},  // only above the background
        {0, "Paint Alpha Connected", false},
        {1, "Erase Connected", true},
    };
    for (const auto& r : rows) {
        const std::string row = std::to_string(r.layer) + " " + (r.mode ? r.mode : "(null)");
        ORV_SetLayer(r.layer);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        const int before = hi(r.layer, 3, 3, 0);
        ORV_IPLFloodFill(1, 2, 3, 3, 3, 0, r.mode);
        EXPECT_FALSE(engine().page.work.src32) << row;
        EXPECT_EQ(hi(r.layer, 3, 3, 0), r.paints ? 1 : before) << row;
        EXPECT_EQ(ORV_IPLImageProcess(0, "Blur", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""), 0) << row;
    }
    EXPECT_EQ(lastError(), "");
}

TEST_F(DrawFixture, FillOfAHugeRegionNeedsNoRecursion) {
    ORV_DeleteImage();
    makePage(3000, 3000);
    ORV_IPLFloodFill(9, 9, 9, 1500, 1500, 0, "Paint Connected");
    EXPECT_EQ(hi(2, 0, 0, 0), 9);
    EXPECT_EQ(hi(2, 2999, 2999, 3), 255);
}

TEST(Adjustments, HueSaturationAndLightnessShifts) {
    // A shift beyond a turn wraps fully: red (hue 0) turned by 1000 degrees is hue 280.
    uint8_t turned[4] = {255, 0, 0, 255}, once[4] = {255, 0, 0, 255};
    ORV_ProcessBuffer_HSLAdjust(turned, 1, 1, 1000, 0, 0);
    ORV_ProcessBuffer_HSLAdjust(once, 1, 1, 280, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(turned, turned + 4), std::vector<uint8_t>(once, once + 4));
    // A grey keeps no saturation in HSV whatever the change; alpha is never touched.
    uint8_t grey[4] = {100, 100, 100, 77};
    EXPECT_EQ(ORV_ProcessBuffer_HSVAdjust(grey, 1, 1, 90, 50, 0), 1);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_EQ(grey[3], 77);
    // Pure red turned by 120 degrees in HSL is green; lightness +100 is white.
    uint8_t red[8] = {255, 0, 0, 255, 255, 0, 0, 9};
    ORV_ProcessBuffer_HSLAdjust(red, 2, 1, 120, 0, 0);
    EXPECT_EQ(red[0], 0);
    EXPECT_GE(red[1], 254);
    EXPECT_EQ(red[7], 9);
    ORV_ProcessBuffer_HSLAdjust(red, 2, 1, 0, 0, 100);
    EXPECT_EQ(red[4], 255);
    EXPECT_EQ(red[6], 255);
    // Nothing happens for no rows or no buffer; the width comes back.
    EXPECT_EQ(ORV_ProcessBuffer_HSLAdjust(red, 7, 0, 10, 10, 10), 7);
    EXPECT_EQ(ORV_ProcessBuffer_HSVAdjust(nullptr, 3, 3, 10, 10, 10), 3);
}

TEST(Adjustments, BlurMoreMixesTheBoxBlur) {
    // One bright pixel in the middle of a 5 x 5 dark buffer: radius 4 still blurs 3 x 3.
    std::vector<uint8_t> buf(5 * 5 * 3, 0);
    buf[(2 * 5 + 2) * 3] = 90;
    ORV_BlurMoreBufferRGB24(buf.data(), 5, 5, 4, 100);
    EXPECT_EQ(buf[(2 * 5 + 2) * 3], 10);
    EXPECT_EQ(buf[(1 * 5 + 1) * 3], 10);
    EXPECT_EQ(buf[(0 * 5 + 0) * 3], 0);
    // Half the amount: half way between the buffer and its blur.
    std::vector<uint8_t> edge(4 * 1 * 3, 0);
    edge[0] = 200;
    ORV_BlurMoreBufferRGB24(edge.data(), 4, 1, 0, 50);
    EXPECT_EQ(edge[0], 150);  // (200 + 100) / 2: the corner averages over 2 pixels
    EXPECT_EQ(edge[3], 34);   // (0 + 67) / 2 rounded
    ORV_BlurMoreBufferRGB24(nullptr, 4, 4, 10, 10);
    ORV_BlurMoreBufferRGB24(edge.data(), -4, 1, 10, 10);
}


TEST_F(DrawFixture, PushWarpMovesPixelsTowardTheEndPoint) {
    // A red column at x = 10 on a clear layer, pushed right by 4 at mid height.
    std::vector<uint8_t> img(size_t(W) * H * 4, 0);
    for (int y = 0; y < H; ++y) img[(size_t(y) * W + 10) * 4] = 255, img[(size_t(y) * W + 10) * 4 + 3] = 255;
    ORV_LoadRGBA32Layer(img.data(), W * 4, 2, 0, 0, W, H, 0);
    ORV_WarpPointToPoint(10, 15, 14, 15);  // no work buffers: nothing happens
    EXPECT_EQ(hi(2, 14, 15, 3), 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    ORV_WarpPointToPoint(10, 15, 14, 15);
    EXPECT_EQ(hi(2, 14, 15, 3), 255);  // the end point now shows the pushed column
    EXPECT_EQ(hi(2, 14, 15, 0), 255);
    EXPECT_EQ(hi(2, 10, 0, 0), 255);   // far rows keep it where it was
    EXPECT_EQ(hi(2, 14, 0, 3), 0);
    ORV_WarpPointToPoint(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
}
