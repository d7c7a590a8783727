// Drawing entry points: flood fills, rectangles, ellipses, gradients, text and the buffer
// adjustments.
#include <cstring>

#include "api/guard.h"
#include "colour/buffer_adjust.h"
#include "geometry/adjustments.h"
#include "geometry/drawing.h"
#include "geometry/text.h"

using namespace orv;

namespace {
// Each channel is cut to its low byte by static_cast, so 300 becomes 44, and alpha is always 255.
Color8 colour(int32_t r, int32_t g, int32_t b) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}
}  // namespace

extern "C" {

ORV_API void ORV_CALL ORV_IPLFloodFill(int32_t r, int32_t g, int32_t b, int32_t x, int32_t y, int32_t tolerance,
                                       const char* mode) {
    guarded(err::IPLFloodFill, [&] {
        // The fill colour channels are truncated the same way, but no alpha is given. The
        // tolerance and the mode string go on unchanged.
        floodFillLayer(engine().page, {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), x, y,
                                       tolerance, mode});
    });
}
ORV_API void ORV_CALL ORV_IPLRectangle(int32_t r, int32_t g, int32_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       int32_t opacity) {
    // The corners go on in the order given, with no sorting. Opacity is passed separately from the
    // colour, whose alpha is fixed at 255.
    guarded(err::IPLRectangle, [&] { drawRectangle(engine().page, colour(r, g, b), {x1, y1, x2, y2}, opacity); });
}
ORV_API void ORV_CALL ORV_IPLEllipse(int32_t r, int32_t g, int32_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t opacity) {
    guarded(err::IPLEllipse, [&] { drawEllipse(engine().page, colour(r, g, b), {x1, y1, x2, y2}, opacity); });
}
ORV_API void ORV_CALL ORV_IPLGradient(int32_t c1r, int32_t c1g, int32_t c1b, int32_t c2r, int32_t c2g, int32_t c2b,
                                      int32_t c3r, int32_t c3g, int32_t c3b, int32_t c4r, int32_t c4g, int32_t c4b,
                                      int32_t count, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* kind) {
    guarded(err::IPLGradient, [&] {
        // The four colours are packed in order into one gradient record, together with count, the
        // two points and the kind string.
        drawGradient(engine().page, {{colour(c1r, c1g, c1b), colour(c2r, c2g, c2b), colour(c3r, c3g, c3b), colour(c4r, c4g, c4b)},
                                     count, x1, y1, x2, y2, kind});
    });
}

ORV_API int32_t ORV_CALL ORV_ChooseFont(void) {
    // chooseFont gets the report, so the last step it notes becomes the last-error text. An
    // exception returns 0 silently.
    return guarded(nullptr, 0, [&](StepReport& report) { return chooseFont(engine().text, report); });
}
// The four unnamed integers are ignored. Only the low byte of premultiply counts, so 0x100 means
// off and 0x101 means on.
ORV_API void ORV_CALL ORV_IPLText(int32_t r, int32_t g, int32_t b, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t,
                                  const char* text, int32_t premultiply) {
    guarded(nullptr, [&] { drawTextOnLayer(engine().page, engine().text, {colour(r, g, b), x, y, text, (premultiply & 0xFF) != 0}); });
}
ORV_API void ORV_CALL ORV_GetFontRecord(void* record) {
    guarded(nullptr, [&] {
        // Copies sizeof(FontRecord) bytes into the caller's buffer, which must be at least that
        // large. A null record copies nothing.
        if (record) std::memcpy(record, &engine().text.font, sizeof(FontRecord));
    });
}

ORV_API int32_t ORV_CALL ORV_ProcessBuffer_HSLAdjust(void* buf, int32_t width, int32_t height, int32_t hue,
                                                     int32_t saturation, int32_t lightness) {
    // The fallback is width, not 0, so a failure returns the width it was given and reports
    // nothing.
    return guarded(nullptr, width, [&] { return hslAdjustBuffer(static_cast<uint8_t*>(buf), width, height, hue, saturation, lightness); });
}
ORV_API int32_t ORV_CALL ORV_ProcessBuffer_HSVAdjust(void* buf, int32_t width, int32_t height, int32_t hue,
                                                     int32_t saturation, int32_t value) {
    // The HSV variant has the same fallback, returning width on failure.
    return guarded(nullptr, width, [&] { return hsvAdjustBuffer(static_cast<uint8_t*>(buf), width, height, hue, saturation, value); });
}
ORV_API void ORV_CALL ORV_BlurMoreBufferRGB24(void* buf, int32_t width, int32_t height, int32_t radius, int32_t amount) {
    // Works on the caller's 24-bit buffer directly and does not involve the page.
    guarded(err::BlurMoreBuffer, [&] { blurMoreRGB24(static_cast<uint8_t*>(buf), width, height, radius, amount); });
}

ORV_API void ORV_CALL ORV_WarpPointToPoint(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // Uses a null error text, so a failed warp leaves no trace in the last-error text.
    guarded(nullptr, [&] { warpPointToPoint(engine().page, fromX, fromY, toX, toY); });
}

}  // extern "C"
