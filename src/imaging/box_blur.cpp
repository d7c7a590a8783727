/*
 * Blurs an 8-bit view with a box mean in two passes. The first pass keeps a running horizontal sum
 * per channel along each row and stores it in a 32-bit buffer. The second pass slides a running
 * vertical sum of those row sums down the image. Each output byte is that sum divided, with
 * rounding, by the pixel count of the clipped box. That count is the horizontal span of the column
 * times the vertical span of the row.
 */
#include "imaging/box_blur.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv {

void boxBlur(const View8& src, const View8& dst, int32_t r) {
    if (!src.valid() || !dst.valid() || src.bytesPerPixel != dst.bytesPerPixel || src.width != dst.width ||
        src.height != dst.height)
        return;
    const int32_t W = src.width, H = src.height, C = src.bytesPerPixel;
    const size_t rowLen = static_cast<size_t>(W) * C;
    // Any radius of zero or less means a box of one pixel, so rows are copied byte for byte and no
    // buffers are allocated.
    if (r < 1) {
        for (int32_t y = 0; y < H; ++y) std::memcpy(dst.row(y), src.row(y), rowLen);
        return;
    }
    // Horizontal sums (and the count of pixels each covers), then vertical sums of those.
    std::vector<uint32_t> rows(rowLen * static_cast<size_t>(H));
    std::vector<uint16_t> across(static_cast<size_t>(W));
    // Pixels the clipped window covers in each column: with W=5 and r=2, x=0 gives min(2,4)-0+1=3
    // and x=2 gives 4-0+1=5.
    for (int32_t x = 0; x < W; ++x) across[static_cast<size_t>(x)] = static_cast<uint16_t>(std::min(x + r, W - 1) - std::max(x - r, 0) + 1);
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = src.row(y);
        uint32_t* out = &rows[static_cast<size_t>(y) * rowLen];
        for (int c = 0; c < C; ++c) {
            uint32_t sum = 0;
            // Seeds the sum with the window of pixel 0, which is columns 0 to min(r, W-1).
            for (int32_t x = 0; x <= std::min(r, W - 1); ++x) sum += s[static_cast<size_t>(x) * C + c];
            for (int32_t x = 0; x < W; ++x) {
                out[static_cast<size_t>(x) * C + c] = sum;
                // After storing x's sum, adds the column entering at x+r+1 and drops the one
                // leaving at x-r, so the sum now belongs to x+1.
                if (x + r + 1 < W) sum += s[static_cast<size_t>(x + r + 1) * C + c];
                if (x - r >= 0) sum -= s[static_cast<size_t>(x - r) * C + c];
            }
        }
    }
    std::vector<uint32_t> col(rowLen, 0);
    for (int32_t y = 0; y <= std::min(r, H - 1); ++y)
        for (size_t i = 0; i < rowLen; ++i) col[i] += rows[static_cast<size_t>(y) * rowLen + i];
    for (int32_t y = 0; y < H; ++y) {
        // Vertical span of the clipped box for this row, worked the same way as across.
        const uint32_t down = static_cast<uint32_t>(std::min(y + r, H - 1) - std::max(y - r, 0) + 1);
        uint8_t* d = dst.row(y);
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t n = down * across[static_cast<size_t>(x)];
            for (int c = 0; c < C; ++c) {
                const size_t i = static_cast<size_t>(x) * C + c;
                // Adding n/2 rounds to nearest: a sum of 10 over n=4 gives (10+2)/4=3.
                d[i] = static_cast<uint8_t>((col[i] + n / 2) / n);
            }
        }
        // Slides col down for the next row, in the same add-then-drop order as the horizontal
        // pass.
        if (y + r + 1 < H)
            for (size_t i = 0; i < rowLen; ++i) col[i] += rows[static_cast<size_t>(y + r + 1) * rowLen + i];
        if (y - r >= 0)
            for (size_t i = 0; i < rowLen; ++i) col[i] -= rows[static_cast<size_t>(y - r) * rowLen + i];
    }
}

}  // namespace orv
