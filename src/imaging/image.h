// An 8-bit image held by value: the common currency between codecs, resamplers, image
// scripts and the subsystems that load shapes, grains and pictures. Operations that do not
// need to own pixels take its view().
#pragma once
#include <cstdint>
#include <vector>

#include "core/buffer.h"
#include "core/pixel_views.h"

namespace orv {

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes: red, green, blue, alpha; rows packed

    bool empty() const noexcept { return width <= 0 || height <= 0 || rgba.empty(); }
    void resize(int32_t w, int32_t h) {
        rgba.assign(checkedSize(w, h, 4), 0);
        width = w;
        height = h;
    }
    uint8_t* row(int32_t y) noexcept { return rgba.data() + static_cast<size_t>(y) * width * 4; }
    const uint8_t* row(int32_t y) const noexcept { return rgba.data() + static_cast<size_t>(y) * width * 4; }

    // The pixels as a packed 4-byte view; invalid (data null) while the image is empty.
    View8 view() noexcept { return empty() ? View8{} : View8::packed(rgba.data(), width, height, 4); }
    // A view for operations that only read the pixels.
    View8 view() const noexcept { return empty() ? View8{} : View8::reading(rgba.data(), width, height, 4); }
};

}  // namespace orv
