// The effect processor through its export: which buffers a call needs and releases, whole-
// name matching, the parameter block, and the recipes built on the imaging registry and the
// mask makers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "effects/effect_processor.h"
#include "imaging/levels.h"
#include "orvcore.h"

using namespace orv;

namespace {
constexpr int W = 4, H = 3;

struct Effect {
    const char* name;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
    int32_t red = 0, green = 0, blue = 0;
};

int32_t run(const Effect& e) {
    const int32_t* s = e.sliders;
    const int32_t* f = e.flags;
    return ORV_IPLImageProcess(0, e.name, 0, s[0], s[1], s[2], s[3], s[4], s[5], e.style1, e.style2, f[0], f[1], f[2],
                               f[3], f[4], f[5], e.red, e.green, e.blue, "");
}

struct EffectFixture : ::testing::Test {
    std::vector<uint16_t> layer;
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        layer.resize(W * H * 4);
        for (size_t i = 0; i < layer.size(); ++i)
            layer[i] = (i % 4 == 3) ? 0xFFFF : static_cast<uint16_t>((i * 0x1357 + 0x2468) & 0xFFFF);
        ORV_SetLayerData(layer.data(), 2);
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        ORV_SetLastError("");
    }
    void TearDown() override { ORV_DeleteImage(); }
    std::vector<uint16_t> layerNow() const {
        const LayerRecord& l = engine().page.layers.slots[2];
        return {l.pixels.data(), l.pixels.data() + l.pixels.size()};
    }
    WorkBuffers& work() { return engine().page.work; }
};
}  // namespace

TEST_F(EffectFixture, UnknownNameChangesNothingAndReleases24BitBuffers) {
    ORV_IPLAllocSrcBuffer24();
    ORV_IPLAllocDstBuffer24();
    ASSERT_TRUE(work().src24 && work().dst24);
    for (const char* name : {"No Such Effect", "levels", "Levels ", ""}) {
        ORV_IPLAllocSrcBuffer24();
        EXPECT_EQ(run({name, {0, 1000}}), 1) << name;
        EXPECT_EQ(layerNow(), layer) << name;
        EXPECT_FALSE(work().src24) << name;
        EXPECT_FALSE(work().dst24) << name;
    }
    EXPECT_EQ(run({nullptr}), 1);  // a null name is no name
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(EffectFixture, MissingWorkBufferRunsNothingAndReturnsZero) {
    ORV_IPLAllocSrcBuffer24();
    ORV_IPLFreeDstBuffer32();
    Effect levels{"Levels", {0, 500, 0, 1000}, 0, 0, {1, 1, 1, 0}};
    EXPECT_EQ(run(levels), 0);
    EXPECT_EQ(layerNow(), layer);
    EXPECT_TRUE(work().src24) << "the 24-bit pair is left as it is";

    ORV_IPLAllocDstBuffer32();
    ORV_IPLFreeSrcBuffer32();
    EXPECT_EQ(run(levels), 0);
    EXPECT_EQ(layerNow(), layer);
}

TEST(EffectCallBlock, DerivesPctAndColourWord) {
    const int32_t sliders[6] = {1000, 0, 500, 1, -5, INT_MAX};
    const int32_t flags[6] = {};
    const EffectCall c = makeEffectCall("Levels", 7, sliders, 1, 2, flags, 255, 0, 0, nullptr);
    EXPECT_EQ(c.pct[0], 100.0f);
    EXPECT_EQ(c.pct[1], 0.0f);
    EXPECT_EQ(c.pct[2], 50.0f);
    EXPECT_EQ(c.pct[3], static_cast<float>(0.1));
    EXPECT_EQ(c.pct[5], static_cast<float>(INT_MAX * 0.1));
    EXPECT_EQ(c.effectColor, 0x0000FFu);
    EXPECT_EQ(c.rawValue, 7);
}

// Levels over red, green and blue: the input table then the output table, alpha left alone;
// the weighted load writes each result byte back as byte << 8.
TEST_F(EffectFixture, LevelsMapsChosenChannelsThroughBothTables) {
    struct Row { int32_t s1, s2, s3, s4; int32_t flags[4]; };
    for (Row r : {Row{0, 1000, 0, 1000, {1, 1, 1, 0}}, Row{300, 300, 0, 1000, {1, 0, 1, 0}},
                  Row{200, 800, 900, 100, {0, 0x101, 0, 0}}, Row{0, 1000, 0, 1000, {0, 0, 0, 0}}}) {
        ORV_SetLayerData(layer.data(), 2);
        ASSERT_EQ(run({"Levels", {r.s1, r.s2, r.s3, r.s4}, 0, 0, {r.flags[0], r.flags[1], r.flags[2], r.flags[3]}}), 1);
        const Lut8 in = levelsInputTable(static_cast<uint8_t>(static_cast<int>(r.s1 * 0.1f * 2.559)),
                                         static_cast<uint8_t>(static_cast<int>(r.s2 * 0.1f * 2.559)));
        const Lut8 out = levelsOutputTable(static_cast<uint8_t>(static_cast<int>(r.s3 * 0.1f * 2.559)),
                                           static_cast<int>(r.s4 * 0.1f * 2.559));
        const auto now = layerNow();
        for (size_t i = 0; i < layer.size(); ++i) {
            const uint8_t b = static_cast<uint8_t>(layer[i] >> 8);
            const bool chosen = (r.flags[i % 4] & 0xFF) != 0;
            ASSERT_EQ(now[i], (chosen ? out[in[b]] : b) << 8) << "value " << i << " of row " << r.s1 << "," << r.s2;
        }
    }
    EXPECT_FALSE(work().src24 || work().dst24);
}

// Sliders far outside 0..1000 must not overflow any conversion.
TEST_F(EffectFixture, ExtremeSlidersRunSafely) {
    for (int32_t v : {INT_MAX, INT_MIN, -1}) {
        EXPECT_EQ(run({"Levels", {v, v, v, v, v, v}, v, v, {1, 1, 1, 1, 1, 1}, v, v, v}), 1);
        EXPECT_EQ(run({"Mask Generate HSL", {v, v, v, v, v, v}, v, v, {1}, v, v, v}), 1);
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// Mask Generate HSL selects from source32 as it stands: pure red pixels against pure blue.
TEST_F(EffectFixture, MaskGenerateHslSelectsTheHslRange) {
    for (size_t p = 0; p < layer.size(); p += 4) {
        const bool red = (p / 4) % 2 == 0;
        layer[p] = red ? 0xFF00 : 0, layer[p + 1] = 0, layer[p + 2] = red ? 0 : 0xFF00, layer[p + 3] = 0xFF00;
    }
    ORV_SetLayerData(layer.data(), 2);
    ORV_IPLUpdateSrcBuffer32();
    const Buffer<uint16_t>& mask = engine().page.mask;

    ORV_ClearMask(30000, 30000, 30000);
    const uint16_t before = mask[0];
    // Hue 0, saturation 100 %, lightness 50 %, tight tolerances; style1 1: strength 0.
    const Effect redRange{"Mask Generate HSL", {0, 10, 1000, 50, 500, 50}, 1};
    ASSERT_EQ(run(redRange), 1);
    for (size_t i = 0; i < size_t(W * H); ++i) EXPECT_EQ(mask[i], i % 2 == 0 ? 65280 : before) << i;

    ORV_ClearMask(0, 0, 0);
    const uint16_t cleared = mask[1];
    ORV_ClearMask(30000, 30000, 30000);
    Effect full = redRange;
    full.style1 = 0;    // full strength: writes 0
    full.flags[0] = 1;  // clears the mask first
    ASSERT_EQ(run(full), 1);
    for (size_t i = 0; i < size_t(W * H); ++i) EXPECT_EQ(mask[i], i % 2 == 0 ? 0 : cleared) << i;
    EXPECT_EQ(layerNow(), layer) << "the layer is not touched";
}

// A current layer larger than the page takes the result only where the page lies; nothing
// is read from past the page-sized work buffers.
TEST_F(EffectFixture, LayerLargerThanThePageLoadsOnlyThePageArea) {
    constexpr int LW = W + 3, LH = H + 2;
    ASSERT_EQ(ORV_CreateLayer(3, LW, LH), 1);
    LayerRecord& big = engine().page.layers.slots[3];
    for (size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = (i % 4 == 3) ? 0xFF00 : 0x4000;
    const std::vector<uint16_t> before(big.pixels.data(), big.pixels.data() + big.pixels.size());
    ORV_SetLayer(3);
    ORV_IPLUpdateSrcBuffer32();
    ORV_EnableMask(0);  // an unweighted load: only the buffer's size limits it
    // Levels with the output table running 255 down to 0 over red: 0x40 becomes 0xBF.
    ASSERT_EQ(run({"Levels", {0, 1000, 1000, 0}, 0, 0, {1}}), 1);
    for (int y = 0; y < LH; ++y)
        for (int x = 0; x < LW; ++x) {
            const size_t i = (static_cast<size_t>(y) * LW + x) * 4;
            const bool onPage = x < W && y < H;
            const uint16_t red = onPage ? uint16_t(levelsOutputTable(255, 0)[0x40] << 8) : before[i];
            ASSERT_EQ(big.pixels[i], red) << x << "," << y;
            ASSERT_EQ(big.pixels[i + 1], before[i + 1]) << x << "," << y;
        }
}

// A new page clears the current layer but keeps its number. Every effect, drawing and
// geometry step must then find no target: it changes no layer and no work buffer, reports
// nothing, and an effect returns 0. The number alone would point at slot 2 (or, once its
// layer is recreated, at a fresh one) and the background below it.
TEST(NoCurrentLayer, EveryStepDoesNothing) {
    ORV_CreateImage(nullptr, W, H, 8, 0);
    ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
    ORV_SetLayer(2);
    ORV_CreateImage(nullptr, W, H, 8, 0);
    ASSERT_EQ(ORV_GetLayerNum(), 2);
    std::vector<uint16_t> pattern(W * H * 4);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint16_t>(i * 0x0F31 + 0x1234);
    for (int slot : {1, 2}) {
        ASSERT_EQ(ORV_CreateLayer(slot, W, H), 1);
        ORV_SetLayerOptions(slot, 1, 0, 100, "Normal");
        ORV_SetLayerData(pattern.data(), slot);
    }
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    WorkBuffers& work = engine().page.work;
    for (size_t i = 0; i < work.src32.size(); ++i) work.src32[i] = uint8_t(i * 7), work.dst32[i] = uint8_t(i * 13);
    const std::vector<uint8_t> src(work.src32.data(), work.src32.data() + work.src32.size());
    const std::vector<uint8_t> dst(work.dst32.data(), work.dst32.data() + work.dst32.size());
    ORV_SetLastError("");

    auto unchanged = [&](const std::string& step) {
        EXPECT_EQ(engine().page.layers.currentLayer, nullptr) << step;
        for (int slot : {1, 2}) {
            const LayerRecord& l = engine().page.layers.slots[slot];
            EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), l.pixels.data())) << step << ": layer " << slot;
        }
        ASSERT_TRUE(work.src32 && work.dst32) << step << ": a work buffer was released";
        EXPECT_TRUE(std::equal(src.begin(), src.end(), work.src32.data())) << step << ": source32";
        EXPECT_TRUE(std::equal(dst.begin(), dst.end(), work.dst32.data())) << step << ": destination32";
        EXPECT_STREQ(ORV_GetLastError(), "") << step;
    };
    for (const char* name : {"Blur", "Levels", "Horizontal Flip", "Glow", "Lines", "Stretch", "Patternizer",
                             "Drop Shadow", "Negative", "Lua Filter", "Sharpen", "Hue/Saturation"}) {
        EXPECT_EQ(run({name, {500, 700, 300, 900, 200, 600}, 1, 1, {1, 1, 0, 0, 0, 0}, 200, 40, 30}), 0) << name;
        unchanged(name);
    }
    const struct {
        const char* name;
        void (*step)();
    } steps[] = {
        {"rectangle", [] { ORV_IPLRectangle(255, 0, 0, 0, 0, W, H, 100); }},
        {"ellipse", [] { ORV_IPLEllipse(255, 0, 0, 0, 0, W, H, 100); }},
        {"gradient", [] { ORV_IPLGradient(255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 2, 0, 0, W, H, "Linear"); }},
        {"flood fill", [] { ORV_IPLFloodFill(9, 9, 9, 1, 1, 50000, "Paint Non-connected"); }},
        {"text", [] { ORV_IPLText(255, 0, 0, 0, 0, 0, 0, 0, 0, "Hi", 1); }},
        {"push warp", [] { ORV_WarpPointToPoint(1, 1, 3, 2); }},
        {"photo pop", [] { ORV_IPLPhotoPop(500, 80.0, 1); }},
        {"displacement bump", [] { ORV_IPLDisplacementBummp("", 5.0, 0); }},
        {"pan", [] { ORV_IPLPan(2, 1, 0, 0, 0, 0, 0, 1); }},
        {"pan with colour edge", [] { ORV_IPLPan(-1, 2, 3, 10, 20, 30, 255, 0); }},
    };
    for (const auto& s : steps) {
        s.step();
        unchanged(s.name);
    }
    ORV_DeleteImage();
}
