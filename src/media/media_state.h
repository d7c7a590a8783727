// Files and media: the loaded-image buffer and the open movie and document.
#pragma once
#include <cstdint>

#include <memory>

#include "imaging/image.h"
#include "media/avi_recorder.h"
#include "media/pdf_maker.h"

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
    std::unique_ptr<AviRecorder> movie;  // the current movie, if any
    int32_t movieSerial = 0;             // handle of the latest movie
    PdfMaker pdf;
};

}  // namespace orv
