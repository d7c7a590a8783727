// A small photograph-like page for tests that run whole catalogues: a landscape on the
// current layer (slot 2) over a white background, the mask fully selected and off.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "orvcore.h"

namespace orv::testing {

inline constexpr int32_t W = 48, H = 36;

inline uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// A landscape: a sky graded left to right and down, a sun with a soft rim, grassy ground
// with seeded grain, a dark trunk with hard edges, and a corner fading to clear (so the
// premultiplied forms see partial alpha). Channels are 16-bit, byte x 257.
inline std::vector<uint16_t> photograph() {
    std::vector<uint16_t> px(static_cast<size_t>(W) * H * 4);
    uint32_t seed = 12345;
    auto grain = [&] {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 31) - 16;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W - 1), v = y / double(H - 1);
            double r, g, b;
            if (v < 0.45) {
                r = 90 + 60 * u, g = 140 + 50 * v, b = 225 - 40 * u;
                const double d = std::hypot(x - 0.7 * W, y - 0.22 * H);
                const double sun = std::clamp((6.5 - d) / 2.0, 0.0, 1.0);
                r += (255 - r) * sun, g += (232 - g) * sun, b += (170 - b) * sun;
            } else {
                const int n = grain();
                r = 70 + 80 * v + n, g = 120 + 30 * u + 2 * n, b = 45 + n / 2;
            }
            if (x >= 10 && x <= 13 && y >= 8 && y < H - 4) r = 52, g = 36, b = 24;
            int a = 255;
            if (x > W - 9 && y > H - 9) a = std::max(40, 255 - 22 * ((x - (W - 9)) + (y - (H - 9))));
            uint16_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
            const double c[3] = {r, g, b};
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint16_t>(std::clamp(static_cast<int>(c[i]), 0, 255) * 257);
            p[3] = static_cast<uint16_t>(a * 257);
        }
    return px;
}

inline const std::string kSourceRoot = std::string(ORV_TEST_DATA_DIR) + "/../..";

// The script file an effect reads, from the shipped data: texture scripts for the texture
// and background families, a Lua example for "Lua Filter"; none for the rest.
inline std::string shippedScriptFor(const std::string& name) {
    struct Family { const char* suffix; const char* file; };
    static const Family kTextures[] = {
        {"Material", "material/wood"}, {"Nature", "nature/marble"},    {"Surface", "surface/cracks"},
        {"Other", "other/bubbles"},    {"Utility", "utility/checks"},
    };
    if (name == "Lua Filter") return kSourceRoot + "/examples/lua/hsl_mixer.lua";
    if (name == "Pattern Explorer") return kSourceRoot + "/data/textures/utility/grid.imgscript";
    for (const Family& f : kTextures) {
        const std::string tail = std::string(" ") + f.suffix;
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
            (name.starts_with("Backgrounds") || name.starts_with("Texturize") || name.starts_with("Displacement")))
            return kSourceRoot + "/data/textures/" + f.file + ".imgscript";
    }
    return "";
}

// The settings of one effect call.
struct EffectArgs {
    int32_t sliders[6] = {500, 500, 500, 500, 500, 500};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
    int32_t raw = 0;
    int32_t rgb[3] = {200, 120, 40};
};

struct PhotoPage : ::testing::Test {
    std::vector<uint16_t> picture = photograph();

    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 32, 0);
        ASSERT_EQ(ORV_CreateLayer(1, W, H), 1);
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        ORV_SetLayer(2);
    }
    void TearDown() override { ORV_DeleteImage(); }

    // The page as every entry starts: the picture on the current layer, the mask fully
    // selected and off, fresh work buffers, the random sequence seeded.
    void reset() {
        ORV_SetLayerData(picture.data(), 2);
        Page& page = engine().page;
        std::fill(page.mask.data(), page.mask.data() + page.mask.size(), uint16_t{65535});
        page.maskActive = false;
        ORV_SetRandomSeed(4321);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }
    // Runs the named effect with the shipped script it reads, if any.
    void apply(const char* name, const EffectArgs& a) {
        const std::string script = shippedScriptFor(name);
        const int32_t* v = a.sliders;
        const int32_t* f = a.flags;
        ORV_IPLImageProcess(0, name, a.raw, v[0], v[1], v[2], v[3], v[4], v[5], a.style1, a.style2, f[0], f[1], f[2], f[3], f[4],
                            f[5], a.rgb[0], a.rgb[1], a.rgb[2], script.c_str());
    }
    // The current layer and the mask, which is all an effect may change on the page.
    uint64_t pageHash() const {
        const EngineState& s = engine();
        const auto& l = s.page.layers.slots[2].pixels;
        return fnv(s.page.mask.data(), s.page.mask.size() * 2, fnv(l.data(), l.size() * 2));
    }
};

}  // namespace orv::testing
