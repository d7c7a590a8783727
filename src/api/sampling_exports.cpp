// Colour sampling entry points.
#include "composite/sampling.h"
#include "api/guard.h"
#include "undo/undo.h"

using namespace orv;

namespace {
// The pixels a sample reads: a layer of the page or the undo back buffer.
const uint16_t* source(SampleSource src, int32_t layer = 0) noexcept {
    // Resolves a sample source to a pixel pointer through samplePixels, which gets both the page
    // and the undo back buffer; layer matters only for the Layer source and defaults to 0.
    return samplePixels(engine().page, engine().undo.backPixels, src, layer);
}
}  // namespace

extern "C" {

ORV_API int32_t ORV_CALL ORV_GetRed64(int32_t x, int32_t y) {
    // Channel indices 0 to 3 pick red, green, blue and alpha from the current layer; the four
    // getters differ only in that index.
    return guarded(nullptr, 0, [&] { return currentLayerChannel(engine().page, x, y, 0); });
}
ORV_API int32_t ORV_CALL ORV_GetGreen64(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return currentLayerChannel(engine().page, x, y, 1); });
}
ORV_API int32_t ORV_CALL ORV_GetBlue64(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return currentLayerChannel(engine().page, x, y, 2); });
}
ORV_API int32_t ORV_CALL ORV_GetAlpha64(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return currentLayerChannel(engine().page, x, y, 3); });
}

ORV_API int32_t ORV_CALL ORV_GetRGBAAt(int32_t x, int32_t y, const uint16_t* pixels) {
    // The host's pixel pointer is used directly as 16-bit samples, with nothing resolved through
    // source.
    return guarded(nullptr, 0, [&] { return rgbaAt(engine().page, pixels, x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetRGBAAtSurface(int32_t x, int32_t y) {
    // The Surface, Layer, UnderLayer and Trace variants differ only in the source they resolve;
    // rgbaAt reads from the pointer that source returns.
    return guarded(nullptr, 0, [&] { return rgbaAt(engine().page, source(SampleSource::Surface), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetRGBAAtLayer(int32_t x, int32_t y, int32_t layer) {
    return guarded(nullptr, 0, [&] { return rgbaAt(engine().page, source(SampleSource::Layer, layer), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetRGBAAtUnderLayer(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return rgbaAt(engine().page, source(SampleSource::UnderLayer), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetRGBAAtTrace(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return rgbaAt(engine().page, source(SampleSource::Trace), x, y); });
}

ORV_API int32_t ORV_CALL ORV_GetColorAt(int32_t x, int32_t y, const uint16_t* pixels) {
    // Same set of sources as the RGBA getters, read through colourAt instead of rgbaAt.
    return guarded(nullptr, 0, [&] { return colourAt(engine().page, pixels, x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtSurface(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return colourAt(engine().page, source(SampleSource::Surface), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtLayer(int32_t x, int32_t y, int32_t layer) {
    return guarded(nullptr, 0, [&] { return colourAt(engine().page, source(SampleSource::Layer, layer), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtUnderLayer(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return colourAt(engine().page, source(SampleSource::UnderLayer), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtTrace(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return colourAt(engine().page, source(SampleSource::Trace), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtHistory(int32_t x, int32_t y) {
    // canUndo is passed along with the back buffer so colourAtHistory can tell whether the buffer
    // holds an undo state to read.
    return guarded(nullptr, 0, [&] { return colourAtHistory(engine().page, engine().undo.backPixels, canUndo(engine().undo), x, y); });
}
ORV_API int32_t ORV_CALL ORV_GetColorAtMerged(int32_t x, int32_t y) {
    // The merged sample is the only sampler with its own error text.
    return guarded(err::GetColorAtMerged, 0, [&] { return colourAtMerged(engine().page, x, y); });
}

}  // extern "C"
