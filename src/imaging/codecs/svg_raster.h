// Drawing an SVG document onto an 8-bit image: the last step of the metafile renderers,
// which turn vector records into SVG text first. No library type crosses this header.
#pragma once
#include <string_view>

#include "imaging/image.h"

namespace orv {

// Draws the document over the canvas's pixels at one SVG user unit per pixel, the document's
// origin on the canvas's top-left corner; whatever falls outside the canvas is clipped.
// The canvas keeps straight (not premultiplied) alpha. External files are never loaded:
// only images embedded in the text as data are drawn. False (canvas untouched) when the
// text is not a document the renderer accepts or drawing fails.
bool drawSvgOnto(std::string_view svg, RgbaImage& canvas);

}  // namespace orv
