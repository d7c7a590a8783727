// "compose": stacking image files (and OpenRaster stacks) as layers with blend modes,
// opacities and placement.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli.h"

namespace orvpaint {

struct LayerSpec {
    std::string path;
    std::string mode = "Normal";
    int opacity = 100;
    int32_t x = 0, y = 0;  // offset from the gravity's place
};

enum class Gravity : uint8_t { NorthWest, North, NorthEast, West, Center, East, SouthWest, South, SouthEast };

struct ComposeOptions {
    std::string out;
    std::string layersOut;  // OpenRaster file, or empty
    OutputOptions output;
    double zoom = 1.0;  // 1: page at one to one; integer > 1: magnified view; below 1: reduced view
    int32_t width = 0, height = 0;  // page size; 0: the first image's
    Gravity gravity = Gravity::NorthWest;
    bool background = true;         // false: transparent ("none")
    uint8_t backgroundRgb[3] = {255, 255, 255};
    std::vector<LayerSpec> layers;
};

// IMAGE[:MODE[:OPACITY[:X,Y]]]; the mode must be a blend-mode name, the opacity an integer
// percent 0..100, the offset two integers. False with a message (a usage error).
bool parseLayerSpec(const std::string& arg, LayerSpec& out, std::string& error);
bool parseGravity(const std::string& s, Gravity& g);
// none | white | R,G,B
bool parseBackground(const std::string& s, ComposeOptions& opt);
bool composeImages(const ComposeOptions& opt, std::string& error);

}  // namespace orvpaint
