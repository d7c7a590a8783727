// What a host keeps about the engine's page: a picture in host memory and the description of a
// page layer. The engine stores a layer's name, visibility, opacity and blend mode but gives
// none of them back, so a host keeps them beside the page in a LayerInfo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

// A picture in host memory: packed RGBA32 (red, green, blue, alpha bytes, not premultiplied),
// top row first, width x 4 bytes a row.
struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// One layer of the engine page as the host set it up.
struct LayerInfo {
    int32_t slot = 1;             // 0..63; 1 is the background
    std::string name;
    bool visible = true;
    int32_t opacity = 100;        // percent, 0..100
    std::string mode = "Normal";  // a blend-mode name as the engine knows it
};

// Reads an image file through the engine's readers (the loaded-image buffer is emptied again).
// False, with `image` untouched, when the engine cannot read it or the picture does not fit in
// memory; the reason is for the caller to find out.
bool readImageFile(const std::string& path, Image& image);

// Makes the layer in `slot` of the width x height page anew, sets its options from `info` and
// copies `image` into it with its top-left corner at (x, y); parts off the page are cut off.
// False, with the engine's reason in error, when the layer cannot be made.
bool putLayer(const LayerInfo& info, const Image& image, int64_t x, int64_t y, int32_t width, int32_t height,
              std::string& error);

}  // namespace hostkit
