// Levels: two look-up passes over chosen channels of an 8-bit image. The first table maps an
// input range lo..hi onto 0..255 in two ramps that meet at the range's middle; the second
// maps 0..255 onto an output range starting at outLo.
#pragma once
#include <array>
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

using Lut8 = std::array<uint8_t, 256>;

// Entries below lo are 0. With mid = (lo + (hi - lo) / 2) & 0xFF (division toward zero),
// v starts at 0.0: entries lo .. mid - 1 take trunc(v) while v rises by 127 / (mid - lo),
// then entries up to hi - 1 take trunc(v) while v rises by 127 / (hi - mid); v never passes
// 255. Every entry from there to 255 is 255. lo and hi are bytes; lo >= hi leaves no ramp.
Lut8 levelsInputTable(uint8_t lo, uint8_t hi) noexcept;

// v starts at outLo and rises by span x (1/255) per entry, at most 255; entry j = trunc(v).
// span is (outHi - outLo) reduced to 8 bits, so an output range that runs backwards wraps.
Lut8 levelsOutputTable(uint8_t outLo, int32_t outHi) noexcept;

// Applies table to the channels whose bit is set in channels (bit 0 the first byte of a
// pixel: red; bit 3 alpha); channels the view's pixels do not have are skipped.
void applyLut(const View8& image, const Lut8& table, uint32_t channels) noexcept;

}  // namespace orv
