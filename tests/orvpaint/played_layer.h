// Plays a whole paint script on a fresh page and reads one layer back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

namespace orvpaint {

// Plays script on a fresh width x height page and returns layer `layer`'s 16-bit RGBA, then
// closes the page. Empty, with error set, when the script cannot be read or played.
inline std::vector<uint16_t> playedLayer(const std::string& script, int32_t width, int32_t height, int layer,
                                         std::string& error) {
    Script s;
    std::vector<uint16_t> px;
    if (!parseScript(script, s, error)) return px;
    PlayOptions opt;
    opt.width = width;
    opt.height = height;
    opt.sizeGiven = true;
    int32_t w = 0, h = 0;
    if (playScript(s, opt, w, h, error)) {
        px.resize(static_cast<size_t>(w) * h * 4);
        ORV_GetLayerData(px.data(), layer);
    }
    ORV_DeleteImage();
    return px;
}

}  // namespace orvpaint
