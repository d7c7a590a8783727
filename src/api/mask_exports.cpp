// Selection mask entry points: flags, the mask makers, the wand and the selection applied
// to host buffers.
#include "api/guard.h"
#include "mask/mask_buffer.h"
#include "mask/mask_makers.h"
#include "mask/mask_shapes.h"
#include "mask/masked_layer_load.h"
#include "mask/selection_apply.h"

using namespace orv;

namespace {
// These two overloads turn host void pointers into byte pointers, keeping const for input buffers
// and dropping it only for buffers the engine writes into.
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
}  // namespace

extern "C" {

// maskActive lives on the page and maskDisplayed (next) on the mask state; the renderer draws the
// selection overlay only while both flags are set.
ORV_API void ORV_CALL ORV_EnableMask(uint8_t flag) {
    guarded(nullptr, [&] { engine().page.maskActive = flag; });
}
ORV_API void ORV_CALL ORV_DisplayMask(uint8_t flag) {
    guarded(nullptr, [&] { engine().mask.maskDisplayed = flag; });
}
ORV_API void ORV_CALL ORV_SetMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2,
                                         int32_t fullStrength) {
    // The seven values reach setMaskOptions as one aggregate: two RGB overlay colours followed by
    // fullStrength.
    guarded(nullptr, [&] { setMaskOptions(engine().mask, {r1, g1, b1, r2, g2, b2, fullStrength}); });
}
ORV_API void ORV_CALL ORV_InvertMask(void) {
    guarded(nullptr, [&] { invertMask(engine().page); });
}
ORV_API void ORV_CALL ORV_ClearMask(int32_t r, int32_t g, int32_t b) {
    guarded(nullptr, [&] { clearMask(engine().page, r, g, b); });
}
// saveMask writes into the host's RGB buffer using the stride given, so rows may be padded beyond
// the image width.
ORV_API void ORV_CALL ORV_SaveMask(void* rgb, int32_t stride) {
    guarded(nullptr, [&] { saveMask(engine().page, bytes(rgb), stride); });
}
// Unlike saveMask, loading also takes the host image's own width and height along with its stride.
ORV_API void ORV_CALL ORV_LoadMask(const void* rgb, int32_t stride, int32_t width, int32_t height) {
    guarded(nullptr, [&] { loadMask(engine().page, bytes(rgb), stride, width, height); });
}
ORV_API void ORV_CALL ORV_GetMaskData16(void* dst) {
    guarded(nullptr, [&] { getMaskData16(engine().page, dst); });
}
ORV_API void ORV_CALL ORV_SetMaskData16(const void* src) {
    guarded(nullptr, [&] { setMaskData16(engine().page, src); });
}
// The engine's maskProtectionAt value is returned as is; 0 is the value guarded falls back on.
ORV_API int32_t ORV_CALL ORV_GetMask64(int32_t x, int32_t y) {
    return guarded(nullptr, 0, [&] { return maskProtectionAt(engine().page, x, y); });
}

ORV_API void ORV_CALL ORV_CreateImageFromMask(void) {
    guarded(nullptr, [&] { createImageFromMask(engine().page); });
}
ORV_API void ORV_CALL ORV_CreateAlphaFromMask(void) {
    guarded(nullptr, [&] { createAlphaFromMask(engine().page); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromAlpha(void) {
    guarded(nullptr, [&] { createMaskFromAlpha(engine().page); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromImage(void) {
    guarded(nullptr, [&] { createMaskFromImage(engine().page); });
}

// Every colour-keyed mask maker takes the key as an {r, g, b} aggregate, with the separate a
// argument passed last.
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageColor(const void* buf, int32_t r, int32_t g, int32_t b, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaColor(engine().page, bytes(buf), {r, g, b}, a); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromRGB24ImageColor(const void* buf, int32_t r, int32_t g, int32_t b, int32_t a) {
    guarded(nullptr, [&] { maskFromRgb24Color(engine().page, bytes(buf), {r, g, b}, a); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageColorRange(const void* buf, int32_t r, int32_t g, int32_t b,
                                                            int32_t tolerance, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaColorRange(engine().page, bytes(buf), {r, g, b}, tolerance, a); });
}
// This variant keys on alpha alone, so it needs no colour, only the target alpha and its
// tolerance.
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageAlphaRange(const void* buf, int32_t alpha, int32_t tolerance, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaAlphaRange(engine().page, bytes(buf), alpha, tolerance, a); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageLuminanceRange(const void* buf, int32_t r, int32_t g, int32_t b,
                                                                int32_t tolerance, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaLuminanceRange(engine().page, bytes(buf), {r, g, b}, tolerance, a); });
}
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageHueRange(const void* buf, int32_t r, int32_t g, int32_t b,
                                                          int32_t tolerance, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaHueRange(engine().page, bytes(buf), {r, g, b}, tolerance, a); });
}
// The HSL variant takes one tolerance per component as doubles, grouped in hue, saturation,
// lightness order.
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageHSLRange(const void* buf, int32_t r, int32_t g, int32_t b, double hueTol,
                                                          double satTol, double lumTol, int32_t a) {
    guarded(nullptr, [&] { maskFromRgbaHslRange(engine().page, bytes(buf), {r, g, b}, {hueTol, satTol, lumTol}, a); });
}
// The flood map is handed over as bytes, the same way as the image buffers.
ORV_API void ORV_CALL ORV_CreateMaskFromFloodMask(const void* map, int32_t a) {
    guarded(nullptr, [&] { maskFromFloodMap(engine().page, bytes(map), a); });
}
// Both input buffers are passed read-only; value goes straight to maskFromDiffRgba.
ORV_API void ORV_CALL ORV_CreateMaskFromDiff_RGBA32(const void* buf1, const void* buf2, int32_t value) {
    guarded(nullptr, [&] { maskFromDiffRgba(engine().page, bytes(buf1), bytes(buf2), value); });
}

// The shape and wand calls are the only mask entry points here with their own error text; the
// corners travel as one {x1, y1, x2, y2} aggregate.
ORV_API void ORV_CALL ORV_IPLMaskEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    guarded(err::IPLMaskEllipse, [&] { maskEllipse(engine().page, {x1, y1, x2, y2}, level); });
}
ORV_API void ORV_CALL ORV_IPLMaskRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    guarded(err::IPLMaskRectangle, [&] { maskRectangle(engine().page, {x1, y1, x2, y2}, level); });
}
// The mode string is passed to maskWand unchanged.
ORV_API void ORV_CALL ORV_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t level, const char* mode) {
    guarded(err::IPLMaskWand, [&] { maskWand(engine().page, x, y, tolerance, level, mode); });
}

// buf is cast without const because applyMaskToAlpha writes into the host's buffer.
ORV_API void ORV_CALL ORV_ApplyMaskToAlpha_RGBA32(void* buf) {
    guarded(nullptr, [&] { applyMaskToAlpha(engine().page, bytes(buf)); });
}
ORV_API void ORV_CALL ORV_ApplyMaskToAlphaRect_RGBA32(void* buf, int32_t stride, int32_t left, int32_t top, int32_t right,
                                                      int32_t bottom) {
    guarded(nullptr, [&] { applyMaskToAlphaRect(engine().page, bytes(buf), stride, left, top, right, bottom); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA32ByMaskAndTexture(void* buf, int32_t width, int32_t height) {
    guarded(nullptr, [&] { adjustByMaskAndTexture(engine().page, bytes(buf), width, height); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA32RectByMaskAndTexture(void* buf, int32_t x, int32_t y, int32_t width, int32_t height) {
    guarded(nullptr, [&] { adjustRectByMaskAndTexture(engine().page, bytes(buf), x, y, width, height); });
}
ORV_API void ORV_CALL ORV_ReplaceFromRGBAImageAlphaRange(void* buf, int32_t alpha, int32_t tolerance, uint8_t r, uint8_t g,
                                                         uint8_t b, uint8_t a) {
    guarded(nullptr, [&] {
        // The fill colour is built on the stack in r, g, b, a order and lives only for this call.
        const uint8_t color[4] = {r, g, b, a};
        replaceFromAlphaRange(engine().page, bytes(buf), alpha, tolerance, color);
    });
}
ORV_API void ORV_CALL ORV_ColorRGBA32FromFloodMask(void* buf, const void* map, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    guarded(nullptr, [&] {
        // Same four-byte colour layout as in ORV_ReplaceFromRGBAImageAlphaRange, applied through
        // the flood map.
        const uint8_t color[4] = {r, g, b, a};
        colorFromFloodMap(engine().page, bytes(buf), bytes(map), color);
    });
}
ORV_API void ORV_CALL ORV_LoadRGBA32Layer_BAD(void* src, int32_t ignored, int32_t layer, int32_t adjustWidth,
                                              int32_t adjustHeight, uint8_t adjust) {
    guarded(err::LoadRGBA32LayerBad, [&] {
        // The second parameter is never read; adjust becomes a bool, so any nonzero byte turns
        // adjustment on.
        loadRgba32LayerMasked(engine().page, bytes(src), layer, adjustWidth, adjustHeight, adjust != 0);
    });
}
ORV_API void* ORV_CALL ORV_ApplyMaskToAlpha_IPLSrcRGBA(void) {
    // The buffer pointer comes from applyMaskToSourceWork; null is the fallback value given to
    // guarded.
    return guarded(nullptr, static_cast<void*>(nullptr), [&]() -> void* { return applyMaskToSourceWork(engine().page); });
}

}  // extern "C"
