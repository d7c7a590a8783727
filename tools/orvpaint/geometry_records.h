// The host's page geometry and drawing records: Text, Gradient, Fill, Resize, Crop, Rotate.
#pragma once
#include <cstdint>
#include <string>

#include "paint_script.h"

namespace orvpaint {

struct PageSize {
    int32_t width, height;
};

// True for the keywords playGeometryRecord plays.
bool isGeometryRecord(const std::string& keyword);

// Plays one of those records on the current layer (Text, Gradient, Fill) or on the whole
// page (Resize, Crop, Rotate, which also set the page to its new size in `page`). False,
// with error set to "LINE: what is wrong", for values out of range or an operation the
// engine refused.
bool playGeometryRecord(const Record& r, PageSize& page, int32_t maxBrush, std::string& error);

}  // namespace orvpaint
