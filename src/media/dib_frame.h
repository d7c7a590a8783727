// A movie frame as a device-independent bitmap: 24-bit blue, green, red rows, bottom row
// first, each row padded to a multiple of 4 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

struct DibFrame {
    int32_t width = 0;
    int32_t height = 0;
    size_t stride = 0;            // bytes per stored row: (width x 3 + 3) & ~3
    const uint8_t* bits = nullptr;  // bottom row first; points into storage or fileBytes
    std::vector<uint8_t> storage;
    std::shared_ptr<uint8_t[]> fileBytes;  // the whole file, when its pixels are used in place

    size_t imageSize() const noexcept { return stride * static_cast<size_t>(height); }
    // Row y counted from the top of the picture.
    const uint8_t* topDownRow(int32_t y) const noexcept { return bits + stride * static_cast<size_t>(height - 1 - y); }
};

// Loads a bitmap (.bmp) file as a 24-bit bottom-up frame. An uncompressed 24-bit bottom-up
// file is used in place; any other bitmap the BMP decoder reads is converted (alpha dropped).
// False when the file cannot be read or is not a bitmap.
bool loadDibFrame(const char* path, DibFrame& out);

}  // namespace orv
