/*
 * Builds 256-entry byte tables for levels and applies one to chosen channels in place. The input
 * table maps lo..hi onto 0..255 in two ramps of 127 steps each; the output table ramps from outLo.
 */
#include "imaging/levels.h"

#include <algorithm>

namespace orv {

Lut8 levelsInputTable(uint8_t lo, uint8_t hi) noexcept {
    Lut8 lut{};
    // Example: lo 10, hi 250 give mid 130; entries 10..129 rise by 127/120 from 0, entries
    // 130..249 rise by 127/120 again, and 250..255 are 255.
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
    // The difference is cut to 8 bits: outLo 200, outHi 100 gives -100, which becomes 156.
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
    // Channels left alone take the identity, so every pixel runs the same table reads.
    Lut8 id{};
    for (int v = 0; v < 256; ++v) id[v] = static_cast<uint8_t>(v);
    const int32_t bpp = image.bytesPerPixel;
    const Lut8* t[4];
    for (int c = 0; c < 4; ++c) t[c] = channels >> c & 1u ? &table : &id;
    const Lut8 &t0 = *t[0], &t1 = *t[1], &t2 = *t[2], &t3 = *t[3];
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        const int32_t n = image.width;
        // Four- and three-byte pixels run their own unrolled loops.
        if (bpp == 4)
            for (int32_t x = 0; x < n; ++x, p += 4) p[0] = t0[p[0]], p[1] = t1[p[1]], p[2] = t2[p[2]], p[3] = t3[p[3]];
        else if (bpp == 3)
            for (int32_t x = 0; x < n; ++x, p += 3) p[0] = t0[p[0]], p[1] = t1[p[1]], p[2] = t2[p[2]];
        else
            for (int32_t x = 0; x < n; ++x) p[x] = t0[p[x]];
    }
}

}  // namespace orv
