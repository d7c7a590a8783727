// Host buffers: rows `stride` bytes apart, as the caller gives them. A stride smaller than
// the bytes of one row (and so any negative stride) would make rows overlap or run before
// the buffer; every entry point that takes a stride refuses such a stride and does nothing.
#pragma once
#include <cstdint>

namespace orv {

// True when rows stride bytes apart leave room for width pixels of bytesPerPixel bytes.
// Computed in 64 bits, so no width or stride overflows; a non-positive width needs no room.
constexpr bool strideHolds(int64_t stride, int64_t width, int64_t bytesPerPixel) noexcept {
    return stride >= 0 && stride >= (width > 0 ? width : 0) * bytesPerPixel;
}

}  // namespace orv
