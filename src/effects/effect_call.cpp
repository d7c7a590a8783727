/*
 * Writes one alpha value into byte 3 of each four-byte pixel.
 */
#include "effects/effect_call.h"

#include <cstddef>

namespace orv {

void setBufferAlpha(uint8_t* rgba, int32_t width, int32_t height, uint8_t alpha) noexcept {
    if (!rgba || width <= 0 || height <= 0) return;
    // Widened before multiplying so large sizes cannot overflow int32.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) rgba[i * 4 + 3] = alpha;
}

}  // namespace orv
