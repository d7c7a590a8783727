// OpenRaster files (.ora): a zip holding "mimetype", "stack.xml", a PNG per layer, the merged
// image and a thumbnail. orvpaint writes the engine page's layers as one, and reads one back
// as a stack of layers for compose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli.h"
#include "player.h"

namespace orvpaint {

// The OpenRaster composite-op of a blend-mode name; modes without a standard op get
// "orvpaint:" and the name in lower case with dashes, which other readers draw as src-over.
std::string compositeOpFor(const std::string& blendName);
// The blend-mode name of a composite-op; unknown ops are "Normal".
std::string blendNameFor(const std::string& compositeOp);

// Writes the listed layers of the engine page (width x height), bottom first in `layers`,
// through a temporary file renamed over path when complete.
bool writeLayers(const std::string& path, int32_t width, int32_t height, const std::vector<LayerInfo>& layers,
                 std::string& error);

struct OraLayer {
    std::string name;
    Image image;
    int32_t x = 0, y = 0;
    int32_t opacity = 100;
    bool visible = true;
    std::string mode = "Normal";
};

// True when the file starts as a zip and holds the OpenRaster mimetype.
bool isOpenRaster(const std::string& path);
// Reads the stack, bottom layer first, with the image size.
bool readOpenRaster(const std::string& path, int32_t& width, int32_t& height, std::vector<OraLayer>& layers,
                    std::string& error);

}  // namespace orvpaint
