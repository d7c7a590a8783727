// Mirror flips and the seamless-tile blend.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// Left and right exchanged, in place.
void flipHorizontal(const View8& image) noexcept;
// Top and bottom exchanged, in place.
void flipVertical(const View8& image) noexcept;
// Made to tile: each pixel blends toward the image rolled by half its size, fully at the
// edges and not at all from overlap pixels inside them (weight min(1, d / overlap) per axis,
// d the distance to the nearer edge). An overlap of 0 or less leaves the image.
bool makeSeamless(const View8& image, int32_t overlap);

}  // namespace orv
