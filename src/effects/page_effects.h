// Effect steps a host also calls on its own, outside a catalogue call: the photo pop and the
// displacement by a script texture. Both work on the work buffers and the current layer and
// do nothing without source32 and destination32 covering the page.
#pragma once
#include <cstdint>

#include "core/page.h"

namespace orv {

struct EffectRun;

// The layer sharpened through the 24-bit pair (strength 5, radius 7) and loaded; when flag's
// low byte is 1, "Hyper Contrast" 1 loaded and source32 refreshed; "Hyper Contrast" contrast
// likewise; then source32 refreshed and its saturation scaled by (s - 50) x 0.02 x 2 + 1 when
// s > 50, else s x 0.02 x 3 - 2, and loaded. The contrast passes start from source32 as the
// caller left it: the sharpening reaches the layer, not source32.
void photoPopSteps(EffectRun& run, int32_t contrast, double saturation, int32_t flag);
void photoPopOnPage(Page& page, int32_t contrast, double saturation, int32_t flag, const uint16_t currentColor[3]);

// The image script at path rendered, repeated over a page buffer and made opaque; its grey
// is a height map. source32 (premultiplied by the caller) is displaced along the height's
// gradient: the pixel at p samples p + amount x (dh/dx, dh/dy) / 255 with h in 0..255 and the
// page wrapping at its edges, into destination32, which is unpremultiplied and loaded into
// the current layer through the selection. Nothing changes when the script does not render.
void displacementBumpSteps(EffectRun& run, const char* path, double amount, uint32_t colour);
void displacementBumpOnPage(Page& page, const char* path, double amount, uint32_t colour);

}  // namespace orv
