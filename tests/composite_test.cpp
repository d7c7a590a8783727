// Display render and layer merge: the row renderer and row merge against their per-pixel
// references, the documented cases, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "composite/blend_modes.h"
#include "composite/merge.h"
#include "composite/render.h"
#include "core/row_bands.h"
#include "cpu_paths.h"
#include "api/engine_record.h"
#include "orvcore.h"

using namespace orv;

namespace {

// Page size for every RenderPage test. px also uses W as the row length, so layers must be created
// at W by H for its addressing to hold.
constexpr int W = 70, H = 45;

// The plan ORV_Render makes of the engine's page, view, paint layer and mask settings.
RenderPlan planOf(const RenderRequest& r) {
    const MaskState& m = engine().mask;
    SelectionOverlay sel;
    // The overlay is shown only when the mask is set to be displayed and the page also has an
    // active mask. Either flag alone leaves it hidden.
    sel.shown = m.maskDisplayed && engine().page.maskActive;
    for (int c = 0; c < 3; ++c) sel.colour1[c] = m.maskOverlayColor1[c], sel.colour2[c] = m.maskOverlayColor2[c];
    sel.mode = m.maskOverlayMode;
    return makeRenderPlan(engine().page, engine().view, &engine().brush.paintLayer, sel, r);
}

// The engine is one global object shared by all tests. SetUp builds a W by H page with a 1000 by
// 1000 view, so the view never cuts a one-to-one render of the page. TearDown undoes everything a
// test may have changed (paint layer pixels, layers, current layer, mask display, tracing, thread
// count, image) so that the next test starts from the same state.
struct RenderPage : ::testing::Test {
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 16, 0);
        ORV_SetViewSize(1000, 1000);
        ORV_SetScale(1, 1.0f);
    }
    void TearDown() override {
        engine().brush.paintLayer.pixels.release();
        for (int i = 0; i < kLayerCount; ++i) ORV_DeleteLayer(i);
        engine().page.layers.currentLayer = nullptr;
        engine().mask.maskDisplayed = 0;
        engine().view.tracingMode = 0;
        setRenderThreads(0);
        ORV_DeleteImage();
    }
    static void layer(int slot, const char* mode = "Normal", int opacityPercent = 100, uint8_t visible = 1) {
        // A slot has to be created before its options can be set. The opacity is given as a
        // percent here, not on the 0 to 256 scale the tests set directly.
        ASSERT_EQ(ORV_CreateLayer(slot, W, H), 1);
        ORV_SetLayerOptions(slot, visible, 0, opacityPercent, mode);
    }
    // Points at the four 16-bit channels of pixel (x, y). Output bytes come out in reverse channel
    // order: channel 2 is written to byte 0 and channel 0 to byte 2.
    static uint16_t* px(int slot, int x, int y) { return engine().page.layers.slots[slot].pixels.data() + (y * W + x) * 4; }
    static void fill(int slot, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint16_t* p = px(slot, x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = a;
            }
    }
    // Renders (x, y, w, h) into a buffer of exactly the expected output size plus guard bytes.
    static std::vector<uint8_t> renderOut(int x, int y, int w, int h, int outW, int outH, RenderPath path = RenderPath::Rows) {
        // Rows are packed at outW * 3 bytes. The 64 bytes after them are pre-filled with 0xCD, so
        // any write beyond the expected size is caught below.
        std::vector<uint8_t> out(static_cast<size_t>(outW) * outH * 3 + 64, 0xCD);
        RenderPlan p = planOf({out.data(), outW * 3, x, y, w, h});
        // An empty plan skips the size checks. Otherwise the plan's output size must equal the
        // size the caller expects.
        EXPECT_EQ(p.outCols, p.empty() ? p.outCols : outW);
        EXPECT_EQ(p.outRows, p.empty() ? p.outRows : outH);
        renderPlan(p, path);
        for (size_t i = out.size() - 64; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCD) << "write past the output";
        return out;
    }
    // Byte offset of output pixel (i, j) when rows are packed at outW * 3 bytes.
    static const uint8_t* at(const std::vector<uint8_t>& o, int outW, int i, int j) { return &o[(static_cast<size_t>(j) * outW + i) * 3]; }
};

// Random stacks: every mode, opacity, layer masks, the paint layer (Texturize3 included),
// tracing and the mask overlay, at the three view mappings, odd widths and offsets (the
// vector steps' tails), on every instruction-set path against the one reference.
uint16_t randomAlpha(std::mt19937& g) {
    // One draw in six each gives 0, full 0xFFFF, or a value from 0xFF00 upward. These are the
    // alphas where the opaque and transparent shortcuts take effect, and the
    // OpaqueShortcutsAndSkips test shows that 0xFF00 already counts as opaque for Normal. The
    // other half of draws are arbitrary.
    switch (g() % 6) {
        case 0: return 0;
        case 1: return 0xFFFF;
        case 2: return 0xFF00 + g() % 256;
        default: return static_cast<uint16_t>(g());
    }
}
void randomise(int slot, std::mt19937& g) {
    uint16_t* p = engine().page.layers.slots[slot].pixels.data();
    const bool flat = g() % 3 == 0;  // large uniform areas exercise the shortcuts
    const uint16_t fa = randomAlpha(g);
    for (int i = 0; i < W * H; ++i, p += 4) {
        // One channel in four is set to an extreme, 0 or 0xFFFF. The rest are random.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint16_t>(g() % 4 == 0 ? (g() % 2 ? 0xFFFF : 0) : g());
        // In flat layers, pixels run in groups of 97: the first group in each three keeps random
        // alphas and the next two share fa. For example, pixels 0 to 96 are random and 97 to 290
        // all get fa. Since 97 is not a multiple of W, the runs cross row ends at varying columns.
        p[3] = flat && (i / 97) % 3 ? fa : randomAlpha(g);
    }
}

// The row renderer's accumulator equals the reference's on every composited pixel, bit for
// bit: a difference of one unit in the last place of a float shows here even where the
// output bytes round it away.
void expectSameAccumulators(const RenderPlan& p) {
    // Each output row's state is compared against the reference at the page column in pageCols and
    // at the page row that output row maps to. A blended pixel compares its float accumulator byte
    // by byte; an unblended pixel compares its fixed-point value. Comparing raw bytes also
    // separates values that compare equal as floats, such as signed zeros.
    for (int j = 0; j < p.outRows; ++j) {
        const std::vector<AccumulatorState> row = compositeRowState(p, j);
        ASSERT_EQ(row.size(), p.pageCols.size());
        for (size_t i = 0; i < row.size(); ++i) {
            const AccumulatorState r = compositeReferenceState(p, p.pageCols[i], p.pageRowOf(j)), &q = row[i];
            const bool same = r.blended == q.blended && (r.blended ? std::memcmp(r.acc, q.acc, sizeof r.acc) == 0
                                                                  : std::memcmp(&r.fixed, &q.fixed, sizeof r.fixed) == 0);
            // The first mismatch stops the check, so a single broken pixel does not flood the log.
            ASSERT_TRUE(same) << "row " << j << " pixel " << i << " blended " << r.blended << "/" << q.blended << " alpha " << r.acc[3]
                              << "/" << q.acc[3];
        }
    }
}

}  // namespace

TEST_F(RenderPage, RowRendererEqualsReferenceOnRandomStacks) {
    // A fixed seed makes every trial reproducible from its trial number.
    std::mt19937 g(1234);
    for (int trial = 0; trial < 60; ++trial) {
        for (int i = 0; i < kLayerCount; ++i) ORV_DeleteLayer(i);
        engine().brush.paintLayer.pixels.release();
        // Slots 0 to n are filled, so each stack has between 2 and 8 layers.
        const int n = 1 + static_cast<int>(g() % 7);
        for (int slot = 0; slot <= n; ++slot) {
            const int mode = static_cast<int>(g() % kBlendModeCount);
            // blendModeName can return null for an id, and that case falls back to Normal below.
            // Four layers in five get a real mode name, and about one in three is forced to
            // Normal.
            const char* name = g() % 3 == 0 ? "Normal" : blendModeName(mode);
            // One layer in four gets a random opacity from 0 to 100 percent. One in eight is
            // hidden.
            layer(slot, name ? name : "Normal", g() % 4 == 0 ? static_cast<int>(g() % 101) : 100, g() % 8 != 0);
            randomise(slot, g);
        }
        // The current layer is never slot 0.
        const int cur = 1 + static_cast<int>(g() % n);
        ORV_SetLayer(cur);
        if (g() % 2) {
            LayerRecord& pl = engine().brush.paintLayer;
            pl.pixels.allocate(W * H * 4);
            // The paint layer is a copy of slot 0: W * H pixels of four 16-bit channels, which is
            // W * H * 8 bytes.
            std::memcpy(pl.pixels.data(), engine().page.layers.slots[0].pixels.data(), W * H * 8);
            pl.visible = 1;
            // Paint layer opacity uses the raw 0 to 256 scale.
            pl.opacity = static_cast<uint16_t>(g() % 257);
            pl.blendMode = g() % 3 == 0 ? kBlendTexturize3 : static_cast<int>(g() % kBlendModeCount);
        }
        engine().view.tracingMode = g() % 4 == 0;
        MaskState& m = engine().mask;
        m.maskDisplayed = g() % 3 == 0;
        m.maskOverlayMode = static_cast<int32_t>(g() % 2);
        // Overlay colours are 8-bit values moved into the high byte of a 16-bit channel.
        for (int c = 0; c < 3; ++c) m.maskOverlayColor1[c] = (g() % 256) << 8, m.maskOverlayColor2[c] = (g() % 256) << 8;
        // About two mask entries in three are fully selected, so partial selections are mixed
        // among them.
        for (size_t i = 0; i < engine().page.mask.size(); ++i) engine().page.mask[i] = g() % 3 ? 0xFFFF : static_cast<uint16_t>(g());

        const struct { int scale; float zoom; } views[] = {{1, 1.0f}, {3, 1.0f}, {1, 2.0f}, {1, 3.7f}, {2, 1.5f}};
        for (auto v : views) {
            ORV_SetScale(v.scale, v.zoom);
            ORV_SetViewSize(100 + static_cast<int>(g() % 60), 50 + static_cast<int>(g() % 60));
            // The corner ranges from -5 to 14, which includes rectangles that start off the page.
            const int x = static_cast<int>(g() % 20) - 5, y = static_cast<int>(g() % 20) - 5;
            const int w = 20 + static_cast<int>(g() % 60), h = 10 + static_cast<int>(g() % 40);
            // The plan is made before the buffers exist, because their sizes come from outCols and
            // outRows. The dummy pointer and zero stride are replaced below.
            RenderPlan p = planOf({reinterpret_cast<uint8_t*>(1), 0, x, y, w, h});
            ASSERT_FALSE(p.empty());
            // Five spare bytes per row, so a renderer that assumed packed rows would place them
            // wrongly. Only the first outCols * 3 bytes of each row are compared.
            const int stride = p.outCols * 3 + 5;
            // The two buffers start with different fill values, so a byte that one path leaves
            // unwritten cannot match by accident.
            std::vector<uint8_t> a(static_cast<size_t>(stride) * p.outRows, 1), b(a.size(), 2);
            p.dstStride = stride;
            p.dst = a.data();
            renderPlan(p, RenderPath::Reference);
            p.dst = b.data();
            // Alternates between one and two render threads from trial to trial.
            setRenderThreads(1 + trial % 2);
            orv::testing::onEveryCpuPath([&](CpuPath) {
                // The buffer is refilled before each path runs, so output left by an earlier path
                // cannot hide a later path's gaps.
                std::fill(b.begin(), b.end(), 2);
                renderPlan(p, RenderPath::Rows);
                for (int j = 0; j < p.outRows; ++j)
                    ASSERT_EQ(0, std::memcmp(&a[j * stride], &b[j * stride], p.outCols * 3))
                        << "trial " << trial << " scale " << v.scale << " zoom " << v.zoom << " row " << j;
                SCOPED_TRACE("trial " + std::to_string(trial) + " zoom " + std::to_string(v.zoom));
                expectSameAccumulators(p);
            });
            // An ASSERT inside the lambda only leaves the lambda, so a fatal failure has to be
            // checked here to stop the test.
            if (HasFatalFailure()) return;
        }
    }
}

// Every mode as a plain layer (full opacity, no mask: the vector steps' layer pass) over a
// random stack with an opaque background, at the three view mappings, on every path.
TEST_F(RenderPage, PlainLayerOfEveryModeEqualsReferenceOnEveryPath) {
    std::mt19937 g(99);
    // Slot 1 is the lowest layer in this stack. Slot 3 is the layer whose mode changes.
    for (int slot = 1; slot <= 4; ++slot) {
        layer(slot, "Normal");
        randomise(slot, g);
    }
    ORV_SetLayer(2);
    ORV_SetLayerOptions(2, 1, 0, 100, "Multiply");
    for (int id = 0; id < kBlendModeCount; ++id) {
        // The mode is set by id rather than by name, so ids without a name are covered too.
        engine().page.layers.slots[3].blendMode = id;
        const struct { int scale; float zoom; } views[] = {{1, 1.0f}, {2, 1.0f}, {1, 1.6f}};
        for (auto v : views) {
            ORV_SetScale(v.scale, v.zoom);
            // The rectangle starts at column 1 and is W - 1 wide, giving an odd width and an
            // offset start.
            RenderPlan p = planOf({reinterpret_cast<uint8_t*>(1), 0, 1, 0, W - 1, H});
            ASSERT_FALSE(p.empty());
            const int stride = p.outCols * 3;
            std::vector<uint8_t> a(static_cast<size_t>(stride) * p.outRows, 1), b(a.size());
            p.dstStride = stride;
            p.dst = a.data();
            renderPlan(p, RenderPath::Reference);
            p.dst = b.data();
            orv::testing::onEveryCpuPath([&](CpuPath) {
                std::fill(b.begin(), b.end(), 2);
                renderPlan(p, RenderPath::Rows);
                EXPECT_EQ(a, b) << "mode " << id << " scale " << v.scale << " zoom " << v.zoom;
                SCOPED_TRACE("mode " + std::to_string(id));
                expectSameAccumulators(p);
            });
        }
    }
}

// The loops call the transform of every alpha-only row without a test for null.
TEST(BlendModes, AlphaOnlyRowsAndOnlyTheyHaveATransform) {
    // Iterates over every row of the mode table.
    for (const BlendModeRow& r : kBlendModes) EXPECT_EQ(r.transform != nullptr, r.alphaOnly) << "mode " << r.id;
}

// The row-band runner: every row in exactly one band, bands in order on unit boundaries,
// each band run once.
TEST(RowBands, CoverEveryRowOnceOnUnitBoundaries) {
    // The cases include zero rows, a unit that does not divide the row count, more bands than
    // rows, a count of 0 and a unit of 0.
    const struct { int32_t rows, unit; int count; } cases[] = {
        {0, 1, 2}, {1, 1, 2}, {7, 1, 2}, {10, 3, 2}, {10, 3, 4}, {5, 4, 3}, {100, 1, 7}, {9, 1, 0}, {9, 0, 2},
    };
    for (const auto& c : cases) {
        const RowBands b{c.rows, c.unit, c.count};
        // A count of 0 is checked as one band.
        const int n = std::max(c.count, 1);
        // The counters are atomic because runRowBands may run bands on separate threads.
        std::vector<std::atomic<int>> hits(static_cast<size_t>(c.rows));
        std::vector<std::atomic<int>> runs(static_cast<size_t>(n));
        runRowBands(b, [&](int band, int32_t first, int32_t last) {
            ++runs[static_cast<size_t>(band)];
            EXPECT_EQ(first, b.begin(band));
            EXPECT_EQ(last, b.begin(band + 1));
            for (int32_t j = first; j < last; ++j) ++hits[static_cast<size_t>(j)];
        });
        const std::string at = "rows " + std::to_string(c.rows) + " unit " + std::to_string(c.unit) + " count " + std::to_string(c.count);
        EXPECT_EQ(b.begin(0), 0) << at;
        EXPECT_EQ(b.begin(n), c.rows) << at;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << at << " band " << i;
            EXPECT_LE(b.begin(i), b.begin(i + 1)) << at << " band " << i;
            // Every band that starts inside the rows must start on a multiple of the unit, and a
            // unit of 0 is checked as 1. For example, with 10 rows and unit 3, the starts can only
            // be 0, 3, 6 or 9.
            if (b.begin(i) < c.rows) {
                EXPECT_EQ(b.begin(i) % std::max(c.unit, 1), 0) << at << " band " << i;
            }
        }
        for (int32_t j = 0; j < c.rows; ++j) EXPECT_EQ(hits[static_cast<size_t>(j)], 1) << at << " row " << j;
    }
}

TEST_F(RenderPage, EmptyPageShowsCheckerboard) {
    // The only layer is hidden, so nothing is composited.
    layer(2, "Normal", 100, 0);  // hidden
    ORV_SetLayer(2);
    auto o = renderOut(0, 0, W, H, W, H);
    // The checks sample both sides of 32-pixel squares: (0,0), (31,31) and (32,32) are 0xFF, while
    // (32,0) and (0,32) are 0x9F.
    EXPECT_EQ(at(o, W, 0, 0)[0], 0xFF);
    EXPECT_EQ(at(o, W, 31, 31)[1], 0xFF);
    EXPECT_EQ(at(o, W, 32, 0)[2], 0x9F);
    EXPECT_EQ(at(o, W, 0, 32)[0], 0x9F);
    EXPECT_EQ(at(o, W, 32, 32)[0], 0xFF);
}

TEST_F(RenderPage, BackgroundIsOpaqueAndOpacityScalesIt) {
    layer(1);
    fill(1, 0x1234, 0x5678, 0x9ABC, 0);  // alpha 0: still opaque as the background
    ORV_SetLayer(1);
    auto o = renderOut(0, 0, W, H, W, H);
    // Byte 0 holds channel 2's high byte (0x9A) and byte 2 holds channel 0's (0x12).
    EXPECT_EQ(at(o, W, 3, 3)[0], 0x9A);
    EXPECT_EQ(at(o, W, 3, 3)[1], 0x56);
    EXPECT_EQ(at(o, W, 3, 3)[2], 0x12);

    ORV_SetLayerOptions(1, 1, 0, 50, "Normal");  // opacity 128: alpha (129 x 0xFFFF) >> 8
    fill(1, 0, 0, 0, 0xFFFF);
    const Px c = compositeReference(planOf({o.data(), W * 3, 0, 0, W, H}), 0, 0);
    // 129 * 0xFFFF >> 8 gives 0x80FF.
    EXPECT_EQ(c.a, (129u * 0xFFFF) >> 8);
    o = renderOut(0, 0, W, H, W, H);
    // With a = 0x80FF, 0xFFFF - a is 0x7F00, back is 8322945, and shifting right by 16 gives 126
    // as byte 0.
    const uint32_t a = c.a, back = (0xFFFFu * (0xFFFF - a)) >> 8;
    EXPECT_EQ(at(o, W, 0, 0)[0], ((0 + back) >> 8) >> 8);
}

TEST_F(RenderPage, OpaqueShortcutsAndSkips) {
    layer(1);
    layer(2);
    ORV_SetLayer(2);
    struct Row {
        const char* mode;
        uint16_t alpha;
        uint32_t red, alpha16;  // composite over opaque white (0xFFFF) of source red 0
    } rows[] = {
        {"Normal", 0xFF00, 0, 0xFFFF},           // replaces
        {"Normal", 0xFEFF, 255, 65535},          // blended: a trace of white shows
        {"Reflect", 0xFF00, 0, 0xFFFF},          // Reflect and Glow are Normal
        {"Glow", 0xFF00, 0, 0xFFFF},
        {"Multiply", 0, 0xFFFF, 0xFFFF},         // alpha 0 with a blend mode: no effect
        {"Alpha Filter", 0, 0xFFFF, 0xFFFF},     // alpha 0 becomes opaque white
        {"Alpha Filter", 0xFFFF, 0xFF00, 65535}, // becomes transparent: white through a float blend
        {"Layer Mask", 0xFFFF, 0xFF00, 65535},   // adds nothing itself
    };
    for (const auto& r : rows) {
        ORV_SetLayerOptions(2, 1, 0, 100, r.mode);
        fill(2, 0, 0, 0, r.alpha);
        // This buffer is only there so the plan can be made. compositeReference returns the pixel
        // without rendering.
        std::vector<uint8_t> o(48);
        // Reads the 16-bit composite at page pixel (1, 1).
        const Px c = compositeReference(planOf({o.data(), 12, 0, 0, 4, 4}), 1, 1);
        EXPECT_EQ(c.r, r.red) << r.mode << " alpha " << std::hex << r.alpha;
        EXPECT_EQ(c.a, r.alpha16) << r.mode << " alpha " << std::hex << r.alpha;
    }
}

TEST_F(RenderPage, LayerMaskHidesTheLayerBelow) {
    layer(1);
    layer(3);
    layer(4, "Layer Mask");
    fill(3, 0x1000, 0x1000, 0x1000, 0xFFFF);
    // The composite at (1,1) must come out as 0xFF, not layer 3's value.
    fill(4, 0, 0, 0, 0xFFFF);          // black and opaque: layer 3 hidden
    px(4, 5, 5)[3] = 0;                 // alpha 0: layer 3 unchanged there
    ORV_SetLayer(3);
    auto o = renderOut(0, 0, 10, 10, 10, 10);
    EXPECT_EQ(at(o, 10, 1, 1)[0], 0xFF);
    // Layer 3's channel 0x1000 shows as its high byte, 0x10.
    EXPECT_EQ(at(o, 10, 5, 5)[0], 0x10);
}

TEST_F(RenderPage, ViewMappings) {
    layer(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) px(1, x, y)[0] = static_cast<uint16_t>((x * 3 + y * 5) << 8);
    ORV_SetLayer(1);
    ORV_SetScale(3, 1.0f);
    auto o = renderOut(2, 1, 10, 10, 30, 30);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) ASSERT_EQ(at(o, 30, i, j)[2], ((2 + i / 3) * 3 + (1 + j / 3) * 5) & 0xFF);
    ORV_SetScale(1, 2.0f);
    o = renderOut(0, 0, 60, 40, 30, 20);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 30; ++i) ASSERT_EQ(at(o, 30, i, j)[2], (2 * i * 3 + 2 * j * 5) & 0xFF);
    ORV_SetScale(1, 1.0f);
    ORV_SetViewSize(7, 5);  // the output is cut to the view size
    // Only the output size and the guard bytes are checked here.
    o = renderOut(0, 0, W, H, 7, 5);
}

TEST_F(RenderPage, TracingAndMaskOverlay) {
    layer(0);
    layer(1);
    fill(0, 0, 0, 0, 0xFFFF);
    fill(1, 0xFF00, 0xFF00, 0xFF00, 0xFFFF);
    ORV_SetLayer(1);
    engine().view.tracingMode = 1;
    // Slot 0 is opaque black and the current slot is almost white. With tracing on, the first byte
    // comes out near half, at 0x7F.
    EXPECT_EQ(renderOut(0, 0, 4, 4, 4, 4)[0], 0x7F);
    engine().view.tracingMode = 0;

    MaskState& m = engine().mask;
    m.maskDisplayed = 1;
    m.maskOverlayMode = 0;
    for (int c = 0; c < 3; ++c) m.maskOverlayColor1[c] = 0, m.maskOverlayColor2[c] = 0;
    // Only page pixel (0,0) is unselected.
    engine().page.mask[0] = 0;  // weight 0x7FFF: about half composite, half overlay
    auto o = renderOut(0, 0, 4, 4, 4, 4);
    // With overlay colours of 0, this is 0x7FFF * 0xFF00 = 2139029760, shifted right by 8 and then
    // by 16, which gives 127.
    EXPECT_EQ(o[0], ((0x7FFFu * 0xFF00) >> 8) >> 16);
    EXPECT_EQ(at(o, 4, 1, 0)[0], 0xFF);  // fully selected: plain at one to one
    ORV_SetScale(2, 1.0f);
    o = renderOut(0, 0, 4, 4, 8, 8);
    // At scale 2, output (2,0) is page (1,0). That pixel gives 0xFF at one to one but 0xFE here.
    EXPECT_EQ(at(o, 8, 2, 0)[0], 0xFE);  // mixed when scaled
}

TEST_F(RenderPage, BadInputRendersNothing) {
    layer(1);
    std::vector<uint8_t> out(300, 0xCD);
    // Each call below has one bad input: no current layer, a view of zero width, a corner at or
    // beyond the page's right or bottom edge, a negative width, a null buffer, a NaN zoom, or a
    // scale of 0 with a negative zoom.
    ORV_Render(out.data(), 30, 0, 0, 10, 10);  // no current layer
    ORV_SetLayer(1);
    ORV_SetViewSize(0, 10);
    ORV_Render(out.data(), 30, 0, 0, 10, 10);
    ORV_SetViewSize(10, 10);
    ORV_Render(out.data(), 30, W, 0, 10, 10);
    ORV_Render(out.data(), 30, 0, H + 3, 10, 10);
    ORV_Render(out.data(), 30, 0, 0, -4, 10);
    ORV_Render(nullptr, 30, 0, 0, 10, 10);
    ORV_SetScale(1, std::nanf(""));
    ORV_Render(out.data(), 30, 0, 0, 10, 10);
    ORV_SetScale(0, -1.0f);
    ORV_Render(out.data(), 30, 0, 0, 10, 10);
    // Every call above must leave every byte of the buffer untouched.
    for (uint8_t b : out) ASSERT_EQ(b, 0xCD);
    ORV_SetScale(1, 1.0f);
    renderOut(-5, -5, 12, 12, 10, 10);  // negative corner: size kept, cut to the view
    // The rectangle is clipped at the page edge to the 3 by 2 pixels left on the page.
    renderOut(W - 3, H - 2, 50, 50, 3, 2);
    ORV_SetScale(1000000, 1.0f);
    // Even a huge scale keeps the output at the 10 by 10 view and within its bytes.
    renderOut(0, 0, W, H, 10, 10);
    // A layer smaller than the page is never read.
    ASSERT_EQ(ORV_CreateLayer(2, 3, 3), 1);
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetScale(1, 1.0f);
    renderOut(0, 0, W, H, 10, 10);
}

// ---- Merge ------------------------------------------------------------------------------

namespace {
// opacity uses the 0 to 256 scale, where 256 is full. same sets sameAlphaMode.
struct MergeCase {
    int mode;
    uint16_t s[4], d[4];
    uint32_t opacity;
    bool keepAlpha, same;
    uint16_t expect[4];
};
// Formats a pixel as four hex words, so a failure shows every channel.
std::string hex4(const uint16_t* v) {
    char b[40];
    std::snprintf(b, sizeof b, "%04X %04X %04X %04X", v[0], v[1], v[2], v[3]);
    return b;
}
}  // namespace

TEST(MergeBuffer, DocumentedCases) {
    const MergeCase rows[] = {
        {0, {1, 2, 3, 0xFF00}, {9, 9, 9, 0xFFFF}, 256, false, false, {1, 2, 3, 0xFF00}},          // opaque Normal: source and its alpha
        {0, {1, 2, 3, 0x8000}, {9, 9, 9, 0}, 128, false, false, {1, 2, 3, (129u * 0x8000) >> 8}}, // onto alpha 0: copy after opacity
        {kBlendTexturize2, {1, 2, 3, 0x8000}, {9, 9, 9, 0}, 256, false, false, {0, 0, 0, 0}},
        {kBlendTexturize, {1, 2, 3, 0x8000}, {9, 9, 9, 0}, 256, false, false, {0, 0, 0, 0}},
        {kBlendMultiply, {1, 2, 3, 0}, {9, 9, 9, 7}, 256, false, false, {9, 9, 9, 7}},
        {kBlendAlphaFilter, {1, 2, 3, 0}, {9, 9, 9, 0}, 256, false, false, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        {0, {1, 2, 3, 0xFF00}, {9, 9, 9, 0x1234}, 256, true, false, {1, 2, 3, 0x1234}},            // keepAlpha
        {kBlendAlphaInvert, {1, 2, 3, 0x10}, {9, 9, 9, 0xFFFF}, 256, false, true, {1, 2, 3, 0x10}}, // same mode: replace
        {kBlendAlphaInvert, {1, 2, 3, 0}, {9, 9, 9, 0xFFFF}, 256, false, true, {9, 9, 9, 0xFFFF}},
        {kBlendLayerMask, {1, 2, 3, 0xFFFF}, {9, 9, 9, 5}, 256, false, true, {9, 9, 9, 5}},
        {kBlendAlphaHighlight, {1, 2, 3, 0x7F01}, {9, 9, 9, 5}, 256, false, true, {1, 2, 3, 0x7F01}},
        {kBlendAlphaSmoothLum, {1, 2, 3, 0x1FFE}, {9, 9, 9, 5}, 256, false, true, {9, 9, 9, 5}},
    };
    for (const auto& r : rows) {
        for (MergePath path : {MergePath::Reference, MergePath::Rows}) {
            uint16_t s[4], d[4];
            // Both paths start from the same two pixels, and each pixel is 8 bytes.
            std::memcpy(s, r.s, 8), std::memcpy(d, r.d, 8);
            MergeParams p;
            // A single pixel, with buffers exactly one pixel long.
            p.src = s, p.dst = d, p.width = p.height = 1, p.srcStride = p.dstStride = p.srcLength = p.dstLength = 4;
            p.mode = r.mode, p.opacity = r.opacity, p.keepAlpha = r.keepAlpha, p.sameAlphaMode = r.same;
            mergeBuffer(p, path);
            EXPECT_EQ(hex4(d), hex4(r.expect)) << "mode " << r.mode << " source " << hex4(r.s) << " over " << hex4(r.d);
        }
    }
}

TEST(MergeBuffer, RowPathEqualsReferenceForEveryMode) {
    std::mt19937 g(99);
    for (int size : {0, 1}) {
    // The large size is run only for the three modes below, and the small size for every mode.
    const int w = size ? 300 : 40, h = size ? 900 : 30;  // the large size splits rows across threads
    std::vector<uint16_t> src(w * h * 4), mask(src.size()), base(src.size());
    auto rnd = [&](std::vector<uint16_t>& v) {
        for (size_t i = 0; i < v.size(); ++i) v[i] = (i % 4 == 3) ? randomAlpha(g) : static_cast<uint16_t>(g());
    };
    rnd(src), rnd(mask), rnd(base);
    // The ids run from one below 0 to kBlendModeCount itself, so both paths must also agree on ids
    // outside the table.
    for (int mode = -1; mode <= kBlendModeCount; ++mode)
        for (int variant = 0; variant < 4; ++variant) {
            if (size && mode != kBlendNormal && mode != kBlendMultiply && mode != kBlendAlphaSmoothLum4) continue;
            MergeParams p;
            // The rectangle starts at (10, 20) and reaches the source's right and bottom edges.
            p.src = src.data(), p.width = w - 10, p.height = h - 20, p.srcX = 10, p.srcY = 20;
            p.srcStride = p.dstStride = w * 4, p.srcLength = p.dstLength = src.size();
            p.mode = mode;
            // Variant 0 is plain. Variant 1 lowers the opacity to 100 of 256. Variants 2 and 3 set
            // sameAlphaMode, adding a Layer Mask mask and keepAlpha respectively.
            p.opacity = variant == 1 ? 100 : 256;
            p.mask = variant == 2 ? mask.data() : nullptr;
            p.maskMode = kBlendLayerMask;
            p.keepAlpha = variant == 3;
            p.sameAlphaMode = variant >= 2;
            std::vector<uint16_t> a = base, b = base;
            p.dst = a.data();
            mergeBuffer(p, MergePath::Reference);
            p.dst = b.data();
            mergeBuffer(p, MergePath::Rows);
            ASSERT_EQ(a, b) << "mode " << mode << " variant " << variant;
        }
    }
}

TEST(MergeBuffer, RejectsRectanglesOutsideTheBuffers) {
    // Stride 8 and length 16 make each buffer 2 by 2 pixels.
    std::vector<uint16_t> s(16, 0xFFFF), d(16, 7);
    MergeParams p;
    p.src = s.data(), p.dst = d.data(), p.srcStride = p.dstStride = 8, p.srcLength = p.dstLength = 16;
    // The bad rectangles run past the right edge, past the bottom edge, start at a negative
    // column, are wider than a row, or have a negative width.
    const struct { int x, y, w, h; } bad[] = {{1, 0, 2, 2}, {0, 1, 2, 2}, {-1, 0, 1, 1}, {0, 0, 3, 1}, {0, 0, -1, 1}};
    for (auto b : bad) {
        p.srcX = b.x, p.srcY = b.y, p.width = b.w, p.height = b.h;
        mergeBuffer(p);
        EXPECT_EQ(d, std::vector<uint16_t>(16, 7));
    }
}

TEST_F(RenderPage, MergeRectStartsFromTheBackgroundCopy) {
    layer(1);
    fill(1, 0x100, 0x200, 0x300, 0);
    std::vector<uint16_t> out(10 * 10 * 4, 0xABCD);
    ORV_MergeRect(out.data(), 0, 0, 10, 10);
    // The lowest layer is copied as it is, even where its alpha is 0.
    EXPECT_EQ(out[0], 0x100);
    EXPECT_EQ(out[3], 0);  // copied even where the alpha is 0
    ORV_SetLayerOptions(1, 0, 0, 100, "Normal");
    // With the only layer hidden, every channel of the rectangle becomes 0.
    ORV_MergeRect(out.data(), 0, 0, 10, 10);
    EXPECT_EQ(out, std::vector<uint16_t>(out.size(), 0));

    // Partly outside the page: only the inside part is read, placed where it belongs.
    layer(2);
    fill(2, 0x1111, 0x2222, 0x3333, 0xFFFF);
    std::fill(out.begin(), out.end(), 0xABCD);
    // Page rows 0 and below land at output rows 3 onward, and page columns W-4 to W-1 land at
    // output columns 0 to 3. Output row 2 lies above the page and column 4 lies beyond its right
    // edge, so both read as 0.
    ORV_MergeRect(out.data(), W - 4, -3, 10, 10);
    EXPECT_EQ(out[(3 * 10 + 0) * 4], 0x1111);
    EXPECT_EQ(out[(3 * 10 + 4) * 4], 0);
    EXPECT_EQ(out[(2 * 10 + 0) * 4], 0);
}

TEST_F(RenderPage, MergeLayerUsesItsLayerMaskAndSameMode) {
    layer(2);
    layer(3);
    layer(4, "Layer Mask");
    fill(2, 0, 0, 0, 0);
    fill(3, 0x1000, 0x1000, 0x1000, 0xFFFF);
    fill(4, 0, 0, 0, 0xFFFF);
    px(4, 1, 0)[3] = 0;
    // Slot 4 is the Layer Mask that applies to slot 3. Slot 2 has none, and findLayerMask returns
    // 0 for it.
    EXPECT_EQ(findLayerMask(engine().page, 3), 4);
    EXPECT_EQ(findLayerMask(engine().page, 2), 0);
    ORV_MergeLayer(3, 2);
    // The mask is opaque black here, so layer 3 is removed and its alpha comes out as 0.
    EXPECT_EQ(px(2, 0, 0)[3], 0);       // masked out (copied with alpha 0)
    EXPECT_EQ(px(2, 1, 0)[3], 0xFFFF);  // mask alpha 0: unmasked
    ORV_MergeLayer(3, 60);               // empty slot: nothing

    ORV_SetLayerOptions(2, 1, 0, 100, "Alpha Invert");
    ORV_SetLayerOptions(3, 1, 0, 100, "Alpha Invert");
    fill(3, 5, 6, 7, 0x20);
    // The mask is hidden, so it plays no part in the second merge.
    ORV_SetLayerOptions(4, 0, 0, 100, "Layer Mask");
    ORV_MergeLayer(3, 2);
    EXPECT_EQ(hex4(px(2, 3, 3)), hex4(px(3, 3, 3)));  // plain replacement
}

TEST_F(RenderPage, MergePaintLayerUsesTheDirtyRectangleAndClears) {
    layer(2);
    LayerRecord& pl = engine().brush.paintLayer;
    pl.pixels.allocate(W * H * 4);
    for (size_t i = 0; i < pl.pixels.size(); ++i) pl.pixels[i] = 0xFFFF;
    pl.opacity = 256;
    // The left and right edges are both 10, so the rectangle has zero width and nothing is merged.
    pl.dirtyLeft = 10, pl.dirtyTop = 10, pl.dirtyRight = 10, pl.dirtyBottom = 30;
    ORV_MergePaintLayer(2);
    EXPECT_EQ(px(2, 10, 10)[3], 0);
    EXPECT_EQ(pl.pixels[0], 0);
    // After the merge the paint layer is cleared and its dirty rectangle reset, with left at W and
    // bottom at 0.
    EXPECT_EQ(pl.dirtyLeft, W);
    EXPECT_EQ(pl.dirtyBottom, 0);

    for (size_t i = 0; i < pl.pixels.size(); ++i) pl.pixels[i] = 0xFFFF;
    pl.dirtyLeft = 10, pl.dirtyTop = 10, pl.dirtyRight = 12, pl.dirtyBottom = 11;
    ORV_MergePaintLayer(2);
    // The right and bottom edges are exclusive: only row 10, columns 10 and 11, is merged.
    EXPECT_EQ(px(2, 11, 10)[3], 0xFFFF);
    EXPECT_EQ(px(2, 12, 10)[3], 0);
    EXPECT_EQ(px(2, 10, 11)[3], 0);
}

TEST_F(RenderPage, MergeBufferIntoLayerConvertsBytes) {
    layer(2);
    fill(2, 0, 0, 0, 0xFFFF);
    std::vector<uint8_t> rgba(W * H * 4, 0);
    rgba[0] = 0x12, rgba[3] = 0xFF;
    EXPECT_TRUE(mergeBufferIntoLayer(engine().page, rgba.data(), engine().page.layers.slots[2], 0, 255, false));
    // Each 8-bit value is moved into the high byte of a 16-bit channel: 0x12 becomes 0x1200 and
    // 0xFF becomes 0xFF00.
    EXPECT_EQ(px(2, 0, 0)[0], 0x1200);
    EXPECT_EQ(px(2, 0, 0)[3], 0xFF00);
    EXPECT_EQ(px(2, 1, 0)[3], 0xFFFF);  // alpha 0 leaves the layer
    // A null buffer is refused and the function returns false.
    EXPECT_FALSE(mergeBufferIntoLayer(engine().page, nullptr, engine().page.layers.slots[2], 0, 255, false));
}

// ---- Golden results -----------------------------------------------------------------------
// Every blend mode rendered (at the three view mappings) and merged on a small fixed page,
// hashed and compared with tests/data/blend_golden.txt, on every instruction-set path. A
// mode without a reference fails.
// ORV_UPDATE_GOLDEN=1 rewrites the table so a change of results is reviewed as a diff.

namespace {
// 64-bit FNV-1a. Passing the previous hash as h lets several buffers chain into one hash.
uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}
}  // namespace

TEST_F(RenderPage, EveryBlendModeMatchesItsGoldenHash) {
    layer(1);
    layer(2);
    layer(3);
    std::mt19937 g(7);
    for (int slot = 1; slot <= 3; ++slot) randomise(slot, g);
    ORV_SetLayer(2);
    // Slot 2 is current, at 80 percent Overlay, between the lowest slot and the top slot, whose
    // mode varies.
    ORV_SetLayerOptions(2, 1, 0, 80, "Overlay");
    const std::string path = std::string(ORV_TEST_DATA_DIR) + "/blend_golden.txt";
    std::map<int, std::string> golden;
    // If the file is missing, the table stays empty and every mode fails for lack of a reference
    // unless the update variable is set.
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            int id;
            char hash[64];
            // Each line holds an id, a hash and a name. Only the first two fields are read.
            if (std::sscanf(line, "%d %63s", &id, hash) == 2) golden[id] = hash;
        }
        std::fclose(f);
    }
    std::map<int, std::string> now;
    orv::testing::onEveryCpuPath([&](CpuPath) {
        for (int id = 0; id < kBlendModeCount; ++id) {
            LayerRecord& top = engine().page.layers.slots[3];
            top.blendMode = id;
            // This opacity is set on the raw 0 to 256 scale, bypassing the percent option.
            top.opacity = 200;
            uint64_t h = 1469598103934665603ull;
            // At zoom 1.6 the page becomes 43 by 28 (70 / 1.6 = 43.75 and 45 / 1.6 ≈ 28.1).
            const struct { int scale; float zoom; int w, h; } views[] = {{1, 1.0f, W, H}, {2, 1.0f, 2 * W, 2 * H}, {1, 1.6f, 43, 28}};
            for (auto v : views) {
                ORV_SetScale(v.scale, v.zoom);
                std::vector<uint8_t> out(static_cast<size_t>(v.w) * v.h * 3);
                ORV_Render(out.data(), v.w * 3, 0, 0, W, H);
                h = fnv(out.data(), out.size(), h);
            }
            std::vector<uint16_t> dst(W * H * 4);
            // The merge works on a copy, so slot 2 stays the same for the next mode.
            std::memcpy(dst.data(), px(2, 0, 0), dst.size() * 2);
            MergeParams p;
            p.src = px(3, 0, 0), p.dst = dst.data(), p.width = W, p.height = H;
            p.srcStride = p.dstStride = W * 4, p.srcLength = p.dstLength = dst.size();
            p.mode = id, p.opacity = 200;
            mergeBuffer(p);
            // A single hash covers the three renders and the merge. Since it does not depend on
            // the path, every path must produce the same hash.
            h = fnv(dst.data(), dst.size() * 2, h);
            char hex[32];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
            now[id] = hex;
            const char* name = blendModeName(id);
            if (!std::getenv("ORV_UPDATE_GOLDEN")) {
                // An ASSERT ends this path's pass at the first mode that has no reference.
                ASSERT_TRUE(golden.count(id)) << "no reference for mode " << id;
                EXPECT_EQ(golden[id], now[id]) << "mode " << id << " " << (name ? name : "(unnamed)");
            }
        }
    });
    // now is overwritten on each path, so the file receives the hashes from the last path run. The
    // map writes the lines sorted by id.
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (const auto& [id, hash] : now) {
            const char* name = blendModeName(id);
            std::fprintf(f, "%d %s %s\n", id, hash.c_str(), name ? name : "-");
        }
        std::fclose(f);
    }
}
