// Choosing a font through the environment and drawing text into the current layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "geometry/text.h"
#include "imaging/text_draw.h"
#include "orvcore.h"

using namespace orv;

namespace {

struct TextFixture : ::testing::Test {
    static constexpr int W = 120, H = 50;
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 16, 0);
        ASSERT_EQ(ORV_CreateLayer(1, W, H), 1);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        ORV_SetLayer(2);
        unsetenv("ORV_FONT");
        ORV_SetLastError("");
    }
    void TearDown() override {
        ORV_IPLFreeSrcBuffer32();
        ORV_DeleteImage();
        unsetenv("ORV_FONT");
    }
    static FontRecord record() {
        FontRecord r;
        ORV_GetFontRecord(&r);
        return r;
    }
    static int alpha(int x, int y) { return engine().page.layers.slots[2].pixels[(size_t(y) * W + x) * 4 + 3] >> 8; }
    // Pixels with any alpha, and whether one lies above or left of (x, y).
    static int inked(int x0, int y0, bool& outside) {
        int n = 0;
        outside = false;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (alpha(x, y)) ++n, outside |= x < x0 || y < y0;
        return n;
    }
};

}  // namespace

TEST_F(TextFixture, ChooseFontReadsThePatternAndFallsBack) {
    setenv("ORV_FONT", "DejaVu Serif:bold:pixelsize=30", 1);
    ASSERT_NE(ORV_ChooseFont(), 0);
    FontRecord r = record();
    EXPECT_STREQ(r.faceName, "DejaVu Serif");
    EXPECT_EQ(r.weight, 700);
    EXPECT_EQ(r.height, -30);
    // A point size becomes the pixel size the configuration's resolution gives.
    setenv("ORV_FONT", "DejaVu Sans:size=24", 1);
    ASSERT_NE(ORV_ChooseFont(), 0);
    r = record();
    EXPECT_EQ(r.weight, 400);
    EXPECT_LE(r.height, -24);
    EXPECT_GE(r.height, -32);
    // An unknown family falls back to a font that exists; the record names it.
    setenv("ORV_FONT", "No Such Family At All", 1);
    ASSERT_NE(ORV_ChooseFont(), 0);
    r = record();
    EXPECT_GT(std::strlen(r.faceName), 0u);
    EXPECT_LT(r.height, 0);
    unsetenv("ORV_FONT");
    EXPECT_NE(ORV_ChooseFont(), 0);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(TextFixture, TextInksOnlyBelowAndRightOfItsCorner) {
    ORV_ChooseFont();
    ORV_IPLText(0, 0, 0, 10, 5, 0, 0, 0, 0, "Hello", 0);  // no source32: nothing happens
    bool outside = false;
    EXPECT_EQ(inked(0, 0, outside), 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLText(0, 0, 0, 10, 5, 0, 0, 0, 0, "Hello", 0);
    const int n = inked(10, 5, outside);
    EXPECT_GT(n, 40);
    EXPECT_FALSE(outside);
    // Smooth edges: some pixels are partly covered.
    bool partial = false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) partial |= alpha(x, y) > 0 && alpha(x, y) < 255;
    EXPECT_TRUE(partial);
    ASSERT_TRUE(engine().page.work.src32);  // text keeps source32
}

TEST_F(TextFixture, PremultipliedDrawingMatchesStraightDrawing) {
    ORV_ChooseFont();
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLText(200, 30, 10, 4, 4, 0, 0, 0, 0, "Aj", 1);
    std::vector<uint16_t> pm(engine().page.layers.slots[2].pixels.data(), engine().page.layers.slots[2].pixels.data() + W * H * 4);
    ORV_CreateLayer(2, W, H);
    ORV_IPLText(200, 30, 10, 4, 4, 0, 0, 0, 0, "Aj", 0);
    const uint16_t* straight = engine().page.layers.slots[2].pixels.data();
    for (size_t i = 0; i < pm.size(); i += 4) {
        ASSERT_EQ(pm[i + 3], straight[i + 3]) << i / 4;
        if (pm[i + 3] >> 8 > 64) ASSERT_NEAR(pm[i] >> 8, straight[i] >> 8, 4) << i / 4;
    }
}

TEST_F(TextFixture, EmptyOddAndFarTextNeverFails) {
    ORV_IPLAllocSrcBuffer32();
    // No font chosen yet: the default face at the default size.
    ORV_IPLText(0, 0, 0, 0, 0, 0, 0, 0, 0, "x", 0);
    bool outside = false;
    EXPECT_GT(inked(0, 0, outside), 0);
    ORV_CreateLayer(2, W, H);
    for (const char* t : {static_cast<const char*>(""), "\xFF\xFE\xC0\x80\xED\xA0\x80", "\n\n\n", static_cast<const char*>(nullptr)})
        ORV_IPLText(0, 0, 0, 5, 5, 0, 0, 0, 0, t, 0);
    EXPECT_EQ(inked(0, 0, outside), 0);
    for (auto [x, y] : {std::pair{-1000, -1000}, {INT32_MAX, 0}, {0, INT32_MAX}, {INT32_MIN, INT32_MIN}, {W - 1, H - 1}})
        ORV_IPLText(0, 0, 0, x, y, 0, 0, 0, 0, "WWWW \xE2\x82\xAC \xF0\x9F\x98\x80", 0);
    // A record naming a face that is not installed falls back to an installed one.
    engine().text.font = FontRecord{};
    std::strcpy(engine().text.font.faceName, "Not Installed Anywhere");
    engine().text.font.height = INT32_MIN;
    ORV_IPLText(0, 0, 0, 0, 0, 0, 0, 0, 0, "ok", 0);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST(Utf8, CodePointsAndMalformedBytes) {
    std::vector<uint32_t> got;
    forEachCodePoint("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", [&](uint32_t c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    got.clear();
    // Overlong, surrogate, truncated and stray continuation bytes are dropped.
    forEachCodePoint("\xC0\x80\xED\xA0\x80\xE2\x82\x80\xBFz\xF0\x9F", [&](uint32_t c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<uint32_t>{0x2080, 'z'}));
}
