// Pixel transfer and clearing entry points.
#include "api/guard.h"
#include "core/layer_table.h"
#include "core/pixel_transfer.h"

using namespace orv;

namespace {
// The const and non-const overloads let one name serve read-only sources and writable destinations
// without casting away const.
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
// The lookup result is handed on unchecked; every caller passes it straight to a core routine.
LayerRecord* slot(int32_t layer) { return engine().page.layers.presentLayer(layer); }
// ORV_LoadRGBA32 checks this for null before reading the layer's size; the Get calls pass it on as
// it is.
LayerRecord* current() { return engine().page.currentLayerIfPresent(); }
// The first pixel of the rectangle at (x, y) of an RGBA64 buffer srcStridePixels wide; null
// when the corner lies before the buffer or its offset cannot be addressed.
const uint8_t* rectStart(const void* src, int32_t x, int32_t y, int32_t srcStridePixels) {
    ptrdiff_t at = 0;
    // The byte offset is ((y x stride) + x) x 8, 8 bytes per RGBA64 pixel, and each step is
    // checked for overflow; for example x = 3, y = 2, stride 100 gives (200 + 3) x 8 = 1624.
    if (!src || x < 0 || y < 0 || srcStridePixels < 0 || __builtin_mul_overflow(ptrdiff_t(y), ptrdiff_t(srcStridePixels), &at) ||
        __builtin_add_overflow(at, ptrdiff_t(x), &at) || __builtin_mul_overflow(at, ptrdiff_t(8), &at))
        return nullptr;
    return bytes(src) + at;
}
// Widening before the multiply keeps width x bytesPerPixel in ptrdiff_t; width 10 at 4 bytes gives
// a 40-byte row.
ptrdiff_t packedStride(int32_t width, int bytesPerPixel) { return ptrdiff_t(width) * bytesPerPixel; }
}  // namespace

extern "C" {

// ---- Loads ----
ORV_API void ORV_CALL ORV_LoadRGBA32Layer(const void* src, int32_t srcStride, int32_t layer, int32_t x, int32_t y, int32_t width,
                                          int32_t height, uint8_t useMask) {
    // Any nonzero useMask byte counts as true once converted for the region.
    guarded(nullptr, [&] { loadRGBA32(engine().page, slot(layer), {bytes(src), srcStride, x, y, width, height, useMask != 0}); });
}
ORV_API void ORV_CALL ORV_LoadRGBA32(const void* src, int32_t srcStride, int32_t useMask) {
    guarded(nullptr, [&] {
        LayerRecord* l = current();
        // The region is the whole current layer from (0, 0) at the layer's own width and height;
        // with no current layer nothing is loaded.
        if (l) loadRGBA32(engine().page, l, {bytes(src), srcStride, 0, 0, l->width, l->height, useMask != 0});
    });
}
ORV_API void ORV_CALL ORV_LoadRGBA32Into(const void* src, int32_t srcStride, int32_t layer, int32_t x, int32_t y, int32_t width,
                                         int32_t height) {
    // Same region as ORV_LoadRGBA32Layer, with the mask flag always on.
    guarded(nullptr, [&] { loadRGBA32(engine().page, slot(layer), {bytes(src), srcStride, x, y, width, height, true}); });
}
ORV_API void ORV_CALL ORV_Load(const void* src, int32_t srcStride, int32_t width, int32_t height) {
    // The caller gives the size here and there is no mask flag, unlike the RGB24 loads.
    guarded(nullptr, [&] { loadBGR24(engine().page, bytes(src), srcStride, width, height); });
}
ORV_API void ORV_CALL ORV_LoadRGB24(const void* src, int32_t srcStride, uint8_t useMask) {
    guarded(nullptr, [&] { loadRGB24(engine().page, bytes(src), srcStride, useMask != 0); });
}
ORV_API void ORV_CALL ORV_LoadRGB24ToAlpha(const void* src, int32_t srcStride, uint8_t useMask) {
    guarded(nullptr, [&] { loadRGB24ToAlpha(engine().page, bytes(src), srcStride, useMask != 0); });
}
ORV_API void ORV_CALL ORV_SetRGBA64Layer(const void* src, int32_t srcStride, int32_t layer) {
    // No rectangle is given: setRGBA64 receives only the slot, the source and its stride.
    guarded(nullptr, [&] { setRGBA64(engine().page, slot(layer), bytes(src), srcStride); });
}

// ---- Reads ----
ORV_API void ORV_CALL ORV_GetRGBA32Layer(void* dst, int32_t dstStride, int32_t layer) {
    // The Layer forms read a numbered slot; the forms without a layer argument read the current
    // layer.
    guarded(nullptr, [&] { getRGBA32(engine().page, slot(layer), bytes(dst), dstStride); });
}
ORV_API void ORV_CALL ORV_GetRGBA32(void* dst, int32_t dstStride) {
    guarded(nullptr, [&] { getRGBA32(engine().page, current(), bytes(dst), dstStride); });
}
ORV_API void ORV_CALL ORV_GetRGB24Layer(void* dst, int32_t dstStride, int32_t layer) {
    guarded(nullptr, [&] { getRGB24(engine().page, slot(layer), bytes(dst), dstStride); });
}
ORV_API void ORV_CALL ORV_GetRGB24(void* dst, int32_t dstStride) {
    guarded(nullptr, [&] { getRGB24(engine().page, current(), bytes(dst), dstStride); });
}
ORV_API void ORV_CALL ORV_GetRGB24FromAlpha(void* dst, int32_t dstStride) {
    // The current layer's alpha is read into dst through getGrayFromAlpha.
    guarded(nullptr, [&] { getGrayFromAlpha(engine().page, current(), bytes(dst), dstStride); });
}
ORV_API void ORV_CALL ORV_GetRGBA64Layer(void* dst, int32_t dstStride, int32_t layer) {
    guarded(nullptr, [&] {
        const PageGeometry& g = engine().page;
        // The rectangle is the whole page from (0, 0) at pageWidth x pageHeight, not the layer's
        // own size.
        getRGBA64Rect(g, slot(layer), bytes(dst), dstStride, 0, 0, g.pageWidth, g.pageHeight);
    });
}
ORV_API void ORV_CALL ORV_GetRGBA64LayerRect(void* dst, int32_t dstStride, int32_t layer, int32_t x, int32_t y, int32_t width,
                                             int32_t height) {
    guarded(nullptr, [&] { getRGBA64Rect(engine().page, slot(layer), bytes(dst), dstStride, x, y, width, height); });
}

// ---- Conversions ----
ORV_API void ORV_CALL ORV_GetRGBA32FromRGBA64(void* dst, int32_t dstStride, int32_t width, int32_t height, const void* src,
                                              int32_t srcStride) {
    // The conversion works only on the caller's two buffers; no page state is read.
    guarded(nullptr, [&] { rgba64ToRGBA32(bytes(dst), dstStride, bytes(src), srcStride, width, height); });
}
ORV_API void ORV_CALL ORV_GetRGBA32FromRGBA64Rect(void* dst, int32_t dstStride, const void* src, int32_t srcStride, int32_t,
                                                  int32_t, int32_t width, int32_t height) {
    // The two unnamed position parameters are accepted but not used: the conversion starts at the
    // first pixel of src.
    guarded(nullptr, [&] { rgba64ToRGBA32(bytes(dst), dstStride, bytes(src), srcStride, width, height); });
}
ORV_API void ORV_CALL ORV_GetRGB24FromRGBA64(void* dst, int32_t dstStride, const void* src, int32_t srcStride) {
    guarded(nullptr, [&] {
        const PageGeometry& g = engine().page;
        // The size comes from the page geometry rather than from the caller.
        rgba64ToRGB24(bytes(dst), dstStride, bytes(src), srcStride, g.pageWidth, g.pageHeight);
    });
}
ORV_API void ORV_CALL ORV_GetRGB24FromRGBA64Rect(void* dst, int32_t dstStride, const void* src, int32_t srcStride, int32_t,
                                                 int32_t, int32_t width, int32_t height) {
    guarded(nullptr, [&] { rgba64ToRGB24(bytes(dst), dstStride, bytes(src), srcStride, width, height); });
}
ORV_API void ORV_CALL ORV_RGBA64RectToRGBA32(const void* src, int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t srcStridePixels, int32_t, void* dst) {
    // The destination is packed at width x 4 bytes per row, the source row is srcStridePixels x 8
    // bytes, and the start comes from rectStart; for width 10 and stride 100 that is 40 and 800
    // bytes. A null from rectStart is passed on as the source.
    guarded(nullptr, [&] { rgba64ToRGBA32(bytes(dst), packedStride(width, 4), rectStart(src, x, y, srcStridePixels),
                                       packedStride(srcStridePixels, 8), width, height); });
}
ORV_API void ORV_CALL ORV_RGBA64RectToRGBA24(const void* src, int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t srcStridePixels, int32_t, void* dst) {
    // The destination rows here are width x 3 bytes, so width 10 gives 30.
    guarded(nullptr, [&] { rgba64ToRGB24(bytes(dst), packedStride(width, 3), rectStart(src, x, y, srcStridePixels),
                                      packedStride(srcStridePixels, 8), width, height); });
}
ORV_API void ORV_CALL ORV_RGBToRGBA(void* dst, int32_t width, int32_t height, const void* src) {
    // The buffers in these four conversions are packed at width x height with no stride argument.
    guarded(nullptr, [&] { rgb24IntoRGBA32KeepAlpha(bytes(dst), bytes(src), width, height); });
}
ORV_API void ORV_CALL ORV_RGBAToRGB(void* dst, int32_t width, int32_t height, const void* src) {
    guarded(nullptr, [&] { rgba32ToRGB24(bytes(dst), bytes(src), width, height); });
}
ORV_API void ORV_CALL ORV_RGBToRGBAlpha(void* dst, int32_t width, int32_t height, const void* src) {
    guarded(nullptr, [&] { rgb24MeanIntoAlpha(bytes(dst), bytes(src), width, height); });
}
ORV_API void ORV_CALL ORV_RGBAlphaToRGB(void* dst, int32_t width, int32_t height, const void* src) {
    guarded(nullptr, [&] { rgba32AlphaToGray(bytes(dst), bytes(src), width, height); });
}

// ---- Clears and single pixels ----
ORV_API void ORV_CALL ORV_Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The three page clears take one 8-bit colour and differ only in the core routine called.
    guarded(nullptr, [&] { clearLayer(engine().page, {r, g, b, a}); });
}
ORV_API void ORV_CALL ORV_ClearMasked(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    guarded(nullptr, [&] { clearLayerMasked(engine().page, {r, g, b, a}); });
}
ORV_API void ORV_CALL ORV_ClearMaskedAlpha(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    guarded(nullptr, [&] { clearLayerMaskedAlpha(engine().page, {r, g, b, a}); });
}
ORV_API void ORV_CALL ORV_ClearRGBA64(void* dst, int32_t dstStride, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    guarded(nullptr, [&] {
        // The array holds R, G, B, A in that order and lives only for this call.
        const uint16_t px[4] = {r, g, b, a};
        clearRGBA64(engine().page, bytes(dst), dstStride, px);
    });
}
ORV_API void ORV_CALL ORV_ClearRGBA32(void* dst, int32_t dstStride, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    guarded(nullptr, [&] {
        const PageGeometry& pg = engine().page;
        // The clear covers the page size while the row stride is the caller's.
        clearRGBA32(bytes(dst), dstStride, pg.pageWidth, pg.pageHeight, {r, g, b, a});
    });
}
ORV_API void ORV_CALL ORV_ClearRGBA32Buf(void* dst, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The buffer is taken as packed, 4 x width bytes per row.
    guarded(nullptr, [&] { clearRGBA32(bytes(dst), packedStride(width, 4), width, height, {r, g, b, a}); });
}
ORV_API void ORV_CALL ORV_SetPixelRGB24(void* dst, int32_t dstStride, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b) {
    // The channels arrive as uint16_t and are passed to setPixelRGB24 as they are.
    guarded(nullptr, [&] { setPixelRGB24(engine().page, bytes(dst), dstStride, x, y, r, g, b); });
}

}  // extern "C"
