// The dab painter: the specialised loop against the literal one, and the painter's rules
// on small fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <set>
#include <string>

#include "core/buffer.h"
#include "core/fixed_point.h"
#include "brush/dab.h"
#include "brush/mix_mode_table.h"
#include "api/engine_record.h"
#include "composite/blend_modes.h"
#include "cpu_paths.h"
#include "orvcore.h"

using namespace orv;

namespace {

constexpr int W = 48, H = 40, B = 32;

struct DabPage : ::testing::Test {
    void SetUp() override {
        engine().brush.settings = BrushSettings{};  // settings outlive pages; start each test clean
        ORV_SetRandomSeed(99);
        ORV_CreateImage(nullptr, W, H, B, 0);
        ORV_CreateLayer(1, W, H);
        ORV_CreateLayer(2, W, H);
        ORV_SetLayer(2);
        ORV_SetSize(9);
        ORV_SetAlpha(100);
        ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "", "", 0);
    }
    void TearDown() override {
        ORV_DeletePaintLayer();
        ORV_DeleteImage();
    }
    BrushSettings& b() { return engine().brush.settings; }
    uint16_t* px(int layer, int x, int y) { return engine().page.layers.slots[layer].pixels.data() + (y * W + x) * 4; }
    void fill(int layer, uint16_t r, uint16_t g, uint16_t bl, uint16_t a) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint16_t* p = px(layer, x, y);
                p[0] = r, p[1] = g, p[2] = bl, p[3] = a;
            }
    }
};

std::vector<uint16_t> copyOf(const Buffer<uint16_t>& b) { return {b.data(), b.data() + b.size()}; }

// Everything a dab may change, so the two loops can start from the same state.
struct DabSnapshot {
    std::vector<uint16_t> layer, paint, blend, mask;
    EngineRandom random;
    BrushSettings settings;
    GritCursor grit;
    DirtyRect dirty;
    explicit DabSnapshot(EngineState& s)
        : layer(copyOf(s.page.layers.slots[2].pixels)), blend(copyOf(s.brush.blendBuffer)), mask(copyOf(s.page.mask)),
          random(s.brush.random), settings(s.brush.settings), grit(s.brush.currentGrit), dirty(s.undo.dirtyRect) {
        if (s.brush.paintLayer.present()) paint = copyOf(s.brush.paintLayer.pixels);
    }
    void restore(EngineState& s) const {
        std::memcpy(s.page.layers.slots[2].pixels.data(), layer.data(), layer.size() * 2);
        std::memcpy(s.brush.blendBuffer.data(), blend.data(), blend.size() * 2);
        std::memcpy(s.page.mask.data(), mask.data(), mask.size() * 2);
        if (!paint.empty()) std::memcpy(s.brush.paintLayer.pixels.data(), paint.data(), paint.size() * 2);
        s.brush.random = random;
        s.brush.settings = settings;
        s.brush.currentGrit = grit;
        s.undo.dirtyRect = dirty;
    }
    bool operator==(const DabSnapshot& o) const {
        return layer == o.layer && paint == o.paint && blend == o.blend && mask == o.mask && random.state == o.random.state &&
               grit == o.grit && settings.drawingLength == o.settings.drawingLength;
    }
};

}  // namespace

// Seeded random pages, pickup buffers, masks, textures and settings: the specialised loop
// paints exactly what the literal one paints, on every instruction-set path.
TEST_F(DabPage, FastLoopMatchesLiteralLoop) {
    orv::testing::onEveryCpuPath([&](CpuPath) {
        EngineState& s = engine();
        EngineRandom rnd;
        rnd.seed(2024);
        auto pick = [&](int n) { return rnd.next() % n; };
        auto value16 = [&] {
            switch (pick(4)) {
                case 0: return 0;
                case 1: return 65535;
                default: return (rnd.next() << 1) | pick(2);
            }
        };
        const int modes[] = {0, 10, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 100, 249, 250, 251, 252,
                             253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 295, 340, 500};
        ORV_SetColorBanks(10, 20, 30, 200, 100, 50, 255, 0, 128, 7, 7, 7);
        ORV_SetTool(1.0f, 3, 100, 150, 80, 0, 2, 0, 0, 0, 0, 0, 0, "", "", 0);
        for (int iter = 0; iter < 600; ++iter) {
            for (size_t i = 0; i < s.page.layers.slots[2].pixels.size(); ++i) s.page.layers.slots[2].pixels[i] = static_cast<uint16_t>(value16());
            for (size_t i = 0; i < s.brush.blendBuffer.size(); ++i) s.brush.blendBuffer[i] = static_cast<uint16_t>(value16());
            for (size_t i = 0; i < s.page.mask.size(); ++i) s.page.mask[i] = static_cast<uint16_t>(pick(3) ? 65535 : value16());
            for (size_t i = 0; i < s.brush.shapeBuffer.size(); ++i) s.brush.shapeBuffer[i] = static_cast<uint16_t>(value16());
            s.page.maskActive = pick(2);
            if (pick(3) == 0) {
                s.page.texture.allocate(W * H);
                for (size_t i = 0; i < W * H; ++i) s.page.texture[i] = static_cast<uint8_t>(pick(3) ? 255 : pick(256));
            } else {
                s.page.texture.release();
            }
            if (pick(3) == 0) ORV_CreatePaintLayer(100, "Normal");
            else ORV_DeletePaintLayer();
            ORV_SetSize(1 + pick(B));
            if (pick(2)) ORV_SetScaleSize(1 + pick(b().brushSize));
            ORV_SetMixMode(modes[pick(std::size(modes))], pick(257));
            ORV_SetAlpha(pick(3) ? 100 : pick(100));
            ORV_SetBlendStrength(pick(2) ? 0 : 1 + pick(256));
            ORV_SetBlendPrimaryColorStrength(pick(2) ? 0 : 1 + pick(256));
            ORV_SetBlendRemix(pick(2));
            ORV_SetColorVary(pick(3) ? 0 : pick(40));
            ORV_SetPixColorVary(pick(3) ? 0 : 1 + pick(300));
            ORV_SetPixLumVary(pick(3) ? 0 : 1 + pick(256));
            ORV_SetImageBrushMode(pick(4) == 0);
            ORV_SetSolidBrushMode(pick(4) == 0);
            ORV_SetRotateBrushMode(pick(3) == 0, pick(360));
            ORV_SetAlphaLocked(pick(4) == 0);
            ORV_SetColorLocked(pick(4) == 0);
            ORV_SetBlobLocked(pick(4) == 0);
            ORV_SetAlphaLevel(pick(4) == 0 ? value16() : 0);
            ORV_SetDensity(pick(257));
            b().gritCellSize = pick(2) ? 3 : 0;
            if (pick(4) == 0) ORV_SetEraseModeOn();
            if (pick(4) == 0) ORV_TempDisableBlend();
            b().drawingLength = pick(2);
            const int x = static_cast<int>(pick(W + 20)) - 10, y = static_cast<int>(pick(H + 20)) - 10;
            const int r = value16(), g = value16(), bl = value16();

            const DabSnapshot before(s);
            drawDabGrit(s.page, s.brush, x, y, r, g, bl, DabLoop::Literal);
            const DabSnapshot literal(s);
            before.restore(s);
            drawDabGrit(s.page, s.brush, x, y, r, g, bl, DabLoop::Fast);
            const DabSnapshot fast(s);
            ASSERT_TRUE(literal == fast) << "iteration " << iter << " mode " << before.settings.mixMode;
        }
    });
}

namespace {

// A page whose width is no multiple of eight and whose brush buffers take the widest dab.
constexpr int EW = 45, EH = 37, EB = 999;

struct EdgeDabPage : ::testing::Test {
    void SetUp() override {
        engine().brush.settings = BrushSettings{};
        ORV_SetRandomSeed(5);
        ORV_CreateImage(nullptr, EW, EH, EB, 0);
        ORV_CreateLayer(1, EW, EH);
        ORV_CreateLayer(2, EW, EH);
        ORV_SetLayer(2);
        ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "", "", 0);
    }
    void TearDown() override { ORV_DeleteImage(); }
};

}  // namespace

// Dabs the vector rows take (one working colour, no pickup, no pixel variation) at the edges
// of their ranges: sizes 1, 2, odd, a multiple of eight and one either side, 999; centres on
// and beyond the page edges; every mix mode with a vector row and some without; targets
// transparent, partial, 0xFF00, 0xFFFF and mixed; masks fully or partly selected or off;
// texture, grit, opacity, solid mode, a smaller footprint and the write protections. The
// specialised loop paints what the literal loop paints, on every path.
TEST_F(EdgeDabPage, VectorRowsMatchLiteralLoopAtTheEdges) {
    EngineState& s = engine();
    const int sizes[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 24, 31, 33, 64, 999};
    const int modes[] = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 47, 48, 252, 340, 100};
    const uint16_t alphas[] = {0, 0xFF00, 0xFFFF};
    orv::testing::onEveryCpuPath([&](CpuPath) {
        EngineRandom rnd;
        rnd.seed(77);
        auto pick = [&](int n) { return static_cast<int>(rnd.next() % n); };
        auto value16 = [&] { return static_cast<uint16_t>(pick(4) == 0 ? 65535 : (rnd.next() << 1) | pick(2)); };
        for (size_t i = 0; i < s.brush.shapeBuffer.size(); ++i)
            s.brush.shapeBuffer[i] = static_cast<uint16_t>(pick(5) == 0 ? 0 : pick(2) ? 65535 : value16());
        for (int iter = 0; iter < 500; ++iter) {
            const int size = sizes[pick(std::size(sizes))];
            ORV_SetSize(size);
            if (pick(5) == 0) ORV_SetScaleSize(1 + pick(size));
            const int edgesX[] = {-size / 2 - 1, -size / 2, 0, 1, EW - 1, EW, EW + size / 2, pick(EW)};
            const int edgesY[] = {-size / 2 - 1, -size / 2, 0, 1, EH - 1, EH, EH + size / 2, pick(EH)};
            const int x = edgesX[pick(std::size(edgesX))], y = edgesY[pick(std::size(edgesY))];
            const int alphaKind = pick(5);  // 0..2: one value, 3: random partial, 4: mixed per pixel
            Buffer<uint16_t>& layer = s.page.layers.slots[2].pixels;
            for (size_t i = 0; i < layer.size(); i += 4) {
                for (int c = 0; c < 3; ++c) layer[i + c] = value16();
                const int k = alphaKind == 4 ? pick(4) : alphaKind;
                layer[i + 3] = k < 3 ? alphas[k] : static_cast<uint16_t>(1 + pick(65534));
            }
            switch (pick(3)) {
                case 0: s.page.mask.fillBytes(0xFF), s.page.maskActive = 1; break;  // fully selected
                case 1:
                    for (size_t i = 0; i < s.page.mask.size(); ++i)
                        s.page.mask[i] = static_cast<uint16_t>(pick(2) ? 65535 : pick(3) ? value16() : 0);
                    s.page.maskActive = 1;
                    break;
                default: s.page.maskActive = 0;
            }
            if (pick(3) == 0) {
                s.page.texture.allocate(EW * EH);
                for (size_t i = 0; i < EW * EH; ++i) s.page.texture[i] = static_cast<uint8_t>(pick(2) ? 255 : pick(256));
            } else {
                s.page.texture.release();
            }
            ORV_SetMixMode(modes[pick(std::size(modes))], pick(257));
            ORV_SetAlpha(pick(2) ? 100 : pick(100));
            ORV_SetSolidBrushMode(pick(6) == 0);
            ORV_SetDensity(pick(257));
            s.brush.settings.gritCellSize = pick(3) == 0 ? 3 : 0;
            s.brush.settings.drawingLength = pick(2);
            ORV_SetRotateBrushMode(pick(8) == 0, pick(360));
            ORV_SetAlphaLocked(pick(8) == 0);
            ORV_SetColorLocked(pick(8) == 0);
            ORV_SetBlobLocked(pick(8) == 0);
            ORV_SetAlphaLevel(pick(8) == 0 ? value16() : 0);
            if (pick(8) == 0) ORV_SetEraseModeOn();
            const int r = value16(), g = value16(), bl = value16();

            const std::vector<uint16_t> start(layer.data(), layer.data() + layer.size());
            const EngineRandom random = s.brush.random;
            const BrushSettings settings = s.brush.settings;
            const GritCursor gritAt = s.brush.currentGrit;
            drawDabGrit(s.page, s.brush, x, y, r, g, bl, DabLoop::Literal);
            const std::vector<uint16_t> literal(layer.data(), layer.data() + layer.size());
            const uint32_t literalRandom = s.brush.random.state;
            std::memcpy(layer.data(), start.data(), start.size() * 2);
            s.brush.random = random, s.brush.settings = settings, s.brush.currentGrit = gritAt;
            drawDabGrit(s.page, s.brush, x, y, r, g, bl, DabLoop::Fast);
            ASSERT_EQ(s.brush.random.state, literalRandom) << "iteration " << iter;
            for (size_t i = 0; i < literal.size(); ++i)
                ASSERT_EQ(literal[i], layer[i]) << std::hex << "iteration " << std::dec << iter << " size " << size << " at ("
                                                << x << ", " << y << ") mode " << settings.mixMode << " channel " << i % 4
                                                << " of pixel (" << (i / 4) % EW << ", " << i / 4 / EW << ")";
        }
    });
}

// Page-sized buffers come aligned for huge pages; small ones from the heap. Sizes above the
// machine's memory are still refused before any allocation.
TEST(Buffers, LargeBuffersAlignedAndOversizedOnesRefused) {
    Buffer<uint16_t> large, small;
    large.allocateZeroed(kLargeBufferBytes / 2 + 3);
    small.allocateZeroed(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large.data()) % kLargeBufferBytes, 0u);
    EXPECT_EQ(large[kLargeBufferBytes / 2 + 2], 0);
    EXPECT_EQ(small.size(), 100u);
    Buffer<uint8_t> empty;
    empty.allocate(0);
    EXPECT_TRUE(empty);
    Buffer<uint8_t> huge;
    EXPECT_THROW(huge.allocate(maxBufferBytes() + 1), std::bad_alloc);
    EXPECT_FALSE(huge);
    Buffer<uint16_t> moved = std::move(large);
    EXPECT_EQ(moved.size(), kLargeBufferBytes / 2 + 3);
}

TEST_F(DabPage, ColourLowByteDroppedAndTransparentAndOpaqueTargets) {
    fill(2, 0, 0, 0, 0);
    ORV_DrawDabGrit(20, 20, 0x12FF, 0x00FF, 0xFFFF);
    const uint16_t* p = px(2, 20, 20);
    EXPECT_EQ(p[0], 0x1200);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0xFF00);
    EXPECT_EQ(p[3], (65535u * 65535u) >> 16);  // (V x A') >> 16 at full coverage
    fill(2, 1000, 2000, 3000, 65535);
    ORV_DrawDabGrit(20, 20, 0xFF00, 0, 0);
    EXPECT_EQ(px(2, 20, 20)[3], 65535);
}

TEST_F(DabPage, FootprintOutsideThePageGrowsTheRectangleOnly) {
    engine().undo.dirtyRect.setEmpty(W, H);
    ORV_DrawDabGrit(-9, -9, 0xFF00, 0, 0);
    const DirtyRect& r = engine().undo.dirtyRect;
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, 0);
    ORV_DrawDabGrit(10, 12, 0xFF00, 0, 0);
    EXPECT_EQ(r.x1, 10 - 4 + 9);
    EXPECT_EQ(r.y1, 12 - 4 + 9);
}

// The rectangle a dab returns is what the undo history grows by: the clipped footprint,
// kept even when it holds no pixels, or none when nothing could be painted.
TEST_F(DabPage, DabsReturnTheirChangedRectangle) {
    Page& page = engine().page;
    BrushState& brush = engine().brush;
    EXPECT_EQ(drawDabGrit(page, brush, 10, 12, 0, 0, 0), (PixelRect{6, 8, 15, 17}));
    EXPECT_EQ(drawDabGrit(page, brush, -9, -9, 0, 0, 0), (PixelRect{0, 0, -4, -4}));
    EXPECT_EQ(drawDabGrit(page, brush, W, H - 1, 0, 0, 0), (PixelRect{W - 4, H - 5, W, H}));
    ORV_SetMaskMakerOn();
    EXPECT_EQ(drawDabGrit(page, brush, 10, 12, 0, 0, 0), (PixelRect{6, 8, 15, 17}));
    EXPECT_EQ(drawDabGritMask(page, brush, 1, 1), (PixelRect{0, 0, 6, 6}));
    b().brushSize = B + 1;  // a brush larger than its buffers paints nothing
    EXPECT_TRUE(drawDabGritMask(page, brush, 10, 12).isNone());
    b().maskMakerOn = 0;
    EXPECT_TRUE(drawDabGrit(page, brush, 10, 12, 0, 0, 0).isNone());
    engine().undo.dirtyRect.setEmpty(W, H);
    ORV_DrawDabGrit(10, 12, 0, 0, 0);
    EXPECT_EQ(engine().undo.dirtyRect.x0, W - 1);  // nothing painted: the undo rectangle stays empty
    EXPECT_EQ(engine().undo.dirtyRect.x1, 0);
}

// One row per mix mode: ids and names unique, every id a dab may carry resolves to a row
// (below 32 as "Multiply", unlisted above 33 as "Normal"), and modes 32 + k carry the name of
// blend mode k.
TEST(MixModeTable, RowsAreUniqueAndEveryIdResolves) {
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const MixModeRow& r : mixModeTable()) {
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
        ASSERT_NE(r.name, nullptr) << r.id;
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_TRUE(r.literal && r.fast) << r.name;
        EXPECT_EQ(r.kind == MixKind::LayerRules, r.id == 32 || r.id == 33) << r.name;
        EXPECT_EQ(findMixMode(r.id), &r) << r.name;
        if (r.id >= 32 && r.id <= 48) {
            EXPECT_STREQ(r.name, blendModeName(r.id - 32)) << r.id;
        }
    }
    std::set<int32_t> painted;  // the modes the painter gives their own formula
    for (int32_t id = 32; id <= 48; ++id) painted.insert(id);
    for (int32_t id = 249; id <= 262; ++id) painted.insert(id);
    painted.insert({295, 340});
    EXPECT_EQ(ids, painted);
    for (int32_t id = -1000; id <= 1000; ++id) {
        const MixModeRow& r = mixModeFor(id);
        if (ids.count(id)) {
            EXPECT_EQ(r.id, id);
        } else {
            EXPECT_STREQ(r.name, id < 32 ? "Multiply" : "Normal") << id;
            EXPECT_EQ(findMixMode(id), nullptr) << id;
        }
    }
}

TEST_F(DabPage, ProtectionsTable) {
    struct Row {
        const char* name;
        int layer, alphaLocked, colorLocked, blob, level;
        uint16_t startAlpha;
        bool colourChanges;
        uint16_t alpha;  // expected alpha at the centre after a full black dab
    } rows[] = {
        {"ordinary layer", 2, 0, 0, 0, 0, 30000, true, 65535},
        {"alpha locked", 2, 1, 0, 0, 0, 30000, true, 30000},
        {"colour locked", 2, 0, 1, 0, 0, 30000, false, 65535},
        {"background layer keeps alpha", 1, 0, 0, 0, 0, 30000, true, 30000},
        {"alpha level", 2, 0, 0, 0, 32768, 30000, true, 32768},
        {"blob lock leaves faint pixels", 2, 0, 0, 1, 0, 8000, true, 8000},
    };
    for (const Row& r : rows) {
        ORV_SetLayer(r.layer);
        fill(r.layer, 50000, 50000, 50000, r.startAlpha);
        ORV_SetAlphaLocked(r.alphaLocked);
        ORV_SetColorLocked(r.colorLocked);
        ORV_SetBlobLocked(r.blob);
        ORV_SetAlphaLevel(r.level);
        ORV_DrawDabGrit(20, 20, 0, 0, 0);
        const uint16_t* p = px(r.layer, 20, 20);
        EXPECT_EQ(p[0] != 50000, r.colourChanges) << r.name;
        EXPECT_EQ(p[3], r.alpha) << r.name;
    }
}

TEST_F(DabPage, EraseLowersAlphaAndBlobLockKeepsAFloor) {
    fill(2, 100, 200, 300, 40000);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(20, 20, 0, 0, 0);
    EXPECT_EQ(px(2, 20, 20)[3], 0);  // full coverage: ((65535 - 65535) x Ad) >> 16
    EXPECT_EQ(px(2, 20, 20)[0], 100);
    EXPECT_EQ(b().eraseModeOn, 0);  // one dab only
    ORV_SetBlobLocked(1);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(30, 20, 0, 0, 0);
    EXPECT_EQ(px(2, 30, 20)[3], 9215);
}

TEST_F(DabPage, MaskGatesCoverage) {
    fill(2, 0, 0, 0, 65535);
    engine().page.mask[20 * W + 20] = 0;
    ORV_DrawDabGrit(20, 20, 0xFF00, 0xFF00, 0xFF00);
    EXPECT_EQ(px(2, 20, 20)[0], 0);
    EXPECT_EQ(px(2, 21, 20)[0], 0xFF00 - 1);  // (V x A') / 65535 over an opaque pixel
}

TEST_F(DabPage, SpecialModesTable) {
    struct Row {
        int mode, amount;
        uint16_t colour;
        uint16_t r, a;  // expected at the centre over opaque (40000, 40000, 40000)
    } rows[] = {
        {295, 255, 0xFF00, 0, 65535},        // posterize by 16 bits paints black
        {340, 128, 0xFF00, 32767, 0xFF00},   // grey height: alpha from the working luminance
        {256, 128, 0x1000, 40000, 65535},    // dark paint leaves the pixel as it was
        {47, 256, 0x8000, 65535, 65535},     // add, full mix
    };
    for (const Row& r : rows) {
        fill(2, 40000, 40000, 40000, 65535);
        ORV_SetMixMode(r.mode, r.amount);
        ORV_DrawDabGrit(20, 20, r.colour, r.colour, r.colour);
        EXPECT_EQ(px(2, 20, 20)[0], r.r) << r.mode;
        EXPECT_EQ(px(2, 20, 20)[3], r.a) << r.mode;
    }
}

TEST_F(DabPage, UnlistedModesPaintAsNormal) {
    fill(2, 40000, 40000, 40000, 30000);
    ORV_SetMixMode(32, 100);
    ORV_DrawDabGrit(20, 20, 0x8000, 0x4000, 0);
    const std::vector<uint16_t> normal(px(2, 0, 0), px(2, 0, 0) + W * H * 4);
    fill(2, 40000, 40000, 40000, 30000);
    ORV_SetMixMode(120, 100);
    ORV_DrawDabGrit(20, 20, 0x8000, 0x4000, 0);
    EXPECT_EQ(0, std::memcmp(normal.data(), px(2, 0, 0), normal.size() * 2));
}

TEST_F(DabPage, MaskDabBlackSelectsFullyAndWhiteDeselects) {
    for (size_t i = 0; i < engine().page.mask.size(); ++i) engine().page.mask[i] = 0;
    ORV_SetMaskMakerOn();
    ORV_DrawDabGrit(20, 20, 0, 0, 0);
    EXPECT_EQ(engine().page.mask[20 * W + 20], 65535);
    EXPECT_EQ(b().maskMakerOn, 1);  // mask dabs keep mask-maker mode on
    ORV_DrawDabGrit(20, 20, 0xFF00, 0xFF00, 0xFF00);
    EXPECT_EQ(engine().page.mask[20 * W + 20], 0);
    EXPECT_EQ(px(2, 20, 20)[3], 0);  // the layer was not painted
}

TEST_F(DabPage, ColourVaryOffsetsAreDeterministic) {
    ORV_SetColorVary(2);
    fill(2, 0, 0, 0, 0);
    engine().brush.random.seed(5);
    EngineRandom r;
    r.seed(5);
    const int o = (1 - r.next() % 2) * 256;
    ORV_DrawDabGrit(20, 20, 0x1000, 0, 0);
    EXPECT_EQ(px(2, 20, 20)[0], 0x1000 + o);
}

TEST_F(DabPage, StrokeCollectsOnThePaintLayerAndMerges) {
    fill(2, 0, 0, 65280, 65535);
    ORV_CreatePaintLayer(100, "Normal");
    ORV_DrawDabGrit(20, 20, 0xFF00, 0, 0);
    EXPECT_EQ(px(2, 20, 20)[0], 0);  // the layer is untouched until the merge
    const LayerRecord& pl = engine().brush.paintLayer;
    EXPECT_EQ(pl.dirtyLeft, 16);
    EXPECT_EQ(pl.dirtyRight, 25);
    ORV_MergePaintLayer(2);
    EXPECT_EQ(px(2, 20, 20)[0], 0xFF00);
    EXPECT_EQ(px(2, 20, 20)[2], 0);
    EXPECT_EQ(pl.dirtyLeft, W);  // cleared after the merge
    EXPECT_EQ(pl.pixels[(20 * W + 20) * 4 + 3], 0);
}

// The over rule divides products of two 16-bit values by 65535 with shifts and adds; the
// shortcut must equal the truncating quotient for every such product.
TEST(FixedPoint, Div65535EqualsTheQuotientForEveryProductOfTwo16BitValues) {
    constexpr uint32_t kLast = 65535u * 65535u;
    uint64_t bad = 0;
    for (uint64_t x = 0; x <= kLast; ++x) bad += div65535(static_cast<uint32_t>(x)) != static_cast<uint32_t>(x) / 65535u;
    EXPECT_EQ(bad, 0u);
}
