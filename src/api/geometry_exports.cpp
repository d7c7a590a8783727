// Page geometry entry points: resize, seam carving, canvas, crop, turns, flips and the pan.
#include "api/guard.h"
#include "geometry/page_geometry.h"

using namespace orv;

extern "C" {

ORV_API int32_t ORV_CALL ORV_IPLResize(int32_t width, int32_t height, const char* filter) {
    // Returns 1 only when resizeLayers reports success. A false result or a failure gives 0.
    return guarded(err::IPLResize, 0, [&] { return resizeLayers(engine().page, width, height, filter) ? 1 : 0; });
}
// The third argument is ignored.
ORV_API void ORV_CALL ORV_IPLSeamCarvingRGBA(int32_t width, int32_t height, int32_t) {
    guarded(err::IPLSeamCarving, [&] { seamCarveLayers(engine().page, width, height); });
}
ORV_API void ORV_CALL ORV_IPLResizePage(int32_t width, int32_t height, const char* anchor) {
    guarded(err::IPLResizePage, [&] { resizeCanvas(engine().page, width, height, anchor); });
}
ORV_API void ORV_CALL ORV_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    guarded(err::IPLCrop, [&] { cropLayers(engine().page, left, top, right, bottom); });
}
ORV_API void ORV_CALL ORV_IPLRotateLeft(void) {
    // false asks turnLayers for a left turn; the right turn below passes true.
    guarded(err::IPLRotateLeft, [&] { turnLayers(engine().page, false); });
}
ORV_API void ORV_CALL ORV_IPLRotateRight(void) {
    guarded(err::IPLRotateRight, [&] { turnLayers(engine().page, true); });
}
ORV_API void ORV_CALL ORV_IPLFlipHorizontal(void) {
    // flipLayers takes true for horizontal and false for vertical.
    guarded(err::IPLFlipHorizontal, [&] { flipLayers(engine().page, true); });
}
ORV_API void ORV_CALL ORV_IPLFlipVertical(void) {
    guarded(err::IPLFlipVertical, [&] { flipLayers(engine().page, false); });
}
ORV_API void ORV_CALL ORV_IPLPan(int32_t dx, int32_t dy, int32_t edgeMode, int32_t red, int32_t green, int32_t blue,
                                 int32_t alpha, int32_t adjust) {
    guarded(err::IPLPan, [&] {
        // The fill colour channels are cut to their low bytes, while edgeMode and adjust pass
        // through as given.
        panCurrentLayer(engine().page, {dx, dy, edgeMode, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                        static_cast<uint8_t>(blue), static_cast<uint8_t>(alpha), adjust});
    });
}

}  // extern "C"
