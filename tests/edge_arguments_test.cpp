// Hostile arguments at the exported edge: every export that takes a stride refuses one
// smaller than a row (negative ones included) and touches nothing; INT_MIN and INT_MAX
// sizes, densities and amounts are handled without signed overflow (the sanitizer build
// turns any overflow into a failure) and without changing what they must not.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "api/engine_record.h"
#include "orvcore.h"

using namespace orv;

namespace {

// An 8 x 4 page keeps every row and image small: the largest whole image, RGBA64 at 8 bytes a
// pixel, is 8 * 4 * 8 = 256 bytes, far inside either half of the host buffer.
constexpr int W = 8, H = 4;

// A host buffer with a wide margin on both sides: `at` points into its middle, so a refused
// negative stride would land inside the margin and show as a change instead of a crash.
struct HostBuffer {
    // 64 KiB puts `at` at offset 32768, so a pass over H rows with a stride of minus one row, for
    // example -64 bytes for RGBA64, would still stay within the buffer's own bytes.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(64 * 1024);
    uint8_t* at = bytes.data() + bytes.size() / 2;
    HostBuffer() {
        // A fixed seed makes the contents repeatable, and random bytes make it unlikely that a
        // stray write happens to store the value already there and so goes unseen.
        std::mt19937 rng(11);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    }
};

// One snapshot of everything a stride-taking export may touch: the host bytes, layer 2's pixels
// and the page mask; the defaulted == compares all three member by member.
struct State {
    std::vector<uint8_t> host;
    std::vector<uint16_t> layer, mask;
    bool operator==(const State&) const = default;
};

struct Strides : ::testing::Test {
    HostBuffer buf;
    // Every test starts from the same known page: layer 2 cleared to one colour, each mask entry
    // set to 0x8000 and the mask switched off; rows that need the mask switch it on themselves.
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ORV_CreateLayer(1, W, H);
        ORV_CreateLayer(2, W, H);
        ORV_SetLayer(2);
        ORV_Clear(10, 20, 30, 200);
        ORV_SetViewSize(W, H);
        ORV_SetScale(1, 1.0f);
        auto& m = engine().page.mask;
        for (size_t i = 0; i < m.size(); ++i) m[i] = 0x8000;
        engine().page.maskActive = 0;
    }
    void TearDown() override { ORV_DeleteImage(); }
    // The vectors are copied out, so a snapshot taken before a call stays unchanged by it and can
    // be compared with one taken after.
    State state() const {
        const auto& l = engine().page.layers.slots[2].pixels;
        const auto& m = engine().page.mask;
        return {buf.bytes, {l.data(), l.data() + l.size()}, {m.data(), m.data() + m.size()}};
    }
};

struct StrideRow {
    const char* name;
    int32_t rowBytes;  // the bytes of one row: the smallest stride accepted
    // The lambda fixes every other argument, so each row only varies the buffer pointer and the
    // one stride under test.
    std::function<void(uint8_t* buf, int32_t stride)> call;
};

TEST_F(Strides, EveryStrideTakingExportRefusesShortAndNegativeStrides) {
    // Offset 1024 is far below `at` at 32768, so reading this source never overlaps the bytes a
    // call writes through `at`.
    const uint8_t* other = buf.bytes.data() + 1024;  // a second, read-only buffer
    const StrideRow rows[] = {
        {"LoadRGBA32Layer", W * 4, [](uint8_t* b, int32_t s) { ORV_LoadRGBA32Layer(b, s, 2, 0, 0, W, H, 0); }},
        {"LoadRGBA32", W * 4, [](uint8_t* b, int32_t s) { ORV_LoadRGBA32(b, s, 0); }},
        {"LoadRGBA32Into", W * 4, [](uint8_t* b, int32_t s) { ORV_LoadRGBA32Into(b, s, 2, 0, 0, W, H); }},
        {"Load", W * 3, [](uint8_t* b, int32_t s) { ORV_Load(b, s, W, H); }},
        {"LoadRGB24", W * 3, [](uint8_t* b, int32_t s) { ORV_LoadRGB24(b, s, 0); }},
        {"LoadRGB24ToAlpha", W * 3, [](uint8_t* b, int32_t s) { ORV_LoadRGB24ToAlpha(b, s, 0); }},
        {"SetRGBA64Layer", W * 8, [](uint8_t* b, int32_t s) { ORV_SetRGBA64Layer(b, s, 2); }},
        {"GetRGBA32Layer", W * 4, [](uint8_t* b, int32_t s) { ORV_GetRGBA32Layer(b, s, 2); }},
        {"GetRGBA32", W * 4, [](uint8_t* b, int32_t s) { ORV_GetRGBA32(b, s); }},
        {"GetRGB24Layer", W * 3, [](uint8_t* b, int32_t s) { ORV_GetRGB24Layer(b, s, 2); }},
        {"GetRGB24", W * 3, [](uint8_t* b, int32_t s) { ORV_GetRGB24(b, s); }},
        {"GetRGB24FromAlpha", W * 3, [](uint8_t* b, int32_t s) { ORV_GetRGB24FromAlpha(b, s); }},
        {"GetRGBA64Layer", W * 8, [](uint8_t* b, int32_t s) { ORV_GetRGBA64Layer(b, s, 2); }},
        {"GetRGBA64LayerRect", 5 * 8, [](uint8_t* b, int32_t s) { ORV_GetRGBA64LayerRect(b, s, 2, 1, 1, 5, 3); }},
        {"GetRGBA32FromRGBA64 dst", W * 4,
         [&](uint8_t* b, int32_t s) { ORV_GetRGBA32FromRGBA64(b, s, W, H, other, W * 8); }},
        {"GetRGBA32FromRGBA64 src", W * 8,
         [&](uint8_t* b, int32_t s) { ORV_GetRGBA32FromRGBA64(b, W * 4, W, H, b + 4096, s); }},
        {"GetRGBA32FromRGBA64Rect", W * 4,
         [&](uint8_t* b, int32_t s) { ORV_GetRGBA32FromRGBA64Rect(b, s, other, W * 8, 0, 0, W, H); }},
        {"GetRGB24FromRGBA64", W * 3, [&](uint8_t* b, int32_t s) { ORV_GetRGB24FromRGBA64(b, s, other, W * 8); }},
        {"GetRGB24FromRGBA64Rect", W * 3,
         [&](uint8_t* b, int32_t s) { ORV_GetRGB24FromRGBA64Rect(b, s, other, W * 8, 0, 0, W, H); }},
        // The two rectangle converters take their source stride in pixels.
        {"RGBA64RectToRGBA32", W, [&](uint8_t* b, int32_t s) { ORV_RGBA64RectToRGBA32(other, 0, 0, W, H, s, 0, b); }},
        {"RGBA64RectToRGBA24", W, [&](uint8_t* b, int32_t s) { ORV_RGBA64RectToRGBA24(other, 0, 0, W, H, s, 0, b); }},
        {"ClearRGBA64", W * 8, [](uint8_t* b, int32_t s) { ORV_ClearRGBA64(b, s, 1, 2, 3, 4); }},
        {"ClearRGBA32", W * 4, [](uint8_t* b, int32_t s) { ORV_ClearRGBA32(b, s, 1, 2, 3, 4); }},
        {"SetPixelRGB24", W * 3, [](uint8_t* b, int32_t s) { ORV_SetPixelRGB24(b, s, 2, 3, 0x1000, 0x2000, 0x3000); }},
        {"Render", W * 3, [](uint8_t* b, int32_t s) { ORV_Render(b, s, 0, 0, W, H); }},
        {"SaveMask", W * 3, [](uint8_t* b, int32_t s) {
             // Each mask row turns the mask on inside its lambda, since SetUp leaves it off and
             // the refused strides must be tried with the mask in use.
             engine().page.maskActive = 1;
             ORV_SaveMask(b, s);
         }},
        {"LoadMask", W * 3, [](uint8_t* b, int32_t s) {
             engine().page.maskActive = 1;
             ORV_LoadMask(b, s, W, H);
         }},
        {"ApplyMaskToAlphaRect_RGBA32", W * 4, [](uint8_t* b, int32_t s) {
             engine().page.maskActive = 1;
             ORV_ApplyMaskToAlphaRect_RGBA32(b, s, 0, 0, W - 1, H - 1);
         }},
    };
    // rowIndex seeds both the clear colour (rowIndex * 7) and the random host bytes, so each
    // accepted call starts from pixels and bytes that differ from those the previous row left.
    int rowIndex = 1;
    for (const StrideRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Five strides every export must refuse; for a 24-byte RGB24 row they are -1, -24,
        // INT_MIN, 0 and 23.
        for (int32_t stride : {-1, -r.rowBytes, INT_MIN, 0, r.rowBytes - 1}) {
            // A refused call must leave host, layer and mask exactly as they were; a change in any
            // of the three fails the check that follows.
            const State before = state();
            r.call(buf.at, stride);
            EXPECT_TRUE(state() == before) << "stride " << stride << " was used";
        }
        // The row's own bytes are accepted: the call does its work (on fresh pixels, so
        // it cannot repeat what the row before it did).
        ORV_Clear(uint8_t(rowIndex * 7), 20, 30, 200);
        // Re-randomising the host bytes gives getters fresh bytes to overwrite and loaders fresh
        // data to read, so an accepted call is sure to differ from the snapshot.
        std::mt19937 rng(rowIndex);
        for (auto& b : buf.bytes) b = static_cast<uint8_t>(rng());
        ++rowIndex;
        const State before = state();
        r.call(buf.at, r.rowBytes);
        // With the exact row size the call must change at least one of host, layer or mask; an
        // unchanged state means a valid stride was wrongly refused.
        EXPECT_FALSE(state() == before) << "stride " << r.rowBytes << " was refused";
    }
}

// Each row runs with the sanitizer's eye on it; the check after it is what must hold.
struct EdgeRow {
    // Shown through SCOPED_TRACE so a failure names its row.
    const char* name;
    std::function<void()> call;
    // Checked right after call; most rows only need to finish, and the sanitizer build catches any
    // signed overflow inside them.
    std::function<bool()> holds;
};

TEST(EdgeArguments, IntMinAndIntMaxAreHandledWithoutOverflow) {
    // True only when the page's recorded width and height equal the given pair.
    auto page = [](int32_t w, int32_t h) { return engine().page.pageWidth == w && engine().page.pageHeight == h; };
    // A 64 KiB block of 0x5A serves as the image, source and destination for the mask and
    // conversion calls given extreme arguments.
    std::vector<uint8_t> small(64 * 1024, 0x5A);
    // Rows that re-make the page expect their own size to take effect, and an INT_MIN or INT_MAX
    // side expects a 100 x 100 page instead.
    const EdgeRow rows[] = {
        {"CreateImage huge brush", [] { ORV_CreateImage(nullptr, 16, 16, INT_MAX, 0); }, [&] { return page(16, 16); }},
        {"CreateImage negative brush", [] { ORV_CreateImage(nullptr, 16, 16, INT_MIN, 0); }, [&] { return page(16, 16); }},
        {"NewSize huge brush", [] { ORV_NewSize(nullptr, 12, 12, INT_MAX, 0); }, [&] { return page(12, 12); }},
        {"CreateImage INT_MIN sides", [] { ORV_CreateImage(nullptr, INT_MIN, INT_MAX, 8, 0); }, [&] { return page(100, 100); }},
        {"CreateLayer INT_MAX wide",
         [] {
             ORV_SetLastError("");
             // The error is cleared first, so the check after the row passes only if this failing
             // call set "CreateLayer Excpt" itself.
             EXPECT_EQ(ORV_CreateLayer(2, INT_MAX, 8), 0);
         },
         [] { return std::string(ORV_GetLastError()) == "CreateLayer Excpt"; }},
        {"CreateLayer a million square",
         [] {
             ORV_SetLastError("");
             // A million by a million is refused with the same error as INT_MAX wide; creating the
             // layer returns 0 here.
             EXPECT_EQ(ORV_CreateLayer(3, 1000000, 1000000), 0);
         },
         [] { return std::string(ORV_GetLastError()) == "CreateLayer Excpt"; }},
        {"SetDensity INT_MIN", [] { ORV_SetDensity(INT_MIN); }, [] { return true; }},
        {"SetDensity INT_MAX", [] { ORV_SetDensity(INT_MAX); }, [] { return true; }},
        {"SetMixMode INT_MIN", [] { ORV_SetMixMode(0, INT_MIN); }, [] { return true; }},
        {"SetMixMode INT_MAX", [] { ORV_SetMixMode(INT_MAX, INT_MAX); }, [] { return true; }},
        {"SetSize INT_MIN", [] { ORV_SetSize(INT_MIN); }, [] { return true; }},
        {"ColorRange INT_MIN", [&] { ORV_CreateMaskFromRGBAImageColorRange(small.data(), INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN); },
         [] { return true; }},
        {"ColorRange INT_MAX", [&] { ORV_CreateMaskFromRGBAImageColorRange(small.data(), INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX); },
         [] { return true; }},
        {"AlphaRange", [&] { ORV_CreateMaskFromRGBAImageAlphaRange(small.data(), INT_MIN, INT_MAX, INT_MIN); }, [] { return true; }},
        {"AlphaRange max", [&] { ORV_CreateMaskFromRGBAImageAlphaRange(small.data(), INT_MAX, INT_MIN, INT_MAX); }, [] { return true; }},
        {"LuminanceRange", [&] { ORV_CreateMaskFromRGBAImageLuminanceRange(small.data(), INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN); },
         [] { return true; }},
        {"LuminanceRange min", [&] { ORV_CreateMaskFromRGBAImageLuminanceRange(small.data(), INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         [] { return true; }},
        {"HueRange", [&] { ORV_CreateMaskFromRGBAImageHueRange(small.data(), INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN); },
         [] { return true; }},
        {"HueRange min", [&] { ORV_CreateMaskFromRGBAImageHueRange(small.data(), INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX); },
         [] { return true; }},
        {"HSLRange", [&] { ORV_CreateMaskFromRGBAImageHSLRange(small.data(), INT_MIN, INT_MAX, INT_MIN, 1e300, -1e300, 1e300, INT_MIN); },
         [] { return true; }},
        {"ReplaceAlphaRange", [&] { ORV_ReplaceFromRGBAImageAlphaRange(small.data(), INT_MIN, INT_MAX, 1, 2, 3, 4); },
         [] { return true; }},
        {"RGBA64RectToRGBA32 INT_MAX width", [&] { ORV_RGBA64RectToRGBA32(small.data(), 0, 0, INT_MAX, 1, 1, 0, small.data()); },
         [] { return true; }},
        {"RGBA64RectToRGBA24 far corner", [&] { ORV_RGBA64RectToRGBA24(small.data(), INT_MAX, INT_MAX, 1, 1, INT_MAX, 0, small.data()); },
         [] { return true; }},
        {"ClearRGBA32Buf INT_MAX width", [&] { ORV_ClearRGBA32Buf(small.data(), INT_MAX, 0, 1, 2, 3, 4); }, [] { return true; }},
        {"GetRGBA64LayerRect INT_MIN corner", [&] { ORV_GetRGBA64LayerRect(small.data(), 8, 2, INT_MIN, INT_MIN, 1, 1); },
         [] { return true; }},
        {"LoadRGBA32Layer INT_MAX", [&] { ORV_LoadRGBA32Layer(small.data(), INT_MAX, 2, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0); },
         [] { return true; }},
        {"LoadRGBA32Layer INT_MIN", [&] { ORV_LoadRGBA32Layer(small.data(), 4, 2, INT_MIN, INT_MIN, 1, 1, 0); }, [] { return true; }},
        {"Render INT_MIN corner", [&] { ORV_Render(small.data(), 3 * 16, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, [] { return true; }},
    };
    // The rows are only lambdas, so nothing runs until this page and its two layers exist.
    ORV_CreateImage(nullptr, 16, 16, 8, 0);
    ORV_CreateLayer(1, 16, 16);
    ORV_CreateLayer(2, 16, 16);
    ORV_SetLayer(2);
    ORV_SetViewSize(16, 16);
    // The mask is on for the first row, and it is turned on again after each row, so every
    // mask-range call runs with it active.
    engine().page.maskActive = 1;
    for (const EdgeRow& r : rows) {
        SCOPED_TRACE(r.name);
        r.call();
        EXPECT_TRUE(r.holds());
        // CreateImage and NewSize leave layer 2 absent; layers 1 and 2 come back at the new page
        // size, for example 12 x 12 after NewSize, so later rows have a current layer to work on.
        if (!engine().page.layers.slots[2].present()) {  // a row re-made the page: give it its layers back
            ORV_CreateLayer(1, engine().page.pageWidth, engine().page.pageHeight);
            ORV_CreateLayer(2, engine().page.pageWidth, engine().page.pageHeight);
            ORV_SetLayer(2);
        }
        // The view follows the page's current size so the Render row draws against the page as it
        // is now.
        ORV_SetViewSize(engine().page.pageWidth, engine().page.pageHeight);
        engine().page.maskActive = 1;
    }
    // After all of them the engine still paints.
    ORV_SetLayer(2);
    // Ordinary size, density and mix values after all the extreme ones; they only have to run, and
    // nothing here checks their results.
    ORV_SetSize(4);
    ORV_SetDensity(256);
    ORV_SetMixMode(0, 256);
    ORV_DeleteImage();
}

}  // namespace
