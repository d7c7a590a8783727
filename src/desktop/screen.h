// The screen as a picture: into the loaded-image buffer, or onto the current layer.
#pragma once
#include "core/page.h"
#include "media/media_state.h"

namespace orv {

// True when the loaded-image buffer holds the screen (alpha 255); unchanged otherwise.
bool captureScreenToNewRGBA(MediaState& m);
// Lays the screen over a copy of the current layer at (0, 0) (what lies outside the page is
// cut off) and loads it through the selection; true when placed. The loaded-image buffer
// is freed in every case.
bool captureScreenInto(Page& page, MediaState& m);

}  // namespace orv
