// Damaged compressed layers and run-length lines are refused whole: the layer (or row, or
// buffer) keeps every pixel, and the compressed-layer load reports its last-error text.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "api/engine_record.h"
#include "orvcore.h"

using namespace orv;

namespace {

constexpr int W = 64, H = 48;
constexpr size_t kLayerBytes = size_t(W) * H * 4;

// A zlib stream of n bytes made by repeating `fill`, produced in pieces so even a stream of
// 100 MB costs little memory.
std::vector<uint8_t> streamOf(size_t n, uint8_t fill) {
    z_stream z{};
    deflateInit(&z, 1);
    std::vector<uint8_t> piece(1 << 20, fill), out;
    uint8_t buf[1 << 16];
    size_t left = n;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0 && left) {
            z.next_in = piece.data();
            z.avail_in = static_cast<uInt>(std::min(left, piece.size()));
            left -= z.avail_in;
        }
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    }
    deflateEnd(&z);
    return out;
}

struct CompressedLayer : ::testing::Test {
    std::vector<uint8_t> good;
    std::vector<uint16_t> before;

    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ORV_CreateLayer(2, W, H);
        std::mt19937 rng(7);
        std::vector<uint8_t> rgba(kLayerBytes);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(rng() % 4 * 60);
        ORV_LoadRGBA32Layer(rgba.data(), W * 4, 2, 0, 0, W, H, 0);
        good.resize(kLayerBytes + 1024);
        good.resize(ORV_GetRGBA32LayerCompressed(good.data(), 0, int32_t(good.size()), 2, 6));
        ASSERT_GT(good.size(), 0u);
        before = pixels();
    }
    void TearDown() override { ORV_DeleteImage(); }

    static std::vector<uint16_t> pixels() {
        const auto& p = engine().page.layers.slots[2].pixels;
        return {p.data(), p.data() + p.size()};
    }
    // Loads the stream and expects it refused: no pixel changed, the text set.
    void expectRefused(const std::vector<uint8_t>& s, const std::string& why) {
        ORV_SetLastError("");
        ORV_LoadRGBA32LayerCompressed(s.empty() ? nullptr : s.data(), 0, int32_t(s.size()), 2);
        EXPECT_TRUE(pixels() == before) << why << ": the layer changed";
        EXPECT_STREQ(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt") << why;
    }
};

TEST_F(CompressedLayer, WrongLengthsAreRefused) {
    std::vector<uint8_t> zeroByte{0};
    const struct {
        const char* why;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"empty", {}},
        {"one byte", {0x78}},
        {"a valid empty stream", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"half a layer", streamOf(kLayerBytes / 2, 0)},
        {"one byte short", streamOf(kLayerBytes - 1, 0)},
        {"one byte long", streamOf(kLayerBytes + 1, 0)},
        {"a different size", streamOf(size_t(W + 1) * H * 4, 0)},
        {"100 MB of zeros", streamOf(size_t(100) << 20, 0)},
        {"cut before the checksum", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"cut by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"not a stream", std::vector<uint8_t>(200, 0xAB)},
    };
    for (const auto& r : rows) expectRefused(r.bytes, r.why);
}

// A flip passes only when the stream is still a complete stream of the layer's size whose
// checksum holds (zlib itself decodes it): the format cannot tell those from the original,
// and on this small, repetitive layer a handful of flips land on a checksum collision.
// Every other flip is refused.
TEST_F(CompressedLayer, EverySingleBitFlipTheChecksumCatchesIsRefused) {
    std::vector<uint8_t> decoded(kLayerBytes);
    int passed = 0;
    for (size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<uint8_t> s = good;
        s[bit / 8] ^= uint8_t(1u << (bit % 8));
        uLongf m = kLayerBytes;
        if (uncompress(decoded.data(), &m, s.data(), s.size()) == Z_OK && m == kLayerBytes) {
            ++passed;
            continue;
        }
        expectRefused(s, "bit " + std::to_string(bit));
        if (HasFailure()) break;
    }
    EXPECT_LT(passed, int(good.size() * 8) / 100);
}

TEST_F(CompressedLayer, ExactStreamLoadsAndTrailingBytesAreIgnored) {
    ORV_SetLayer(2);
    ORV_Clear(1, 2, 3, 4);
    ORV_SetLastError("");
    std::vector<uint8_t> s = good;
    s.insert(s.end(), {1, 2, 3});
    ORV_LoadRGBA32LayerCompressed(s.data(), 0, int32_t(s.size()), 2);
    EXPECT_TRUE(pixels() == before);
    EXPECT_STREQ(ORV_GetLastError(), "");
    // A null source with a size, or a negative size, is a failure too.
    ORV_LoadRGBA32LayerCompressed(good.data(), 0, -1, 2);
    EXPECT_STREQ(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt");
}

TEST_F(CompressedLayer, ShortRunLengthLinesChangeNothing) {
    // Records covering 10 + 0 + 20 of 64 pixels: the line is incomplete.
    const uint8_t shortLine[] = {10, 1, 2, 3, 4, 0, 9, 9, 9, 9, 20, 5, 6, 7, 8};
    std::vector<uint8_t> code(W * 5, 0);
    std::memcpy(code.data(), shortLine, sizeof shortLine);
    ORV_PutRGBA32LayerLineRLE(code.data(), 2, 3);
    EXPECT_TRUE(pixels() == before);

    std::vector<uint16_t> dst(W * 4, 0x1234);
    ORV_RLEUncompressRGBA32ToRGBA64(code.data(), dst.data(), W);
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](uint16_t v) { return v == 0x1234; }));

    engine().page.maskActive = 1;
    const std::vector<uint16_t> mask(engine().page.mask.data(), engine().page.mask.data() + engine().page.mask.size());
    const uint8_t shortMask[] = {30, 7, 0, 0};
    std::vector<uint8_t> maskCode(W * 2, 0);
    std::memcpy(maskCode.data(), shortMask, sizeof shortMask);
    ORV_PutMaskLineRLE(maskCode.data(), 0);
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), engine().page.mask.data()));

    // A complete line still decodes: 64 = 60 + 4, the second record cut at the line's end.
    const uint8_t full[] = {60, 1, 2, 3, 4, 9, 5, 6, 7, 8};
    std::memcpy(code.data(), full, sizeof full);
    ORV_PutRGBA32LayerLineRLE(code.data(), 2, 3);
    const uint16_t* row = engine().page.layers.slots[2].pixels.data() + size_t(3) * W * 4;
    EXPECT_EQ(row[0], 0x0100);
    EXPECT_EQ(row[63 * 4 + 3], 0x0800);
}

}  // namespace
