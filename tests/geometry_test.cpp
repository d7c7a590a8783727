// The resampler and the whole-page geometry operations: resize, seam carving, canvas,
// crop, quarter turns, flips and the pan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "geometry/page_geometry.h"
#include "imaging/resample.h"
#include "imaging/seam_carve.h"
#include "orvcore.h"

using namespace orv;

namespace {

constexpr int W = 12, H = 8;

// The same seed always gives the same bytes, so failures repeat.
std::vector<uint8_t> randomImage(int w, int h, int bpp, unsigned seed) {
    std::vector<uint8_t> v(size_t(w) * h * bpp);
    std::mt19937 rng(seed);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// A page with layers 1 and 2 holding distinct random pixels (layer 2 fully opaque, so the
// load keeps its colours exactly).
struct GeometryPage : ::testing::Test {
    // Copies of what was loaded into layers 1 and 2, used as expected pixels.
    std::vector<uint8_t> px1, px2;
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 16, 0);
        ASSERT_EQ(ORV_CreateLayer(1, W, H), 1);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
        // Layer settings outlive the page: start every test from plain, unlocked layers.
        for (int i : {1, 2, 3}) ORV_SetLayerOptions(i, 1, 0, 100, "Normal");
        px1 = randomImage(W, H, 4, 1);
        px2 = randomImage(W, H, 4, 2);
        // Alpha is forced to 255 in both, so the load keeps the colours exactly.
        for (size_t i = 3; i < px1.size(); i += 4) px1[i] = 255, px2[i] = 255;
        // Rows are W x 4 bytes apart, placed at the origin over the whole page.
        ORV_LoadRGBA32Layer(px1.data(), W * 4, 1, 0, 0, W, H, 0);
        ORV_LoadRGBA32Layer(px2.data(), W * 4, 2, 0, 0, W, H, 0);
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    // Reads the engine's layer slot directly, bypassing the exports.
    static LayerRecord& layer(int i) { return engine().page.layers.slots[i]; }
    // The layer as RGBA32 at its own size.
    static std::vector<uint8_t> pixels(int i) {
        const LayerRecord& l = layer(i);
        std::vector<uint8_t> out(size_t(l.width) * l.height * 4);
        // Each stored 16-bit value is turned back to a byte with >> 8.
        for (size_t k = 0; k < out.size(); ++k) out[k] = uint8_t(l.pixels[k] >> 8);
        return out;
    }
    // Points at the four bytes of pixel (x, y) in a packed RGBA buffer of width w.
    static const uint8_t* at(const std::vector<uint8_t>& v, int w, int x, int y) { return &v[(size_t(y) * w + x) * 4]; }
    static std::string lastError() { return ORV_GetLastError(); }
};

}  // namespace

// ---- The resampler ------------------------------------------------------------------------

TEST(Resample, EveryNameHasAKernelAndOnlyThose) {
    for (const char* n : {"Area Average", "Nearest Neighbor", "Bilinear", "Bicubic", "Box", "Triangle", "Hamming",
                          "Gaussian", "Bell", "B-Spline", "Cubic 1", "Cubic 2", "Lanczos3", "Mitchell", "Sinc",
                          "Hermite", "Hanning", "Catrom"})
        EXPECT_TRUE(resampleKernelByName(n).has_value()) << n;
    // Names match exactly: wrong case, a shortened name, an empty name and a leading space all
    // fail.
    for (const char* n : {"bilinear", "Lanczos", "", " Box"}) EXPECT_FALSE(resampleKernelByName(n).has_value()) << n;
    EXPECT_FALSE(resampleKernelByName(nullptr).has_value());
}

// Weights sum to 1 on every kernel: a flat image stays flat whatever the sizes.
TEST(Resample, FlatImageStaysFlatUnderEveryKernelAndSize) {
    const std::vector<uint8_t> flat(size_t(37) * 23 * 4, 173);
    // Every kernel enumerator from 0 through Catrom is tried.
    for (int k = 0; k <= int(ResampleKernel::Catrom); ++k)
        for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {37, 23}, {80, 9}, {400, 300}}) {
            // The output starts at 0, so a pixel that was never written fails the check against
            // 173.
            std::vector<uint8_t> out(size_t(w) * h * 4, 0);
            // A 37 x 23 source goes to sizes both smaller and larger, from 1 x 1 up to 400 x 300.
            ASSERT_TRUE(resample(View8::reading(flat.data(), 37, 23, 4), View8::packed(out.data(), w, h, 4), ResampleKernel(k)));
            for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 173) << "kernel " << k << " size " << w << "x" << h << " at " << i;
        }
}

// Kernels that are 1 at 0 and 0 at every other whole offset copy an image of the same size.
TEST(Resample, SameSizeCopiesWithInterpolatingKernels) {
    const auto src = randomImage(19, 11, 3, 5);
    // Gaussian, Bell, B-Spline and Mitchell are left out of this same-size list.
    for (ResampleKernel k : {ResampleKernel::Nearest, ResampleKernel::Area, ResampleKernel::Bilinear, ResampleKernel::Bicubic,
                             ResampleKernel::Box, ResampleKernel::Triangle, ResampleKernel::Hamming, ResampleKernel::Cubic1,
                             ResampleKernel::Cubic2, ResampleKernel::Lanczos3, ResampleKernel::Sinc, ResampleKernel::Hermite,
                             ResampleKernel::Hanning, ResampleKernel::Catrom}) {
        std::vector<uint8_t> out(src.size());
        ASSERT_TRUE(resample(View8::reading(src.data(), 19, 11, 3), View8::packed(out.data(), 19, 11, 3), k));
        EXPECT_EQ(out, src) << int(k);
    }
}

TEST(Resample, AreaAveragesExactFootprints) {
    const uint8_t src[] = {0, 100, 200, 50, 10, 20};
    uint8_t two[2], four[4];
    // Going from 6 pixels to 2, each output covers exactly 3 source pixels.
    ASSERT_TRUE(decimateImage(View8::reading(src, 6, 1, 1), View8::packed(two, 2, 1, 1)));
    EXPECT_EQ(two[0], 100);  // (0 + 100 + 200) / 3
    EXPECT_EQ(two[1], 27);   // (50 + 10 + 20) / 3 = 26.67
    // Going from 6 pixels to 4, each output covers 1.5 source pixels, so a pixel that falls half
    // in is weighted by 0.5.
    ASSERT_TRUE(decimateImage(View8::reading(src, 6, 1, 1), View8::packed(four, 4, 1, 1)));
    EXPECT_EQ(four[0], 33);  // (0 + 0.5 x 100) / 1.5
    EXPECT_EQ(four[1], 167); // (0.5 x 100 + 200) / 1.5
}

TEST(Resample, RefusesUnusableViewsAndLeavesTheDestination) {
    std::vector<uint8_t> src(16, 9), dst(16, 7);
    // Differing channel counts, 4 in and 3 out, are refused.
    EXPECT_FALSE(resample(View8::reading(src.data(), 2, 2, 4), View8::packed(dst.data(), 4, 1, 3), ResampleKernel::Box));
    // A zero width, a negative width and an empty view are each refused as well.
    EXPECT_FALSE(resample(View8::reading(src.data(), 0, 2, 4), View8::packed(dst.data(), 2, 2, 4), ResampleKernel::Box));
    EXPECT_FALSE(resample(View8::reading(src.data(), 2, 2, 4), View8::packed(dst.data(), -1, 2, 4), ResampleKernel::Box));
    EXPECT_FALSE(resample(View8{}, View8::packed(dst.data(), 2, 2, 4), ResampleKernel::Box));
    // After all the refusals the destination still holds its 7s.
    EXPECT_EQ(dst, std::vector<uint8_t>(16, 7));
}

// ---- Page geometry ---------------------------------------------------------------------------

TEST_F(GeometryPage, ResizeChangesEveryLayerAndKeepsSettings) {
    // Layer 2 gets a non-default blend so the resize can be checked for keeping it.
    ORV_SetLayerOptions(2, 1, 0, 40, "Multiply");
    // 12 x 8 to 24 x 16 is an exact doubling.
    EXPECT_EQ(ORV_IPLResize(24, 16, "Nearest Neighbor"), 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(layer(i).width, 24);
        EXPECT_EQ(layer(i).height, 16);
    }
    EXPECT_STREQ(layer(2).blendName, "Multiply");
    // Nearest doubling: output (2x, 2y) and (2x + 1, 2y + 1) are source (x, y).
    const auto p = pixels(2);
    // Output (6, 4) and (7, 5) both come from source (3, 2).
    EXPECT_EQ(0, std::memcmp(at(p, 24, 6, 4), at(px2, W, 3, 2), 4));
    EXPECT_EQ(0, std::memcmp(at(p, 24, 7, 5), at(px2, W, 3, 2), 4));
    EXPECT_EQ(lastError(), "");
}

// Unknown filter names fail without an error text; impossible sizes fail with one. In every case
// both layers stay as loaded.
TEST_F(GeometryPage, ResizeThatCannotHappenLeavesEveryLayer) {
    struct Row {
        int w, h;
        const char* filter;
        const char* error;
    } rows[] = {{20, 20, "lanczos3", ""},           {20, 20, nullptr, ""},
                {0, 10, "Box", "IPLResize Excpt"},    {10, -3, "Bilinear", "IPLResize Excpt"},
                {10001, 10, "Box", "IPLResize Excpt"}, {INT32_MAX, INT32_MAX, "Catrom", "IPLResize Excpt"}};
    for (const Row& r : rows) {
        // The error is cleared per row so each row's text is checked alone.
        ORV_SetLastError("");
        EXPECT_EQ(ORV_IPLResize(r.w, r.h, r.filter), 0) << r.w << "x" << r.h;
        EXPECT_EQ(lastError(), r.error);
        EXPECT_EQ(layer(1).width, W);
        EXPECT_EQ(pixels(1), px1);
        EXPECT_EQ(pixels(2), px2);
    }
}

TEST(CanvasAnchor, OffsetsOfEveryAnchor) {
    const struct {
        const char* anchor;
        int x, y;
    } grow[] = {{"TL", 0, 0}, {"TC", 4, 0}, {"TR", 8, 0}, {"ML", 0, 3}, {"MC", 4, 3}, {"MR", 8, 3},
                {"BL", 0, 6}, {"BC", 4, 6}, {"BR", 8, 6}, {"mc", 0, 0}, {"", 0, 0},  {nullptr, 0, 0}};
    // Growing 12 x 8 to 20 x 14 adds 8 and 6: centre anchors take half of that (4 and 3), far
    // anchors all of it. Lowercase, empty and null anchors fall back to 0, 0.
    for (auto r : grow) {
        const CanvasOffset o = anchorOffset(r.anchor, 12, 8, 20, 14);
        EXPECT_EQ(o.x, r.x) << (r.anchor ? r.anchor : "null");
        EXPECT_EQ(o.y, r.y) << (r.anchor ? r.anchor : "null");
    }
    // Shrinking: negative offsets, halves truncated toward zero.
    EXPECT_EQ(anchorOffset("BR", 12, 8, 7, 5).x, -5);
    // Bottom right keeps the far corner: 7 - 12 = -5 and 5 - 8 = -3.
    EXPECT_EQ(anchorOffset("BR", 12, 8, 7, 5).y, -3);
    // (7 - 12) / 2 = -2.5 truncates to -2, and (5 - 8) / 2 = -1.5 truncates to -1.
    EXPECT_EQ(anchorOffset("MC", 12, 8, 7, 5).x, -2);
    EXPECT_EQ(anchorOffset("MC", 12, 8, 7, 5).y, -1);
}

TEST_F(GeometryPage, CanvasGrowsWithWhiteBackgroundAndClearUpperMargins) {
    // The centre anchor places the old page at offset 4, 3.
    ORV_IPLResizePage(20, 14, "MC");
    const auto p1 = pixels(1), p2 = pixels(2);
    ASSERT_EQ(layer(1).width, 20);
    const uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    // The new margins of layer 1 are opaque white, while those of layer 2 are clear.
    EXPECT_EQ(0, std::memcmp(at(p1, 20, 0, 0), white, 4));
    EXPECT_EQ(0, std::memcmp(at(p2, 20, 19, 13), clear, 4));
    EXPECT_EQ(0, std::memcmp(at(p2, 20, 4, 3), at(px2, W, 0, 0), 4));
    // Source (11, 7) plus the offset (4, 3) lands at (15, 10).
    EXPECT_EQ(0, std::memcmp(at(p1, 20, 15, 10), at(px1, W, 11, 7), 4));
}

TEST_F(GeometryPage, CanvasShrinksKeepingTheAnchoredCorner) {
    // Offset -5, -3, so the new origin shows old pixel (5, 3).
    ORV_IPLResizePage(7, 5, "BR");
    const auto p2 = pixels(2);
    EXPECT_EQ(0, std::memcmp(at(p2, 7, 0, 0), at(px2, W, 5, 3), 4));
    EXPECT_EQ(0, std::memcmp(at(p2, 7, 6, 4), at(px2, W, 11, 7), 4));
}

TEST_F(GeometryPage, CropOfThePageKeepsContentAndOutsideParClearAndBadBoxFails) {
    // A crop of the whole page leaves both layers unchanged.
    ORV_IPLCrop(0, 0, W, H);
    EXPECT_EQ(pixels(1), px1);
    EXPECT_EQ(pixels(2), px2);
    // The box ends are exclusive: 16 - 8 = 8 wide, 9 - 5 = 4 high. Old columns 12 to 15 and row 8
    // lie off the page and come out clear.
    ORV_IPLCrop(8, 5, 16, 9);  // reaches past the right and bottom edges
    const auto p2 = pixels(2);
    ASSERT_EQ(layer(2).width, 8);
    ASSERT_EQ(layer(2).height, 4);
    EXPECT_EQ(0, std::memcmp(at(p2, 8, 0, 0), at(px2, W, 8, 5), 4));
    EXPECT_EQ(at(p2, 8, 4, 0)[3], 0);
    EXPECT_EQ(at(p2, 8, 0, 3)[3], 0);
    // A box of zero width fails, sets the error and leaves the layer at width 8.
    ORV_IPLCrop(5, 5, 5, 9);
    EXPECT_EQ(lastError(), "IPLCrop Excpt");
    EXPECT_EQ(layer(2).width, 8);
}

TEST_F(GeometryPage, QuarterTurnsPlacePixelsAndUndoEachOther) {
    // A quarter turn swaps the layer's width and height.
    ORV_IPLRotateRight();
    ASSERT_EQ(layer(2).width, H);
    ASSERT_EQ(layer(2).height, W);
    // Turning right: source (x, y) lands at (H - 1 - y, x).
    EXPECT_EQ(0, std::memcmp(at(pixels(2), H, H - 1, 0), at(px2, W, 0, 0), 4));
    // Source (5, 2) lands at (H - 1 - 2, 5), that is (5, 5).
    EXPECT_EQ(0, std::memcmp(at(pixels(2), H, H - 1 - 2, 5), at(px2, W, 5, 2), 4));
    // The host sets the page size before the next operation.
    engine().page.pageWidth = H, engine().page.pageHeight = W, engine().page.pageStride = H * 4;
    // Turning left after turning right must restore both layers exactly.
    ORV_IPLRotateLeft();
    EXPECT_EQ(pixels(1), px1);
    EXPECT_EQ(pixels(2), px2);
}

TEST_F(GeometryPage, FlipsMirrorAndKeepLockedAlpha) {
    // A second flip must restore the layer exactly.
    ORV_IPLFlipHorizontal();
    EXPECT_EQ(0, std::memcmp(at(pixels(2), W, 0, 1), at(px2, W, W - 1, 1), 4));
    ORV_IPLFlipHorizontal();
    EXPECT_EQ(pixels(2), px2);
    // The vertical flip applies to layer 1 as well.
    ORV_IPLFlipVertical();
    EXPECT_EQ(0, std::memcmp(at(pixels(1), W, 3, 0), at(px1, W, 3, H - 1), 4));
    // A locked layer takes the mirrored colour but keeps its alpha.
    std::vector<uint8_t> half = px2;
    // Row 0 gets a graded alpha of x * 10, so a mirrored alpha would show.
    for (int x = 0; x < W; ++x) half[(size_t(0) * W + x) * 4 + 3] = uint8_t(x * 10);
    ORV_LoadRGBA32Layer(half.data(), W * 4, 2, 0, 0, W, H, 0);
    // The third option turns on the alpha lock for layer 2.
    ORV_SetLayerOptions(2, 1, 1, 100, "Normal");
    ORV_IPLFlipHorizontal();
    const auto p = pixels(2);
    // Alpha stays per column while the colour is mirrored.
    for (int x = 0; x < W; ++x) EXPECT_EQ(at(p, W, x, 0)[3], x * 10);
    EXPECT_EQ(at(p, W, 0, 0)[0], at(half, W, W - 1, 0)[0]);
}

TEST_F(GeometryPage, PanWithoutBuffersDoesNothingAndLeavesAClearStrip) {
    ORV_IPLPan(10, 0, 0, 0, 0, 0, 0, 0);  // no work buffers: nothing happens
    EXPECT_EQ(pixels(2), px2);
    std::vector<uint8_t> zero(size_t(W) * H * 4, 0);
    // A clear layer 3 becomes the current layer and receives the panned result.
    ORV_CreateLayer(3, W, H);
    ORV_SetLayer(3);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    // Source32 holds layer 2's pixels, so the pan reads them rather than layer 3's.
    ORV_IPLSetSrcBuffer32(px2.data());
    // A shift of 10 to the right on a 12-pixel row: columns 0 to 9 are left clear, and columns 10
    // and 11 get old columns 0 and 1.
    ORV_IPLPan(10, 0, 0, 0, 0, 0, 0, 0);
    const uint8_t* d = engine().page.work.dst32.data();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(d[(size_t(y) * W + x) * 4 + 3], 0);
    EXPECT_EQ(0, std::memcmp(d + (size_t(1) * W + 10) * 4, at(px2, W, 0, 1), 4));
    // The clear layer 3 took the moved pixels.
    EXPECT_EQ(0, std::memcmp(at(pixels(3), W, 11, 2), at(px2, W, 1, 2), 4));
    // Wrapping: the pixels that leave on the right come back on the left.
    ORV_IPLPan(10, 0, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(0, std::memcmp(d + (size_t(1) * W + 0) * 4, at(px2, W, 2, 1), 4));
    // A colour edge: the background word fills the uncovered pixels.
    ORV_IPLPan(-3, -2, 7, 1, 2, 3, 4, 0);
    const uint8_t bg[4] = {1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(d + (size_t(H - 1) * W + W - 1) * 4, bg, 4));
}

TEST(SeamCarve, RemovesLowEnergyColumnsAndKeepsTheEdge) {
    // A flat grey image with one sharp vertical stripe at column 10: carving away 8 of 20
    // columns keeps the stripe's contrast.
    const int w = 20, h = 6;
    // A 20 x 6 single-channel image, flat at 100.
    std::vector<uint8_t> src(size_t(w) * h, 100);
    for (int y = 0; y < h; ++y) src[size_t(y) * w + 10] = 250;
    std::vector<uint8_t> dst(size_t(12) * h);
    // 20 columns carved down to 12.
    ASSERT_TRUE(seamCarve(View8::reading(src.data(), w, h, 1), View8::packed(dst.data(), 12, h, 1)));
    // Each row keeps exactly one stripe pixel.
    for (int y = 0; y < h; ++y) EXPECT_EQ(std::count(&dst[size_t(y) * 12], &dst[size_t(y) * 12] + 12, 250), 1) << y;
    // Widening by more than the width runs in rounds; the stripe is still there.
    std::vector<uint8_t> wide(size_t(55) * h);
    // Growing from 20 to 55 adds more columns than the image has.
    ASSERT_TRUE(seamCarve(View8::reading(src.data(), w, h, 1), View8::packed(wide.data(), 55, h, 1)));
    for (int y = 0; y < h; ++y) EXPECT_GE(std::count(&wide[size_t(y) * 55], &wide[size_t(y) * 55] + 55, 250), 1);
    // Height changes and one-column images.
    EXPECT_FALSE(seamCarve(View8::reading(src.data(), w, h, 1), View8::packed(dst.data(), 12, h - 1, 1)));
    uint8_t one[3] = {1, 2, 3}, three[9];
    // A one-column image can only repeat its value across a row: row 1 becomes 2, 2, 2.
    ASSERT_TRUE(seamCarve(View8::reading(one, 1, 3, 1), View8::packed(three, 3, 3, 1)));
    EXPECT_EQ(three[3], 2);
    EXPECT_EQ(three[5], 2);
}

TEST_F(GeometryPage, SeamCarvingPageRefusesANewHeight) {
    // A new height fails with the resize error text and leaves layer 2 untouched.
    ORV_IPLSeamCarvingRGBA(W - 3, H + 1, 0);
    EXPECT_EQ(lastError(), "IPLResize Excpt");
    EXPECT_EQ(pixels(2), px2);
    // A change of width alone narrows every layer, not only the current one.
    ORV_IPLSeamCarvingRGBA(W - 3, H, 0);
    EXPECT_EQ(layer(2).width, W - 3);
    EXPECT_EQ(layer(1).width, W - 3);
}
