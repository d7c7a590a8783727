// The built-in filters on small pages of our own: the entry (missing buffers, the copy,
// chaining, exact names), hand-computed pixels per filter family including page edges, and
// the point filters' row loops checked byte for byte against their literal versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/layer_table.h"
#include "effects/builtin_filter_access.h"
#include "effects/builtin_filters.h"

using namespace orv;

namespace {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};
std::string hex(const Px& p) {
    char s[40];
    std::snprintf(s, sizeof s, "(%02X %02X %02X %02X)", p.r, p.g, p.b, p.a);
    return s;
}

// A page with only the work buffers (and optionally a mask): no engine.
struct TestPage {
    Page page;
    TestPage(int w, int h, Px fill = {0, 0, 0, 255}) {
        page.pageWidth = w, page.pageHeight = h, page.pageStride = w * 4;
        page.work.src32.allocate(size_t(w) * h * 4);
        page.work.dst32.allocateZeroed(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    int w() const { return page.pageWidth; }
    int h() const { return page.pageHeight; }
    uint8_t* at(Buffer<uint8_t>& b, int x, int y) { return b.data() + (size_t(y) * w() + x) * 4; }
    void set(int x, int y, Px p) {
        uint8_t* q = at(page.work.src32, x, y);
        q[0] = uint8_t(p.r), q[1] = uint8_t(p.g), q[2] = uint8_t(p.b), q[3] = uint8_t(p.a);
    }
    Px out(int x, int y) {
        const uint8_t* q = at(page.work.dst32, x, y);
        return {q[0], q[1], q[2], q[3]};
    }
    Px in(int x, int y) {
        const uint8_t* q = at(page.work.src32, x, y);
        return {q[0], q[1], q[2], q[3]};
    }
    int32_t run(const char* name, const BuiltinFilterArgs& a) { return runBuiltinFilter(page, name, a); }
    bool dstEqualsSrc() { return std::memcmp(page.work.src32.data(), page.work.dst32.data(), page.work.src32.bytes()) == 0; }
};

BuiltinFilterArgs sliders(std::initializer_list<int> s, std::initializer_list<int> flags = {}, int style1 = 0) {
    BuiltinFilterArgs a;
    int i = 0;
    for (int v : s) a.sliders[i++] = v;
    i = 0;
    for (int v : flags) a.flags[i++] = v;
    a.style1 = style1;
    return a;
}

// ---- The entry --------------------------------------------------------------------------------

TEST(BuiltinFilterEntry, MissingOrShortBuffersReturnZeroAndTouchNothing) {
    TestPage t(5, 4, {1, 2, 3, 4});
    t.page.work.dst32.fillBytes(0x77);
    Buffer<uint8_t> keep = std::move(t.page.work.src32);
    EXPECT_EQ(t.run("Invert", {}), 0);
    t.page.work.src32 = std::move(keep);
    Buffer<uint8_t> dst = std::move(t.page.work.dst32);
    EXPECT_EQ(t.run("Invert", {}), 0);
    t.page.work.dst32.allocate(5 * 3 * 4);  // a page smaller than the current one
    EXPECT_EQ(t.run("Invert", {}), 0);
    t.page.work.dst32 = std::move(dst);
    EXPECT_EQ(t.out(4, 3), (Px{0x77, 0x77, 0x77, 0x77}));
    EXPECT_EQ(t.run("Invert", {}), 1);
}

TEST(BuiltinFilterEntry, AnyOtherNameRunsNothingButTheCopy) {
    for (const char* name : {"invert", "Invert ", "Inver", "", "Noise Reduction RGBX", "Grayscale\n"}) {
        TestPage t(5, 4, {10, 20, 31, 40});
        t.set(4, 3, {200, 100, 50, 7});
        t.page.work.dst32.fillBytes(0x55);
        EXPECT_EQ(t.run(name, {}), 1) << name;
        EXPECT_TRUE(t.dstEqualsSrc()) << "'" << name << "'";
    }
    TestPage t(5, 4, {10, 20, 31, 40});
    t.page.work.dst32.fillBytes(0x55);
    EXPECT_EQ(runBuiltinFilter(t.page, nullptr, {}), 1);
    EXPECT_TRUE(t.dstEqualsSrc());
}

TEST(BuiltinFilterEntry, ReadFromDestChainsFilters) {
    TestPage t(5, 4, {10, 20, 31, 40});
    t.set(0, 0, {255, 0, 0, 9});
    ASSERT_EQ(t.run("Grayscale", {}), 1);
    BuiltinFilterArgs chain;
    chain.readFromDest = 0x101;  // only the low byte counts
    ASSERT_EQ(t.run("Invert", chain), 1);
    EXPECT_EQ(t.out(1, 1), (Px{235, 235, 235, 40}));
    EXPECT_EQ(t.out(0, 0), (Px{170, 170, 170, 9}));
    EXPECT_EQ(t.in(1, 1), (Px{10, 20, 31, 40}));  // the source is never written

    // readFromDest whose low byte is 0 copies again.
    chain.readFromDest = 0x100;
    t.run("Invert", chain);
    EXPECT_EQ(t.out(1, 1), (Px{245, 235, 224, 40}));
}

TEST(BuiltinFilterEntry, EveryListedNameFindsItsOwnRow) {
    const char* names[] = {"Anti Alias",      "Adaptive Blur", "Line Art Cleaner",    "Basic Threshold", "Adjust Lab",
                           "Detail Blur",     "Value Blur",    "Noise Reduction",     "Noise Reduction RGB",
                           "Hyper Contrast",  "Bas Relief",    "Grayscale",           "Invert",          "Vignette",
                           "Channel",         "Reflection",    "Fader",               "Borderize",       "Clamp",
                           "Mask Detail"};
    std::vector<const void*> rows;
    for (const char* n : names) {
        const builtin::FilterRow* row = builtin::findFilter(n);
        ASSERT_NE(row, nullptr) << n;
        EXPECT_STREQ(row->name, n);
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::unique(rows.begin(), rows.end()), rows.end());
}

// Every filter on degenerate pages and with sliders, flags and styles at their extremes
// finishes without a fault (the sanitizer build checks the memory) and returns 1.
TEST(BuiltinFilterEntry, ExtremeArgumentsAndTinyPagesAreSafe) {
    const char* names[] = {"Anti Alias",     "Adaptive Blur", "Line Art Cleaner", "Basic Threshold",
                           "Adjust Lab",     "Detail Blur",   "Value Blur",       "Noise Reduction",
                           "Noise Reduction RGB", "Hyper Contrast", "Bas Relief",  "Grayscale",
                           "Invert",         "Vignette",      "Channel",          "Reflection",
                           "Fader",          "Borderize",     "Clamp",            "Mask Detail"};
    const int sizes[][2] = {{0, 0}, {1, 1}, {1, 5}, {5, 1}, {3, 17}};
    const int32_t extremes[] = {INT32_MIN, -1000, 0, 1, 999, 1000, 2500, INT32_MAX};
    for (const char* name : names)
        for (auto& sz : sizes)
            for (int32_t e : extremes) {
                TestPage t(sz[0], sz[1], {200, 10, 128, 77});
                t.page.mask.allocate(size_t(sz[0]) * sz[1]);
                BuiltinFilterArgs a;
                for (int i = 0; i < 6; ++i) a.sliders[i] = (i % 2) ? e : -(e / 2);
                for (int i = 0; i < 6; ++i) a.flags[i] = e;
                a.style1 = e, a.readFromDest = e;
                a.currentColor[0] = 0xFFFF;
                EXPECT_EQ(t.run(name, a), 1) << name << " " << sz[0] << "x" << sz[1] << " " << e;
            }
}

// ---- Point filters: one table, each case applied at page corners and inside --------------------

struct PointCase {
    const char* name;
    BuiltinFilterArgs args;
    Px in, want;
};

TEST(BuiltinPointFilters, HandComputedPixels) {
    const PointCase cases[] = {
        {"Grayscale", {}, {10, 20, 31, 77}, {20, 20, 20, 77}},
        {"Grayscale", {}, {255, 255, 254, 0}, {254, 254, 254, 0}},
        {"Invert", {}, {0, 100, 255, 33}, {255, 155, 0, 33}},
        {"Basic Threshold", sliders({500}), {127, 127, 127, 5}, {0, 0, 0, 5}},
        {"Basic Threshold", sliders({500}), {128, 128, 128, 5}, {255, 255, 255, 5}},
        {"Basic Threshold", sliders({500}), {0, 128, 255, 5}, {0, 0, 0, 5}},  // 383 / 3 truncates to 127
        {"Basic Threshold", sliders({0}), {0, 0, 0, 1}, {255, 255, 255, 1}},
        {"Channel", sliders({}, {1}), {200, 50, 0, 255}, {255, 0, 0, 200}},
        {"Channel", sliders({}, {1}), {0, 50, 0, 255}, {0, 0, 0, 0}},
        {"Channel", sliders({}, {2}), {0, 50, 0, 255}, {0, 50, 0, 255}},  // only 1 counts
        {"Channel", sliders({}, {0, 1}), {9, 50, 7, 3}, {0, 255, 0, 50}},
        {"Channel", sliders({}, {1, 1}), {200, 50, 0, 255}, {0, 0, 0, 0}},  // red step leaves green 0
        {"Channel", sliders({}, {0, 0, 1}), {1, 2, 3, 4}, {0, 0, 255, 3}},
        {"Clamp", sliders({500, 0, 600, 1000}, {1}), {100, 100, 100, 100}, {0, 100, 100, 100}},
        {"Clamp", sliders({500, 0, 600, 1000}, {1}), {200, 200, 200, 200}, {255, 200, 200, 200}},
        {"Clamp", sliders({500, 2000, 600, 100}, {0, 0, 0, 1}), {1, 1, 1, 100}, {1, 1, 1, 25}},  // 510 > 153 -> 25
        {"Clamp", sliders({500, -100, 0, 0}, {0, 1}), {0, 7, 0, 0}, {0, 0, 0, 0}},  // a negative value clamps to 0
        {"Hyper Contrast", sliders({1000}), {100, 200, 128, 9}, {0, 255, 255, 9}},
        {"Hyper Contrast", sliders({0}), {128, 128, 128, 9}, {127, 127, 127, 9}},  // 192 x 0.498 + 64 x 0.502
        {"Adjust Lab", sliders({500, 500, 500}), {255, 255, 255, 1}, {255, 255, 255, 1}},
        {"Adjust Lab", sliders({0, 500, 500}), {255, 255, 255, 1}, {0, 0, 0, 1}},  // L 100 - 100 = 0
        {"Fader", sliders({500, 500, 500, 500}, {0, 0, 0, 1}), {1, 2, 3, 200}, {1, 2, 3, 200}},
        {"Fader", sliders({0, 0, 500, 500}, {0, 0, 0, 1}), {1, 2, 3, 200}, {1, 2, 3, 0}},
        {"Fader", sliders({1000, 1000, 1000, 1000}, {0, 0, 0, 1}), {1, 2, 3, 200}, {1, 2, 3, 255}},
        {"Fader", sliders({0, 0, 500, 500}, {0, 0, 1}), {200, 100, 50, 9}, {0, 0, 0, 9}},  // lightness x 0
    };
    const int spots[][2] = {{0, 0}, {4, 3}, {4, 0}, {2, 1}};
    for (const PointCase& c : cases)
        for (bool literal : {false, true}) {
            TestPage t(5, 4, {0, 0, 0, 255});
            for (auto& s : spots) t.set(s[0], s[1], c.in);
            ASSERT_EQ(builtin::runBuiltinFilterPath(t.page, c.name, c.args, !literal), 1);
            for (auto& s : spots)
                EXPECT_EQ(t.out(s[0], s[1]), c.want) << c.name << " " << hex(c.in) << " at " << s[0] << "," << s[1]
                                                     << (literal ? " literal" : " rows") << ": got "
                                                     << hex(t.out(s[0], s[1])) << " want " << hex(c.want);
        }
}

TEST(BuiltinPointFilters, FaderRunsLinearlyAcrossAndDown) {
    // hf runs 0 .. 2 over five columns (step 0.5), vf 1 .. 1: alpha 100 x hf.
    TestPage t(5, 4, {1, 1, 1, 100});
    t.run("Fader", sliders({500, 500, 0, 1000}, {0, 0, 0, 1}));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(t.out(x, 3).a, 50 * x) << x;
    // One column wide: the step is never needed and must not poison the factor.
    TestPage one(1, 4, {1, 1, 1, 200});
    one.run("Fader", sliders({500, 500, 250, 900}, {0, 0, 0, 1}));
    EXPECT_EQ(one.out(0, 0).a, 100);
    TestPage row(5, 1, {1, 1, 1, 200});
    row.run("Fader", sliders({250, 900, 500, 500}, {0, 0, 0, 1}));
    EXPECT_EQ(row.out(4, 0).a, 100);
}

TEST(BuiltinPointFilters, FaderWithFlag1FadesOnlyTheLayersDataExtent) {
    TestPage t(5, 4, {1, 1, 1, 100});
    ASSERT_TRUE(createLayer(t.page.layers, 2, 5, 4));
    t.page.layers.currentLayerNumber = 2;
    t.page.layers.currentLayer = &t.page.layers.slots[2];
    uint16_t* px = t.page.layers.slots[2].pixels.data();
    std::fill(px, px + 5 * 4 * 4, uint16_t(0));
    px[(1 * 5 + 1) * 4 + 3] = 0xFFFF;  // data at (1,1) .. (3,2)
    px[(2 * 5 + 3) * 4 + 3] = 0xFFFF;
    for (bool rows : {true, false}) {
        builtin::runBuiltinFilterPath(t.page, "Fader", sliders({0, 0, 500, 500}, {1, 0, 0, 1}), rows);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inArea = x >= 1 && x <= 3 && y >= 1 && y <= 2;
                EXPECT_EQ(t.out(x, y).a, inArea ? 0 : 100) << x << "," << y << (rows ? " rows" : " literal");
            }
    }
}

// Row loops equal the literal versions on random pages and parameters, reading source32 or
// chaining on destination32.
TEST(BuiltinPointFilters, RowLoopsEqualLiteralVersions) {
    std::mt19937 rng(1234);
    const char* names[] = {"Grayscale", "Invert", "Basic Threshold", "Channel", "Clamp", "Fader"};
    for (const char* name : names)
        for (int round = 0; round < 40; ++round) {
            const int w = 1 + int(rng() % 19), h = 1 + int(rng() % 7);
            BuiltinFilterArgs a;
            for (int& s : a.sliders) s = int(rng() % 1400) - 200;
            for (int& f : a.flags) f = int(rng() % 3);
            a.flags[0] = 0;  // no layer here: flag1 of Fader has its own test
            a.readFromDest = int(rng() % 2);
            TestPage fast(w, h), slow(w, h);
            for (size_t i = 0; i < fast.page.work.src32.size(); ++i) {
                const uint8_t v = uint8_t(rng() % 4 == 0 ? (rng() % 2) * 255 : rng());
                fast.page.work.src32[i] = slow.page.work.src32[i] = v;
                const uint8_t d = uint8_t(rng());
                fast.page.work.dst32[i] = slow.page.work.dst32[i] = d;
            }
            builtin::runBuiltinFilterPath(fast.page, name, a, true);
            builtin::runBuiltinFilterPath(slow.page, name, a, false);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(fast.out(x, y), slow.out(x, y))
                        << name << " round " << round << " at " << x << "," << y << " readFromDest " << a.readFromDest
                        << ": rows " << hex(fast.out(x, y)) << " literal " << hex(slow.out(x, y));
        }
}

// ---- Neighbourhood filters --------------------------------------------------------------------

TEST(BuiltinNeighbourhoodFilters, DetailBlurReplacesStandOutPixelsButNotTheBorder) {
    TestPage t(5, 4, {0, 0, 0, 0});
    t.set(2, 1, {90, 90, 90, 90});
    t.run("Detail Blur", sliders({0}));
    // (2,1): grey 90 against mean 10 -> colour mean trunc(90 x (1 / 9.0)) per channel.
    const int m = int(90 * (1.0 / 9.0));
    EXPECT_EQ(t.out(2, 1), (Px{m, m, m, m}));
    EXPECT_EQ(t.out(1, 2), (Px{m, m, m, m}));  // 0 against mean 10, read from the source
    EXPECT_EQ(t.out(2, 0), (Px{0, 0, 0, 0}));  // the outer rows and columns are not visited
    EXPECT_EQ(t.out(1, 0), (Px{0, 0, 0, 0}));
    TestPage calm(5, 4, {0, 0, 0, 0});
    calm.set(2, 1, {90, 90, 90, 90});
    calm.run("Detail Blur", sliders({400}));  // 80 > 102 fails
    EXPECT_TRUE(calm.dstEqualsSrc());
}

TEST(BuiltinNeighbourhoodFilters, AdaptiveBlurBlendsWithTheFirstDecidingNeighbour) {
    TestPage t(5, 4, {40, 40, 40, 40});
    t.set(2, 1, {200, 200, 200, 200});
    // e = 255 x 0.5 = 127.5; (2,1) is brighter than its left neighbour by 160 -> t = s2 = 1:
    // the mean of the four neighbours (40); its neighbours are darker by 160 -> t = s3 = 0.5.
    t.run("Adaptive Blur", sliders({500, 1000, 500}));
    EXPECT_EQ(t.out(2, 1), (Px{40, 40, 40, 40}));
    // (1,1): base = 20; acc = 20 + 0.5 x 40 = 40 (left); + 0.5 x 200 + 20 = 160 (right);
    // + 0.5 x 40 + 20 = 200 (up); + 20 + 20 = 240 (down); / 4 = 60.
    EXPECT_EQ(t.out(1, 1), (Px{60, 60, 60, 60}));
    EXPECT_EQ(t.out(2, 2), (Px{60, 60, 60, 60}));
    EXPECT_EQ(t.out(2, 0), (Px{40, 40, 40, 40}));  // edge row: not visited
    EXPECT_EQ(t.out(1, 2), (Px{40, 40, 40, 40}));  // no neighbour differs enough
}

TEST(BuiltinNeighbourhoodFilters, BasReliefMovesLightnessAgainstTheStyleNeighbour) {
    TestPage t(5, 4, {100, 100, 100, 255});
    t.set(0, 1, {50, 50, 50, 255});
    t.set(3, 1, {120, 120, 120, 255});
    t.run("Bas Relief", sliders({500}, {}, 0));
    // (1,1) against (0,1): l = 100/255 + 0.5 (1 - 100/255) = 0.69607..., x 255 -> 177.
    EXPECT_EQ(t.out(1, 1), (Px{177, 177, 177, 255}));
    // (3,1) against (2,1) is lighter -> 120/255 + 0.5 (1 - 120/255) -> trunc(187.5) = 187.
    EXPECT_EQ(t.out(3, 1), (Px{187, 187, 187, 255}));
    // (4,1)... the last column is not visited; (2,2) equals its neighbour: the HSL round trip.
    EXPECT_EQ(t.out(4, 1), (Px{100, 100, 100, 255}));
    EXPECT_EQ(t.out(2, 2), (Px{99, 99, 99, 255}));
    EXPECT_EQ(t.out(0, 1), (Px{50, 50, 50, 255}));

    TestPage same(5, 4, {100, 100, 100, 255});
    same.set(0, 1, {50, 50, 50, 255});
    same.run("Bas Relief", sliders({500}, {}, 3));  // the pixel itself: only the round trip
    EXPECT_EQ(same.out(1, 1), (Px{99, 99, 99, 255}));
    EXPECT_EQ(same.out(0, 0), (Px{100, 100, 100, 255}));
}

TEST(BuiltinNeighbourhoodFilters, MaskDetailWritesOnlyInnerMaskValues) {
    TestPage t(5, 4, {10, 10, 10, 255});
    t.set(2, 1, {10, 200, 10, 255});
    t.set(0, 0, {250, 250, 250, 255});
    t.page.mask.allocate(20);
    std::fill(t.page.mask.data(), t.page.mask.data() + 20, uint16_t(7));
    t.run("Mask Detail", sliders({100, 500}));  // d = 25, m = trunc(32767.5)
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(t.page.mask[size_t(y) * 5 + x], (x == 2 && y == 1) ? 32767 : 7) << x << "," << y;
    EXPECT_TRUE(t.dstEqualsSrc());
    TestPage none(5, 4);  // no mask plane: nothing to write, no fault
    EXPECT_EQ(none.run("Mask Detail", sliders({100, 500})), 1);
}

TEST(BuiltinNeighbourhoodFilters, LineArtCleanerThresholdsThenErasesSpecks) {
    TestPage t(6, 5, {230, 230, 230, 255});
    t.set(2, 2, {20, 20, 20, 255});                      // a lone speck
    for (int y = 0; y < 5; ++y) t.set(4, y, {20, 20, 20, 255});  // a line
    t.set(0, 0, {100, 100, 100, 255});
    t.run("Line Art Cleaner", sliders({500, 800}));
    EXPECT_EQ(t.out(2, 2), (Px{255, 255, 255, 255}));  // mean 226 - 204 > 0
    EXPECT_EQ(t.out(4, 2), (Px{0, 0, 0, 255}));        // mean 170 - 204 < 0: the line stays
    EXPECT_EQ(t.out(0, 0), (Px{0, 0, 0, 255}));        // border: thresholded only
    EXPECT_EQ(t.in(2, 2), (Px{0, 0, 0, 255}));         // source32 holds the thresholded copy
}

TEST(BuiltinNeighbourhoodFilters, LineArtCleanerCommitsItsThresholdToTheCurrentLayer) {
    TestPage t(4, 3, {230, 230, 230, 255});
    t.set(0, 0, {20, 20, 20, 255});
    ASSERT_TRUE(createLayer(t.page.layers, 2, 4, 3));
    t.page.layers.currentLayerNumber = 2;
    t.page.layers.currentLayer = &t.page.layers.slots[2];
    t.run("Line Art Cleaner", sliders({500, 900}));
    const uint16_t* px = t.page.layers.slots[2].pixels.data();
    EXPECT_EQ(px[0], 0x0000);                  // (0,0) black
    EXPECT_EQ(px[3], 0xFF00);
    EXPECT_EQ(px[(1 * 4 + 2) * 4 + 1], 0xFF00);  // (2,1) white
}

// ---- Smoothing passes -------------------------------------------------------------------------

TEST(BuiltinSmoothingFilters, ValueBlurRunsTheEightPassesInOrder) {
    // 2 x 2: each pass visits one pair; traced by hand (see the pass table).
    TestPage t(2, 2, {0, 0, 0, 255});
    t.set(0, 0, {200, 200, 200, 255});
    t.run("Value Blur", sliders({500, 1000}));
    EXPECT_EQ(t.out(0, 0), (Px{200, 200, 200, 255}));
    EXPECT_EQ(t.out(1, 0), (Px{100, 100, 100, 255}));
    EXPECT_EQ(t.out(0, 1), (Px{100, 100, 100, 255}));
    EXPECT_EQ(t.out(1, 1), (Px{50, 50, 50, 255}));
}

TEST(BuiltinSmoothingFilters, NeutralSettingsLeaveThePage) {
    struct Case {
        const char* name;
        BuiltinFilterArgs args;
        int w, h;
    } cases[] = {
        {"Value Blur", sliders({500, 500}), 1, 6},          // one column: no pass has a pixel
        {"Noise Reduction", sliders({0, 1000}), 5, 4},      // t = 1 keeps next
        {"Noise Reduction RGB", sliders({1000, 0, 1000, 0, 1000, 0}), 5, 4},  // no step below 0
        {"Anti Alias", sliders({500, 500, 0, 0}), 5, 4},    // no step exceeds 255
        {"Value Blur", sliders({500, 500}), 0, 0},          // an empty page
    };
    for (const Case& c : cases) {
        TestPage t(c.w, c.h);
        std::mt19937 rng(7);
        for (size_t i = 0; i < t.page.work.src32.size(); ++i) t.page.work.src32[i] = uint8_t(rng());
        EXPECT_EQ(t.run(c.name, c.args), 1) << c.name;
        EXPECT_TRUE(t.dstEqualsSrc()) << c.name << " " << c.w << "x" << c.h;
    }
}

TEST(BuiltinSmoothingFilters, NoiseReductionMovesSmallStepsHalfway) {
    // s1 = 1 -> t = 0.5; threshold 255 x 0.2 = 51. Horizontal P1 moves (1,0) halfway to (0,0).
    TestPage t(2, 2, {100, 100, 100, 255});
    t.set(1, 0, {140, 140, 140, 255});
    t.set(0, 1, {240, 240, 240, 255});  // a step of 140: never blended
    t.run("Noise Reduction", sliders({1000, 200}));
    // (1,0) <- (0,0): 120; H-P3 (0,0) <- (1,0): 110; V-P2 (1,0) <- (1,1): 110;
    // V-P3 (1,1) <- (1,0): 105; V-P4 (0,0) <- (0,1) is a step of 130: kept.
    EXPECT_EQ(t.out(1, 0), (Px{110, 110, 110, 255}));
    EXPECT_EQ(t.out(0, 0), (Px{110, 110, 110, 255}));
    EXPECT_EQ(t.out(1, 1), (Px{105, 105, 105, 255}));
    EXPECT_EQ(t.out(0, 1), (Px{240, 240, 240, 255}));
}

TEST(BuiltinSmoothingFilters, AntiAliasChecksTheDiagonalBeforeBlending) {
    // s3 = s4 = 1: every step qualifies; only steps whose diagonal is on the right side blend.
    TestPage t(2, 2, {0, 0, 0, 255});
    t.set(0, 0, {200, 200, 200, 255});
    t.run("Anti Alias", sliders({500, 500, 1000, 1000}));
    // H-P1 (0,0)->(1,0): brighter, but diagonal (1,1) is darker: no blend. H-P3 (1,0)->(0,0):
    // next brighter, diagonal (0,1) not brighter than current: (0,0) = 100. V-P4 (0,1)->(0,0)
    // likewise: 50.
    EXPECT_EQ(t.out(0, 0), (Px{50, 50, 50, 255}));
    EXPECT_EQ(t.out(1, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(t.out(1, 1), (Px{0, 0, 0, 255}));
}

TEST(BuiltinSmoothingFilters, NoiseReductionRGBWeighsEachChannelOnItsOwn) {
    TestPage t(2, 2, {100, 100, 100, 9});
    t.set(1, 0, {110, 200, 100, 9});
    // red: w 0.5, threshold 25.5; green: w 0.5, threshold 25.5; blue: w 1 (keeps next).
    t.run("Noise Reduction RGB", sliders({1000, 100, 1000, 100, 0, 1000}));
    EXPECT_EQ(t.out(0, 0), (Px{101, 100, 100, 9}));
    EXPECT_EQ(t.out(1, 0), (Px{102, 200, 100, 9}));
    EXPECT_EQ(t.out(0, 1), (Px{101, 100, 100, 9}));
    EXPECT_EQ(t.out(1, 1), (Px{101, 100, 100, 9}));
}

// ---- Frames -----------------------------------------------------------------------------------

TEST(BuiltinFrameFilters, BorderizePaintsEachRingWithItsSampledColour) {
    TestPage t(100, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) t.set(x, y, {y, x, 0, 255});
    t.run("Borderize", sliders({0, 1000}));  // 30 rings, each sampled at (0, k): (k, 0, 0)
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const int k = std::min({x, y, 99 - x, 59 - y});
            ASSERT_EQ(t.out(x, y), (Px{k, 0, 0, 255})) << x << "," << y;
        }
    // Sample points along the four edges for ring 0 of a 8 x 8 page.
    struct {
        int s1;
        Px want;
    } along[] = {{125, {0, 4, 0, 255}}, {375, {4, 7, 0, 255}}, {625, {7, 4, 0, 255}}, {875, {4, 0, 0, 255}}};
    for (auto& a : along) {
        TestPage s(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) s.set(x, y, {y, x, 0, 255});
        s.run("Borderize", sliders({a.s1, 250}));  // trunc(4 x 0.25) = 1 ring
        EXPECT_EQ(s.out(0, 0), a.want) << a.s1;
        EXPECT_EQ(s.out(1, 1), (Px{1, 1, 0, 255}));
    }
}

TEST(BuiltinFrameFilters, ReflectionMirrorsAboveTheLineWithFadingAlpha) {
    TestPage t(1, 16);
    for (int y = 0; y < 16; ++y) t.set(0, y, {y * 10, 0, 0, 200});
    // startRow = trunc(0.5 x 15) = 7, flag2: mirror row 6; fade 0.5 per row; source step 1.
    t.run("Reflection", sliders({500, 1000, 500, 250}, {0, 1}));
    const Px want[16] = {{0, 0, 0, 200},  {10, 0, 0, 200}, {20, 0, 0, 200}, {30, 0, 0, 200}, {40, 0, 0, 200},
                         {50, 0, 0, 200}, {50, 0, 0, 200}, {40, 0, 0, 100}, {30, 0, 0, 0},   {20, 0, 0, 0},
                         {10, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},
                         {0, 0, 0, 0}};
    for (int y = 0; y < 16; ++y) EXPECT_EQ(t.out(0, y), want[y]) << y;

    TestPage opaque(4, 20, {5, 6, 7, 255});
    opaque.run("Reflection", sliders({500, 1000, 500, 250}));
    EXPECT_TRUE(opaque.dstEqualsSrc());

    // Under 16 rows the fade divides by 1: first reflected row at s2, then falling by s2 s3.
    TestPage small(1, 8);
    for (int y = 0; y < 8; ++y) small.set(0, y, {y, 0, 0, 200});
    small.run("Reflection", sliders({500, 1000, 250, 250}, {0, 1}));  // startRow 3, mirror row 2
    EXPECT_EQ(small.out(0, 2), (Px{1, 0, 0, 200}));
    EXPECT_EQ(small.out(0, 3), (Px{0, 0, 0, 150}));
    EXPECT_EQ(small.out(0, 4), (Px{0, 0, 0, 0}));  // a read above the page
}

TEST(BuiltinFrameFilters, ReflectionFindsItsMirrorRowPerPageOrPerColumn) {
    auto page = [] {
        auto t = std::make_unique<TestPage>(2, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 2; ++x) t->set(x, y, {y * 10, x, 0, y <= (x == 0 ? 5 : 3) ? 255 : 0});
        return t;
    };
    // flag1: one mirror row for the page, the lowest row with alpha > 253 in any column (5).
    // No fade (s3 = 0), source step 1.
    auto t = page();
    t->run("Reflection", sliders({500, 1000, 0, 250}, {1}));
    EXPECT_EQ(t->out(0, 5), (Px{40, 0, 0, 255}));
    EXPECT_EQ(t->out(0, 9), (Px{0, 0, 0, 255}));
    EXPECT_EQ(t->out(0, 10), (Px{0, 0, 0, 0}));
    EXPECT_EQ(t->out(1, 5), (Px{40, 1, 0, 0}));
    EXPECT_EQ(t->out(1, 6), (Px{30, 1, 0, 255}));
    EXPECT_EQ(t->out(1, 4), (Px{40, 1, 0, 0}));  // above the mirror row: kept
    // No flag: each column's own lowest non-transparent row below startRow (0 here).
    auto c = page();
    c->run("Reflection", sliders({1000, 1000, 0, 250}));
    EXPECT_EQ(c->out(0, 5), (Px{40, 0, 0, 255}));
    EXPECT_EQ(c->out(1, 3), (Px{20, 1, 0, 255}));
    EXPECT_EQ(c->out(1, 5), (Px{0, 1, 0, 255}));  // row 0
    EXPECT_EQ(c->out(1, 6), (Px{0, 0, 0, 0}));    // above the page
}

TEST(BuiltinFrameFilters, VignetteBlurGradesTheEdge) {
    // A rectangle of 255 inside a 0 background, blurred (sigma = 0.1 x 40 x 0.5 = 2): alpha
    // (z = 1, opaque vignette) rises from the frame into the shape without a jump.
    TestPage t(40, 40, {0, 0, 0, 0});
    t.run("Vignette", sliders({0, 0, 0, 500, 250, 1000}, {0, 0, 0, 1}));
    EXPECT_EQ(t.out(20, 20).a, 0);  // inside: t = 1 keeps alpha 0
    EXPECT_EQ(t.out(0, 20).a, 255);  // far outside: the vignette is opaque
    int last = 256, steps = 0;
    for (int x = 0; x <= 20; ++x) {
        const int a = t.out(x, 20).a;
        EXPECT_LE(a, last) << x;
        steps += a != last && a != 0 && a != 255;
        last = a;
    }
    EXPECT_GE(steps, 4);  // a graded edge, not a step
}

TEST(BuiltinFrameFilters, VignetteFadesOutsideTheShape) {
    // s6 = 0, flag3 = 0: shape and background both 255, every pixel makes the fraction
    // round trip: 128 comes back as 127.
    TestPage t(9, 7, {128, 0, 255, 128});
    t.run("Vignette", sliders({0, 0, 0, 0, 500, 0}));
    EXPECT_EQ(t.out(0, 0), (Px{127, 0, 255, 127}));
    EXPECT_EQ(t.out(4, 3), (Px{127, 0, 255, 127}));

    // s6 = 1: background 0 and a filled ellipse of 255 (rx = ry = 4 round (4,4)); no blur to
    // speak of (sigma 0.1). Outside: the colour (1, 0, 0.5), alpha opaque (or clear, flag2).
    for (int flag2 : {0, 1}) {
        TestPage v(9, 9, {10, 20, 30, 40});
        v.run("Vignette", sliders({1000, 0, 500, 0, 500, 1000}, {1, flag2}));
        EXPECT_EQ(v.out(0, 0), (Px{255, 0, 127, flag2 ? 0 : 255})) << flag2;
        EXPECT_EQ(v.out(8, 8), (Px{255, 0, 127, flag2 ? 0 : 255})) << flag2;
        EXPECT_EQ(v.out(4, 4), (Px{9, 19, 29, 39})) << flag2;  // inside: the round trip
        EXPECT_EQ(v.out(4, 0), (Px{9, 19, 29, 39})) << flag2;  // on the ellipse
    }
    // flag6: the brush colour's high bytes.
    TestPage b(9, 9, {10, 20, 30, 0});
    BuiltinFilterArgs a = sliders({1000, 0, 500, 0, 500, 1000}, {1, 0, 0, 0, 0, 1});
    a.currentColor[0] = 0x40FF, a.currentColor[1] = 0x8000, a.currentColor[2] = 0xFF00;
    b.run("Vignette", a);
    EXPECT_EQ(b.out(0, 0), (Px{63, 127, 255, 255}));
    EXPECT_EQ(b.out(4, 4), (Px{63, 127, 255, 0}));  // alpha 0 takes the colour outright
}

}  // namespace
