// The tone, colour and mask effects: their kernels' exact arithmetic by hand, the recipes'
// constants and truncations through the export on a small page, and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "api/engine_record.h"
#include "colour/colour_models.h"
#include "effects/catalogue.h"
#include "colour/buffer_adjust.h"
#include "imaging/channels.h"
#include "imaging/contrast_mask.h"
#include "imaging/grey.h"
#include "imaging/histogram.h"
#include "imaging/image_ops.h"
#include "imaging/tone.h"
#include "orvcore.h"

using namespace orv;

namespace {

// ---- Kernels ------------------------------------------------------------------------------

View8 view(std::vector<uint8_t>& px, int32_t w, int32_t bpp) {
    // The height is however many whole rows the buffer holds: 12 bytes at width 3 and 4 bytes per
    // pixel give one row, so callers size each vector to whole rows.
    return View8::packed(px.data(), w, static_cast<int32_t>(px.size() / (w * bpp)), bpp);
}

// Each row builds a whole 256-entry table and checks just one entry, so a table built with the
// wrong clamp or rounding shows up as a named row and input.
TEST(ToneTables, HandComputedEntries) {
    struct Row { const char* what; Lut8 t; int v, want; };
    const Row rows[] = {
        {"b/c identity", brightnessContrastTable(0, 0), 77, 77},
        {"brightness +0.5", brightnessContrastTable(0.5, 0), 10, 138},   // 10 + 127.5 rounds to 138
        {"contrast -1 flattens", brightnessContrastTable(0, -1), 3, 128}, // 127.5 rounds up
        {"contrast 1 thresholds low", brightnessContrastTable(0, 1), 127, 0},
        {"contrast 1 thresholds high", brightnessContrastTable(0, 1), 128, 255},
        {"gamma 1", gammaTable(1), 200, 200},
        {"gamma 2", gammaTable(2), 64, 128},    // 255 x sqrt(64/255) = 127.75
        {"gamma 0 counts as 0.01", gammaTable(0), 128, 0},  // 255 x 0.502^100
        {"posterize 4", posterizeTable(4), 42, 0},
        {"posterize 4", posterizeTable(4), 43, 85},
        {"posterize 4", posterizeTable(4), 200, 170},
        {"posterize 1 counts as 2", posterizeTable(1), 128, 255},
        {"solarize below", solarizeTable(128), 127, 127},
        {"solarize at", solarizeTable(128), 128, 127},
        {"solarize top", solarizeTable(128), 255, 0},
        {"negative", negativeTable(), 1, 254},
    };
    // The message names the row and the input value, because several rows share a name, such as
    // the three posterize entries.
    for (const Row& r : rows) EXPECT_EQ(r.t[r.v], r.want) << r.what << " at " << r.v;
}

// Every pixel here carries an odd alpha (7, 8, 9 and so on), so each kernel is also checked for
// leaving the fourth byte alone.
TEST(ToneKernels, SaturationTintDuotoneThresholdKeepAlpha) {
    std::vector<uint8_t> px = {200, 100, 50, 7, 10, 10, 10, 9};
    // The expected grey comes from the same helper the kernels use, so the test does not depend on
    // its channel weights.
    const uint8_t y = greyOf(200, 100, 50);  // 124
    modifySaturation(view(px, 2, 4), 0.0);
    EXPECT_EQ(px, (std::vector<uint8_t>{y, y, y, 7, 10, 10, 10, 9}));

    px = {200, 100, 50, 7};
    // With Y = 124 the reflection gives 248 - 200 = 48, 248 - 100 = 148 and 248 - 50 = 198, and
    // alpha 7 stays.
    modifySaturation(view(px, 1, 4), -1.0);  // the complement about the grey: 2Y - v
    EXPECT_EQ(px, (std::vector<uint8_t>{48, 148, 198, 7}));

    px = {200, 100, 50, 7, 90, 90, 90, 8};
    rotateHue(view(px, 2, 4), 0.0);
    EXPECT_EQ(px, (std::vector<uint8_t>{200, 100, 50, 7, 90, 90, 90, 8}));
    // A grey has no hue to turn, so only rounding may move it; the tolerance of 1 allows for that,
    // and alpha must still be exact.
    rotateHue(view(px, 2, 4), 120.0);
    EXPECT_NEAR(px[4], 90, 1) << "a grey stays grey";
    EXPECT_EQ(px[3], 7);

    px = {0, 0, 0, 1, 128, 128, 128, 2, 255, 255, 255, 3};
    // Black and white are fixed ends and the middle grey 128 lands exactly on the given colour, so
    // the mapping runs black, then colour, then white.
    duotone(view(px, 3, 4), Color8{100, 50, 0, 255});
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 0, 1, 100, 50, 0, 2, 255, 255, 255, 3}));

    px = {126, 126, 126, 5, 130, 130, 130, 6, 250, 0, 0, 4};
    // 126 falls below the 127 cut and 130 lies above it; the pure red 250, 0, 0 goes black, so the
    // decision is not taken on the red channel alone.
    threshold(view(px, 3, 4), 127, 255, 7);
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 0, 5, 255, 255, 255, 6, 0, 0, 0, 4}));
}

TEST(ToneKernels, ColorizeKeepsLightnessAndColourBalanceWeightsRanges) {
    std::vector<uint8_t> px = {255, 0, 0, 9, 0, 0, 0, 9, 255, 255, 255, 9};
    // Only hue and saturation are replaced: red at lightness 0.5 turns into full blue, while black
    // (L = 0) and white (L = 1) have no colour to show and stay.
    colorize(view(px, 3, 4), 240.0, 1.0, 0.0);  // red (L = 0.5) becomes blue; black, white stay
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 255, 9, 0, 0, 0, 9, 255, 255, 255, 9}));

    // Shadows +50 on red: weight 1 at 0 (+127.5 rounds to 128), 0 at 255.
    const int32_t shift[3][3] = {{50, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    px = {0, 0, 0, 255, 255, 255};
    // Bpp 3 here, so the view has no alpha; the white pixel has shadow weight 0 and keeps 255.
    colourBalance(view(px, 2, 3), shift, 0);
    EXPECT_EQ(px, (std::vector<uint8_t>{128, 0, 0, 255, 255, 255}));
    const int32_t none[3][3] = {};
    px = {10, 20, 30};
    // The last argument moves every channel by -10 scaled to 25.5; 10 and 20 go below zero and
    // clamp to 0.
    colourBalance(view(px, 1, 3), none, -10);  // 30 - 25.5 rounds half away from zero to 5
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 5}));
}

// On a flat image the blurred mask is flat too: every pixel takes the blend of its own value
// under 255 - Y. A = 100/255, M = 155/255: soft light A + (2M - 1)(A - A^2) = 0.4436 -> 113;
// overlay 2AM = 0.4767 -> 122.
TEST(ToneKernels, ContrastMaskOnAFlatImage) {
    // Each pass pairs the mode flag with its expected byte from the soft light and overlay sums
    // above.
    for (auto [strong, want] : {std::pair{false, 113}, std::pair{true, 122}}) {
        std::vector<uint8_t> px(5 * 4 * 4, 100);
        // Alpha is set to 60, unlike the colour, so a blend that touched the fourth byte would
        // fail here.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 60;
        ASSERT_TRUE(contrastMask(view(px, 5, 4), 3.0, strong));
        for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], i % 4 == 3 ? 60 : want) << strong << " " << i;
    }
    std::vector<uint8_t> grey(4, 100);
    // A 2 x 1 single-channel view is refused, and the bytes must come back exactly as they were.
    EXPECT_FALSE(contrastMask(view(grey, 2, 1), 3.0, false)) << "a grey plane is not taken";
    EXPECT_EQ(grey, std::vector<uint8_t>(4, 100));
}

TEST(Histograms, EqualizeAndStretchByHand) {
    // Four pixels in all: two at 10 and one each at 20 and 30.
    Histogram h{};
    h[10] = 2, h[20] = 1, h[30] = 1;
    const auto t = equalizeTable(h, 0, 255);
    // cdf - first over pixels - first: 0, 1/2, 2/2 -> 0, 128 (127.5 rounds up), 255.
    EXPECT_EQ(t[10], 0);
    EXPECT_EQ(t[20], 128);
    EXPECT_EQ(t[30], 255);
    // Swapping the output ends mirrors the table, so the top value maps to 0 instead of 255.
    EXPECT_EQ(equalizeTable(h, 255, 0)[30], 0) << "a range running backwards inverts";
    Histogram flat{};
    flat[77] = 5;
    // With every pixel on one value the cdf spread is zero; the table must still give that value
    // back rather than divide by nothing.
    EXPECT_EQ(equalizeTable(flat, 0, 255)[77], 77) << "a flat image maps to itself";

    Histogram s{};
    // A hundred pixels, one at each value from 50 to 149.
    for (int v = 0; v < 100; ++v) s[v + 50] = 1;
    EXPECT_EQ(stretchRange(s, 0, 0).a, 50);
    EXPECT_EQ(stretchRange(s, 0, 0).b, 149);
    // Trimming 10 pixels from the bottom and 20 from the top of the one-per-value run gives 50 +
    // 10 = 60 and 149 - 20 = 129.
    EXPECT_EQ(stretchRange(s, 10, 20).a, 60);
    EXPECT_EQ(stretchRange(s, 10, 20).b, 129);
    // Tails that swallow every pixel leave no range, which shows as b not above a.
    EXPECT_LE(stretchRange(s, -5, 1e300).b, stretchRange(s, -5, 1e300).a) << "tails covering all: no range";

    std::vector<uint8_t> px = {50, 50, 50, 150, 150, 150, 100, 100, 100};
    // 50 and 150 become the ends; 100 lies halfway, 127.5, which rounds up to 128.
    stretchBrightness(view(px, 3, 3), 0, 0);
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 128, 128, 128}));

    px = {100, 50, 50, 200, 100, 100};  // lightness 75 and 150 stretch to 0 and 255; hue kept
    stretchHslLightness(view(px, 2, 3), 0, 0);
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
    // The middle pixel 130, 100, 100 stays reddish after the stretch: red above green, green equal
    // to blue.
    px = {100, 50, 50, 200, 100, 100, 130, 100, 100};  // the middle one keeps its saturation
    stretchHslLightness(view(px, 3, 3), 0, 0);
    EXPECT_GT(px[6], px[7]);
    EXPECT_EQ(px[7], px[8]);
}

TEST(Channels, GreyPlaneAndCombine) {
    std::vector<uint8_t> px = {200, 100, 50, 1, 0, 0, 255, 1};
    uint8_t plane[4] = {};
    // The stride is counted in plane bytes, so 2 is exactly one row of this 2-pixel image.
    ASSERT_TRUE(greyPlaneOf(view(px, 2, 4), plane, 2));
    EXPECT_EQ(plane[0], greyOf(200, 100, 50));
    EXPECT_EQ(plane[1], greyOf(0, 0, 255));
    // A stride of 1 cannot hold a 2-pixel row, so the call is refused.
    EXPECT_FALSE(greyPlaneOf(view(px, 2, 4), plane, 1)) << "a stride shorter than a row";
    // Channel index 4 lies past the four channels of a 4-byte pixel and is refused.
    EXPECT_FALSE(splitChannel(view(px, 2, 4), 4, plane, 2));
    std::vector<uint8_t> rgb(6, 9);
    // A null entry leaves that channel as it was (the 9s stay); the one plane fills channels 0 and
    // 2.
    const uint8_t* planes[4] = {plane, nullptr, plane, nullptr};
    ASSERT_TRUE(combinePlanes(planes, 2, view(rgb, 2, 3)));
    EXPECT_EQ(rgb, (std::vector<uint8_t>{plane[0], 9, plane[0], plane[1], 9, plane[1]}));
}

TEST(ColourAdjust, HueWrapsOnceAndGreyStaysGreyInHsv) {
    // HSL: a colour of hue 170 shifted by 200 comes out at hue 10.
    uint8_t px[8] = {0, 0, 0, 33, 128, 128, 128, 44};
    // The colour pixel is built from HSL, so the expected result can be built the same way at the
    // wrapped hue.
    HslToRgb(170, 0.5, 0.5, px[0], px[1], px[2]);
    // 170 + 200 = 370 wraps once to 10; alpha 33 must stay.
    hslAdjustBuffer(px, 1, 1, 200, 0, 0);
    uint8_t r, g, b;
    HslToRgb(10, 0.5, 0.5, r, g, b);
    EXPECT_EQ(px[0], r);
    EXPECT_EQ(px[1], g);
    EXPECT_EQ(px[2], b);
    EXPECT_EQ(px[3], 33);
    // The grey pixel keeps three equal channels even with hue turned by 90 and saturation raised
    // by 50.
    hsvAdjustBuffer(px + 4, 1, 1, 90, 50, 0);
    EXPECT_EQ(px[4], px[5]);
    EXPECT_EQ(px[5], px[6]);
    // The degenerate calls return the codes pinned here: 3 for a null buffer and 1 for a zero
    // height.
    EXPECT_EQ(hslAdjustBuffer(nullptr, 3, 3, 0, 0, 0), 3);
    EXPECT_EQ(hsvAdjustBuffer(px, 1, 0, 0, 0, 0), 1);
}

// The cache in front of the conversion must give what converting every pixel gives.
TEST(ColourAdjust, RepeatedColoursMatchSinglePixels) {
    std::vector<uint8_t> page(64 * 64 * 4);
    uint32_t seed = 12345;
    // The top 5 bits shifted left by 4 make multiples of 16, and the byte cast drops the ninth
    // bit, so few distinct colours appear and most of them repeat.
    for (auto& v : page) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 27 << 4);
    std::vector<uint8_t> whole = page;
    hslAdjustBuffer(whole.data(), 64, 64, 40, -20, 10);
    // Each pixel is converted alone and must match its place in the whole-buffer run byte for
    // byte.
    for (size_t i = 0; i < page.size(); i += 4) {
        uint8_t one[4] = {page[i], page[i + 1], page[i + 2], page[i + 3]};
        hslAdjustBuffer(one, 1, 1, 40, -20, 10);
        ASSERT_EQ(0, std::memcmp(one, &whole[i], 4)) << "pixel " << i / 4;
    }
}

TEST(ToneRegistry, RowsAndScriptId) {
    // Script id 28 must resolve to the Colorize row.
    const ImageOp* colorize = findScriptOp(28);
    ASSERT_NE(colorize, nullptr);
    EXPECT_STREQ(colorize->name, "Colorize");
    for (const char* op : {"Brightness and Contrast", "Gamma", "Brightness Histogram Equalize", "Histogram Equalize",
                           "Brightness Histogram Stretch", "Histogram Stretch", "HSL Lightness Stretch", "Threshold",
                           "Posterize", "Solarize", "Negative", "Contrast Mask", "Grayscale", "Saturation", "Tint", "Duotone",
                           "Color Balance"})
        EXPECT_NE(findImageOp(op), nullptr) << op;
    // Every row leaves alpha alone, keeps a view it does not take untouched, and survives
    // values far out of range.
    for (const ImageOp& op : imageOps()) {
        // Only the Tone and Colour families are held to the alpha and bad-input rules here.
        if (op.family != OpFamily::Tone && op.family != OpFamily::Colour) continue;
        // Three pixels with alphas 77, 0 and 255, covering a middle value and both ends.
        std::vector<uint8_t> px = {10, 200, 30, 77, 250, 5, 128, 0, 0, 0, 0, 255};
        OpValues wild;
        // Integer values alternate between INT_MIN and INT_MAX across all slots.
        for (int i = 0; i < kOpValueCount; ++i) wild.set(i, i % 2 ? INT_MAX : INT_MIN);
        if (std::string_view(op.name) == "Levels") wild.set(7, 7);  // its alpha bit is a choice
        OpValues wildReal = wild;
        // Real values cycle through NaN, 1e300 and negative infinity, leaving Levels' slot 7 as
        // set above.
        for (int i = 0; i < kOpValueCount; ++i)
            if (std::string_view(op.name) != "Levels" || i != 7)
                wildReal.setReal(i, i % 3 == 0 ? std::nan("") : i % 3 == 1 ? 1e300 : -HUGE_VAL);
        // Each row runs on the integer extremes and then on the real ones, on the same pixels, so
        // damage from the first run would also fail the second.
        for (const OpValues* values : {&wild, &wildReal}) {
            EXPECT_TRUE(runImageOp(op, view(px, 3, 4), *values)) << op.name;
            EXPECT_EQ(px[3], 77) << op.name;
            EXPECT_EQ(px[7], 0) << op.name;
            EXPECT_EQ(px[11], 255) << op.name;
        }
    }
}

// ---- Recipes through the export ------------------------------------------------------------

constexpr int W = 4, H = 3;

// Like the header's Call without raw and path; run below passes 0 and "" for those.
struct Effect {
    const char* name;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
    int32_t red = 0, green = 0, blue = 0;
};

// The six sliders, two styles, six flags and three colours are passed in the order the export
// takes them, with a leading 0.
int32_t run(const Effect& e) {
    const int32_t* s = e.sliders;
    const int32_t* f = e.flags;
    return ORV_IPLImageProcess(0, e.name, 0, s[0], s[1], s[2], s[3], s[4], s[5], e.style1, e.style2, f[0], f[1], f[2],
                               f[3], f[4], f[5], e.red, e.green, e.blue, "");
}

// A 4 x 3 page whose layer 2 is the effect target, with both 32-bit work buffers allocated.
struct TonePage : ::testing::Test {
    std::vector<uint8_t> bytes;  // the layer as 8-bit RGBA (loaded as byte << 8)
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        bytes.resize(W * H * 4);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = i % 4 == 3 ? static_cast<uint8_t>(255 - i) : static_cast<uint8_t>(i * 37 + 11);
        reset();
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        // The error text is cleared so later checks can expect it to be empty.
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    void reset() {
        std::vector<uint16_t> layer(bytes.size());
        // Each byte is stored as byte << 8, so now() gets it back exactly with >> 8.
        for (size_t i = 0; i < bytes.size(); ++i) layer[i] = static_cast<uint16_t>(bytes[i] << 8);
        ORV_SetLayerData(layer.data(), 2);
    }
    std::vector<uint8_t> now() const {
        const LayerRecord& l = engine().page.layers.slots[2];
        std::vector<uint8_t> out(l.pixels.size());
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(l.pixels[i] >> 8);
        return out;
    }
    // The page's bytes after an imaging operation with values.
    std::vector<uint8_t> expectOp(const char* op, const OpValues& v, int32_t bpp = 4) const {
        // The expected image starts from the page's own bytes, the same input the effect saw.
        std::vector<uint8_t> px = bytes;
        // For 3-byte operations the alpha is stripped, the operation runs on RGB, and the colour
        // is put back, so alpha keeps its original value.
        if (bpp == 3) {
            std::vector<uint8_t> rgb;
            for (size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), {px[i], px[i + 1], px[i + 2]});
            EXPECT_TRUE(runImageOp(*findImageOp(op), View8::packed(rgb.data(), W, H, 3), v));
            for (size_t i = 0, j = 0; i < px.size(); i += 4, j += 3) px[i] = rgb[j], px[i + 1] = rgb[j + 1], px[i + 2] = rgb[j + 2];
        } else {
            EXPECT_TRUE(runImageOp(*findImageOp(op), View8::packed(px.data(), W, H, 4), v));
        }
        return px;
    }
};

// Each recipe hands its operation the values its constants, truncations and roundings give.
TEST_F(TonePage, RecipesPassTheirValues) {
    // Each row pairs an effect call with the registry operation and the values it should reach,
    // plus that operation's bytes per pixel.
    struct Row { Effect e; const char* op; OpValues v; int32_t bpp = 4; };
    const Row rows[] = {
        // 50.0f x 0.01 x 2 - 1 is 0 to the millionth: the page comes back unchanged.
        {{"Brightness and Contrast", {500, 500}}, "Brightness and Contrast", OpValues::of({{3, 0}, {4, 0}})},
        {{"Brightness and Contrast", {1000, 250}},
         "Brightness and Contrast",
         OpValues::of({{3, 1.0}, {4, -0.5}})},
        {{"Gamma", {750}}, "Gamma", OpValues::of({{3, 1.5}})},
        // t(30.0f x 2.559) = 76, t(90.0f x 2.559) = 230.
        {{"Histogram Equalize", {300, 900}}, "Brightness Histogram Equalize", OpValues::of({{3, 76}, {4, 230}})},
        {{"Histogram Equalize PHASED OUT", {300, 900}},
         "Histogram Equalize",
         OpValues::of({{3, 76}, {4, 230}, {7, 15}})},
        {{"Histogram Stretch", {100, 50}}, "Brightness Histogram Stretch", OpValues::of({{3, 10.0}, {4, 5.0}})},
        {{"Histogram Stretch PHASED OUT", {100, 50}},
         "Histogram Stretch",
         OpValues::of({{3, 10.0}, {4, 5.0}, {7, 15}})},
        {{"Brightness Histogram Stretch HSL", {100, 50}},
         "HSL Lightness Stretch",
         OpValues::of({{3, 10.0}, {4, 5.0}})},
        // t(50.0f x 2.5500000000000003) = t(127.50000000000001) = 127.
        {{"Threshold", {500, 1000}}, "Threshold", OpValues::of({{3, 127}, {4, 255}, {7, 15}})},
        {{"Posterize"}, "Posterize", {}, 3},
        {{"Solarize"}, "Solarize", {}, 3},
        {{"Negative"}, "Negative", {}, 3},
        // Above 50: (75 - 50) x 0.02 x 9 + 1 = 5.5; at 50 the lower branch: 50 x 0.02 x 11 - 10 = 1.
        {{"Hyper Saturation", {750}}, "Saturation", OpValues::of({{3, 5.5}})},
        {{"Hyper Saturation", {500}}, "Saturation", OpValues::of({{3, 1.0}})},
        {{"Hyper Saturation", {0}}, "Saturation", OpValues::of({{3, -10.0}})},
        {{"Tint", {750}}, "Tint", OpValues::of({{3, 90}})},
        // t(pct3) << 16 | t(pct2) << 8 | t(pct1).
        {{"Duotone", {1000, 505, 9}}, "Duotone", OpValues::of({{3, 0 << 16 | 50 << 8 | 100}})},
        {{"Colorize", {1000, 500, 0}}, "Colorize", OpValues::of({{3, 255}, {4, 127}, {5, 0}})},
        // No flag: only the tenth value, t(100 - 50) = 50.
        {{"Adjust Color Balance", {0, 0, 0, 1000}}, "Color Balance", OpValues::of({{10, 50}})},
        {{"Adjust Color Balance", {1000, 500, 0, 500}, 0, 0, {0, 1, 0}},
         "Color Balance",
         OpValues::of({{4, 50}, {5, 0}, {6, -50}, {10, 0}})},
    };
    // The layer is reset before every row, so each effect starts from the same pixels.
    for (const Row& r : rows) {
        reset();
        ASSERT_EQ(run(r.e), 1) << r.e.name;
        EXPECT_EQ(now(), expectOp(r.op, r.v, r.bpp)) << r.e.name << " " << r.e.sliders[0];
    }
    reset();
    // Sliders at 500 and 500 are the neutral point, so the page must equal its starting bytes
    // exactly.
    ASSERT_EQ(run({"Brightness and Contrast", {500, 500}}), 1);
    EXPECT_EQ(now(), bytes) << "the neutral sliders change nothing";
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(TonePage, AdjustHslAndHsvShiftSource32AndLoadIt) {
    // t(75.0f x 3.6 - 180) = 90, t(60.0f x 2 - 100) = 20, t(45.0f x 2 - 100) = -10.
    for (const char* name : {"Adjust HSL", "Adjust HSV"}) {
        reset();
        ASSERT_EQ(run({name, {750, 600, 450}}), 1);
        // The expected result applies the same shifts straight to the page bytes over the whole W
        // x H.
        std::vector<uint8_t> want = bytes;
        // Index 9 is the last letter of "Adjust HSL" or "Adjust HSV" and picks the matching
        // adjuster.
        if (name[9] == 'L')
            hslAdjustBuffer(want.data(), W, H, 90, 20, -10);
        else
            hsvAdjustBuffer(want.data(), W, H, 90, 20, -10);
        EXPECT_EQ(now(), want) << name;
    }
}

// Grayscale reads source32 as it stands: what the host left there, not the layer.
TEST_F(TonePage, GrayscaleUsesSource32WithoutRefresh) {
    uint8_t* s = engine().page.work.src32.data();
    // Red 200 and green 100 everywhere, blue set to the pixel index and alpha 1, so each pixel has
    // its own grey.
    for (int i = 0; i < W * H; ++i) s[i * 4] = 200, s[i * 4 + 1] = 100, s[i * 4 + 2] = static_cast<uint8_t>(i), s[i * 4 + 3] = 1;
    ASSERT_EQ(run({"Grayscale"}), 1);
    const auto got = now();
    for (int i = 0; i < W * H; ++i) {
        // Channels 0 and 2 must both equal the grey of what was written to source32, not of the
        // layer.
        const uint8_t g = greyOf(200, 100, static_cast<uint8_t>(i));
        EXPECT_EQ(got[i * 4], g) << i;
        EXPECT_EQ(got[i * 4 + 2], g) << i;
        EXPECT_EQ(got[i * 4 + 3], bytes[i * 4 + 3]) << "load24 keeps the layer's alpha";
    }
    EXPECT_FALSE(engine().page.work.dst24) << "released at the end of the call";
}

TEST_F(TonePage, ContrastMaskStyleZeroRunsTheRegistryMask) {
    // The first flag is wider than a byte: 0x102 is expected to pass as 2, and slider 360 as
    // radius 4.
    ASSERT_EQ(run({"Contrast Mask", {360}, 0, 0, {0x102}}), 1);
    // Flag byte 2 (non-zero: strong); radius 36 x (1/18) + 2 = 4.
    EXPECT_EQ(now(), expectOp("Contrast Mask", OpValues::of({{3, 2}, {4, 4.0}})));
}

// Sliders, styles, flags and colours far out of range never crash, never overflow and
// report nothing; effects that keep alpha still do.
TEST_F(TonePage, BadInputRunsSafely) {
    // The effects that must leave every pixel's alpha exactly as it was.
    const char* keepsAlpha[] = {"Brightness and Contrast", "Gamma", "Histogram Equalize", "Histogram Stretch",
                                "Histogram Equalize PHASED OUT", "Histogram Stretch PHASED OUT",
                                "Brightness Histogram Stretch HSL", "Colorize", "Adjust Color Balance", "Adjust HSL",
                                "Adjust HSV", "Duotone", "Hyper Saturation", "Negative", "Posterize", "Solarize",
                                "Threshold", "Tint"};
    // Values just outside 0 to 1000 (-1, 1001) and far outside it.
    for (int32_t v : {INT_MAX, INT_MIN, -1, 1001, 100000}) {
        for (const char* name : keepsAlpha) {
            reset();
            // Every slider, style, flag and colour gets the same bad value.
            ASSERT_EQ(run({name, {v, v, v, v, v, v}, v, v, {v, v, v, v, v, v}, v, v, v}), 1) << name << " " << v;
            const auto got = now();
            // Alpha is compared pixel by pixel against the starting bytes.
            for (size_t i = 3; i < got.size(); i += 4) ASSERT_EQ(got[i], bytes[i]) << name << " " << v;
        }
        // These three are only held to returning 1; their alpha is not checked.
        for (const char* name : {"Photo Detailer", "Grayscale", "Contrast Mask"})
            EXPECT_EQ(run({name, {v, v, v, v, v, v}, v, v, {v, v, v, v, v, v}, v, v, v}), 1) << name;
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
    // Every Tone, Colour and Mask catalogue entry with a recipe is run once more with mixed bad
    // values.
    for (const EffectEntry& e : effectCatalogue()) {
        // "Lua Filter" needs a script path; without one it reports a script error.
        if (e.family != EffectFamily::ToneColourMask || !e.recipe || std::string_view(e.name) == "Lua Filter") continue;
        // Sliders just over and under range, at 2000 and at the top; styles 99 and -7; all flags
        // set.
        EXPECT_EQ(run({e.name, {1001, -1, 2000, 0, 0, 1000}, 99, -7, {1, 1, 1, 1, 1, 1}}), 1) << e.name;
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
}

}  // namespace
