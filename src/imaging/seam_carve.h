// Content-aware width change: removes or inserts vertical seams of least energy.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// An optional guide plane: one 16-bit value per source pixel, rows `stride` values apart.
// A pixel's energy grows by (value x weight) >> 8, so seams avoid guided (selected) pixels.
struct SeamGuide {
    const uint16_t* data = nullptr;
    ptrdiff_t stride = 0;
    int32_t weight = 1000;
};

// Writes src carved to dst.width columns (dst.height must equal src.height, same bytes per
// pixel). A seam runs from the top row to the bottom one, moving at most one column per row;
// its energy is the sum of each pixel's gradient |p(x+1) - p(x-1)| + |p(y+1) - p(y-1)| over
// all channels (edges repeated), plus the guide. Narrower: the cheapest seam is removed, the
// energy recomputed, and so on. Wider: the seams that removal would take first are found on
// a copy, and a pixel, the mean of each seam pixel and its right neighbour, is inserted
// after each of them (more than width - 1 seams are added in rounds). Returns false, dst
// untouched, for unusable views or when memory is short.
bool seamCarve(const View8& src, const View8& dst, const SeamGuide& guide = {});

}  // namespace orv
