// The blur, sharpen and noise effects through the effect processor's export on small pages:
// each recipe's slider mapping checked against its registry operation run directly, the
// edge cases of the mappings, what each filter family does to a picture, and bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "api/engine_record.h"
#include "imaging/blur.h"
#include "imaging/image_ops.h"
#include "orvcore.h"

using namespace orv;

namespace {

struct Effect {
    const char* name;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
};

int32_t run(const Effect& e) {
    const int32_t* s = e.sliders;
    const int32_t* f = e.flags;
    return ORV_IPLImageProcess(0, e.name, 0, s[0], s[1], s[2], s[3], s[4], s[5], e.style1, e.style2, f[0], f[1], f[2],
                               f[3], f[4], f[5], 0, 0, 0, "");
}

// A page with one opaque layer of 8-bit-exact values (each 16-bit value is byte << 8), so
// premultiplying is the identity and an effect's result can be compared with its registry
// operation on the same bytes.
struct BlurNoiseEffects : ::testing::Test {
    int W = 24, H = 16;
    std::vector<uint8_t> bytes;  // the layer as RGBA bytes
    void makePage(int w, int h) {
        ORV_DeleteImage();
        W = w, H = h;
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }
    void SetUp() override {
        makePage(W, H);
        // A picture with structure: gradients, a bright square and a checker corner.
        std::vector<uint8_t> b(size_t(W) * H * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t* p = &b[(size_t(y) * W + x) * 4];
                p[0] = uint8_t(x * 255 / (W - 1)), p[1] = uint8_t(y * 255 / (H - 1)), p[2] = uint8_t((x * 7 + y * 13) % 256);
                if (x >= W / 3 && x < W / 2 && y >= H / 4 && y < H / 2) p[0] = p[1] = p[2] = 250;
                if (x < 4 && y < 4) p[0] = p[1] = p[2] = ((x + y) & 1) ? 255 : 0;
                p[3] = 255;
            }
        setLayer(b);
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    void setLayer(const std::vector<uint8_t>& b) {
        bytes = b;
        std::vector<uint16_t> l(b.size());
        for (size_t i = 0; i < b.size(); ++i) l[i] = uint16_t(b[i] << 8);
        ORV_SetLayerData(l.data(), 2);
    }
    std::vector<uint8_t> layerBytes() const {
        const LayerRecord& l = engine().page.layers.slots[2];
        std::vector<uint8_t> out(l.pixels.size());
        for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(l.pixels.data()[i] >> 8);
        return out;
    }
    // The layer's bytes after op runs on them with values, bpp 4 or 3 (colour only, alpha kept).
    std::vector<uint8_t> expected(const char* op, const OpValues& v, int bpp, int times = 1) const {
        std::vector<uint8_t> img;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bpp == 4 || i % 4 != 3) img.push_back(bytes[i]);
        const ImageOp* o = findImageOp(op);
        EXPECT_NE(o, nullptr) << op;
        for (int i = 0; i < times; ++i) EXPECT_TRUE(o && runImageOp(*o, View8::packed(img.data(), W, H, bpp), v));
        if (bpp == 4) return img;
        std::vector<uint8_t> out = bytes;
        for (size_t i = 0, j = 0; i < out.size(); ++i)
            if (i % 4 != 3) out[i] = img[j++];
        return out;
    }
};

size_t changedBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

// Each recipe's values, as its mapping gives them, reach the operation: the layer equals the
// operation run directly on the layer's bytes.
TEST_F(BlurNoiseEffects, RecipesPassTheirMappedValuesToTheirOperations) {
    struct Row {
        Effect e;
        const char* op;
        OpValues v;
        int bpp;
    };
    const Row rows[] = {
        {{"Blur", {300}}, "Blur", OpValues::of({{3, 30}, {4, 15}}), 4},
        {{"Blur More", {250, 500}}, "Blur More", OpValues::of({{3, 5}, {4, 0.5f}, {5, 15}}), 4},
        {{"Gaussian Blur", {60}},
         "Gaussian Blur",
         OpValues::of({{3, float(6.0f * 0.4 + 0.6)}, {4, 15}}),
         4},
        {{"Motion Blur", {500, 250, 40}},
         "Motion Blur",
         OpValues::of(
             {{3, float(50.0f * 0.01 * 360 - 180)}, {4, 25.0f * 0.2f}, {5, 4}, {6, 0}}),
         4},
        {{"Radial Blur", {300, 20}},
         "Motion Blur",
         OpValues::of({{3, 0.f}, {4, 30.0f * 0.2f}, {5, 2}, {6, 1}}),
         4},
        {{"Zoom Blur", {300, 20}},
         "Motion Blur",
         OpValues::of({{3, 0.f}, {4, 30.0f * 0.2f}, {5, 2}, {6, 2}}),
         4},
        {{"Arithmetic Mean", {100}}, "Blur", OpValues::of({{3, 2}, {4, 15}}), 4},
        {{"Midpoint", {100}}, "Midpoint", OpValues::of({{3, 2}, {4, 15}}), 4},
        {{"Median", {100}}, "Median", OpValues::of({{3, 2}, {4, 15}}), 4},
        {{"Maximum2", {50}}, "Maximum", OpValues::of({{3, 1}, {4, 15}}), 4},
        {{"Minimum2", {50}}, "Minimum", OpValues::of({{3, 1}, {4, 15}}), 4},
        {{"Geometric Mean", {100}}, "Geometric Mean", OpValues::of({{3, 2}, {4, 15}}), 4},
        {{"Harmonic Mean", {100}}, "Harmonic Mean", OpValues::of({{3, 2}, {4, 15}}), 4},
        {{"Maximum", {100}}, "Maximum", OpValues::of({{3, 3}}), 4},
        {{"Minimum", {100}}, "Minimum", OpValues::of({{3, 3}}), 4},
        {{"Despeckle"}, "Despeckle", OpValues::of({{3, 7}}), 4},
        {{"Deinterlace"}, "Deinterlace", OpValues::of({{3, 5}}), 4},
        {{"Deinterlace", {}, 0, 0, {0x100 | 2}}, "Deinterlace", OpValues::of({{3, 1}}), 4},
        {{"Surface Blur", {200, 400}}, "Surface Blur", OpValues::of({{3, 4}, {5, 10.f}, {6, 135}}), 3},
        {{"Noise Reduction 2", {200, 400}}, "Surface Blur", OpValues::of({{3, 4}, {5, 10.f}, {6, 135}}), 3},
        {{"Dust and Scratches", {30, 500, 800}},
         "Dust and Scratches",
         OpValues::of({{3, 3}, {4, int(255 - 50.0f * 2.559)}, {5, float(80.0f * 0.01)}, {6, 7}}),
         3},
        {{"Sharpen", {400}}, "Sharpen", OpValues::of({{3, 40}, {4, 7}}), 3},
        {{"Sharpen More", {300, 700}},
         "Sharpen More",
         OpValues::of({{3, 3}, {4, float(70.0f * 0.01)}, {5, 7}}),
         3},
    };
    for (const Row& r : rows) {
        setLayer(bytes);
        ASSERT_EQ(run(r.e), 1) << r.e.name;
        const auto want = expected(r.op, r.v, r.bpp);
        EXPECT_EQ(layerBytes(), want) << r.e.name;
        EXPECT_NE(want, bytes) << r.e.name << " should change this picture";
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// With flag1 the radius is 5 % of the longer side: 10 on a 100 x 200 page (not 5, from the
// width); without it pct1 x 0.4 + 0.6.
TEST_F(BlurNoiseEffects, GaussianBlurRadiusFromTheLongerSideWithFlag1) {
    std::vector<uint8_t> b(100 * 200 * 4, 0);
    makePage(100, 200);
    for (size_t i = 0; i < b.size(); ++i) b[i] = (i % 4 == 3) ? 255 : uint8_t((i / 4 % 100) > 50 ? 220 : 20);
    setLayer(b);
    ASSERT_EQ(run({"Gaussian Blur", {1000}, 0, 0, {1}}), 1);
    EXPECT_EQ(layerBytes(), expected("Gaussian Blur", OpValues::of({{3, 10.f}, {4, 15}}), 4));
    setLayer(b);
    ASSERT_EQ(run({"Gaussian Blur", {1000}}), 1);
    EXPECT_EQ(layerBytes(),
              expected("Gaussian Blur", OpValues::of({{3, float(100.0f * 0.4 + 0.6)}, {4, 15}}), 4));
}

TEST_F(BlurNoiseEffects, UnsharpMaskPassesFromSlider4OneToTen) {
    const auto valuesFor = [](int s1, int s2, int s3) {
        return OpValues::of({{3, int(s1 * 0.1f * 2.559)},
                             {4, float(s2 * 0.1f * 0.01)},
                             {5, float(s3 * 0.1f * 0.04f + 0.2)},
                             {6, 7}});
    };
    struct Row { int s4, passes; };
    for (Row r : {Row{0, 1}, Row{99, 1}, Row{200, 2}, Row{1000, 10}, Row{INT_MAX, 10}}) {
        setLayer(bytes);
        ASSERT_EQ(run({"Unsharp Mask", {600, 300, 0, r.s4}}), 1);
        EXPECT_EQ(layerBytes(), expected("Unsharp Mask", valuesFor(600, 300, 0), 3, r.passes)) << "slider4 " << r.s4;
    }
}

// Slider1 below 20 gives radius 2 (t(pct1) is not above 1); 30 gives 3.
TEST_F(BlurNoiseEffects, DustAndScratchesSmallRadiusIsTwo) {
    std::vector<std::vector<uint8_t>> out;
    for (int s1 : {0, 10, 19, 30}) {
        setLayer(bytes);
        run({"Dust and Scratches", {s1, 1000, 1000}});
        out.push_back(layerBytes());
    }
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[0], out[2]);
    EXPECT_NE(out[0], out[3]);
    EXPECT_NE(out[0], bytes);
}

// s = pct2 x 0.25 is raised to 0.1: slider2 0 and 3 are the same; 400 (s = 10) is not.
TEST_F(BlurNoiseEffects, SurfaceBlurThresholdFloor) {
    std::vector<std::vector<uint8_t>> out;
    for (int s2 : {0, 3, 400}) {
        setLayer(bytes);
        run({"Surface Blur", {200, s2}});
        out.push_back(layerBytes());
    }
    EXPECT_EQ(out[0], out[1]);
    EXPECT_NE(out[0], out[2]);
}

// Geometric Mean reads source32 as it stands: after the layer changed without a refresh it
// filters the older pixels.
TEST_F(BlurNoiseEffects, GeometricMeanWorksOnTheStaleSource) {
    const std::vector<uint8_t> old = bytes;
    ORV_IPLUpdateSrcBuffer32();
    std::vector<uint8_t> now(bytes.size(), 255);
    setLayer(now);
    bytes = old;  // the source still holds these
    ASSERT_EQ(run({"Geometric Mean", {100}}), 1);
    EXPECT_EQ(layerBytes(), expected("Geometric Mean", OpValues::of({{3, 2}, {4, 15}}), 4));
}

// Noise draws its seed from the engine's random sequence: the same engine seed gives the same
// grain, the next call another. It changes colour only, keeps its mean, and with flag1 moves
// the three channels of a pixel together.
TEST_F(BlurNoiseEffects, NoiseFollowsTheEngineSeedZeroMeanAndGreyWithFlag1) {
    std::vector<uint8_t> grey(bytes.size());
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = (i % 4 == 3) ? 255 : 128;
    for (const char* name : {"Add Gaussian Noise", "Add Negative Exponential Noise", "Add Rayleigh Noise", "Add Uniform Noise"}) {
        for (int flag : {0, 1}) {
            setLayer(grey);
            ORV_SetRandomSeed(1234);
            run({name, {100}, 0, 0, {flag}});
            const auto a = layerBytes();
            setLayer(grey);
            ORV_SetRandomSeed(1234);
            run({name, {100}, 0, 0, {flag}});
            EXPECT_EQ(layerBytes(), a) << name;
            setLayer(grey);
            run({name, {100}, 0, 0, {flag}});
            EXPECT_NE(layerBytes(), a) << name << ": the next call draws a new seed";
            EXPECT_GT(changedBytes(a, grey), grey.size() / 2) << name;
            long sum = 0;
            for (size_t i = 0; i < a.size(); ++i) {
                if (i % 4 == 3) {
                    EXPECT_EQ(a[i], 255) << name;
                    continue;
                }
                sum += a[i] - 128;
                if (flag && i % 4 == 1) EXPECT_TRUE(a[i] == a[i - 1] && a[i] == a[i + 1]) << name << " at " << i;
            }
            EXPECT_LT(std::abs(double(sum) / (a.size() * 3 / 4)), 2.0) << name;
        }
    }
}

// A horizontal streak leaves a full-width horizontal line alone and spreads a vertical one
// sideways only.
TEST_F(BlurNoiseEffects, MotionBlurStreaksAlongItsAngle) {
    std::vector<uint8_t> b(bytes.size(), 0);
    for (size_t i = 3; i < b.size(); i += 4) b[i] = 255;
    auto px = [&](std::vector<uint8_t>& v, int x, int y) { return &v[(size_t(y) * W + x) * 4]; };
    for (int x = 0; x < W; ++x) std::memset(px(b, x, 8), 200, 3);
    for (int y = 0; y < H; ++y) std::memset(px(b, 12, y), 200, 3);
    setLayer(b);
    ASSERT_EQ(run({"Motion Blur", {500, 400, 0}}), 1);  // angle 0, length 8
    auto out = layerBytes();
    for (int x = 0; x < W; ++x) EXPECT_EQ(px(out, x, 8)[0], 200) << x;
    for (int y = 0; y < H; ++y)
        if (y != 8) {
            EXPECT_GT(px(out, 14, y)[0], 0) << y;
            EXPECT_EQ(px(out, 12, y)[0], px(out, 12, 0)[0]) << y;
            EXPECT_EQ(px(out, 20, y)[0], 0) << y;
        }
}

// Blurs keep a flat picture flat; sharpeners increase the square's edge contrast; the
// median and despeckle remove a lone speck that the mean only spreads.
TEST_F(BlurNoiseEffects, FamiliesDoWhatTheirNamesSay) {
    const std::vector<uint8_t> picture = bytes;
    std::vector<uint8_t> flat(bytes.size());
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = (i % 4 == 3) ? 255 : uint8_t(90 + i % 4);
    for (const char* name : {"Blur", "Blur More", "Gaussian Blur", "Motion Blur", "Radial Blur", "Zoom Blur", "Arithmetic Mean",
                             "Median", "Midpoint", "Geometric Mean", "Harmonic Mean", "Surface Blur", "Despeckle"}) {
        setLayer(flat);
        ORV_IPLUpdateSrcBuffer32();
        run({name, {500, 500, 500}});
        EXPECT_EQ(layerBytes(), flat) << name;
    }
    std::vector<uint8_t> speck(bytes.size());
    for (size_t i = 0; i < speck.size(); ++i) speck[i] = (i % 4 == 3) ? 255 : 60;
    std::memset(&speck[(size_t(8) * W + 10) * 4], 240, 3);
    for (const char* name : {"Median", "Despeckle"}) {
        setLayer(speck);
        ORV_IPLUpdateSrcBuffer32();  // "Median" reads source32 as it stands
        run({name, {50}});
        auto out = layerBytes();
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], (i % 4 == 3) ? 255 : 60) << name << " at " << i;
    }
    for (const char* name : {"Sharpen", "Sharpen More", "Unsharp Mask"}) {
        setLayer(picture);
        run({name, {800, 800, 0, 0}});
        auto out = layerBytes();
        // Inside the bright square's left edge (x = W / 3, y = H / 3) against the pixel left of it.
        const size_t in = (size_t(H / 3) * W + W / 3) * 4, outside = in - 4;
        EXPECT_GT(int(out[in + 1]) - out[outside + 1], int(picture[in + 1]) - picture[outside + 1]) << name;
    }
}

// Sliders, styles and flags far outside their ranges, on a one-pixel page and a small one:
// every effect of the family runs, returns 1 and reports nothing.
TEST_F(BlurNoiseEffects, BadValuesNeverFault) {
    const char* names[] = {"Blur", "Blur More", "Gaussian Blur", "Motion Blur", "Radial Blur", "Zoom Blur", "Surface Blur",
                           "Noise Reduction 2", "Despeckle", "Dust and Scratches", "Add Gaussian Noise",
                           "Add Negative Exponential Noise", "Add Rayleigh Noise", "Add Uniform Noise", "Sharpen",
                           "Sharpen More", "Unsharp Mask", "Arithmetic Mean", "Geometric Mean", "Harmonic Mean", "Maximum2",
                           "Minimum2", "Midpoint", "Median", "Deinterlace", "Maximum", "Minimum"};
    for (int side : {1, 7}) {
        makePage(side, side);
        for (int32_t v : {INT_MIN, -1000, 1000, 100000, INT_MAX})
            for (const char* name : names) {
                Effect e{name, {v, v, v, v, v, v}, v, v, {v, v, v, v, v, v}};
                EXPECT_EQ(run(e), 1) << name << " " << v;
                EXPECT_STREQ(ORV_GetLastError(), "") << name << " " << v;
            }
    }
}

// The median runs in bands of rows; on an image taller than several bands it equals the
// literal median of each channel over the square, edges repeated.
TEST(MedianOperation, BandsEqualTheLiteralMedian) {
    const int w = 9, h = 300, r = 3;
    std::vector<uint8_t> img(size_t(w) * h * 3);
    uint32_t s = 12345;
    for (auto& v : img) v = uint8_t((s = s * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> want(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                std::vector<uint8_t> n;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int yy = std::clamp(y + dy, 0, h - 1), xx = std::clamp(x + dx, 0, w - 1);
                        n.push_back(img[(size_t(yy) * w + xx) * 3 + c]);
                    }
                std::nth_element(n.begin(), n.begin() + n.size() / 2, n.end());
                want[(size_t(y) * w + x) * 3 + c] = n[n.size() / 2];
            }
    ASSERT_TRUE(
        runImageOp(*findImageOp("Median"), View8::packed(img.data(), w, h, 3), OpValues::of({{3, r}, {4, 15}})));
    for (size_t i = 0; i < img.size(); ++i) ASSERT_EQ(img[i], want[i]) << "byte " << i;
}
