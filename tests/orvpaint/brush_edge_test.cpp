// The host's brushes draw clean, anti-aliased stroke edges at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "brushes.h"
#include "orvcore.h"
#include "paint_script.h"
#include "played_layer.h"
#include "player.h"

using namespace orvpaint;
using namespace brushkit;

namespace {

constexpr int kW = 400, kH = 300, kY = 150;

// Plays body on a fresh page and returns layer 2's 16-bit alpha plane.
std::vector<uint16_t> layerAlpha(const std::string& body, std::string& error) {
    const std::vector<uint16_t> px = playedLayer("1554\nRandomSeed\n7\n" + body + "ScriptEnd\n", kW, kH, 2, error);
    std::vector<uint16_t> alpha;
    for (size_t i = 0; i < px.size(); i += 4) alpha.push_back(px[i + 3]);
    return alpha;
}

std::string stroke(int brush, int size) {
    return "SelectBrush\n" + std::to_string(brush) + "\n" + std::to_string(size) + "\n0\nLine2\n100\n" +
           std::to_string(kY) + "\n300\n" + std::to_string(kY) + "\n";
}

}  // namespace

// Along a column from the stroke's middle out past its edge, some pixels lie between fully
// covered and untouched: a rim, not a stair. The eraser cuts its stroke out of a wider band.
TEST(BrushEdge, EveryBrushHasAnAntiAliasedRimAtEverySize) {
    for (int brush = 0; brush < brushCount(); ++brush)
        for (int size : {4, 24, 200}) {
            SCOPED_TRACE(std::string(brushPreset(brush)->name) + " size " + std::to_string(size));
            const bool erase = brushPreset(brush)->erase;
            std::string error;
            const auto a = layerAlpha((erase ? stroke(0, 256) : "") + stroke(brush, size), error);
            ASSERT_FALSE(a.empty()) << error;
            int partial = 0, outside = 0;
            for (int y = kY; y <= kY + size / 2 + 8; ++y) {
                // 8-bit levels: merging the paint layer may leave a full pixel at 65534.
                const int v = a[static_cast<size_t>(y) * kW + 200] >> 8;
                const int cover = erase ? 255 - v : v;
                if (cover == 0) ++outside;
                else if (cover != 255) ++partial;
            }
            EXPECT_GT(partial, 0);
            EXPECT_GT(outside, 0);  // the line does cross the edge
        }
}

TEST(BrushEdge, RimIsAboutTwoShapePixelsOrTheBrushsOwn) {
    struct Case { uint8_t own; int32_t dab; uint8_t want; };
    for (const Case& c : {Case{0, 4, 255}, Case{0, 24, 43}, Case{0, 200, 5}, Case{0, 1000, 1}, Case{0, 1, 255},
                          Case{160, 24, 160}, Case{0, 0, 255}})
        EXPECT_EQ(rimSoftness(c.own, c.dab), c.want) << int(c.own) << " " << c.dab;
}

// Sizes run up to the engine's widest dab, 999 pixels; larger ones are refused with the line.
TEST(BrushEdge, SizesReachTheEnginesLargestDab) {
    std::string error;
    const int32_t w = 1000;
    const std::vector<uint16_t> px =
        playedLayer("1554\nSelectBrush\n0\n999\n100\nDab\n500\n500\n1\nScriptEnd\n", w, w, 2, error);
    ASSERT_FALSE(px.empty()) << error;
    const auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    EXPECT_GE(alpha(500, 500), 65534);  // merging the paint layer may truncate to 65534
    EXPECT_GE(alpha(500, 20), 65534);   // 480 above the centre: inside a 999-pixel dab
    EXPECT_GE(alpha(20, 500), 65534);
    EXPECT_EQ(alpha(30, 30), 0);        // the corner of its box stays clear

    EXPECT_TRUE(playedLayer("1554\nSetBrushSize\n1000\nScriptEnd\n", w, w, 2, error).empty());
    EXPECT_NE(error.find("2: SetBrushSize value 1000 is outside 1..999"), std::string::npos) << error;
}

// Re-drawing the shape for a dab's rim re-seeds the engine's random sequence, so the colour
// jitter brush keeps one rim through pressure changes: its dabs still vary in colour.
TEST(BrushEdge, PressureChangesKeepTheColourJitterRandom) {
    std::string body = "SelectBrush\n7\n16\n100\nSetColor\n128\n128\n128\n";
    for (int i = 0; i < 8; ++i) body += "Dab\n" + std::to_string(20 + i * 40) + "\n150\n" + (i % 2 ? "0.7" : "0.5") + "\n";
    std::string error;
    const int32_t w = kW;
    const std::vector<uint16_t> px = playedLayer("1554\nRandomSeed\n7\n" + body + "ScriptEnd\n", w, kH, 2, error);
    ASSERT_FALSE(px.empty()) << error;
    std::vector<uint16_t> reds;
    for (int i = 0; i < 8; ++i) reds.push_back(px[(static_cast<size_t>(150) * w + 20 + i * 40) * 4]);
    std::sort(reds.begin(), reds.end());
    EXPECT_GT(std::unique(reds.begin(), reds.end()) - reds.begin(), 3);
}
