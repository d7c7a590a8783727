// The recipe forms on a small page, each run through a catalogue row made for the test:
// what each form loads, that a failing library step skips its load, the fault guard, and
// the releases at the end of every call.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "core/error_texts.h"
#include "core/last_error.h"
#include "effects/catalogue.h"
#include "effects/effect_processor.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "imaging/levels.h"
#include "orvcore.h"

using namespace orv;

namespace {
constexpr int W = 4, H = 3, N = W * H;

// What the test recipes below report back.
bool gStepResult = false;

EffectEntry row(const char* op, EffectRecipe recipe, EffectForm form = EffectForm::Steps) {
    return EffectEntry{"Test", EffectFamily::ToneColourMask, form, recipe, op, false, kNoMerge, 0, 0};
}

OpValues levelsInvertRed() {
    OpValues v;
    v.set(3, 0), v.set(4, 255), v.set(5, 255), v.set(6, 0), v.set(7, 1);  // output 255 down to 0: wraps to 255..255
    return v;
}

struct FormFixture : ::testing::Test {
    std::vector<uint16_t> layer;
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        layer.resize(N * 4);
        for (size_t i = 0; i < layer.size(); ++i)
            layer[i] = (i % 4 == 3) ? 0xFF00 : static_cast<uint16_t>(((i * 37 + 11) & 0xFF) << 8);
        ORV_SetLayerData(layer.data(), 2);
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }
    void TearDown() override { ORV_DeleteImage(); }
    Page& page() { return engine().page; }
    std::vector<uint16_t> layerNow() {
        const LayerRecord& l = page().layers.slots[2];
        return {l.pixels.data(), l.pixels.data() + l.pixels.size()};
    }
    const char* run(const EffectEntry& e) {
        StepReport report;
        const int32_t zeros[6] = {};
        runEffectEntry(page(), makeEffectCall("Test", 0, zeros, 0, 0, zeros, 0, 0, 0, nullptr), &e, nullptr, report);
        return report.text;
    }
    // The layer turned half a turn: pixel (x, y) comes from (W - 1 - x, H - 1 - y).
    std::vector<uint16_t> halfTurn(const std::vector<uint16_t>& px) const {
        std::vector<uint16_t> out(px.size());
        for (int p = 0; p < N; ++p)
            for (int c = 0; c < 4; ++c) out[p * 4 + c] = px[(N - 1 - p) * 4 + c];
        return out;
    }
};
}  // namespace

TEST_F(FormFixture, FaultInARecipeIsReportedAndBuffersAreStillReleased) {
    ORV_IPLAllocSrcBuffer24();
    ORV_IPLAllocDstBuffer24();
    const EffectEntry throwing = row(nullptr, [](EffectRun& r) {
        ASSERT_NE(r.scratchBlock(3, 1000), nullptr);
        throw std::runtime_error("fault");
    });
    EXPECT_STREQ(run(throwing), err::IPLImageProcess);
    EXPECT_FALSE(page().work.src24 || page().work.dst24);
    EXPECT_EQ(layerNow(), layer);
}

TEST_F(FormFixture, FailingLibraryStepSkipsItsLoad) {
    // The registry has no such operation; "Levels" does not take 3-byte pixels.
    const EffectEntry missing = row("No Such Operation", [](EffectRun& r) { gStepResult = inPlaceForm(r, {}); });
    const EffectEntry rgb = row("Levels", [](EffectRun& r) { gStepResult = rgbForm(r, levelsInvertRed(), false); });
    for (const EffectEntry* e : {&missing, &rgb}) {
        gStepResult = true;
        EXPECT_EQ(run(*e), nullptr);
        EXPECT_FALSE(gStepResult);
        EXPECT_EQ(layerNow(), layer);
        EXPECT_FALSE(page().work.src24 || page().work.dst24) << "released at the end of the call";
    }
}

// In-place and filter forms over the same operation give the same layer; the filter form
// leaves source32 as the refreshed copy (premultiplied: unchanged here, all opaque).
TEST_F(FormFixture, InPlaceAndFilterFormsLoadTheOperationsResult) {
    const Lut8 out = levelsOutputTable(255, 0);
    std::vector<uint16_t> expected = layer;
    for (size_t i = 0; i < expected.size(); i += 4) expected[i] = static_cast<uint16_t>(out[expected[i] >> 8] << 8);

    const EffectEntry inPlace = row("Levels", [](EffectRun& r) { gStepResult = inPlaceForm(r, levelsInvertRed()); });
    const EffectEntry filter = row("Levels", [](EffectRun& r) { gStepResult = filterForm(r, levelsInvertRed()); });
    for (const EffectEntry* e : {&inPlace, &filter}) {
        ORV_SetLayerData(layer.data(), 2);
        gStepResult = false;
        EXPECT_EQ(run(*e), nullptr);
        EXPECT_TRUE(gStepResult);
        EXPECT_EQ(layerNow(), expected);
    }
    const uint8_t* s = page().work.src32.data();
    for (size_t i = 0; i < layer.size(); ++i) ASSERT_EQ(s[i], layer[i] >> 8) << i;
}

TEST_F(FormFixture, ScriptFormsTurnColourAndAlphaTogether) {
    // Every third pixel transparent: the turned alpha must land where the turned colour
    // does. (The colour of a fully transparent pixel carries no meaning and is not compared.)
    for (int p = 0; p < N; p += 3) layer[p * 4 + 3] = 0;
    ORV_SetLayerData(layer.data(), 2);
    const std::vector<uint16_t> expected = halfTurn(layer);

    const EffectEntry alphaPlane = row(nullptr, [](EffectRun& r) {
        ScriptEffect turn{51, {}};
        turn.set(3, 180);
        gStepResult = alphaPlaneScriptForm(r, turn, true);
    });
    gStepResult = false;
    EXPECT_EQ(run(alphaPlane), nullptr);
    EXPECT_TRUE(gStepResult);
    const auto now = layerNow();
    for (int p = 0; p < N; ++p)
        for (int c = expected[p * 4 + 3] ? 0 : 3; c < 4; ++c) EXPECT_EQ(now[p * 4 + c], expected[p * 4 + c]) << p;

    // An unknown script id fails the run: nothing is loaded.
    const EffectEntry unknown = row(nullptr, [](EffectRun& r) {
        const ScriptEffect bad{9999, {}};
        gStepResult = scriptForm(r, std::span<const ScriptEffect>(&bad, 1)) || alphaPlaneScriptForm(r, bad, false);
    });
    ORV_SetLayerData(layer.data(), 2);
    EXPECT_EQ(run(unknown), nullptr);
    EXPECT_FALSE(gStepResult);
    EXPECT_EQ(layerNow(), layer);
}

TEST_F(FormFixture, MergeStepBlendsDestinationIntoTheLayer) {
    const EffectEntry merge = row(nullptr, [](EffectRun& r) {
        for (int p = 0; p < N; ++p) {
            uint8_t* d = r.D() + p * 4;
            d[0] = 200, d[1] = 100, d[2] = 50, d[3] = 255;
        }
        mergeStep(r, r.D(), 0, 255);
    });
    EXPECT_EQ(run(merge), nullptr);
    const auto now = layerNow();
    for (int p = 0; p < N; ++p) {
        EXPECT_NEAR(now[p * 4], 200 << 8, 0x200) << p;
        EXPECT_NEAR(now[p * 4 + 2], 50 << 8, 0x200) << p;
    }
}

TEST(TileForm, RepeatsTheTileFromTheOrigin) {
    RgbaImage tile;
    tile.resize(3, 2);
    for (size_t i = 0; i < tile.rgba.size(); ++i) tile.rgba[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> page(5 * 3 * 4, 0xEE);
    tileOver(page.data(), 5, 3, tile);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(page[(y * 5 + x) * 4 + c], tile.row(y % 2)[(x % 3) * 4 + c]) << x << "," << y;
    tileOver(page.data(), 5, 3, RgbaImage{});  // an empty tile never loops
}

TEST_F(FormFixture, TileFormRendersTheScriptAndMakesItOpaque) {
    const std::string path = ::testing::TempDir() + "effects_tile_script.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("orv-image-script 1\nsize 3 2\nfill 10 20 30 40\n", f);
    std::fclose(f);
    static std::string sPath;
    sPath = path;
    const EffectEntry tile = row(nullptr, [](EffectRun& r) {
        r.call.scriptPath = sPath.c_str();
        gStepResult = tileForm(r, r.D());
    });
    EXPECT_EQ(run(tile), nullptr);
    EXPECT_TRUE(gStepResult);
    const uint8_t* d = page().work.dst32.data();
    for (int p = 0; p < N; ++p) {
        const uint8_t want[4] = {10, 20, 30, 255};
        for (int c = 0; c < 4; ++c) ASSERT_EQ(d[p * 4 + c], want[c]) << p;
    }
    std::remove(path.c_str());
    sPath = "/no/such/script";
    EXPECT_EQ(run(tile), nullptr);
    EXPECT_FALSE(gStepResult);
}
