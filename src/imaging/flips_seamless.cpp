/*
 * Mirrors an image in place by swapping pixel or row ranges from both ends toward the middle. It
 * also blends an image with itself shifted by half its width and height, so that opposite edges
 * meet when tiled. makeSeamless reads only from a full private copy, and returns false only for an
 * invalid view or when that copy cannot be allocated.
 */
#include "imaging/flips_seamless.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace orv {

void flipHorizontal(const View8& image) noexcept {
    if (!image.valid()) return;
    const int32_t bpp = image.bytesPerPixel;
    // a < b stops at the centre, so an odd width leaves the middle column in place: width 5 swaps
    // columns 0 with 4 and 1 with 3.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t a = 0, b = image.width - 1; a < b; ++a, --b)
            std::swap_ranges(image.pixel(a, y), image.pixel(a, y) + bpp, image.pixel(b, y));
}

void flipVertical(const View8& image) noexcept {
    if (!image.valid()) return;
    const size_t rowBytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.bytesPerPixel);
    for (int32_t a = 0, b = image.height - 1; a < b; ++a, --b) std::swap_ranges(image.row(a), image.row(a) + rowBytes, image.row(b));
}

bool makeSeamless(const View8& image, int32_t overlap) {
    if (!image.valid()) return false;
    if (overlap <= 0) return true;
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    std::vector<uint8_t> copy;
    try {
        copy.resize(static_cast<size_t>(w) * h * bpp);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Rolled source pixels may lie in rows already rewritten, so every row is copied before any is
    // changed.
    for (int32_t y = 0; y < h; ++y) std::memcpy(copy.data() + static_cast<size_t>(y) * w * bpp, image.row(y), static_cast<size_t>(w) * bpp);
    // Distance to the nearer edge over overlap, capped at 1: with n 100 and overlap 10, v 0 gives
    // 0, v 5 gives 0.5, v 50 gives 1.
    auto weight = [&](int32_t v, int32_t n) { return std::min(1.0, std::min(v, n - 1 - v) / static_cast<double>(overlap)); };
    for (int32_t y = 0; y < h; ++y) {
        const double wy = weight(y, h);
        const uint8_t* rolledRow = copy.data() + static_cast<size_t>((y + h / 2) % h) * w * bpp;
        const uint8_t* ownRow = copy.data() + static_cast<size_t>(y) * w * bpp;
        for (int32_t x = 0; x < w; ++x) {
            const double k = weight(x, w) * wy;
            const uint8_t* own = ownRow + static_cast<size_t>(x) * bpp;
            const uint8_t* rolled = rolledRow + static_cast<size_t>((x + w / 2) % w) * bpp;
            uint8_t* o = image.pixel(x, y);
            // The weights sum to 1, so the value stays within 0 .. 255.5 and the cast truncates it
            // to the nearest byte.
            for (int32_t c = 0; c < bpp; ++c) o[c] = static_cast<uint8_t>(own[c] * k + rolled[c] * (1 - k) + 0.5);
        }
    }
    return true;
}

}  // namespace orv
