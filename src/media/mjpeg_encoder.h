// Motion-JPEG frame compression: one JPEG (baseline, 4:2:0, no JFIF resolution) per frame,
// compressed from a 24-bit bottom-up DIB with one compressor kept for the whole movie.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "media/dib_frame.h"

namespace orv {

class MjpegEncoder {
public:
    explicit MjpegEncoder(int quality = 90);
    ~MjpegEncoder();
    MjpegEncoder(const MjpegEncoder&) = delete;
    MjpegEncoder& operator=(const MjpegEncoder&) = delete;

    // Compresses the frame; the bytes stay valid until the next call. False (out empty) when
    // the compressor fails.
    bool encode(const DibFrame& frame, std::vector<uint8_t>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orv
