// Drawing with cairo onto an 8-bit image: the metafile renderers' one way onto pixels. Only
// cairo's opaque context type crosses this header.
#pragma once
#include <functional>

#include "imaging/image.h"

struct _cairo;

namespace orv {

// Hands `draw` a cairo context over the canvas's pixels (one unit per pixel, origin at the
// top-left corner) and writes the result back as straight (not premultiplied) alpha. False,
// canvas untouched, when the canvas is empty, cairo fails, or `draw` returns false.
bool paintOnto(RgbaImage& canvas, const std::function<bool(_cairo*)>& draw);

}  // namespace orv
