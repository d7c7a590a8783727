// A half-open rectangle of page pixels: columns [x0, x1), rows [y0, y1).
//
// A rectangle with x0 >= x1 or y0 >= y1 holds no pixels, yet its corners are kept as they
// are: a footprint clipped to the page keeps its clipped corners even when it lies wholly
// outside, and whoever unites rectangles decides what such corners mean. none() is the
// rectangle of an operation that touched nothing: its corners are the extreme integers, so
// uniting with it changes nothing.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace orv {

struct PixelRect {
    int32_t x0 = std::numeric_limits<int32_t>::max();
    int32_t y0 = std::numeric_limits<int32_t>::max();
    int32_t x1 = std::numeric_limits<int32_t>::min();
    int32_t y1 = std::numeric_limits<int32_t>::min();

    static constexpr PixelRect none() noexcept { return {}; }
    constexpr bool isNone() const noexcept { return *this == none(); }
    constexpr bool empty() const noexcept { return x0 >= x1 || y0 >= y1; }
    // Corner-wise: minima of x0 and y0, maxima of x1 and y1, empty rectangles included.
    constexpr void unite(const PixelRect& o) noexcept {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace orv
