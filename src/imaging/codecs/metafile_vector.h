// Enhanced-metafile records turned into SVG text by the EMF-to-SVG library Debian ships.
// imaging/codecs/metafile.cpp sizes the canvas and draws the text with svg_raster.h. No
// library type crosses this header.
#pragma once
#include <cstdint>
#include <string>

#include "imaging/codecs/byte_io.h"

namespace orv {

// The part of the device an enhanced metafile's picture shows, in device pixels.
struct EmfView {
    double x = 0, y = 0, width = 0, height = 0;
};

// The SVG of a whole enhanced metafile, sized in pixels by the canvas it will be drawn on
// (width x height) with the view filling it. False when the converter refuses the file.
bool emfToSvg(ByteSpan in, const EmfView& view, int32_t width, int32_t height, std::string& svg);

}  // namespace orv
