// The selection mask, its makers and the wand, through the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <cstring>
#include <functional>
#include <vector>

#include "core/work_buffers.h"
#include "api/engine_record.h"
#include "mask/mask_makers.h"
#include "orvcore.h"

using namespace orv;

namespace {

// A 16 by 12 page: the mask has 192 16-bit cells and each layer pixel has four 16-bit channels.
constexpr int W = 16, H = 12;

struct MaskFixture : ::testing::Test {
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 16, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }

    static uint16_t* mask() { return engine().page.mask.data(); }
    // The mask plane is row-major with one value per pixel; 65535 selects fully and 0 protects.
    static uint16_t& m(int x, int y) { return mask()[y * W + x]; }
    static void fillMask(uint16_t v) { std::fill_n(mask(), W * H, v); }
    static uint16_t* layerPx(int x, int y, int layer = 2) { return engine().page.layers.slots[layer].pixels.data() + (y * W + x) * 4; }
    static void setLayerPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int layer = 2) {
        uint16_t* p = layerPx(x, y, layer);
        // 8-bit values go into the high byte, so 200 becomes 51200, matching how the makers
        // compare high bytes.
        p[0] = r << 8, p[1] = g << 8, p[2] = b << 8, p[3] = a << 8;
    }
    static void fillLayer(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) setLayerPixel(x, y, r, g, b, a);
    }
    static size_t countMask(uint16_t v) { return std::count(mask(), mask() + W * H, v); }
};

struct Rgba {
    // Page-sized 8-bit RGBA, all zero (transparent black) unless set.
    std::vector<uint8_t> px = std::vector<uint8_t>(W * H * 4, 0);
    uint8_t* at(int x, int y) { return &px[(y * W + x) * 4]; }
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        uint8_t* p = at(x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
};

}  // namespace

TEST_F(MaskFixture, ClearMaskUsesSixteenBitGreyConvention) {
    const struct { int r, g, b; uint16_t want; } rows[] = {
        {0, 0, 0, 65535}, {65280, 65280, 65280, 0}, {65535, 65535, 65535, 0}, {255, 255, 255, 65535},
        {256, 256, 257, 65024}, {0, 0, 3000, 65280 - 1000}, {-9, 0, 0, 65535}};
    for (auto r : rows) {
        ORV_ClearMask(r.r, r.g, r.b);
        EXPECT_EQ(countMask(r.want), size_t(W * H)) << r.r << "," << r.g << "," << r.b;
    }
}

TEST_F(MaskFixture, GreyExchangeRoundTripQuantisesToHighByte) {
    const uint16_t in[] = {65280, 32768, 32767, 0, 65535, 255, 256};
    // Saving writes the grey 255 minus the high byte, and loading maps grey g to 65535 when g is
    // 0, otherwise to 65280 - g * 256. So 32767 (high byte 127) saves as 128 and loads as 65280 -
    // 32768 = 32512, and 256 saves as 254 and loads as 256.
    const uint16_t out[] = {65535, 32768, 32512, 0, 65535, 0, 256};
    for (int i = 0; i < 7; ++i) m(i, 0) = in[i];
    std::vector<uint8_t> grey(W * H * 3 + 10, 0xEE);
    // Three equal bytes per pixel, and nothing is written past the W * H * 3 bytes of the page,
    // which the 0xEE guard bytes check.
    ORV_SaveMask(grey.data(), W * 3);
    EXPECT_EQ(grey[0], 0);
    EXPECT_EQ(grey[3 * 3 + 2], 255);
    EXPECT_EQ(grey[W * H * 3], 0xEE);  // nothing past the page
    ORV_LoadMask(grey.data(), W * 3, W, H);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m(i, 0), out[i]) << in[i];
    // A grey of unequal channels uses their integer mean.
    uint8_t px[3] = {1, 1, 2};
    // The channels 1, 1, 2 have integer mean 1, giving 65280 - 256.
    ORV_LoadMask(px, 3, 1, 1);
    EXPECT_EQ(m(0, 0), 65280 - 256);
}

TEST_F(MaskFixture, LoadMaskLargerThanPageIsCutToThePage) {
    const int bw = W + 5, bh = H + 7;
    std::vector<uint8_t> grey(bw * bh * 3, 0);  // black: selects
    fillMask(0);
    ORV_LoadMask(grey.data(), bw * 3, bw, bh);
    EXPECT_EQ(countMask(65535), size_t(W * H));
    fillMask(0);
    // The stride still describes the larger buffer while only a 3 by 2 corner is read, so six
    // cells are selected.
    ORV_LoadMask(grey.data(), bw * 3, 3, 2);  // a smaller image touches only its corner
    EXPECT_EQ(countMask(65535), 6u);
    EXPECT_EQ(m(2, 1), 65535);
    EXPECT_EQ(m(3, 1), 0);
    ORV_LoadMask(grey.data(), 2, W, H);  // stride shorter than a row: refused
    ORV_LoadMask(nullptr, W * 3, W, H);
    ORV_SaveMask(grey.data(), 5);
    // The short load stride, the null buffer and the short save stride each leave the six selected
    // cells as they were.
    EXPECT_EQ(countMask(65535), 6u);
}

TEST_F(MaskFixture, InvertCopiesAndProtectionReadout) {
    // i * 300 wraps in 16 bits, giving a spread of values for the invert and copy round trips.
    for (int i = 0; i < W * H; ++i) mask()[i] = uint16_t(i * 300);
    std::vector<uint16_t> saved(W * H), back(W * H);
    ORV_GetMaskData16(saved.data());
    ORV_InvertMask();
    EXPECT_EQ(m(1, 0), 65535 - 300);
    ORV_InvertMask();
    ORV_GetMaskData16(back.data());
    EXPECT_EQ(back, saved);
    std::fill(back.begin(), back.end(), 7);
    ORV_SetMaskData16(back.data());
    EXPECT_EQ(countMask(7), size_t(W * H));

    // GetMask64 reads 65535 minus the mask value. It reads 0 outside the page, when the mask is
    // disabled, or when there is no current layer.
    EXPECT_EQ(ORV_GetMask64(3, 3), 65535 - 7);
    EXPECT_EQ(ORV_GetMask64(W, 0), 0);
    EXPECT_EQ(ORV_GetMask64(0, -1), 0);
    ORV_EnableMask(0);
    EXPECT_EQ(ORV_GetMask64(3, 3), 0);
    ORV_EnableMask(1);
    engine().page.layers.currentLayer = nullptr;
    EXPECT_EQ(ORV_GetMask64(3, 3), 0);
}

TEST_F(MaskFixture, FlagsAndOverlayOptions) {
    ORV_DisplayMask(1);
    ORV_EnableMask(0);
    // Each overlay colour byte is shifted into a high byte: 255 becomes 0xFF00, 1 becomes 0x100,
    // and 128 becomes 0x8000.
    ORV_SetMaskOptions(255, 0, 1, 2, 3, 128, 1);
    const MaskState& s = engine().mask;
    EXPECT_EQ(s.maskDisplayed, 1);
    EXPECT_EQ(engine().page.maskActive, 0);
    EXPECT_EQ(s.maskOverlayColor1[0], 0xFF00);
    EXPECT_EQ(s.maskOverlayColor1[2], 0x100);
    EXPECT_EQ(s.maskOverlayColor2[2], 0x8000);
    EXPECT_EQ(s.maskOverlayMode, 1);
}

TEST_F(MaskFixture, ConversionsWithTheCurrentLayer) {
    m(0, 0) = 0, m(1, 0) = 254, m(2, 0) = 255, m(3, 0) = 40000;
    ORV_CreateImageFromMask();
    // The mask values 0, 254 and 255 all give grey 65280, while 40000 gives 25535 = 65535 - 40000;
    // alpha is set to 65535.
    const uint16_t greys[] = {65280, 65280, 65280, 25535};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layerPx(i, 0)[0], greys[i]);
        EXPECT_EQ(layerPx(i, 0)[2], greys[i]);
        EXPECT_EQ(layerPx(i, 0)[3], 65535);
    }
    ORV_CreateAlphaFromMask();
    // The alpha conversions copy values straight across in both directions, with no grey mapping.
    EXPECT_EQ(layerPx(3, 0)[3], 40000);
    layerPx(5, 5)[3] = 1234;
    ORV_CreateMaskFromAlpha();
    EXPECT_EQ(m(5, 5), 1234);
    // 16-bit grey: mean 255 selects fully, 65281 protects, between 65280 - L.
    uint16_t* p = layerPx(0, 1);
    p[0] = 0, p[1] = 300, p[2] = 465;  // mean 255
    p = layerPx(1, 1);
    p[0] = p[1] = 65535, p[2] = 64773;  // mean 65281
    p = layerPx(2, 1);
    // A mean of 1000 gives 65280 - 1000 = 64280, by the same rule ClearMask uses.
    p[0] = p[1] = p[2] = 1000;
    ORV_CreateMaskFromImage();
    EXPECT_EQ(m(0, 1), 65535);
    EXPECT_EQ(m(1, 1), 0);
    EXPECT_EQ(m(2, 1), 64280);

    engine().page.layers.currentLayer = nullptr;  // no current layer: nothing changes
    ORV_CreateMaskFromImage();
    EXPECT_EQ(m(2, 1), 64280);
}

TEST_F(MaskFixture, ColourMakersWriteStrengthOnlyWhereSelected) {
    Rgba img;
    img.set(1, 0, 10, 20, 30, 0);
    img.set(2, 0, 10, 20, 31);
    // Strength maps like a grey byte (0 gives 65280, 255 gives 0, 127 gives 32768), and the table
    // fits only the low byte being used: 256 and INT32_MIN act as 0, and -1 acts as 255.
    struct { int a; uint16_t want; } strengths[] = {{0, 65280}, {255, 0}, {127, 32768}, {256, 65280}, {-1, 0}, {INT32_MIN, 65280}};
    for (auto st : strengths) {
        fillMask(111);
        ORV_CreateMaskFromRGBAImageColor(img.px.data(), 10, 20, 30, st.a);
        // (1, 0) matches even though its alpha is 0, so alpha takes no part; (2, 0) differs by one
        // in blue and keeps 111, as does every other unmatched pixel.
        EXPECT_EQ(m(1, 0), st.want) << st.a;
        EXPECT_EQ(m(2, 0), 111);
        EXPECT_EQ(countMask(111), size_t(W * H - 1));
    }
    std::vector<uint8_t> rgb(W * H * 3, 0);
    rgb[3 * 5] = 10, rgb[3 * 5 + 1] = 20, rgb[3 * 5 + 2] = 30;
    fillMask(111);
    ORV_CreateMaskFromRGB24ImageColor(rgb.data(), 10, 20, 30, 0);
    EXPECT_EQ(m(5, 0), 65280);
    EXPECT_EQ(countMask(111), size_t(W * H - 1));
    ORV_CreateMaskFromRGBAImageColor(nullptr, 0, 0, 0, 0);  // null buffer: nothing
    EXPECT_EQ(countMask(111), size_t(W * H - 1));
}

TEST_F(MaskFixture, RangeMakersUseTruncatedLimits) {
    Rgba img;
    img.set(0, 0, 100, 100, 100, 100);
    img.set(1, 0, 125, 75, 100, 125);  // channel and alpha distance 25
    img.set(2, 0, 126, 100, 100, 126);  // 26
    img.set(3, 0, 90, 90, 93, 0);       // mean 91
    struct Row {
        const char* what;
        void (*make)(const uint8_t*, int);
        std::vector<int> selected;  // x on row 0 at tolerance 10 (limit 25)
    };
    const Row rows[] = {
        {"colour", [](const uint8_t* b, int t) { ORV_CreateMaskFromRGBAImageColorRange(b, 100, 100, 100, t, 0); }, {0, 1, 3}},
        {"alpha", [](const uint8_t* b, int t) { ORV_CreateMaskFromRGBAImageAlphaRange(b, 100, t, 0); }, {0, 1}},
        // integer means 100, 100, 108, 91 against (130 + 121 + 100) / 3 = 117
        {"luminance", [](const uint8_t* b, int t) { ORV_CreateMaskFromRGBAImageLuminanceRange(b, 130, 121, 100, t, 0); }, {0, 1, 2}},
    };
    for (const auto& r : rows) {
        fillMask(1);
        // Tolerance 10 gives a limit of 25, so distance 25 is inside and 26 outside. Colour also
        // takes (3, 0), whose largest channel distance is 10, while alpha leaves it out because
        // its alpha is 0. Luminance compares integer means against 117: distances 17, 17 and 9 are
        // inside and 26 is not.
        r.make(img.px.data(), 10);
        for (int x = 0; x < 4; ++x) {
            bool want = std::find(r.selected.begin(), r.selected.end(), x) != r.selected.end();
            EXPECT_EQ(m(x, 0) == 65280, want) << r.what << " x " << x;
        }
        fillMask(1);
        // Tolerances outside 0..100 write nothing.
        r.make(img.px.data(), 101);  // out of range: nothing
        r.make(img.px.data(), -1);
        EXPECT_EQ(countMask(1), size_t(W * H)) << r.what;
        r.make(img.px.data(), 100);  // limit 256: everything for colour and luminance
        if (std::string(r.what) != "alpha") {
            EXPECT_EQ(countMask(65280), size_t(W * H)) << r.what;
        }
    }
}

TEST_F(MaskFixture, HueRangeWrapsAtThreeSixty) {
    EXPECT_TRUE(hueWithin(5, 350, 15));
    EXPECT_TRUE(hueWithin(350, 5, 15));
    EXPECT_FALSE(hueWithin(5, 350, 14));
    EXPECT_TRUE(hueWithin(100.9, 90, 10));  // trunc(10.9) = 10
    Rgba img;
    img.set(0, 0, 255, 21, 0);  // hue 4.94
    img.set(1, 0, 0, 255, 0);   // hue 120
    // Reference (255, 0, 43): hue 349.88; distance trunc(15.06) = 15.
    fillMask(1);
    // Tolerance 8 gives a limit of trunc(14.4) = 14 and tolerance 9 gives 16; the hue distance
    // truncates to 15, so only the second call selects (0, 0), and hue 120 stays out.
    ORV_CreateMaskFromRGBAImageHueRange(img.px.data(), 255, 0, 43, 8, 0);  // limit trunc(14.4) = 14
    EXPECT_EQ(m(0, 0), 1);
    ORV_CreateMaskFromRGBAImageHueRange(img.px.data(), 255, 0, 43, 9, 0);  // limit 16
    EXPECT_EQ(m(0, 0), 65280);
    EXPECT_EQ(m(1, 0), 1);
}

TEST_F(MaskFixture, HslRangeTestsAllThreeComponents) {
    Rgba img;
    img.set(0, 0, 255, 0, 0);      // hue 0, s 1, l 0.5
    img.set(1, 0, 191, 64, 64);    // hue 0, s 0.5, l 0.5
    img.set(2, 0, 128, 0, 0);      // hue 0, s 1, l 0.25
    img.set(3, 0, 255, 64, 0);     // hue 15
    fillMask(1);
    // A hue tolerance of 0.05 allows 9 degrees. (1, 0) differs in saturation by 0.5 and (2, 0) in
    // lightness by 0.25, both beyond 0.1.
    ORV_CreateMaskFromRGBAImageHSLRange(img.px.data(), 255, 0, 0, 0.05, 0.1, 0.1, 0);
    EXPECT_EQ(m(0, 0), 65280);
    EXPECT_EQ(m(1, 0), 1);
    EXPECT_EQ(m(2, 0), 1);
    EXPECT_EQ(m(3, 0), 1);  // 15 degrees > 9
    // Wider limits take all four; the remaining black pixels stay out because their lightness
    // differs by 0.5.
    ORV_CreateMaskFromRGBAImageHSLRange(img.px.data(), 255, 0, 0, 0.1, 0.6, 0.3, 0);
    EXPECT_EQ(countMask(65280), 4u);
}

TEST_F(MaskFixture, FloodMapAndDifferenceMakers) {
    std::vector<uint8_t> map(W * H, 0);
    map[3] = 1, map[4] = 2;
    fillMask(1);
    // Only entry 1 is taken: entry 2 and the zero entries keep their value. Level 255 writes 0,
    // just as strength 255 does in the colour makers.
    ORV_CreateMaskFromFloodMask(map.data(), 255);
    EXPECT_EQ(m(3, 0), 0);
    EXPECT_EQ(m(4, 0), 1);
    Rgba a, b;
    b.at(7, 1)[3] = 1;  // only alpha differs
    ORV_CreateMaskFromDiff_RGBA32(a.px.data(), b.px.data(), 0x12345);
    // Only the pixel whose alpha differs is written, with the low 16 bits of 0x12345.
    EXPECT_EQ(m(7, 1), 0x2345);
    EXPECT_EQ(countMask(0x2345), 1u);
}

TEST_F(MaskFixture, GeometricMakersGoThroughTheGreyImage) {
    fillMask(0);
    m(0, 11) = 32767;  // far from the shapes: only quantised
    ORV_IPLMaskEllipse(10, 10, 11, 11, 0);  // radii 2 around (12, 12): only rows 10, 11 fit the page
    const struct { int x, y; uint16_t want; } cells[] = {
        {12, 10, 65535}, {11, 11, 65535}, {14, 11, 0 /* dx 2, dy 1: 16 + 4 > 16 */}, {11, 10, 0}, {9, 11, 0}};
    for (auto c : cells) EXPECT_EQ(m(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(countMask(65535), 4u);  // (12, 10) and (11..13, 11)
    // A cell far from the ellipse is still rewritten through the 8-bit grey, so 32767 becomes
    // 32512, as in the load round trip.
    EXPECT_EQ(m(0, 11), 32512);

    fillMask(0);
    ORV_IPLMaskRectangle(5, 4, 2, 1, 50);  // level 50: grey 127 -> 65280 - 32512
    EXPECT_EQ(m(2, 1), 32768);
    EXPECT_EQ(m(5, 4), 32768);
    EXPECT_EQ(m(6, 4), 0);
    // The corners are accepted in either order and both edges are included: x 2..5 by y 1..4 gives
    // 16 cells.
    EXPECT_EQ(countMask(32768), 16u);
    ORV_IPLMaskRectangle(0, 0, W, H, 100);  // level 100 protects
    EXPECT_EQ(countMask(0), size_t(W * H));
    ORV_IPLMaskRectangle(0, 0, W, H, 101);  // out of range: nothing
    ORV_IPLMaskEllipse(0, 0, W, H, -1);
    EXPECT_EQ(countMask(0), size_t(W * H));
    // Out-of-range levels write nothing and record no error.
    EXPECT_STREQ(ORV_GetLastError(), "");
}

namespace {

struct WandFixture : MaskFixture {
    void SetUp() override {
        MaskFixture::SetUp();
        // A grey 200 layer with four dark pixels; the mask is filled with 1 so that any cell a
        // maker writes stands out.
        fillLayer(200, 200, 200, 255);
        for (auto [x, y] : {std::pair{1, 1}, {2, 2}, {8, 8}, {9, 8}}) setLayerPixel(x, y, 10, 10, 10, 255);
        setLayerPixel(3, 3, 12, 10, 10, 255);  // squared distance 4 from the seed colour
        fillMask(1);
    }
    static std::vector<std::pair<int, int>> selected() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (m(x, y) != 1) out.push_back({x, y});
        return out;
    }
};

using Cells = std::vector<std::pair<int, int>>;

}  // namespace

TEST_F(WandFixture, EveryModeSelectsWhatItMatches) {
    const Cells seedPair{{1, 1}, {2, 2}}, allDark{{1, 1}, {2, 2}, {8, 8}, {9, 8}};
    Cells withNear = allDark;
    withNear.insert(withNear.begin() + 2, {3, 3});
    Cells pairAndNear{{1, 1}, {2, 2}, {3, 3}};
    struct Row {
        const char* mode;
        int tolerance;
        Cells want;
    };
    const Row rows[] = {
        {"Connected", 0, seedPair},            // diagonal neighbours join, (8, 8) is apart
        {"Connected", 100, pairAndNear},       // squared distance limit trunc(390.15)
        {"Non-connected", 0, allDark},
        {"Non-connected", 100, withNear},
        {"Color Range", 1000, withNear},       // 2 %: 5 levels a channel
        {"Luminance Range", 1000, withNear},
        {"HSL Range", 0, allDark},             // the reddish pixel has saturation
    };
    for (const auto& r : rows) {
        fillMask(1);
        ORV_IPLMaskWand(1, 1, r.tolerance, 0, r.mode);
        EXPECT_EQ(selected(), r.want) << r.mode << " " << r.tolerance;
        // Level 0 writes 65280 at every selected cell.
        for (auto [x, y] : r.want) EXPECT_EQ(m(x, y), 65280) << r.mode;
    }
    // Greys have no hue (-1), so a grey reference matches every grey but not the reddish pixel.
    fillMask(1);
    ORV_IPLMaskWand(1, 1, 0, 0, "Hue Range");
    EXPECT_EQ(selected().size(), size_t(W * H - 1));
    EXPECT_EQ(m(3, 3), 1);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(WandFixture, LevelSetsStrengthAndSourceWorkBufferIsReleased) {
    ASSERT_NE(allocSrcBuffer32(engine().page), nullptr);  // the host's own source copy
    ORV_IPLMaskWand(8, 8, 0, 50, "Connected");
    // Level 50 writes 32768.
    EXPECT_EQ(m(8, 8), 32768);
    EXPECT_EQ(m(9, 8), 32768);
    EXPECT_EQ(m(1, 1), 1);
    // The wand releases the source work buffer after it runs, even though it was allocated before
    // the call.
    EXPECT_FALSE(engine().page.work.src32);
}

TEST_F(WandFixture, TransparentSeedReferencesWhite) {
    setLayerPixel(5, 5, 0, 0, 0, 0);
    setLayerPixel(6, 6, 255, 255, 255, 255);
    ORV_IPLMaskWand(5, 5, 0, 0, "Non-connected");
    // With a transparent seed the reference is white, so only (6, 6) matches at tolerance 0;
    // neither the seed nor the grey 200 pixels do.
    EXPECT_EQ(selected(), (Cells{{6, 6}}));
}

TEST_F(WandFixture, BadInputChangesNothing) {
    const struct { int x, y, tol, level; const char* mode; } rows[] = {
        {W, 0, 0, 0, "Connected"},   {0, H, 0, 0, "Connected"},     {-1, 0, 0, 0, "Non-connected"},
        {1, 1, 50001, 0, "Connected"}, {1, 1, -1, 0, "Color Range"}, {1, 1, 0, 101, "Connected"},
        {1, 1, 0, 0, "connected"},   {1, 1, 0, 0, ""},              {1, 1, 0, 0, nullptr}};
    for (auto r : rows) {
        ORV_IPLMaskWand(r.x, r.y, r.tol, r.level, r.mode);
        EXPECT_TRUE(selected().empty()) << r.x << "," << r.y << " " << r.tol << " " << r.level;
    }
    engine().page.layers.currentLayer = nullptr;
    ORV_IPLMaskWand(1, 1, 0, 0, "Connected");
    EXPECT_TRUE(selected().empty());
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(WandFixture, AlphaModesFollowTheLayerAlpha) {
    for (int y = 0; y < H; ++y) layerPx(14, y)[3] = 0;
    layerPx(13, 0)[3] = 0;
    layerPx(12, 1)[3] = 0x00FF;  // high byte 0: the same grey
    layerPx(0, 11)[3] = 0;       // transparent but not connected
    ORV_IPLMaskWand(14, 5, 0, 0, "Alpha Connected");
    // Column 14 gives 12 cells; (13, 0) touches it and (12, 1) touches (13, 0) diagonally, making
    // 14. The unconnected (0, 11) brings the non-connected mode to 15.
    EXPECT_EQ(selected().size(), 14u);
    EXPECT_EQ(m(12, 1), 65280);
    EXPECT_EQ(m(0, 11), 1);
    fillMask(1);
    ORV_IPLMaskWand(14, 5, 0, 0, "Alpha Non-connected");
    EXPECT_EQ(selected().size(), 15u);
    // Layer 1 (or 0) takes no alpha-connected selection.
    ASSERT_EQ(ORV_CreateLayer(1, W, H), 1);
    ORV_SetLayer(1);
    fillMask(1);
    ORV_IPLMaskWand(0, 0, 50000, 0, "Alpha Connected");
    EXPECT_TRUE(selected().empty());
}

// The plane knows when every value is 0xFFFF, so dabs can skip reading it. Every writer
// must forget that when it may have made the mask partial; reading keeps it.
TEST_F(MaskFixture, EveryMaskWriterForgetsThatTheMaskIsFullySelected) {
    const Page& page = engine().page;
    std::vector<uint8_t> rgb(W * H * 3, 200), rgba(W * H * 4, 0), rgba2(W * H * 4, 7), flood(W * H, 0);
    std::vector<uint16_t> values(W * H, 1234), out(W * H);
    std::vector<uint8_t> code(W * 4 + 16);
    // One nonzero flood entry, so the flood maker has a cell to write.
    flood[5] = 1;
    const struct {
        const char* name;
        std::function<void()> write;
    } rows[] = {
        {"ClearMask partial", [] { ORV_ClearMask(30000, 30000, 30000); }},
        {"InvertMask", [] { ORV_InvertMask(); }},
        {"LoadMask", [&] { ORV_LoadMask(rgb.data(), W * 3, W, H); }},
        {"SetMaskData16", [&] { ORV_SetMaskData16(values.data()); }},
        {"PutMaskLineRLE", [&] {
             engine().page.mask.data()[3] = 7;  // a partial row to code, written through the accessor
             // The row is coded while it holds a partial value, then decoded over a fully selected
             // mask, so only the decoder can make the mask partial again.
             ASSERT_GT(ORV_GetMaskLineRLE(code.data(), 0), 0);
             ORV_ClearMask(0, 0, 0);
             ORV_PutMaskLineRLE(code.data(), 0);
         }},
        {"CreateMaskFromAlpha", [] { ORV_CreateMaskFromAlpha(); }},
        {"CreateMaskFromImage", [] { ORV_CreateMaskFromImage(); }},
        {"CreateMaskFromRGBAImageColor", [&] { ORV_CreateMaskFromRGBAImageColor(rgba.data(), 0, 0, 0, 0); }},
        {"CreateMaskFromFloodMask", [&] { ORV_CreateMaskFromFloodMask(flood.data(), 0); }},
        {"CreateMaskFromDiff_RGBA32", [&] { ORV_CreateMaskFromDiff_RGBA32(rgba.data(), rgba2.data(), 0); }},
        {"IPLMaskEllipse", [] { ORV_IPLMaskEllipse(2, 2, 8, 8, 50); }},
        {"IPLMaskRectangle", [] { ORV_IPLMaskRectangle(2, 2, 8, 8, 50); }},
        {"IPLMaskWand", [] {
             // The wand reads the source work buffer, so it is refreshed from the layer first.
             ORV_IPLUpdateSrcBuffer32();
             ORV_IPLMaskWand(1, 1, 0, 50, "Connected");
         }},
        {"Undo of a mask change", [] {
             ORV_SetUndoLevels(5);
             ORV_SetUndoMB(8);
             ORV_SetLayer(2);           // the undo back buffer takes the full mask
             ORV_ClearMask(30000, 30000, 30000);
             engine().undo.dirtyRect.grow(0, 0, W, H);
             ORV_SaveUndoBuffer(0, 1);  // records the full mask as the state before
             ORV_Undo();                // back to the full mask
             ORV_ClearMask(0, 0, 0);
             ORV_Redo();                // the partial mask again
         }},
    };
    for (const auto& r : rows) {
        fillLayer(10, 20, 30, 128);
        ORV_ClearMask(0, 0, 0);
        // Before each case, grey 0 must establish the full state and drop the gating mask; ASSERT
        // stops the test if the starting state is wrong.
        ASSERT_TRUE(page.mask.fullySelected()) << r.name;
        ASSERT_EQ(page.gatingMask(), nullptr) << r.name;
        r.write();
        // Each case is checked to leave some value other than 0xFFFF, since otherwise a writer
        // keeping the flag would be correct.
        const bool partial = std::any_of(page.mask.data(), page.mask.data() + W * H, [](uint16_t v) { return v != 0xFFFF; });
        EXPECT_TRUE(partial) << r.name << ": the case should leave the mask partial";
        EXPECT_FALSE(page.mask.fullySelected()) << r.name;
        EXPECT_NE(page.gatingMask(), nullptr) << r.name;
    }
    // Undo was enabled by the last case and is turned off again before the reader checks.
    ORV_SetUndoLevels(0);
    // Readers keep the flag; select-all (grey 0) and a new page establish it.
    ORV_ClearMask(0, 0, 0);
    ORV_GetMaskData16(out.data());
    ORV_SaveMask(rgb.data(), W * 3);
    (void)ORV_GetMask64(1, 1);
    ORV_SaveUndoBuffer(0, 1);
    EXPECT_TRUE(page.mask.fullySelected());
    // Disabling the mask also removes the gating mask, whatever the plane holds.
    ORV_EnableMask(0);
    EXPECT_EQ(page.gatingMask(), nullptr);
}
