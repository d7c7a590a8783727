// A half-open rectangle of page pixels: columns [x0, x1), rows [y0, y1).
//
// A rectangle with x0 >= x1 or y0 >= y1 holds no pixels, yet its corners are kept as they
// are: a footprint clipped to the page keeps its clipped corners even when it lies wholly
// outside, and whoever grows a rectangle by it decides what such corners mean. none() is the
// rectangle of an operation that touched nothing.
#pragma once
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
    constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace orv
