// Exchange with the desktop: the clipboard, the screen and the scanner.
#include "api/guard.h"
#include "desktop/clipboard.h"
#include "desktop/scanner_acquire.h"
#include "desktop/screen.h"

using namespace orv;

namespace {
// Centring is on only when centred is exactly 1, so 2 is not centred. Smoothing is on for any
// nonzero value, so 2 does smooth.
PastePlacement placement(int32_t x, int32_t y, int32_t angle, int32_t centred, int32_t smooth) {
    return {x, y, angle, centred == 1, smooth != 0};
}
}  // namespace

extern "C" {

ORV_API void ORV_CALL ORV_ToClipboard(void) {
    guarded(nullptr, [&] { copyLayerToClipboard(engine().page); });
}
ORV_API void ORV_CALL ORV_ToClipboardRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    guarded(err::ToClipboardRect, [&] { copyLayerRectToClipboard(engine().page, x0, y0, x1, y1); });
}
ORV_API void ORV_CALL ORV_RGBA32ToClipboardRect(void* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
    guarded(nullptr, [&] { copyRgbaToClipboard(engine().page, static_cast<uint8_t*>(pixels), x, y, width, height); });
}
ORV_API int32_t ORV_CALL ORV_FromClipboard(void) {
    // Returns 1 when the paste produced a picture. It returns 0 both when it did not and when a
    // failure set the FromClipboard text.
    return guarded(err::FromClipboard, 0, [&] { return pasteToNewRGBA(engine().media) ? 1 : 0; });
}
// As in placement, only centred == 1 centres the paste.
ORV_API int32_t ORV_CALL ORV_FromClipboardInto(int32_t x, int32_t y, int32_t centred) {
    return guarded(err::FromClipboardInto, 0,
                   [&] { return pasteInto(engine().page, engine().media, x, y, centred == 1) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX(int32_t x, int32_t y, float scale, int32_t angle, int32_t centred,
                                                 int32_t smooth) {
    // Returns 0 on success and on failure alike, since pasteScaled's outcome is not examined. The
    // host can tell the two apart only by the last-error text.
    return guarded(err::FromClipboardIntoEX, 0, [&] {
        pasteScaled(engine().page, engine().media, placement(x, y, angle, centred, smooth), scale);
        return 0;
    });
}
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX2(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred,
                                                  int32_t smooth) {
    return guarded(err::FromClipboardIntoEX, 0, [&] {
        // Passes a target size instead of a scale, with false as the last argument. It shares the
        // FromClipboardIntoEX error text.
        pasteSized(engine().page, engine().media, placement(x, y, angle, centred, smooth), size, false);
        return 0;
    });
}
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX2_1602(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred,
                                                       int32_t smooth) {
    return guarded(err::FromClipboardIntoEX, 0, [&] {
        // This differs from ORV_FromClipboardIntoEX2 only in passing true as the last argument of
        // pasteSized.
        pasteSized(engine().page, engine().media, placement(x, y, angle, centred, smooth), size, true);
        return 0;
    });
}

ORV_API int32_t ORV_CALL ORV_ScreenCapture(void) {
    // Returns 1 when a new picture was captured and 0 otherwise or on failure.
    return guarded(err::ScreenCapture, 0, [&] { return captureScreenToNewRGBA(engine().media) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_ScreenCaptureInto(void) {
    return guarded(err::ScreenCaptureInto, 0, [&] { return captureScreenInto(engine().page, engine().media) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_IsTwain(void) {
    // Uses a null error text, so a failure returns 0 without touching the last-error text.
    return guarded(nullptr, 0, [&] { return scannerAvailable() ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_TwainSelectSource(void) {
    return guarded(nullptr, 0, [&] { return selectScannerSource(engine().desktop) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_TwainAcquire(void) {
    // Acquisition works through both the desktop state and the media state. Only this scanner call
    // reports a failure text.
    return guarded(err::TwainAcquire, 0, [&] { return acquireScan(engine().desktop, engine().media) ? 1 : 0; });
}

}  // extern "C"
