// Image brushes: loading and making the picture, the size limit, sizing, blending into the
// pickup, turning, strips of frames and saving, through the exported interface.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"
#include "imaging/codecs/formats.h"
#include "imaging/resample.h"
#include "imaging/rotate.h"
#include "orvcore.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

constexpr int W = 64, H = 48, B = 32;

// A packed RGBA32 picture whose every byte differs from its neighbours.
std::vector<uint8_t> pattern(int w, int h, int seed = 0) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 37 + seed * 11 + (i >> 5));
    return p;
}

struct ImageBrushPage : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) / ("orv_imgbrush_" + std::to_string(::getpid()));

    void SetUp() override {
        engine().brush.settings = BrushSettings{};
        engine().imageBrush = ImageBrushState{};  // the picture outlives pages; start each test without one
        fs::create_directories(dir);
        ORV_CreateImage(nullptr, W, H, B, 0);
        ORV_CreateLayer(1, W, H);
        ORV_CreateLayer(2, W, H);
        ORV_SetLayer(2);
        ORV_SetSize(8);
        ORV_SetLastError("");
    }
    void TearDown() override {
        ORV_DeleteImage();
        fs::remove_all(dir);
    }
    ImageBrushState& st() { return engine().imageBrush; }
    std::string path(const char* name) { return (dir / name).string(); }
    uint16_t* pickup(int row, int col) { return engine().brush.blendBuffer.data() + (row * B + col) * 4; }
    void fillPickup(uint16_t v) {
        for (int r = 0; r < B; ++r)
            for (int c = 0; c < B * 4; ++c) pickup(r, 0)[c] = v;
    }
    // Writes an RGBA32 picture as PNG through the codec layer.
    void writePng(const std::string& p, const std::vector<uint8_t>& rgba, int w, int h) {
        EncodeParams e;
        e.width = w, e.height = h, e.channels = 4;
        FileSink sink(p.c_str());
        ASSERT_TRUE(encodeWithRows(startPngRows, false, rgba.data(), e, sink));
        ASSERT_TRUE(sink.commit());
    }
    std::vector<uint16_t> picture() { return {st().image.px.data(), st().image.px.data() + st().image.px.size()}; }
    void expectPictureIs(const std::vector<uint8_t>& rgba, int w, int h) {
        ASSERT_EQ(st().image.width, w);
        ASSERT_EQ(st().image.height, h);
        for (size_t i = 0; i < rgba.size(); ++i)
            ASSERT_EQ(st().image.px[i], rgba[i] << 8) << "value " << i;
    }
};

TEST_F(ImageBrushPage, HostBufferLoadsWithinTheLimitOnly) {
    const auto first = pattern(5, 7);
    ORV_LoadImageBrushFromRGBA32(first.data(), 5, 7);
    expectPictureIs(first, 5, 7);
    const auto big = pattern(B + 1, B + 1, 3);
    struct Case {
        const uint8_t* buf;
        int w, h;
    } refused[] = {{big.data(), B + 1, 4}, {big.data(), 4, B + 1}, {big.data(), 0, 4},      {big.data(), 4, 0},
                   {big.data(), -3, 4},    {nullptr, 4, 4},        {big.data(), INT_MIN, 2}, {big.data(), INT_MAX, INT_MAX}};
    for (const Case& c : refused) {
        ORV_LoadImageBrushFromRGBA32(c.buf, c.w, c.h);
        expectPictureIs(first, 5, 7);
    }
    ORV_LoadImageBrushFromRGBA32(big.data(), B, B);  // exactly the limit loads
    EXPECT_EQ(st().image.width, B);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(ImageBrushPage, FileLoadKeepsThePreviousPictureOnEveryFailure) {
    const auto good = pattern(6, 4);
    writePng(path("good.png"), good, 6, 4);
    const auto wide = pattern(B + 1, 3);
    writePng(path("wide.png"), wide, B + 1, 3);
    { std::FILE* f = std::fopen(path("junk.png").c_str(), "wb"); std::fputs("\x89PNG not really", f); std::fclose(f); }
    ORV_LoadImageBrush(path("good.png").c_str());
    expectPictureIs(good, 6, 4);
    for (const std::string& p : {path("wide.png"), path("missing.png"), path("junk.png"), dir.string(), std::string()}) {
        ORV_LoadImageBrush(p.c_str());
        expectPictureIs(good, 6, 4);
    }
    ORV_LoadImageBrush(nullptr);
    expectPictureIs(good, 6, 4);
    // Without a page there is no limit to fit: nothing loads.
    ORV_DeleteImage();
    ORV_LoadImageBrush(path("good.png").c_str());
    expectPictureIs(good, 6, 4);
}

TEST_F(ImageBrushPage, FillColourAndPickupMakePictures) {
    ORV_ColorImageBrush(10, 20, 30);  // no picture yet: a brush-sized one of full alpha
    ASSERT_EQ(st().image.width, 8);
    EXPECT_EQ(st().image.px[0], 10 * 257);
    EXPECT_EQ(st().image.px[3], 65535);

    std::vector<uint8_t> rgba = pattern(3, 2);
    ORV_LoadImageBrushFromRGBA32(rgba.data(), 3, 2);
    ORV_ColorImageBrush(1, 2, 255);  // recoloured, alpha shape kept
    for (int i = 0; i < 6; ++i) {
        const uint16_t* p = st().image.px.data() + i * 4;
        EXPECT_EQ(p[0], 257);
        EXPECT_EQ(p[1], 514);
        EXPECT_EQ(p[2], 65535);
        EXPECT_EQ(p[3], rgba[i * 4 + 3] << 8);
    }

    ORV_SetSize(5);
    ORV_FillImageBrush(200, 0, 7);
    ASSERT_EQ(st().image.width, 5);
    ASSERT_EQ(st().image.height, 5);
    for (int i = 0; i < 25; ++i) {
        const uint16_t* p = st().image.px.data() + i * 4;
        ASSERT_TRUE(p[0] == 200 * 257 && p[1] == 0 && p[2] == 7 * 257 && p[3] == 65535) << i;
    }

    for (int r = 0; r < B; ++r)
        for (int c = 0; c < B; ++c)
            for (int k = 0; k < 4; ++k) pickup(r, c)[k] = static_cast<uint16_t>(r * 1000 + c * 10 + k);
    ORV_CopyToImageBrush();
    ASSERT_EQ(st().image.width, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            for (int k = 0; k < 4; ++k) ASSERT_EQ(st().image.row(r)[c * 4 + k], r * 1000 + c * 10 + k);
}

TEST_F(ImageBrushPage, SizingCopiesOrResamples) {
    // Same size: copied bit for bit, 16-bit values included.
    ORV_SetSize(6);
    for (int r = 0; r < B; ++r)
        for (int c = 0; c < B * 4; ++c) pickup(r, 0)[c] = static_cast<uint16_t>(r * 977 + c * 131 + 1);
    ORV_CopyToImageBrush();
    const auto original = picture();
    ORV_SizeImageBrush();
    ASSERT_EQ(st().sized.width, 6);
    EXPECT_EQ(std::vector<uint16_t>(st().sized.px.data(), st().sized.px.data() + st().sized.px.size()), original);

    // Other sizes: exactly the 8-bit resampling of an 8-bit picture, both ways, square or not.
    const int sizes[][3] = {{20, 20, 7}, {5, 5, 13}, {24, 9, 16}, {3, 30, 30}, {1, 1, 32}};
    for (auto [w, h, S] : sizes) {
        const auto rgba = pattern(w, h, S);
        ORV_LoadImageBrushFromRGBA32(rgba.data(), w, h);
        ORV_SetSize(S);
        ORV_SizeImageBrush();
        ASSERT_EQ(st().sized.width, S);
        ASSERT_EQ(st().sized.height, S);
        std::vector<uint8_t> want(static_cast<size_t>(S) * S * 4);
        resampleImage(View8::reading(rgba.data(), w, h, 4), View8::packed(want.data(), S, S, 4));
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(st().sized.px[i], want[i] << 8) << w << "x" << h << " to " << S;
    }

    // A picture of x 257 values keeps them through a resize (opaque stays 65535).
    ORV_SetSize(4);
    ORV_FillImageBrush(9, 99, 255);
    ORV_SetSize(11);
    ORV_SizeImageBrush();
    for (int i = 0; i < 121; ++i)
        ASSERT_TRUE(st().sized.px[i * 4] == 9 * 257 && st().sized.px[i * 4 + 2] == 65535 && st().sized.px[i * 4 + 3] == 65535);
}

TEST_F(ImageBrushPage, CopyIntoThePickupMixes) {
    ORV_SetSize(2);
    ORV_FillImageBrush(100, 100, 100);  // Y = 25700, alpha 65535
    struct Row {
        int mix;
        uint16_t x;
        uint16_t want;  // red channel after the copy
    } rows[] = {
        {0, 5000, 25700},                               // replaced
        {100, 40000, (255 * 40000 + 0 * 25700) >> 8},  // d 255: slightly darker than the pickup
        {50, 40000, (127 * 40000 + 128 * 25700) >> 8},  // d = trunc(127.95)
        {1, 40000, (2 * 40000 + 253 * 25700) >> 8},
        {-7, 5000, 25700},                              // limited to 0
        {1000, 40000, (255 * 40000) >> 8},              // limited to 100
    };
    for (const Row& r : rows) {
        fillPickup(r.x);
        ORV_CopyFromImageBrush(r.mix);
        EXPECT_EQ(pickup(1, 1)[0], r.want) << "mix " << r.mix;
        EXPECT_EQ(pickup(1, 2)[0], r.x) << "outside the brush, mix " << r.mix;
        EXPECT_EQ(pickup(2, 0)[0], r.x) << "below the brush, mix " << r.mix;
    }
}

TEST_F(ImageBrushPage, TurnsCounterClockwiseAndStaysInsideAtAnyAngle) {
    // A marker right of the centre of a 9 x 9 picture turns to above it at 90 degrees.
    std::vector<uint8_t> rgba(9 * 9 * 4, 0);
    auto at = [&](int x, int y) { return &rgba[(y * 9 + x) * 4]; };
    at(6, 4)[0] = 250, at(6, 4)[3] = 255;
    ORV_SetSize(9);
    ORV_LoadImageBrushFromRGBA32(rgba.data(), 9, 9);
    ORV_SizeImageBrush();
    ORV_RotateImageBrush(90);
    fillPickup(7);
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_EQ(pickup(2, 4)[0], 250 << 8);
    EXPECT_EQ(pickup(2, 4)[3], 255 << 8);
    EXPECT_EQ(pickup(4, 6)[3], 0);

    // Angle 0 (a whole turn) gives the sized picture's high bytes; mix blends like the plain copy.
    ORV_RotateImageBrush(0);
    fillPickup(40000);
    ORV_CopyFromImageBrushRotate(100);
    EXPECT_EQ(pickup(4, 6)[0], ((250 << 8) * 0 + 40000 * 255) >> 8);
    EXPECT_EQ(pickup(2, 4)[0], (40000 * 255) >> 8);
    fillPickup(40000);
    ORV_CopyFromImageBrushRotate(30);  // d = trunc(76.77) = 76
    EXPECT_EQ(pickup(4, 6)[0], ((250 << 8) * (255 - 76) + 40000 * 76) >> 8);

    // Odd angles and sizes: a centred opaque disc keeps its coverage and nothing leaves the picture.
    for (int S : {1, 2, 7, 16, 32}) {
        ORV_SetSize(S);
        ORV_FillImageBrush(255, 255, 255);
        ORV_SizeImageBrush();
        for (int deg : {1, 37, -45, 359, 720, 100003, INT_MAX, INT_MIN}) {
            ORV_RotateImageBrush(deg);
            fillPickup(1);
            ORV_CopyFromImageBrushRotate(0);
            for (int r = 0; r < S; ++r)
                for (int c = 0; c < S; ++c) {
                    const uint16_t* p = pickup(r, c);
                    ASSERT_EQ(p[0] & 0xFF, 0) << S << " " << deg;
                    ASSERT_TRUE(p[3] == 0 || p[0] == 0xFF00) << "colour kept where covered, " << S << " " << deg;
                }
            const double rc = (S - 1) / 2.0;
            if (S >= 7) {
                ASSERT_EQ(pickup(static_cast<int>(rc), static_cast<int>(rc))[3], 0xFF00) << S << " " << deg;
            }
            if (S < B) {
                ASSERT_EQ(pickup(S, 0)[0], 1) << "below the brush untouched";
            }
        }
    }
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// The per-dab turn against the literal one on seeded random pictures, with runs of
// transparent and opaque pixels so both the alpha weighting and the edges are exercised.
TEST(ImageBrushTurn, FastTurnStaysWithinOneStepOfTheLiteralOne) {
    std::mt19937 rng(2024);
    for (int side : {1, 2, 3, 8, 17, 64}) {
        RgbaImage src;
        src.resize(side, side);
        for (size_t i = 0; i < src.rgba.size(); i += 4) {
            for (int c = 0; c < 4; ++c) src.rgba[i + c] = static_cast<uint8_t>(rng());
            const unsigned kind = rng() % 4;
            if (kind == 0) src.rgba[i + 3] = 0;
            if (kind == 1) src.rgba[i + 3] = 255;
        }
        for (double deg : {0.0, 1.0, 30.0, 45.0, 90.0, 137.0, 180.0, 270.0, 323.0, -1.0, 1e6 + 0.5, 360.0 - 2147483647.0}) {
            RgbaImage lit, fast;
            lit.resize(side, side);
            fast.resize(side, side);
            rotateImage(src.view(), deg, lit.view());
            rotateImageFast(src.view(), deg, fast.view());
            for (size_t i = 0; i < lit.rgba.size(); ++i) {
                if (i % 4 != 3 && lit.rgba[i | 3] == 0) continue;  // a transparent pixel's colour carries nothing
                ASSERT_LE(std::abs(int(lit.rgba[i]) - int(fast.rgba[i])), 1)
                    << "side " << side << " angle " << deg << " byte " << i << ": " << int(lit.rgba[i]) << " vs " << int(fast.rgba[i]);
            }
        }
    }
}

TEST_F(ImageBrushPage, TurnedCopyNeedsAPreparedPictureOfTheBrushSize) {
    fillPickup(1234);
    ORV_RotateImageBrush(30);  // nothing sized yet
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_EQ(pickup(0, 0)[0], 1234);

    ORV_SetSize(8);
    ORV_FillImageBrush(1, 2, 3);
    ORV_SizeImageBrush();
    ORV_RotateImageBrush(30);
    ORV_SetSize(12);  // the turned picture is 8 x 8: copying it as 12 x 12 would read past it
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_EQ(pickup(0, 0)[0], 1234);
    ORV_SizeImageBrush();  // sizing again clears the preparation until the next turn
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_EQ(pickup(0, 0)[0], 1234);
    ORV_RotateImageBrush(0);
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_EQ(pickup(11, 11)[0], 1 << 8);

    // A smaller page: the sized pictures are dropped and a brush larger than the new limit is refused.
    ORV_NewSize(nullptr, W, H, 8, 0);
    EXPECT_TRUE(st().sized.empty());
    EXPECT_FALSE(st().image.empty());
    engine().brush.settings.brushSize = 12;
    ORV_CopyFromImageBrush(0);
    ORV_RotateImageBrush(10);
    ORV_CopyFromImageBrushRotate(0);
    EXPECT_TRUE(st().sized.empty());
}

TEST_F(ImageBrushPage, StripsOfFrames) {
    // Four 6 x 6 frames, frame k filled with red 10 x (k + 1), plus 3 spare columns.
    const int e = 6, frames = 4, w = e * frames + 3;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * e * 4);
    for (int y = 0; y < e; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(10 * (x / e + 1)), p[1] = static_cast<uint8_t>(x % e), p[2] = static_cast<uint8_t>(y), p[3] = 255;
        }
    writePng(path("strip.png"), rgba, w, e);
    auto frameShown = [&] {
        if (st().image.width != e || st().image.height != e) return -1;
        const int k = st().image.px[0] / (10 << 8) - 1;
        for (int y = 0; y < e; ++y)
            for (int x = 0; x < e; ++x) {
                const uint16_t* p = st().image.row(y) + x * 4;
                if (p[0] != (10 * (k + 1)) << 8 || p[1] != x << 8 || p[2] != y << 8) return -2;
            }
        return k;
    };
    ORV_LoadImageBrushArray(path("strip.png").c_str());
    EXPECT_EQ(frameShown(), 0);  // the picture starts as the first frame
    const struct {
        float position;
        int frame;  // -1: refused, the frame shown before stays
    } rows[] = {{0.5f, 2}, {0.0f, 0}, {0.99999994f, 3}, {0.25f, 1}, {1.0f, -1}, {-0.01f, -1},
                {std::numeric_limits<float>::quiet_NaN(), -1}, {std::numeric_limits<float>::infinity(), -1}};
    int shown = 0;
    for (const auto& r : rows) {
        ORV_CopyFromImageBrushArray(r.position);
        if (r.frame >= 0) shown = r.frame;
        EXPECT_EQ(frameShown(), shown) << r.position;
    }

    // Strips that cannot be used leave strip and picture alone.
    writePng(path("tall.png"), pattern(4, 6), 4, 6);          // narrower than one frame
    writePng(path("high.png"), pattern(B + 1, B + 1), B + 1, B + 1);  // frame edge above the limit
    for (const char* bad : {"tall.png", "high.png", "missing.png"}) {
        ORV_LoadImageBrushArray(path(bad).c_str());
        EXPECT_EQ(frameShown(), shown) << bad;
        EXPECT_EQ(st().array.width, w) << bad;
    }

    // A picture of another size in between: frames are not copied into it.
    const auto other = pattern(5, 5);
    ORV_LoadImageBrushFromRGBA32(other.data(), 5, 5);
    ORV_CopyFromImageBrushArray(0.5f);
    expectPictureIs(other, 5, 5);
}

TEST_F(ImageBrushPage, SavesAPngThatLoadsBack) {
    std::vector<uint8_t> rgba = pattern(13, 7);
    rgba[3] = 0, rgba[7] = 1, rgba[11] = 255;  // alpha extremes survive
    ORV_LoadImageBrushFromRGBA32(rgba.data(), 13, 7);
    const std::string p = path("brush.png");
    ORV_SaveImageBrush(p.c_str());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(p.c_str(), bytes));
    ImageHeader h;
    ASSERT_EQ(guessImageFormat({bytes.data(), bytes.size()}), ImageFormat::Png);
    ASSERT_TRUE(decodePng({bytes.data(), bytes.size()}, nullptr, h));
    EXPECT_EQ(h.res.x, 2834u);
    EXPECT_EQ(h.res.unit, ResolutionUnit::PerMetre);

    ORV_FillImageBrush(1, 1, 1);
    ORV_LoadImageBrush(p.c_str());
    expectPictureIs(rgba, 13, 7);

    // Nowhere to write: no file, no error text, the picture unchanged.
    ORV_SaveImageBrush(path("no/such/dir/b.png").c_str());
    EXPECT_FALSE(fs::exists(path("no/such/dir/b.png")));
    engine().imageBrush = ImageBrushState{};
    ORV_SaveImageBrush(path("none.png").c_str());  // no picture: nothing written
    EXPECT_FALSE(fs::exists(path("none.png")));
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(ImageBrushPage, DabPaintsThePictureThroughThePickup) {
    // Left half red and opaque, right half transparent: the dab paints red on the left only.
    const int S = 8;
    std::vector<uint8_t> rgba(S * S * 4, 0);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S / 2; ++x) rgba[(y * S + x) * 4] = 255, rgba[(y * S + x) * 4 + 3] = 255;
    ORV_SetSize(S);
    ORV_SetAlpha(100);
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 1, 256, 0, 0, 0, 0, 0, "", "", 0);
    ORV_SetImageBrushMode(1);
    ORV_LoadImageBrushFromRGBA32(rgba.data(), S, S);
    ORV_CopyFromImageBrush(0);
    ORV_DrawDabGrit(20, 20, 0, 0, 0xFF00);  // the brush colour is blue; the picture wins
    const uint16_t* layer = engine().page.layers.slots[2].pixels.data();
    auto px = [&](int x, int y) { return layer + (y * W + x) * 4; };
    EXPECT_GT(px(18, 20)[0], 0xF000);
    EXPECT_EQ(px(18, 20)[2], 0);
    EXPECT_GT(px(18, 20)[3], 0);
    EXPECT_LT(px(22, 20)[3], px(18, 20)[3] / 64);
}

}  // namespace
