// Vector metafile records turned into SVG text by the converters Debian ships: enhanced
// metafiles through the EMF-to-SVG library, Windows metafiles through the WMF library's SVG
// device. imaging/codecs/metafile.cpp sizes the canvas and draws the text with
// svg_raster.h. No library type crosses this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/codecs/byte_io.h"

namespace orv {

// The SVG of a whole enhanced metafile: one user unit per reference-device pixel, the
// header's bounds rectangle's top-left corner at the origin. False when the converter
// refuses the file.
bool emfToSvg(ByteSpan in, std::string& svg);

// What the Windows-metafile reader found before converting: where the records start and the
// window the drawing is framed by.
struct WmfLayout {
    size_t recordsAt = 0;          // bytes of the placeable and standard headers
    std::vector<ByteSpan> mapping;  // records that set the mapping mode, window or viewport
    int32_t orgX = 0, orgY = 0;    // the window's logical origin and extent after them
    int32_t extX = 0, extY = 0;
    uint32_t largestRecord = 3;    // in 16-bit words, as measured (the header's own field is not trusted)
};

// The SVG of a whole Windows metafile at width x height pixels, the window rectangle filling
// it. False when the library refuses the file or the window cannot be placed.
bool wmfToSvg(ByteSpan in, const WmfLayout& layout, int32_t width, int32_t height, std::string& svg);

}  // namespace orv
