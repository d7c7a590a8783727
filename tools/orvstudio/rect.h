// A rectangle of page or window pixels: left, top, width, height; empty when a side is 0.
#pragma once
#include <algorithm>
#include <cstdint>

namespace studio {

struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int32_t right() const { return x + w; }
    int32_t bottom() const { return y + h; }
    bool operator==(const Rect&) const = default;
};

inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

inline Rect intersect(const Rect& a, const Rect& b) {
    const int32_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int32_t r = std::min(a.right(), b.right()), bo = std::min(a.bottom(), b.bottom());
    if (r <= x || bo <= y) return {};
    return {x, y, r - x, bo - y};
}

}  // namespace studio
