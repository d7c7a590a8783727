// Whole-page geometry: every layer from 1 up to the top layer resized, carved, put on a
// new canvas, cropped, turned or mirrored, and the current layer panned through the work
// buffers. None of them changes the page size (the host sets it afterwards), the tracing
// layer 0, the selection or the undo history.
//
// The operations that change layer sizes work all or nothing: every new layer is made
// first and the layers are swapped in only when all of them exist, so a lack of memory
// (std::bad_alloc) or an unusable size (a StepFailure with the operation's text) leaves
// every layer as it was. Layers keep their settings; their pixels are the result loaded
// without selection weighting, an alpha-0 result pixel clearing the pixel.
#pragma once
#include <cstdint>

#include "core/page.h"

namespace orv {

// Resamples every layer to w x h with the filter named (imaging/resample.h names). Returns
// false, changing nothing, for a name that is not a filter; fails for a side below 1 or
// above the largest page side.
bool resizeLayers(Page& page, int32_t w, int32_t h, const char* filterName);

// Carves every layer to w columns (imaging/seam_carve.h), the selection guiding the seams
// when it is active. h must equal the page height: any other height is refused with a
// failure (the carve changes widths only).
void seamCarveLayers(Page& page, int32_t w, int32_t h);

// Every layer on a w x h canvas at the anchor's offset: x = (w - W) / 2 for "TC", "MC",
// "BC", w - W for "TR", "MR", "BR", else 0; y = (h - H) / 2 for "ML", "MC", "MR", h - H for
// "BL", "BC", "BR", else 0. The margins of layer 1 are opaque white, of the others clear.
void resizeCanvas(Page& page, int32_t w, int32_t h, const char* anchor);

// The canvas offset of an anchor name (null counts as an unknown name: 0, 0).
struct CanvasOffset {
    int32_t x, y;
};
CanvasOffset anchorOffset(const char* anchor, int32_t oldW, int32_t oldH, int32_t w, int32_t h) noexcept;

// Every layer cut to the columns left .. right - 1 and rows top .. bottom - 1; parts of the
// rectangle outside the page come out transparent.
void cropLayers(Page& page, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Every layer turned a quarter to the right (clockwise) or left, to H x W.
void turnLayers(Page& page, bool clockwise);

// Every layer mirrored in place; a layer's locked alpha stays as it was.
void flipLayers(Page& page, bool horizontal);

// The pan: destination32 = source32 moved by (dx, dy); edge mode 0 leaves the uncovered
// pixels clear, 1 wraps, 2 repeats the edge, any other fills with (red, green, blue, alpha).
// With adjust's low byte set the result is weighted by selection and texture; then it is
// merged over the current layer (Normal, full opacity, the layer's alpha lock). Does
// nothing without both work buffers or without a current layer.
struct PanParams {
    int32_t dx, dy, edgeMode;
    uint8_t red, green, blue, alpha;
    int32_t adjust;
};
void panCurrentLayer(Page& page, const PanParams& p);

}  // namespace orv
