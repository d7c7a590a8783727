// Wet pickup from the visible picture: what a smudge brush reads when it paints on any layer.
#pragma once
#include <cstdint>
#include <vector>

namespace brushkit {

class PicturePickup {
public:
    // Loads the engine's pickup buffer around the dab at (x, y) of a brush of brushSize from
    // the visible layers flattened, the stroke so far included, on a page of pageW x pageH.
    // Only the brush-sized window the pickup reads is flattened, into a page-sized buffer.
    void load(int32_t x, int32_t y, int32_t brushSize, int32_t pageW, int32_t pageH);

private:
    std::vector<uint16_t> picture_, window_;
};

}  // namespace brushkit
