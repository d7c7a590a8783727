/*
 * Scanner entry points: these report whether a scanner is present, choose the device named in
 * DesktopState::scanner, and scan into the loaded-image buffer.
 */
#include "desktop/scanner_acquire.h"

#include "media/new_rgba.h"
#include "platform/scanner.h"

namespace orv {

bool scannerAvailable() { return scannerPresent(); }

bool selectScannerSource(DesktopState& d) { return selectScanner(d.scanner); }

bool acquireScan(DesktopState& d, MediaState& m) {
    RgbaImage img;
    if (!scanImage(d.scanner, img.width, img.height, img.rgba)) return false;
    replaceNewRGBA(m, std::move(img));
    return true;
}

}  // namespace orv
