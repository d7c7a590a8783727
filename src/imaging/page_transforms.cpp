/*
 * Copies pixels between 8-bit views of one pixel form without any resampling: crop, quarter turn,
 * placement and offset. Each function returns false before writing if sameForm or a size check
 * fails, and otherwise true. Offsets are widened to 64 bits before being added to sizes, so any
 * int32 offset clips to an empty or partial range instead of overflowing.
 */
#include "imaging/page_transforms.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

bool sameForm(const View8& a, const View8& b) noexcept {
    return a.valid() && b.valid() && a.bytesPerPixel == b.bytesPerPixel;
}

// x mod n in 0 .. n - 1 for any sign of x.
int64_t wrap(int64_t x, int64_t n) noexcept {
    // The C++ remainder keeps the sign of x, so -3 % 10 is -3 and the correction gives 7; n must
    // be positive.
    const int64_t r = x % n;
    return r < 0 ? r + n : r;
}

}  // namespace

bool cropImage(const View8& src, const View8& dst, int32_t left, int32_t top) {
    if (!sameForm(src, dst)) return false;
    const size_t bpp = static_cast<size_t>(src.bytesPerPixel);
    // Columns of dst that read inside src: x + left in [0, src.width).
    const int64_t x0 = std::clamp<int64_t>(-int64_t{left}, 0, dst.width);
    // Example: left -3, src 10 wide and dst 8 wide give x0 3 and x1 8, so dst columns 0..2 are
    // zeroed and 3..7 take src columns 0..4. A left of src.width or more pulls x1 down to x0 and
    // blanks the row.
    const int64_t x1 = std::clamp<int64_t>(int64_t{src.width} - left, x0, dst.width);
    for (int32_t y = 0; y < dst.height; ++y) {
        uint8_t* d = dst.row(y);
        const int64_t sy = int64_t{y} + top;
        // A row outside src, or one with no source columns, is cleared whole so no earlier dst
        // bytes survive.
        if (sy < 0 || sy >= src.height || x0 == x1) {
            std::memset(d, 0, static_cast<size_t>(dst.width) * bpp);
            continue;
        }
        std::memset(d, 0, static_cast<size_t>(x0) * bpp);
        std::memcpy(d + x0 * bpp, src.row(static_cast<int32_t>(sy)) + (x0 + left) * static_cast<int64_t>(bpp),
                    static_cast<size_t>(x1 - x0) * bpp);
        std::memset(d + x1 * bpp, 0, static_cast<size_t>(dst.width - x1) * bpp);
    }
    return true;
}

bool quarterTurn(const View8& src, const View8& dst, bool clockwise) {
    // dst must already have the swapped sides; nothing is resized here.
    if (!sameForm(src, dst) || dst.width != src.height || dst.height != src.width) return false;
    const int32_t bpp = src.bytesPerPixel, W = src.width, H = src.height;
    // Walk the destination in tiles so both images are read and written in cache-sized blocks.
    constexpr int32_t kTile = 64;
    for (int32_t ty = 0; ty < dst.height; ty += kTile)
        for (int32_t tx = 0; tx < dst.width; tx += kTile)
            for (int32_t y = ty; y < std::min(ty + kTile, dst.height); ++y) {
                uint8_t* d = dst.pixel(tx, y);
                for (int32_t x = tx; x < std::min(tx + kTile, dst.width); ++x, d += bpp) {
                    // dst(x, y) came from src(y, H - 1 - x) turning right, src(W - 1 - y, x) turning left.
                    const uint8_t* s = clockwise ? src.pixel(y, H - 1 - x) : src.pixel(W - 1 - y, x);
                    std::memcpy(d, s, static_cast<size_t>(bpp));
                }
            }
    return true;
}

bool placeImage(const View8& dst, const View8& src, int32_t x, int32_t y) {
    if (!sameForm(src, dst)) return false;
    // The overlap of dst with src moved to (x, y). With x -5, src 20 wide and dst 10 wide, it is
    // columns 0..9, read from src columns 5..14.
    const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(dst.width, int64_t{x} + src.width);
    const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(dst.height, int64_t{y} + src.height);
    const size_t bpp = static_cast<size_t>(src.bytesPerPixel);
    // x0 < x1 skips every row when src lies wholly left or right of dst.
    for (int64_t r = y0; r < y1 && x0 < x1; ++r)
        std::memcpy(dst.row(static_cast<int32_t>(r)) + x0 * static_cast<int64_t>(bpp),
                    src.row(static_cast<int32_t>(r - y)) + (x0 - x) * static_cast<int64_t>(bpp),
                    static_cast<size_t>(x1 - x0) * bpp);
    return true;
}

bool offsetImage(const View8& src, const View8& dst, int32_t dx, int32_t dy, OffsetEdge edge, uint32_t background) {
    if (!sameForm(src, dst) || src.width != dst.width || src.height != dst.height) return false;
    const int32_t W = src.width, H = src.height, bpp = src.bytesPerPixel;
    const Color8 c = Color8::fromWord(background);
    // Only the first bpp bytes are copied, so a grey image is filled with the colour's red byte.
    const uint8_t bg[4] = {c.r, c.g, c.b, c.a};
    for (int32_t y = 0; y < H; ++y) {
        const int64_t sy = int64_t{y} - dy;
        uint8_t* d = dst.row(y);
        for (int32_t x = 0; x < W; ++x, d += bpp) {
            const int64_t sx = int64_t{x} - dx;
            const bool inside = sx >= 0 && sx < W && sy >= 0 && sy < H;
            const uint8_t* s = nullptr;
            if (inside) s = src.pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            else if (edge == OffsetEdge::Wrap) s = src.pixel(static_cast<int32_t>(wrap(sx, W)), static_cast<int32_t>(wrap(sy, H)));
            else if (edge == OffsetEdge::Repeat)
                s = src.pixel(static_cast<int32_t>(std::clamp<int64_t>(sx, 0, W - 1)), static_cast<int32_t>(std::clamp<int64_t>(sy, 0, H - 1)));
            else s = bg;
            // Any edge value other than Wrap or Repeat ends in the background branch.
            std::memcpy(d, s, static_cast<size_t>(bpp));
        }
    }
    return true;
}

}  // namespace orv
