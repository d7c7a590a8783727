#include "colour/buffer_adjust.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "colour/colour_models.h"
#include "core/row_bands.h"

namespace orv {
namespace {

using Convert = void (*)(int, int, int, double&, double&, double&);
using Invert = void (*)(double, double, double, uint8_t&, uint8_t&, uint8_t&);

// The result depends only on a pixel's colour, so a small direct-mapped cache of colours
// already converted spares the double-precision round trip on the many pixels of an image
// that repeat a colour. Entries hold the colour in bits 0..23 and bit 24 when used.
struct ColourCache {
    static constexpr size_t kSize = 1u << 14;
    std::vector<uint32_t> key, value;
    bool ready = false;
    ColourCache() {
        try {
            key.assign(kSize, 0), value.assign(kSize, 0), ready = true;
        } catch (...) {
        }
    }
    static size_t slot(uint32_t rgb) noexcept { return (rgb * 2654435761u) >> 18; }
};

int32_t adjust(uint8_t* rgba, int32_t w, int32_t h, double dh, double ds, double dl, Convert to, Invert back) noexcept {
    if (!rgba || w <= 0 || h <= 0) return w;
    ds *= 0.01, dl *= 0.01;
    const auto one = [&](uint8_t* p) {
        double hue = 0, sat = 0, light = 0;
        to(p[0], p[1], p[2], hue, sat, light);
        if (hue != -1.0) {
            hue += dh;
            if (hue > 360.0) hue -= 360.0;
            if (hue < 0.0) hue += 360.0;
            // A shift of more than a turn (any int) is brought fully back into 0..360; within
            // a turn the two steps above already did it.
            if (hue > 360.0 || hue < 0.0) hue -= 360.0 * std::floor(hue / 360.0);
            sat = std::clamp(sat + ds, 0.0, 1.0);
        } else {
            hue = 0.0, sat = 0.0;
        }
        light = std::clamp(light + dl, 0.0, 1.0);
        back(hue, sat, light, p[0], p[1], p[2]);
    };
    // Rows are independent: two bands on two threads for a large buffer, each band with a
    // cache of its own.
    const RowBands bands{h, 1, bandsFor(int64_t{w} * h, h)};
    runRowBands(bands, [&](int, int32_t first, int32_t last) {
        ColourCache cache;
        const size_t end = static_cast<size_t>(last) * static_cast<size_t>(w);
        for (size_t i = static_cast<size_t>(first) * static_cast<size_t>(w); i < end; ++i) {
            uint8_t* p = rgba + i * 4;
            if (!cache.ready) {
                one(p);
                continue;
            }
            const uint32_t rgb = p[0] | p[1] << 8 | p[2] << 16, tagged = rgb | 1u << 24;
            const size_t s = ColourCache::slot(rgb);
            if (cache.key[s] != tagged) {
                one(p);
                cache.key[s] = tagged;
                cache.value[s] = p[0] | p[1] << 8 | p[2] << 16;
            } else {
                const uint32_t v = cache.value[s];
                p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v >> 16);
            }
        }
    });
    return w;
}

}  // namespace

int32_t hslAdjustBuffer(uint8_t* rgba, int32_t w, int32_t h, int32_t hueShift, int32_t satChange,
                        int32_t lightChange) noexcept {
    return adjust(rgba, w, h, hueShift, satChange, lightChange, RgbToHsl, HslToRgb);
}

int32_t hsvAdjustBuffer(uint8_t* rgba, int32_t w, int32_t h, int32_t hueShift, int32_t satChange,
                        int32_t valueChange) noexcept {
    return adjust(rgba, w, h, hueShift, satChange, valueChange, RgbToHsv, HsvToRgb);
}

}  // namespace orv
