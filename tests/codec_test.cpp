// Run-length line codes and the compressed layer, including decoders fed random and cut
// bytes (run under the sanitizers, any read or write past a buffer fails the test).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "api/engine_record.h"
#include "media/line_codecs.h"
#include "imaging/zlib_codec.h"
#include "orvcore.h"

using namespace orv;

namespace {

// Flattens pixels given as four 16-bit channels each into one interleaved vector in the listed
// order, so expected layer contents can be written inline.
std::vector<uint16_t> pixels(std::initializer_list<std::array<uint16_t, 4>> px) {
    std::vector<uint16_t> v;
    for (auto& p : px) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Allocates five bytes per pixel, which is one count byte plus four channel bytes for a line where
// no two neighbours match, then shrinks the vector to the byte count the encoder returns.
std::vector<uint8_t> encodeRGBA(const std::vector<uint16_t>& px) {
    std::vector<uint8_t> out(px.size() / 4 * 5);
    out.resize(ORV_RLECompressRGBA64ToRGBA32(px.data(), out.data(), static_cast<int32_t>(px.size() / 4)));
    return out;
}

}  // namespace

// A count byte holds at most 255, so 300 white pixels split into a record of 255 and one of 45,
// each followed by the four high bytes 0xFF, for 10 bytes in all.
TEST(RunLength, RgbaRecordsAreExact) {
    std::vector<uint16_t> white(300 * 4, 0xFFFF);
    EXPECT_EQ(encodeRGBA(white), (std::vector<uint8_t>{255, 255, 255, 255, 255, 45, 255, 255, 255, 255}));

    // The red high byte alternates between 0x01 and 0x02, so no run forms: four one-pixel records
    // of five bytes give 20.
    auto alternating = pixels({{0x0100, 0, 0, 0xFF00}, {0x0200, 0, 0, 0xFF00}, {0x0100, 0, 0, 0xFF00}, {0x0200, 0, 0, 0xFF00}});
    EXPECT_EQ(encodeRGBA(alternating).size(), 20u);

    // Low bytes do not split a run and do not come back.
    auto lowBytes = pixels({{0x1234, 1, 2, 3}, {0x12FF, 0xFF, 0x80, 0x7F}});
    // Both pixels share the high bytes 0x12, 0, 0, 0, so they make one record of count 2. The
    // decoder writes those high bytes back with zero low bytes. The 0xDEAD fill shows that every
    // channel of both pixels gets written.
    auto code = encodeRGBA(lowBytes);
    EXPECT_EQ(code, (std::vector<uint8_t>{2, 0x12, 0, 0, 0}));
    std::vector<uint16_t> back(8, 0xDEAD);
    ORV_RLEUncompressRGBA32ToRGBA64(code.data(), back.data(), 2);
    EXPECT_EQ(back, (pixels({{0x1200, 0, 0, 0}, {0x1200, 0, 0, 0}})));

    // A five-byte destination is exactly enough for one pixel. A zero pixel count or a null source
    // or destination returns 0 bytes.
    uint8_t dst[5] = {};
    EXPECT_EQ(ORV_RLECompressRGBA64ToRGBA32(white.data(), dst, 1), 5);
    EXPECT_EQ(ORV_RLECompressRGBA64ToRGBA32(white.data(), dst, 0), 0);
    EXPECT_EQ(ORV_RLECompressRGBA64ToRGBA32(nullptr, dst, 3), 0);
    EXPECT_EQ(ORV_RLECompressRGBA64ToRGBA32(white.data(), nullptr, 3), 0);
}

TEST(RunLength, DecodeStopsAtTheLineEnd) {
    // A record of 10 with 4 pixels left writes 4; a record of count 0 writes nothing.
    const uint8_t code[] = {0, 9, 9, 9, 9, 2, 1, 2, 3, 4, 10, 5, 6, 7, 8};
    std::vector<uint16_t> line(6 * 4 + 4, 0xAAAA);
    ORV_RLEUncompressRGBA32ToRGBA64(code, line.data(), 6);
    // The count-0 record writes nothing, so pixels 0 and 1 come from the count-2 record (red
    // 0x0100). Pixels 2 to 5 come from the count-10 record, cut to the 4 pixels left (red 0x0500,
    // alpha 0x0800).
    EXPECT_EQ(line[0], 0x0100);
    EXPECT_EQ(line[2 * 4], 0x0500);
    EXPECT_EQ(line[5 * 4 + 3], 0x0800);
    EXPECT_EQ(line[6 * 4], 0xAAAA);  // the guard pixel past the line

    // The gray record of 3 fills pixels 0 to 2. The record of 200 is cut to the single pixel left,
    // and g[4] keeps its 1 as a guard.
    const uint8_t gray[] = {3, 0xFF, 200, 0x10};
    std::vector<uint16_t> g(5, 1);
    ORV_RLEUncompressG8ToG16(gray, g.data(), 4);
    EXPECT_EQ(g, (std::vector<uint16_t>{0xFF00, 0xFF00, 0xFF00, 0x1000, 1}));
    // 600 equal values split into runs of 255, 255 and 90. At two bytes a gray record that is 6
    // bytes.
    std::vector<uint16_t> ones(600, 0xFFFF);
    std::vector<uint8_t> gcode(1200);
    EXPECT_EQ(ORV_RLECompressG16ToG8(ones.data(), gcode.data(), 600), 6);
    EXPECT_EQ((std::vector<uint8_t>(gcode.begin(), gcode.begin() + 6)), (std::vector<uint8_t>{255, 255, 255, 255, 90, 255}));
}

TEST(RunLength, RoundTripKeepsHighBytes) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 50; ++trial) {
        const size_t n = 1 + rng() % 700;
        std::vector<uint16_t> px(n * 4), gray(n);
        uint16_t v[4] = {};
        for (size_t i = 0; i < n; ++i) {
            // On about a quarter of the pixels the high bytes change to one of four values (0 to
            // 3), and each pixel then gets random low bits. Runs therefore form, but only the high
            // bytes can keep them together.
            if (rng() % 4 == 0)
                for (auto& c : v) c = static_cast<uint16_t>(rng() & 0x0303);  // few distinct high bytes, random low bytes
            for (int k = 0; k < 4; ++k) px[i * 4 + k] = static_cast<uint16_t>(v[k] | (rng() & 0xFF));
            gray[i] = px[i * 4];
        }
        std::vector<uint8_t> code(n * 5);
        const size_t bytes = rleEncodeRGBA(px.data(), code.data(), n);
        // Every RGBA record is five bytes, so any other remainder means a cut record.
        ASSERT_EQ(bytes % 5, 0u);
        std::vector<uint16_t> back(n * 4);
        ASSERT_EQ(rleDecodeRGBA(code.data(), bytes, back.data(), n), n);
        std::vector<uint8_t> gcode(n * 2);
        const size_t gbytes = rleEncodeGray(gray.data(), gcode.data(), n);
        std::vector<uint16_t> gback(n);
        ASSERT_EQ(rleDecodeGray(gcode.data(), gbytes, gback.data(), n), n);
        // Only the high bytes survive the round trip, so each channel is compared with its low
        // byte masked off.
        for (size_t i = 0; i < n * 4; ++i) ASSERT_EQ(back[i], px[i] & 0xFF00) << i;
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(gback[i], gray[i] & 0xFF00) << i;
    }
}

TEST(RunLength, DecodersSurviveRandomAndCutBytes) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 2000; ++trial) {
        const size_t n = 1 + rng() % 64;
        // Exactly sized heap buffers: the sanitizers catch any access past them.
        std::vector<uint8_t> junk(rng() % (n * 5 + 1));
        // About a quarter of the bytes are zero, so zero-count records turn up among random counts
        // and the decoders meet both.
        for (auto& b : junk) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
        std::vector<uint16_t> px(n * 4), g(n);
        const size_t w = rleDecodeRGBA(junk.data(), junk.size(), px.data(), n);
        const size_t wg = rleDecodeGray(junk.data(), junk.size(), g.data(), n);
        ASSERT_LE(w, n);
        ASSERT_LE(wg, n);
    }
    // The exported decoders read at most the longest code of the line: all-zero records.
    std::vector<uint8_t> zeros(40 * 5, 0);
    // The 40 all-zero RGBA records and the 100 two-byte gray records each have count 0, so nothing
    // is written and px[0] keeps its 7.
    std::vector<uint16_t> px(40 * 4, 7);
    ORV_RLEUncompressRGBA32ToRGBA64(zeros.data(), px.data(), 40);
    ORV_RLEUncompressG8ToG16(zeros.data(), px.data(), 100);
    EXPECT_EQ(px[0], 7);
    // A negative width and a null code carry no expectation beyond finishing without an access the
    // sanitizers report.
    ORV_RLEUncompressRGBA32ToRGBA64(zeros.data(), px.data(), -3);
    ORV_RLEUncompressRGBA32ToRGBA64(nullptr, px.data(), 3);
}

namespace {
// Before each test, sets up a 37 by 11 image with layer slot 3 created and its options set. The
// image is deleted after each test.
struct Codecs : ::testing::Test {
    static constexpr int W = 37, H = 11;
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ORV_CreateLayer(3, W, H);
        ORV_SetLayerOptions(3, 1, 0, 100, "Normal");
    }
    void TearDown() override { ORV_DeleteImage(); }
    // Red and green share one of three high bytes (0x00, 0x40, 0x80) with low byte 0x80, so runs
    // form. Blue carries the channel index, so its bytes keep changing. Alpha is 0 on every fifth
    // pixel. Elsewhere alpha is v, so v = 0x0080 also gives an alpha high byte of 0.
    static std::vector<uint16_t> randomPage(unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<uint16_t> px(W * H * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            const uint16_t v = static_cast<uint16_t>(rng() % 3 * 0x4000 + 0x80);
            px[i] = px[i + 1] = v;
            px[i + 2] = static_cast<uint16_t>(i);
            px[i + 3] = (i / 4) % 5 == 0 ? 0 : v;
        }
        return px;
    }
    // Copies the whole layer in slot l into a fresh vector of W x H pixels.
    static std::vector<uint16_t> layer(int l) {
        std::vector<uint16_t> px(W * H * 4);
        ORV_GetLayerData(px.data(), l);
        return px;
    }
};
}  // namespace

TEST_F(Codecs, LineWrappersRoundTripAndRejectBadRows) {
    auto px = randomPage(1);
    ORV_SetLayerData(px.data(), 3);
    std::vector<uint8_t> code(W * 5);
    // Row 4 is encoded. The layer is then recreated empty and only that row is put back, so the
    // row can only have come from the code.
    const int32_t n = ORV_GetRGBA32LayerLineRLE(code.data(), 3, 4);
    ASSERT_GT(n, 0);
    ORV_CreateLayer(3, W, H);
    ORV_PutRGBA32LayerLineRLE(code.data(), 3, 4);
    auto back = layer(3);
    for (int i = 0; i < W * 4; ++i) ASSERT_EQ(back[4 * W * 4 + i], px[4 * W * 4 + i] & 0xFF00);
    EXPECT_EQ(ORV_GetRGBA32LayerLineRLE(code.data(), 5, 0), 0);  // empty slot
    EXPECT_EQ(ORV_GetRGBA32LayerLineRLE(code.data(), 3, H), 0);
    EXPECT_EQ(ORV_GetRGBA32LayerLineRLE(code.data(), 3, -1), 0);
    // A row index equal to H is passed to the put wrapper with no expectation beyond finishing.
    ORV_PutRGBA32LayerLineRLE(code.data(), 3, H);

    auto& mask = engine().page.mask;
    // Row 2 of the mask holds 10 pixels of 0xFFFF, then 27 of 0x1234. That is two gray records, so
    // 4 bytes, decoded here into row 0.
    for (int x = 0; x < W; ++x) mask[2 * W + x] = static_cast<uint16_t>(x < 10 ? 0xFFFF : 0x1234);
    std::vector<uint8_t> mcode(W * 2);
    EXPECT_EQ(ORV_GetMaskLineRLE(mcode.data(), 2), 4);
    ORV_PutMaskLineRLE(mcode.data(), 0);
    EXPECT_EQ(mask[0], 0xFF00);
    EXPECT_EQ(mask[W - 1], 0x1200);
    ORV_DeleteImage();
    EXPECT_EQ(ORV_GetMaskLineRLE(mcode.data(), 0), 0);  // no mask
}

TEST_F(Codecs, CompressedLayerRoundTrip) {
    auto px = randomPage(2);
    ORV_SetLayerData(px.data(), 3);
    // Four bytes per pixel plus 1024 bytes of slack.
    std::vector<uint8_t> z(W * H * 4 + 1024);
    // Levels -1 and 42 lie outside 0 to 9 and are still expected to give a stream that loads.
    for (int level : {0, 1, 9, -1, 42}) {
        const int32_t n = ORV_GetRGBA32LayerCompressed(z.data(), 0, static_cast<int32_t>(z.size()), 3, level);
        ASSERT_GT(n, 0) << level;
        ORV_CreateLayer(3, W, H);
        ORV_LoadRGBA32LayerCompressed(z.data(), 0, n, 3);
        auto back = layer(3);
        for (size_t i = 0; i < px.size(); i += 4) {
            // A pixel whose alpha high byte is 0 loads as all zero. Every other pixel keeps its
            // high bytes.
            const bool clear = (px[i + 3] >> 8) == 0;
            for (int k = 0; k < 4; ++k) ASSERT_EQ(back[i + k], clear ? 0 : px[i + k] & 0xFF00) << i << " " << level;
        }
        // Restores the layer after each round trip.
        ORV_SetLayerData(px.data(), 3);
    }
    EXPECT_EQ(ORV_GetRGBA32LayerCompressed(z.data(), 0, 8, 3, 6), 0);  // too small for the stream
    EXPECT_EQ(ORV_GetRGBA32LayerCompressed(z.data(), 0, static_cast<int32_t>(z.size()), 9, 6), 0);
    EXPECT_EQ(ORV_GetRGBA32LayerCompressed(nullptr, 0, 100, 3, 6), 0);
}

TEST_F(Codecs, BadStreamsChangeNothingAndReport) {
    auto px = randomPage(3);
    ORV_SetLayerData(px.data(), 3);
    std::vector<uint8_t> z(W * H * 4 + 1024);
    const int32_t n = ORV_GetRGBA32LayerCompressed(z.data(), 0, static_cast<int32_t>(z.size()), 3, 6);
    ASSERT_GT(n, 10);
    ORV_SetLastError("");
    std::mt19937 rng(9);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> bad(z.begin(), z.begin() + n);
        // Each trial spoils the stream in one of three ways: cut to a random shorter length, one
        // byte from index 2 onward XORed with a nonzero value, or every byte replaced by noise.
        if (trial % 3 == 0) bad.resize(rng() % n);                                          // cut
        else if (trial % 3 == 1) bad[2 + rng() % (n - 2)] ^= static_cast<uint8_t>(1 + rng() % 255);  // flipped
        else for (auto& b : bad) b = static_cast<uint8_t>(rng());                          // noise
        ORV_LoadRGBA32LayerCompressed(bad.data(), 0, static_cast<int32_t>(bad.size()), 3);
        if (std::strcmp(ORV_GetLastError(), "") == 0) {  // a change the stream's checks cannot see loads what it says
            ORV_SetLayerData(px.data(), 3);
            continue;
        }
        EXPECT_STREQ(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt");
        // When the load reports its error, the layer must be exactly as it was before the load.
        ASSERT_EQ(layer(3), px) << trial;
        ORV_SetLastError("");
    }
    ORV_SetLayerData(px.data(), 3);
    // A negative length reports the same error and leaves the layer unchanged.
    ORV_LoadRGBA32LayerCompressed(z.data(), 0, -1, 3);
    EXPECT_STREQ(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt");
    EXPECT_EQ(layer(3), px);
    // A null stream and the empty slot 12 are called with no expectation beyond finishing.
    ORV_LoadRGBA32LayerCompressed(nullptr, 0, n, 3);
    ORV_LoadRGBA32LayerCompressed(z.data(), 0, n, 12);  // empty slot: nothing
}

TEST(ZlibBuffer, ShortAndLongStreams) {
    std::vector<uint8_t> data(1000);
    // The low byte of i squared repeats in a pattern, so the 1000 bytes compress.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * i);
    std::vector<uint8_t> z(2000);
    const size_t n = deflateBuffer(data.data(), data.size(), z.data(), z.size(), 6);
    ASSERT_GT(n, 0u);
    std::vector<uint8_t> big(1500, 0xEE), small(400);
    // The 1500-byte output has room for all 1000 bytes. Complete status leaves big[1000] at its
    // 0xEE fill.
    Inflated r = inflateBuffer(z.data(), n, big.data(), big.size());
    EXPECT_EQ(r.status, InflateStatus::Complete);
    EXPECT_EQ(r.bytes, 1000u);
    EXPECT_EQ(big[1000], 0xEE);
    // A 400-byte output holds only the start of the data. Filled status means those 400 bytes
    // match the source.
    r = inflateBuffer(z.data(), n, small.data(), small.size());
    EXPECT_EQ(r.status, InflateStatus::Filled);
    EXPECT_EQ(0, std::memcmp(small.data(), data.data(), small.size()));
    // Half of the stream ends before its end marker, which gives Truncated.
    r = inflateBuffer(z.data(), n / 2, big.data(), big.size());
    EXPECT_EQ(r.status, InflateStatus::Truncated);
    // Ten bytes cannot hold the compressed stream, so deflateBuffer returns 0.
    EXPECT_EQ(deflateBuffer(data.data(), data.size(), z.data(), 10, 6), 0u);
}
