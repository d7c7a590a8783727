/*
 * Turns a layer's RGBA64 pixels into a blob layer in place, one pixel at a time through blobPixel.
 * First it checks that the slot exists, has a positive size, and that its stride and pixel vector
 * cover every row; any failed check returns with the layer unchanged.
 */
#include "brush/blob.h"


namespace orv {
namespace {

// The double nearest 1/65534.
constexpr double kInv65534 = 1.5259254737998596e-05;

inline void blobPixel(uint16_t* p, int32_t mode) noexcept {
    // Luminance is taken before any channel changes, in uint32_t so the sum of up to 196605 cannot
    // overflow.
    const uint32_t lum = (uint32_t{p[0]} + p[1] + p[2]) / 3;
    if (mode != 1) {
        p[0] = p[1] = p[2] = 32767;
    } else if (lum < 32767) {
        const double u = (32767 - lum) * kInv65534;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint16_t>(u * (65535 - p[c]) + p[c]);
    } else {
        const double u = (lum - 32767) * kInv65534;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint16_t>(p[c] - p[c] * u);
    }
    // With the highest luminance 65535 the new alpha is trunc(55246.005 + 10239) = 65485, so it
    // always fits in 16 bits.
    if (p[3] > 8191) p[3] = static_cast<uint16_t>(lum * 0.843 + 10239);
}

}  // namespace

void createBlobFromImage(Page& page, int32_t layer, int32_t mode) {
    LayerRecord* rec = page.layers.presentLayer(layer);
    if (!rec || rec->width <= 0 || rec->height <= 0) return;
    const size_t stride = static_cast<size_t>(rec->stride);
    // The stride counts uint16_t channels, so it must be at least width x 4 and the vector must
    // hold stride x height of them.
    if (stride < static_cast<size_t>(rec->width) * 4 || rec->pixels.size() < stride * static_cast<size_t>(rec->height))
        return;
    for (int32_t y = 0; y < rec->height; ++y) {
        uint16_t* p = rec->pixels.data() + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < rec->width; ++x, p += 4) blobPixel(p, mode);
    }
}

}  // namespace orv
