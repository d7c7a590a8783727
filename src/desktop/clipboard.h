// Copying the page to the clipboard and pasting clipboard pictures into it.
//
// The clipboard holds one picture as PNG; a paste reads PNG or BMP. Every paste first reads
// the picture into the loaded-image buffer; a clipboard without a picture leaves that buffer
// as it was, and the placing functions then place whatever it holds (nothing when empty).
#pragma once
#include <cstdint>

#include "core/page.h"
#include "media/media_state.h"

namespace orv {

// The current layer (alpha scaled by the selection when it is active), page-sized.
void copyLayerToClipboard(Page& page);
// The rectangle |x0 - x1| x |y0 - y1| from its upper-left corner min(x0, x1), min(y0, y1);
// nothing when it is empty or leaves the page.
void copyLayerRectToClipboard(Page& page, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A caller's RGBA32 buffer; with the selection active its alpha is first scaled by the
// selection under (x, y, width, height), in the caller's buffer.
void copyRgbaToClipboard(Page& page, uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);

// Reads the clipboard picture into the loaded-image buffer; true when it was filled.
bool pasteToNewRGBA(MediaState& m);
// Lays the picture over a copy of the current layer at (x, y) (its centre when centred) and
// loads that through the selection; true when placed. The loaded-image buffer is freed.
bool pasteInto(Page& page, MediaState& m, int32_t x, int32_t y, bool centred);

struct PastePlacement {
    int32_t x = 0, y = 0;
    int32_t angle = 0;  // degrees, clockwise as displayed
    bool centred = false;
    bool smooth = false;
};
// Scales by a factor (each side at least 1), turns when the angle is not 0, then merges a
// page-sized transparent buffer holding the picture into the current layer (Normal, through
// selection and texture). The loaded-image buffer is freed.
void pasteScaled(Page& page, MediaState& m, const PastePlacement& at, float scale);
// Scales so the longer side is `size` pixels, turns when the angle is neither 0 nor 360,
// clips to the page and merges just the visible part at its place. smooth premultiplies
// around each resampling. secondRotation selects the bilinear turn (else bicubic when
// smooth). The loaded-image buffer is freed.
void pasteSized(Page& page, MediaState& m, const PastePlacement& at, int32_t size, bool secondRotation);

}  // namespace orv
