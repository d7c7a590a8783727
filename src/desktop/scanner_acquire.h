// Scanner acquisition into the loaded-image buffer.
#pragma once
#include "desktop/desktop_state.h"
#include "media/media_state.h"

namespace orv {

bool scannerAvailable();
// True when a scanner is present and was chosen.
bool selectScannerSource(DesktopState& d);
// True when the loaded-image buffer holds the scanned picture; unchanged otherwise.
bool acquireScan(DesktopState& d, MediaState& m);

}  // namespace orv
