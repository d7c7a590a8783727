// Whole-image moves of 8-bit images: crop, quarter turns, flips, placing one image on
// another at an offset, and the offset transform with its edge modes. All sizes and
// offsets may be anything; nothing is read or written outside a view.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"
#include "imaging/flips_seamless.h"

namespace orv {

// dst(x, y) = src(x + left, y + top) where that lies inside src, else transparent black
// (all bytes 0). The views have the same bytes per pixel; returns false otherwise.
bool cropImage(const View8& src, const View8& dst, int32_t left, int32_t top);

// Quarter turn into dst of height src.width and width src.height. Clockwise (right):
// dst(H - 1 - y, x) = src(x, y); counter-clockwise (left): dst(y, W - 1 - x) = src(x, y).
bool quarterTurn(const View8& src, const View8& dst, bool clockwise);

// The in-place flips live with the other mirrorings in imaging/flips_seamless.h.

// Copies src onto dst with src's (0, 0) at dst's (x, y), clipped to both; pixels of dst
// that src does not cover keep their value. Opacity 1 replaces, it does not blend.
bool placeImage(const View8& dst, const View8& src, int32_t x, int32_t y);

// How the offset transform fills the pixels the move uncovers.
enum class OffsetEdge : uint8_t {
    Wrap = 1,    // the image repeats: dst(x, y) = src((x - dx) mod W, (y - dy) mod H)
    Repeat = 2,  // the nearest edge pixel of src
    Colour = 3,  // the background colour word (every other mode)
};
// dst(x, y) = src(x - dx, y - dy), the uncovered pixels by the edge mode. Same size views.
bool offsetImage(const View8& src, const View8& dst, int32_t dx, int32_t dy, OffsetEdge edge, uint32_t background);

}  // namespace orv
