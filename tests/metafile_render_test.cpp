// Metafiles with vector records drawn at their own size: enhanced and Windows metafiles
// built here record by record, checked by size and by pixel colours well inside and
// outside each shape (edges are anti-aliased), and damaged or oversized files refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "imaging/codecs/formats.h"
#include "imaging/codecs/metafile.h"

using namespace orv;

namespace {

// Little-endian record writer shared by both metafile kinds.
struct Bytes {
    std::vector<uint8_t> b;
    void u16(int32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(uint32_t(v) >> 8));
    }
    void u32(uint32_t v) {
        u16(int32_t(v & 0xFFFF));
        u16(int32_t(v >> 16));
    }
    void set32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    }
    ByteSpan span() const { return {b.data(), b.size()}; }
};

// Enhanced metafile: the header (bounds inclusive, the frame around them, a 96 dpi reference
// device), records of 32-bit parameters, the end record; close() fills in the total size.
struct Emf : Bytes {
    Emf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        for (uint32_t v : {1u, 88u, uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom),
                           uint32_t(left * 2540 / 96), uint32_t(top * 2540 / 96), uint32_t((right + 1) * 2540 / 96),
                           uint32_t((bottom + 1) * 2540 / 96),
                           0x464D4520u, 0x10000u, 0u, 0u})
            u32(v);
        u16(8), u16(0);  // handles
        for (uint32_t v : {0u, 0u, 0u, 960u, 960u, 254u, 254u}) u32(v);
    }
    Emf& rec(uint32_t type, std::initializer_list<uint32_t> params) {
        u32(type);
        u32(uint32_t(8 + 4 * params.size()));
        for (uint32_t v : params) u32(v);
        return *this;
    }
    // A solid brush of colour 0x00BBGGRR in slot, selected, with outlines off.
    Emf& brush(uint32_t slot, uint32_t colourref) {
        rec(39, {slot, 0, colourref, 0});
        rec(37, {slot});
        return rec(37, {0x80000008u});  // the stock null pen
    }
    Emf& rect(int32_t l, int32_t t, int32_t r, int32_t b) { return rec(43, {uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)}); }
    Emf& ellipse(int32_t l, int32_t t, int32_t r, int32_t b) { return rec(42, {uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)}); }
    // A 2 x 1 bitmap (left red, right green) stretched onto the rectangle.
    Emf& bitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
        const uint32_t params[] = {uint32_t(x), uint32_t(y), uint32_t(x + w - 1), uint32_t(y + h - 1), uint32_t(x), uint32_t(y),
                                   0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020u, uint32_t(w), uint32_t(h)};
        u32(81);
        u32(128);
        for (uint32_t v : params) u32(v);
        for (uint32_t v : {40u, 2u, 1u, 1u | 24u << 16, 0u, 8u, 0u, 0u, 0u, 0u}) u32(v);
        for (int v : {0, 0, 255, 0, 255, 0, 0, 0}) b.push_back(uint8_t(v));  // BGR BGR + row padding
        return *this;
    }
    Emf& close() {
        rec(14, {0, 16, 20});
        set32(48, uint32_t(b.size()));
        return *this;
    }
};

// Windows metafile with an optional placeable header; close() fills in the sizes.
struct Wmf : Bytes {
    size_t header = 0;
    explicit Wmf(bool placeable, int32_t right = 0, int32_t bottom = 0, int32_t inch = 0) {
        if (placeable) {
            u32(0x9AC6CDD7u);
            for (int32_t v : {0, 0, 0, right, bottom, inch}) u16(v);
            u32(0);
            uint16_t sum = 0;
            for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(b[i] | b[i + 1] << 8);
            u16(sum);
        }
        header = b.size();
        for (int32_t v : {1, 9, 0x0300, 0, 0, 4}) u16(v);
        u32(0);
        u16(0);
    }
    Wmf& rec(uint16_t fn, std::initializer_list<int32_t> params) {
        u32(uint32_t(3 + params.size()));
        u16(fn);
        for (int32_t v : params) u16(v);
        return *this;
    }
    Wmf& window(int32_t x, int32_t y, int32_t w, int32_t h) {
        rec(0x020B, {y, x});
        return rec(0x020C, {h, w});
    }
    // A solid brush of colour 0x00BBGGRR in the next object slot, selected, and a null pen.
    Wmf& brush(int32_t slot, uint32_t colourref) {
        rec(0x02FC, {0, int32_t(colourref & 0xFFFF), int32_t(colourref >> 16), 0});
        rec(0x012D, {slot});
        rec(0x02FA, {5, 0, 0, 0, 0});
        return rec(0x012D, {slot + 1});
    }
    // The 2 x 1 bitmap (left red, right green) stretched onto the logical rectangle.
    Wmf& bitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
        u32(3 + 2 + 1 + 8 + 20 + 4);
        u16(0x0F43);
        u32(0x00CC0020u);
        for (int32_t v : {0, 1, 2, 0, 0, h, w, y, x}) u16(v);
        for (uint32_t v : {40u, 2u, 1u, 1u | 24u << 16, 0u, 8u, 0u, 0u, 0u, 0u}) u32(v);
        for (int v : {0, 0, 255, 0, 255, 0, 0, 0}) b.push_back(uint8_t(v));
        return *this;
    }
    Wmf& close() {
        rec(0, {});
        set32(header + 6, uint32_t((b.size() - header) / 2));
        set32(header + 12, 64);  // the largest record, in words
        return *this;
    }
};

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

struct Probe {
    int x, y;
    uint32_t rgb;  // red in bits 0-7
};

void expectPixels(const RgbaImage& img, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const uint8_t* px = img.row(p.y) + size_t(p.x) * 4;
        const uint32_t got = px[0] | px[1] << 8 | px[2] << 16;
        EXPECT_EQ(got, p.rgb) << "at " << p.x << "," << p.y << std::hex << " got 0x" << got << " want 0x" << p.rgb;
    }
}

bool allOpaque(const RgbaImage& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

}  // namespace

TEST(MetafileDrawing, EnhancedRectangleAndEllipseAtTheBoundsSize) {
    Emf e(0, 0, 63, 47);
    e.brush(1, kRed).rect(4, 4, 30, 20).brush(2, kBlue).ellipse(32, 20, 60, 44).close();
    ASSERT_EQ(guessImageFormat(e.span()), ImageFormat::Emf);
    RgbaImage img;
    ASSERT_TRUE(readImage(e.span(), kGreen, img));
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 48);
    EXPECT_TRUE(allOpaque(img));
    expectPixels(img, {{10, 10, kRed}, {25, 16, kRed}, {46, 32, kBlue}, {40, 32, kBlue}, {2, 40, kGreen},
                       {60, 2, kGreen}, {34, 22, kGreen}, {45, 12, kGreen}});
}

// Real drawings map a logical window onto the reference device and have bounds away from
// the origin; the canvas starts at the bounds' corner.
TEST(MetafileDrawing, EnhancedMappingAndBoundsOffset) {
    Emf e(10, 20, 73, 67);
    e.rec(17, {8})                       // anisotropic mapping
        .rec(9, {1000, 1000})            // window extent
        .rec(11, {64, 48})               // viewport extent
        .rec(12, {10, 20})               // viewport origin
        .brush(1, kBlue)
        .rect(0, 0, 500, 500)            // the top-left quarter of the window
        .close();
    RgbaImage img;
    ASSERT_TRUE(readImage(e.span(), kWhite, img));
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 48);
    expectPixels(img, {{3, 3, kBlue}, {28, 20, kBlue}, {36, 3, kWhite}, {3, 27, kWhite}, {60, 44, kWhite}});
}

// Bitmap records in a drawing are drawn in record order with the vector records.
TEST(MetafileDrawing, EnhancedBitmapUnderARectangle) {
    Emf e(0, 0, 39, 29);
    e.bitmap(0, 0, 40, 30).brush(1, kBlue).rect(15, 10, 25, 20).close();  // stretched unevenly
    RgbaImage img;
    ASSERT_TRUE(readImage(e.span(), kWhite, img));
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    expectPixels(img, {{3, 1, kRed}, {4, 28, kRed}, {36, 1, kGreen}, {35, 28, kGreen}, {20, 15, kBlue}});
}

TEST(MetafileDrawing, WindowsPolygonOnThePlaceableBox) {
    // 640 x 480 logical units at 960 per inch: 64 x 48 pixels at 96 dpi.
    Wmf w(true, 640, 480, 960);
    w.window(0, 0, 640, 480).brush(0, kRed).rec(0x0324, {3, 100, 100, 540, 100, 320, 420}).close();
    ASSERT_EQ(guessImageFormat(w.span()), ImageFormat::Wmf);
    RgbaImage img;
    ASSERT_TRUE(readImage(w.span(), kWhite, img));
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 48);
    EXPECT_TRUE(allOpaque(img));
    // The triangle (10,10) (54,10) (32,42) in pixels.
    expectPixels(img, {{32, 15, kRed}, {32, 35, kRed}, {16, 12, kRed}, {5, 5, kWhite}, {12, 35, kWhite},
                       {52, 35, kWhite}, {32, 46, kWhite}});
    // The header's largest-record field is not trusted: a claim of gigabytes changes nothing.
    w.set32(w.header + 12, 0x2EFFFFFFu);
    RgbaImage again;
    ASSERT_TRUE(readImage(w.span(), kWhite, again));
    EXPECT_EQ(again.rgba, img.rgba);
}

TEST(MetafileDrawing, WindowsBitmapUnderARectangle) {
    Wmf w(true, 400, 300, 960);  // 40 x 30 pixels
    w.window(0, 0, 400, 300).bitmap(0, 0, 400, 300).brush(0, kBlue).rec(0x041B, {200, 250, 100, 150}).close();
    RgbaImage img;
    ASSERT_TRUE(readImage(w.span(), kWhite, img));
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    expectPixels(img, {{3, 1, kRed}, {4, 28, kRed}, {36, 1, kGreen}, {35, 28, kGreen}, {20, 15, kBlue}});
}

// Without a placeable header the window extent is the size; the mapping mode and an
// origin away from zero move the drawing with the window.
TEST(MetafileDrawing, WindowsWindowExtentAndOrigin) {
    Wmf w(false);
    w.rec(0x0103, {8}).window(1000, 2000, 80, 60).brush(0, kBlue).rec(0x041B, {2060, 1080, 2030, 1040}).close();
    RgbaImage img;
    ASSERT_TRUE(readImage(w.span(), kGreen, img));
    EXPECT_EQ(img.width, 80);
    EXPECT_EQ(img.height, 60);
    expectPixels(img, {{60, 45, kBlue}, {45, 33, kBlue}, {77, 57, kBlue}, {20, 45, kGreen}, {60, 20, kGreen}});
}

// Hatch gaps take the background colour only in the opaque background mode; a clip set
// inside a saved state ends when the state is restored.
TEST(MetafileDrawing, WindowsHatchesBackgroundModeAndSavedClip) {
    Wmf w(true, 640, 480, 960);  // 64 x 48 pixels
    w.window(0, 0, 640, 480)
        .rec(0x02FC, {2, 0, 0xFF, 4})  // blue cross hatch in slot 0
        .rec(0x012D, {0})
        .rec(0x02FA, {5, 0, 0, 0, 0})  // null pen in slot 1
        .rec(0x012D, {1})
        .rec(0x0102, {2})                // opaque
        .rec(0x0201, {0xFFFF - 0x10000, 0})  // yellow background
        .rec(0x041B, {240, 320, 0, 0})
        .rec(0x0102, {1})  // transparent
        .rec(0x041B, {240, 640, 0, 320})
        .rec(0x01F0, {0})
        .brush(0, kRed)
        .rec(0x001E, {})
        .rec(0x0416, {480, 320, 240, 0})  // clip to the bottom-left quarter
        .rec(0x041B, {480, 640, 240, 0})
        .rec(0x0127, {-1})
        .rec(0x041B, {480, 640, 440, 600})
        .close();
    RgbaImage img;
    ASSERT_TRUE(readImage(w.span(), kGreen, img));
    ASSERT_EQ(img.width, 64);
    auto colours = [&](int x0, int x1) {
        std::set<uint32_t> seen;
        for (int y = 2; y < 22; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* px = img.row(y) + size_t(x) * 4;
                seen.insert(px[0] | px[1] << 8 | px[2] << 16);
            }
        return seen;
    };
    EXPECT_EQ(colours(2, 30), (std::set<uint32_t>{kBlue, 0x00FFFF}));
    EXPECT_EQ(colours(34, 62), (std::set<uint32_t>{kBlue, kGreen}));
    expectPixels(img, {{10, 35, kRed}, {45, 35, kGreen}, {62, 46, kRed}});
}

// Truncations, damaged records and absurd frames are refused, the output left alone.
TEST(MetafileDrawing, DamagedAndOversizedFilesAreRefused) {
    Emf good(0, 0, 63, 47);
    good.brush(1, kRed).rect(4, 4, 30, 20).close();
    Wmf wgood(true, 640, 480, 960);
    wgood.window(0, 0, 640, 480).brush(0, kRed).rec(0x0324, {3, 100, 100, 540, 100, 320, 420}).close();

    std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
    for (size_t cut : {size_t(60), size_t(100), good.b.size() - 20, good.b.size() - 7})
        bad.push_back({"emf cut at " + std::to_string(cut), {good.b.begin(), good.b.begin() + long(cut)}});
    for (size_t cut : {size_t(30), size_t(46), wgood.b.size() - 6, wgood.b.size() - 3})
        bad.push_back({"wmf cut at " + std::to_string(cut), {wgood.b.begin(), wgood.b.begin() + long(cut)}});
    auto emfRecordSize = good.b;
    emfRecordSize[88 + 4] = 0xFF, emfRecordSize[88 + 7] = 0x7F;  // first record longer than the file
    bad.push_back({"emf record size", emfRecordSize});
    auto wmfRecordSize = wgood.b;
    wmfRecordSize[40] = 0xFF, wmfRecordSize[41] = 0xFF;  // first record longer than the file
    bad.push_back({"wmf record size", wmfRecordSize});
    Emf huge(0, 0, 99999, 99999);
    bad.push_back({"emf 100000 square", huge.brush(1, kRed).rect(0, 0, 10, 10).close().b});
    Emf poster(0, 0, 7999, 7999);
    bad.push_back({"emf 8000 square from a few bytes", poster.brush(1, kRed).rect(0, 0, 10, 10).close().b});
    Emf empty(0, 0, -1, -1);
    bad.push_back({"emf empty bounds", empty.brush(1, kRed).rect(0, 0, 10, 10).close().b});
    Wmf noWindow(false);
    bad.push_back({"wmf without a window", noWindow.brush(0, kRed).rec(0x041B, {20, 20, 0, 0}).close().b});
    Wmf wide(true, 32000, 32000, 96);
    bad.push_back({"wmf 32000 square from a few bytes", wide.brush(0, kRed).rec(0x041B, {20, 20, 0, 0}).close().b});

    // Bitmaps whose headers claim more than their bytes hold, beside vector records.
    Wmf wbmp(true, 400, 300, 960);
    wbmp.window(0, 0, 400, 300).bitmap(0, 0, 400, 300).brush(0, kBlue).rec(0x041B, {200, 250, 100, 150}).close();
    wbmp.set32(22 + 18 + 20 + 28 + 32, 0x65707954u);  // colours used
    bad.push_back({"wmf bitmap palette", wbmp.b});
    Emf ebmp(0, 0, 39, 29);
    ebmp.bitmap(0, 0, 40, 30).brush(1, kBlue).rect(15, 10, 25, 20).close();
    ebmp.set32(88 + 80 + 4, 0x7FFFFFFFu);  // width
    bad.push_back({"emf bitmap width", ebmp.b});

    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        RgbaImage keep;
        keep.resize(1, 1);
        keep.rgba[0] = 77;
        const ByteSpan in{bytes.data(), bytes.size()};
        EXPECT_FALSE(renderEmf(in, kWhite, keep));
        EXPECT_FALSE(renderWmf(in, kWhite, keep));
        EXPECT_FALSE(readImage(in, kWhite, keep));
        EXPECT_EQ(keep.width, 1);
        EXPECT_EQ(keep.rgba[0], 77);
    }
}

// Files of bitmap records alone keep the exact copy: the engine's own writer reads back
// pixel for pixel.
TEST(MetafileDrawing, BitmapOnlyFilesReadBackExactly) {
    const int w = 13, h = 5;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 29 + 3);
    VectorSink sink;
    ASSERT_TRUE(encodeEmf24(rgb.data(), w, h, sink));
    RgbaImage img;
    ASSERT_TRUE(readImage({sink.bytes.data(), sink.bytes.size()}, kWhite, img));
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(img.rgba[i * 4 + c], rgb[i * 3 + c]) << i;
    EXPECT_TRUE(allOpaque(img));
}
