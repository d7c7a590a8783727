// The whole screen of the X display as RGBA pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace orv {

// Reads the root window of the default screen: rows top first, alpha 255. False (nothing
// changed) without a display or when the read fails.
bool captureScreen(int32_t& width, int32_t& height, std::vector<uint8_t>& rgba);

}  // namespace orv
