// A small page with one layer of known pixels for effect tests through ORV_IPLImageProcess.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "api/engine_record.h"
#include "orvcore.h"

namespace effect_test {

struct Call {
    const char* name;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
    int32_t red = 0, green = 0, blue = 0;
    int32_t raw = 0;
    const char* path = "";
};

// Layer 2 of a w x h page: bytes of channel c of pixel p are (p * 37 + c * 71 + 5) & 0xFF,
// alpha 255, held as byte << 8 (what a load writes back), so an effect that moves nothing
// leaves the layer exactly as it was.
struct TestPage : ::testing::Test {
    int32_t w = 8, h = 6;
    std::vector<uint16_t> layer;

    void make(int32_t width, int32_t height) {
        w = width, h = height;
        ORV_CreateImage(nullptr, w, h, 8, 0);
        ASSERT_EQ(ORV_CreateLayer(2, w, h), 1);
        layer.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t p = 0; p < layer.size() / 4; ++p)
            for (size_t c = 0; c < 4; ++c)
                layer[p * 4 + c] = static_cast<uint16_t>((c == 3 ? 255 : (p * 37 + c * 71 + 5) & 0xFF) << 8);
        ORV_SetLayerData(layer.data(), 2);
        ORV_SetLayer(2);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }
    void SetUp() override { make(8, 6); }
    void TearDown() override { ORV_DeleteImage(); }
    void reset() { ORV_SetLayerData(layer.data(), 2); }

    int32_t run(const Call& e) {
        const int32_t* s = e.sliders;
        const int32_t* f = e.flags;
        return ORV_IPLImageProcess(0, e.name, e.raw, s[0], s[1], s[2], s[3], s[4], s[5], e.style1, e.style2, f[0], f[1],
                                   f[2], f[3], f[4], f[5], e.red, e.green, e.blue, e.path);
    }
    std::vector<uint16_t> now() const {
        const orv::LayerRecord& l = orv::engine().page.layers.slots[2];
        return {l.pixels.data(), l.pixels.data() + l.pixels.size()};
    }
    // Channel c of pixel (x, y) of a layer copy, as a byte.
    int at(const std::vector<uint16_t>& px, int32_t x, int32_t y, int c) const {
        return px[(static_cast<size_t>(y) * w + x) * 4 + c] >> 8;
    }
};

}  // namespace effect_test
