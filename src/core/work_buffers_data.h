// The work buffers' storage: page-sized 8-bit copies of the current layer (RGBA32 and
// RGB24), each null until allocated.
#pragma once
#include <cstdint>

#include "core/buffer.h"

namespace orv {

struct WorkBuffers {
    Buffer<uint8_t> src32, dst32;  // RGBA32
    Buffer<uint8_t> src24, dst24;  // RGB24

    void releaseAll() noexcept {
        src32.release();
        dst32.release();
        src24.release();
        dst24.release();
    }
};

}  // namespace orv
