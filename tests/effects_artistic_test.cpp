// The artistic, edge and relief effects through the effect processor's export on small
// pages: slider mappings against the registry operations run directly, the mapping edge
// cases (cell sizes, the shadow offset, the bevel width, the saturation factor), what the
// kernels do to a picture, and bad values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "api/engine_record.h"
#include "imaging/blur.h"
#include "imaging/image_ops.h"
#include "orvcore.h"

using namespace orv;

namespace {

// Field order matches the aggregate initialisers used below (name, sliders, style1, style2,
// flags), and every value left out is zero, so `{"Blur", {300}}` sets only slider1.
struct Effect {
    const char* name;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
};

// Passes the six sliders, two styles and six flags to the effect processor, with zeros and an
// empty string for the remaining arguments. The tests expect it to return 1 even for absurd
// values.
int32_t run(const Effect& e) {
    const int32_t* s = e.sliders;
    const int32_t* f = e.flags;
    return ORV_IPLImageProcess(0, e.name, 0, s[0], s[1], s[2], s[3], s[4], s[5], e.style1, e.style2, f[0], f[1], f[2],
                               f[3], f[4], f[5], 0, 0, 0, "");
}

// One opaque layer of 8-bit-exact values on a page of its own.
struct ArtEffects : ::testing::Test {
    // Default page size for SetUp; makePage overwrites both, and px, expected and the test loops
    // index with whatever size is current.
    int W = 24, H = 16;
    std::vector<uint8_t> bytes;
    // Replaces any existing page with a W x H page holding layer 2, selects that layer and
    // allocates the 32-bit source and destination buffers. The ASSERT only leaves this helper, not
    // the calling test.
    void makePage(int w, int h) {
        ORV_DeleteImage();
        W = w, H = h;
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }
    // Red ramps across x, green down y and blue follows (x*7 + y*13) % 256, all opaque. A bright
    // 250 grey block sits over x in [W/3, W/2) and y in [H/4, H/2), which is x 8..11, y 4..7 on 24
    // x 16, so edge and relief kernels have something to act on.
    static std::vector<uint8_t> picture(int W, int H) {
        std::vector<uint8_t> b(size_t(W) * H * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t* p = &b[(size_t(y) * W + x) * 4];
                p[0] = uint8_t(x * 255 / (W - 1)), p[1] = uint8_t(y * 255 / (H - 1)), p[2] = uint8_t((x * 7 + y * 13) % 256);
                if (x >= W / 3 && x < W / 2 && y >= H / 4 && y < H / 2) p[0] = p[1] = p[2] = 250;
                p[3] = 255;
            }
        return b;
    }
    void SetUp() override {
        makePage(W, H);
        setLayer(picture(W, H));
        // Clears the error text so the final empty-error checks see only what the test's own calls
        // report.
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    // Stores b in `bytes` as the reference for expected(), then widens each byte to byte << 8 so
    // layerBytes() recovers it exactly. Refreshing source32 here means each effect reads the new
    // pixels; calling setLayer(bytes) restores the original picture, because run() never touches
    // `bytes`.
    void setLayer(const std::vector<uint8_t>& b) {
        bytes = b;
        std::vector<uint16_t> l(b.size());
        for (size_t i = 0; i < b.size(); ++i) l[i] = uint16_t(b[i] << 8);
        ORV_SetLayerData(l.data(), 2);
        ORV_IPLUpdateSrcBuffer32();
    }
    // Reads layer 2 straight from the engine record and keeps the high byte of each 16-bit value.
    std::vector<uint8_t> layerBytes() const {
        const LayerRecord& l = engine().page.layers.slots[2];
        std::vector<uint8_t> out(l.pixels.size());
        for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(l.pixels.data()[i] >> 8);
        return out;
    }
    uint8_t* px(std::vector<uint8_t>& v, int x, int y) const { return &v[(size_t(y) * W + x) * 4]; }
    // The layer's bytes after op runs on them (bpp 4, or 3: colour only, alpha kept).
    std::vector<uint8_t> expected(const char* op, const OpValues& v, int bpp) const {
        std::vector<uint8_t> img;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bpp == 4 || i % 4 != 3) img.push_back(bytes[i]);
        const ImageOp* o = findImageOp(op);
        EXPECT_NE(o, nullptr) << op;
        EXPECT_TRUE(o && runImageOp(*o, View8::packed(img.data(), W, H, bpp), v)) << op;
        if (bpp == 4) return img;
        std::vector<uint8_t> out = bytes;
        for (size_t i = 0, j = 0; i < out.size(); ++i)
            if (i % 4 != 3) out[i] = img[j++];
        return out;
    }
};

}  // namespace

TEST_F(ArtEffects, RecipesPassTheirMappedValuesToTheirOperations) {
    struct Row {
        Effect e;
        const char* op;
        OpValues v;
        int bpp;
    };
    // Sliders 300 and 400 are 30 % and 40 %. Times 3.6 gives 108 and 144 degrees, then over 360
    // times 6.28 gives az ≈ 1.884, and over 360 times 3.14 gives el ≈ 1.256.
    const float az = float(30.0f * 3.6 * (1.0 / 360) * 6.28), el = float(40.0f * 3.6 * (1.0 / 360) * 3.14);
    const Row rows[] = {
        {{"Oil Paint", {300, 500}, 0, 0, {1, 1}}, "Oil Paint", OpValues::of({{3, 5}, {4, 127}, {5, 3}}), 3},
        {{"Stipple", {600}, 1, 2}, "Stipple", OpValues::of({{3, 60}, {4, 1}, {5, 2}}), 3},
        {{"Watercolor Tint", {700}, 0, 0, {0, 1}},
         "Watercolor Tint",
         OpValues::of({{3, float(70.0f * 0.01)}, {4, 2}}),
         3},
        {{"Crackle", {400}, 2, 0, {1}}, "Crackle", OpValues::of({{3, 2}, {4, 40}, {5, 1}}), 3},
        {{"Scribble", {800}, 1, 0, {1}}, "Scribble", OpValues::of({{3, 1}, {4, 1}, {5, 80}}), 3},
        {{"Gausy", {500, 600, 200}, 1},
         "Gauzy",
         OpValues::of({{3, float(50.0f * 0.01)},
                       {4, float(60.0f * 0.01)},
                       {5, float(20.0f * 0.01)},
                       {6, 1}}),
         3},
        {{"Halftone", {80}, 0, 0, {1}}, "Halftone", OpValues::of({{3, 4}, {4, 1}}), 3},
        {{"Emboss", {300, 400, 600}}, "Emboss", OpValues::of({{3, az}, {4, el}, {5, 30}}), 3},
        {{"Bevel", {50, 900, 300, 100, 0, 100}},
         "Shade Bevel",
         OpValues::of({{3, 5}, {6, int(90.0f * 2.559)}, {7, int(30.0f * 2.559)}, {8, int(10.0f * 2.559)}, {10, 50}}),
         3},
        {{"Edge", {500, 100, 200}}, "Edge Detect", OpValues::of({{3, int(50.0f * 2.559)}, {4, 10}, {5, 20}}), 4},
        {{"Bump", {500, 400, 600}}, "Bump", OpValues::of({{3, int(50.0f * 2.559 + 1)}, {4, 21}, {5, 5}}), 4},
        {{"Emboss2", {500, 250, 500, 300}},
         "Emboss Relief",
         OpValues::of({{3, int(50.0f * 2.559 + 1)}, {4, 90}, {5, 90}, {7, 30}}),
         4},
    };
    // Every row starts from the SetUp picture and is compared with the operation run directly on
    // those same bytes.
    for (const Row& r : rows) {
        setLayer(bytes);
        ASSERT_EQ(run(r.e), 1) << r.e.name;
        const auto want = expected(r.op, r.v, r.bpp);
        EXPECT_EQ(layerBytes(), want) << r.e.name;
        // A row whose operation left the picture alone would pass the comparison trivially, so
        // this rules that out.
        EXPECT_NE(want, bytes) << r.e.name << " should change this picture";
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// Cell size t(pct1 x 0.5), or 1 when not above 0: sliders 0, 19 and 20 all give 1 (Mosaic
// then changes nothing), 40 gives 2.
TEST_F(ArtEffects, HalftoneAndMosaicSmallSlidersUseCellOne) {
    const std::vector<uint8_t> pic = bytes;
    for (const char* name : {"Halftone", "Mosaic"}) {
        std::vector<std::vector<uint8_t>> out;
        // Slider 40 is the only one giving cell 2; 0, 19 and 20 must all produce the same cell-1
        // result.
        for (int s1 : {0, 19, 20, 40}) {
            setLayer(pic);
            run({name, {s1}});
            out.push_back(layerBytes());
        }
        EXPECT_EQ(out[0], out[1]) << name;
        EXPECT_EQ(out[0], out[2]) << name;
        EXPECT_NE(out[0], out[3]) << name;
        if (std::strcmp(name, "Mosaic") == 0) EXPECT_EQ(out[0], pic);
    }
    // At this point `bytes` equals pic, so the means below come from the unaltered picture.
    setLayer(pic);
    run({"Mosaic", {40}});
    auto m = layerBytes();
    for (int c = 0; c < 3; ++c) {
        const int sum = px(bytes, 0, 0)[c] + px(bytes, 1, 0)[c] + px(bytes, 0, 1)[c] + px(bytes, 1, 1)[c];
        // Pixel (1,1) lies in the cell covering (0..1, 0..1); (sum + 2) / 4 is the rounded mean of
        // its four pixels.
        EXPECT_EQ(px(m, 1, 1)[c], (sum + 2) / 4) << "a 2 x 2 cell holds its mean";
    }
}

// Shadow offset (t(W x pct1 x 0.01 x 2 - W), ...): 500, 500 puts the shadow behind the
// object; 1000 moves it a whole page away (the layer is unchanged); 750 half a page right.
TEST_F(ArtEffects, DropShadowOffsets) {
    // Transparent black page holding an opaque 4 x 4 block of red 200 at x 2..5, y 4..7.
    std::vector<uint8_t> b(bytes.size(), 0);
    for (int y = 4; y < 8; ++y)
        for (int x = 2; x < 6; ++x) {
            uint8_t* p = px(b, x, y);
            p[0] = 200, p[3] = 255;
        }
    // With W = 24, slider 0 gives pct 0 and an offset of -24, while 1000 gives 24*100*0.01*2 - 24
    // = +24. Either way the shadow lands off the page.
    for (int s1 : {0, 1000}) {
        setLayer(b);
        run({"Drop Shadow", {s1, 500, 0, 1000}});
        EXPECT_EQ(layerBytes(), b) << s1;
    }
    setLayer(b);
    run({"Drop Shadow", {500, 500, 0, 1000}});
    auto same = layerBytes();
    // Offset 0 hides the shadow under the block, so the block keeps its red and the pixel at x 14
    // stays transparent.
    EXPECT_EQ(px(same, 4, 5)[0], 200);
    EXPECT_EQ(px(same, 14, 5)[3], 0);
    setLayer(b);
    // 24*75*0.01*2 - 24 = 12, so the shadow covers x 14..17.
    run({"Drop Shadow", {750, 500, 0, 1000}});  // dx = 12
    auto moved = layerBytes();
    EXPECT_EQ(px(moved, 3, 5)[0], 200) << "the object stays on top";
    EXPECT_GT(px(moved, 15, 5)[3], 200) << "the shadow lands 12 pixels right";
    EXPECT_EQ(px(moved, 15, 5)[0], 0) << "and is black";
    // x 10 lies between the block (ending at x 5) and the shifted shadow (starting at x 14), so it
    // stays empty.
    EXPECT_EQ(px(moved, 10, 5)[3], 0);
}

// With flag1 the width is t(pct1 x 0.01 x m), m = min(W, H) / 2 = 8; without it t(pct1).
TEST_F(ArtEffects, BevelWidthFromTheShorterSideWithFlag1) {
    const std::vector<uint8_t> pic = bytes;
    const auto bevelValues = [](int e) {
        return OpValues::of({{3, e}, {6, int(80.0f * 2.559)}, {7, int(80.0f * 2.559)}, {10, 0}});
    };
    struct Row { int s1, flag, width; };
    // On 24 x 16, m = 8. Slider 1000 with the flag gives 100*0.01*8 = 8, and 250 gives 2. Without
    // the flag 250 gives 25. A flag of 0x100 is expected to act as off: slider 30 gives width 3.
    for (Row r : {Row{1000, 1, 8}, Row{250, 1, 2}, Row{250, 0, 25}, Row{30, 0x100, 3}}) {
        setLayer(pic);
        run({"Bevel", {r.s1, 800, 800}, 0, 0, {r.flag}});
        EXPECT_EQ(layerBytes(), expected("Shade Bevel", bevelValues(r.width), 3)) << r.s1 << " flag " << r.flag;
    }
}

// sat(pct2): 500 gives 1.0 (the saturation step changes nothing), 1000 gives 3.0 (colours
// spread from grey), 0 gives -2.0 (colours cross to their complements).
TEST_F(ArtEffects, ColorPencilSaturationFactor) {
    const std::vector<uint8_t> pic = bytes;
    // The reference is Bas Relief then Hyper Contrast applied in turn to the SetUp picture. Color
    // Pencil at factor 1.0 must reproduce exactly this.
    run({"Bas Relief", {300}});
    run({"Hyper Contrast", {400}});
    const auto twoSteps = layerBytes();
    // Max minus min of R, G and B: zero for grey, larger for more saturated pixels.
    auto spread = [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); };
    setLayer(pic);
    run({"Color Pencil", {400, 500}});
    EXPECT_EQ(layerBytes(), twoSteps);
    setLayer(pic);
    run({"Color Pencil", {400, 1000}});
    auto more = layerBytes();
    std::vector<uint8_t> base = twoSteps;
    long a = 0, b = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) a += spread(px(base, x, y)), b += spread(px(more, x, y));
    EXPECT_GT(b, a);
    setLayer(pic);
    run({"Color Pencil", {400, 0}});
    auto flipped = layerBytes();
    int crossed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t *p = px(base, x, y), *q = px(flipped, x, y);
            // Counts pixels whose dominant channel, red or blue by more than 20 in the reference,
            // ends up below the other after factor -2.0. More than an eighth of the pixels (48 on
            // 24 x 16) must cross.
            crossed += (p[0] > p[2] + 20 && q[0] < q[2]) || (p[2] > p[0] + 20 && q[2] < q[0]);
        }
    EXPECT_GT(crossed, W * H / 8);
}

// Flat colour stays flat under the colour emboss, oil paint and mosaic; the grey relief of a
// flat picture is mid-grey; Edge2 outlines a square and nothing else.
TEST_F(ArtEffects, KernelsOnFlatAndSimplePictures) {
    std::vector<uint8_t> flat(bytes.size());
    // Each pixel is R 70, G 110, B 150 at alpha 255.
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = (i % 4 == 3) ? 255 : uint8_t(70 + 40 * (i % 4));
    for (const char* name : {"Emboss", "Oil Paint", "Mosaic", "Bump"}) {
        setLayer(flat);
        run({name, {500, 500, 500}});
        EXPECT_EQ(layerBytes(), flat) << name;
    }
    setLayer(flat);
    run({"Emboss2", {500, 500, 500, 0}});
    // Alpha stays 255 and every colour byte becomes the mid grey 128.
    for (uint8_t v : layerBytes()) ASSERT_TRUE(v == 128 || v == 255);

    // Opaque black with an 8 x 8 block of 230 at x 8..15, y 4..11.
    std::vector<uint8_t> sq(bytes.size(), 0);
    for (size_t i = 3; i < sq.size(); i += 4) sq[i] = 255;
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 16; ++x) std::memset(px(sq, x, y), 230, 3);
    setLayer(sq);
    run({"Edge2", {0, 300, 300}});
    auto e = layerBytes();
    EXPECT_EQ(px(e, 12, 8)[0], 0) << "inside";
    EXPECT_EQ(px(e, 2, 2)[0], 0) << "outside";
    int onEdge = 0;
    // The block's left border is x = 8, so x 7 or x 8 must be white on at least 6 of the rows
    // 3..12.
    for (int y = 3; y <= 12; ++y) onEdge += px(e, 8, y)[0] == 255 || px(e, 7, y)[0] == 255;
    EXPECT_GE(onEdge, 6);
}

// Fingerprint reads source32 as it stands and writes destination24, which it allocates when
// the host has not.
TEST_F(ArtEffects, FingerprintWithoutAHostDestination24) {
    // SetUp allocates only the 32-bit buffers. The output must be grey (R = G = B) with alpha kept
    // opaque.
    ASSERT_EQ(run({"Fingerprint", {300, 500}}), 1);
    auto out = layerBytes();
    EXPECT_NE(out, bytes);
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_EQ(out[i], out[i + 1]);
        ASSERT_EQ(out[i], out[i + 2]);
        ASSERT_EQ(out[i + 3], 255);
    }
}

TEST_F(ArtEffects, BadValuesNeverFault) {
    const char* names[] = {"Charcoal", "Color Pencil", "Color Pencil 2", "Crayon", "Pointillism", "Oil Paint", "Stipple",
                           "Watercolor Tint", "Radiant", "Radiant 2", "Halftone", "Mosaic", "Bevel", "Bas Relief", "Crackle",
                           "Drop Shadow", "Emboss", "Fingerprint", "Gausy", "Glow", "Scribble", "Edge2", "Edge3", "Edge",
                           "Bump", "Emboss2", "Emboss3", "Outliner 1", "Outliner 2", "Watercolor and Ink"};
    // makePage replaces the page without calling setLayer, so the effects run on the new layer's
    // initial pixels, and `bytes` no longer matches the page.
    for (int side : {1, 7}) {
        makePage(side, side);
        for (int32_t v : {INT_MIN, -1000, 1000, 100000, INT_MAX})
            for (const char* name : names) {
                // Every slider, both styles and every flag take the same extreme value at once.
                Effect e{name, {v, v, v, v, v, v}, v, v, {v, v, v, v, v, v}};
                EXPECT_EQ(run(e), 1) << name << " " << v;
                EXPECT_STREQ(ORV_GetLastError(), "") << name << " " << v;
            }
    }
}
