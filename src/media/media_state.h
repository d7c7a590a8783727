// Files and media: the loaded-image buffer and the open movie and document.
#pragma once
#include <cstdint>

#include "imaging/image.h"

namespace orv {

// The engine's single loaded-image buffer: an RGBA image, rows packed. Its size is set
// before the pixels are allocated and keeps its last value after the pixels are freed:
// freeing releases image.rgba only.
struct NewRgbaBuffer {
    RgbaImage image;  // rgba empty: no buffer

    bool present() const noexcept { return !image.rgba.empty(); }
    int32_t width() const noexcept { return image.width; }
    int32_t height() const noexcept { return image.height; }
};

struct MediaState {
    NewRgbaBuffer newRGBA;
};

}  // namespace orv
