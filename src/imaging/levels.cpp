#include "imaging/levels.h"

#include <algorithm>

namespace orv {

Lut8 levelsInputTable(uint8_t lo, uint8_t hi) noexcept {
    Lut8 lut{};
    const uint8_t mid = static_cast<uint8_t>(lo + (hi - lo) / 2);
    int i = lo;  // entries 0 .. lo - 1 stay 0
    double v = 0.0;
    // A ramp of no length never divides: its step is not needed.
    if (i < mid) {
        const double step = 127.0 / (mid - lo);
        for (; i < mid; ++i) {
            lut[i] = static_cast<uint8_t>(static_cast<int32_t>(v));
            v = std::min(v + step, 255.0);
        }
    }
    if (i < hi) {
        const double step = 127.0 / (hi - mid);
        for (; i < hi; ++i) {
            lut[i] = static_cast<uint8_t>(static_cast<int32_t>(v));
            v = std::min(v + step, 255.0);
        }
    }
    for (; i < 256; ++i) lut[i] = 255;
    return lut;
}

Lut8 levelsOutputTable(uint8_t outLo, int32_t outHi) noexcept {
    Lut8 lut{};
    const uint8_t span = static_cast<uint8_t>(outHi - outLo);
    double v = outLo;
    for (int j = 0; j < 256; ++j) {
        lut[j] = static_cast<uint8_t>(static_cast<int32_t>(v));
        v = std::min(v + span * (1.0 / 255.0), 255.0);
    }
    return lut;
}

void applyLut(const View8& image, const Lut8& table, uint32_t channels) noexcept {
    if (!image.valid()) return;
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, p += bpp)
            for (int32_t c = 0; c < bpp; ++c)
                if (channels >> c & 1u) p[c] = table[p[c]];
    }
}

}  // namespace orv
