// Brush settings, tool, dabs, paint layer, texture, pickup buffer and alpha helpers.
#include "brush/alpha_ops.h"
#include "brush/dab.h"
#include "core/layer_table.h"
#include "brush/paint_layer.h"
#include "brush/paint_layer_clear.h"
#include "brush/pickup.h"
#include "brush/settings.h"
#include "brush/tool.h"
#include "api/guard.h"

using namespace orv;

namespace {
// Returns a reference, not a copy, so each setter below that goes through settings() writes into
// the one engine-wide engine().brush.settings object that later brush calls read.
BrushSettings& settings() { return engine().brush.settings; }

// A dab's changed rectangle joins the undo history's; the dab entry points return 0.
int32_t growUndoRect(const PixelRect& changed) {
    // An empty rectangle is skipped rather than merged. For example, a dab that changed
    // (10,20)-(30,40) widens the undo dirty rectangle to cover that box.
    if (!changed.isNone()) engine().undo.dirtyRect.grow(changed.x0, changed.y0, changed.x1, changed.y1);
    // The result is 0 whether or not anything changed, so the dab exports can return this call
    // directly.
    return 0;
}
}  // namespace

extern "C" {

// ---- Brush settings and tool
ORV_API void ORV_CALL ORV_SetColor(int32_t r, int32_t g, int32_t b) {
    guarded(nullptr, [&] { setColor(settings(), r, g, b); });
}
ORV_API void ORV_CALL ORV_SetColor16(int32_t r, int32_t g, int32_t b) {
    guarded(nullptr, [&] { setColor16(settings(), r, g, b); });
}
ORV_API void ORV_CALL ORV_SetColorBanks(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, int32_t r2,
                                        int32_t g2, int32_t b2, int32_t r3, int32_t g3, int32_t b3) {
    // The twelve channel values are packed in parameter order, r0,g0,b0 through r3,g3,b3, so the
    // list must stay in step with the parameter list if either is reordered.
    guarded(nullptr, [&] { setColorBanks(settings(), {r0, g0, b0, r1, g1, b1, r2, g2, b2, r3, g3, b3}); });
}
ORV_API void ORV_CALL ORV_SetBlendStrength(int32_t a) {
    guarded(nullptr, [&] { setBlendStrength(settings(), a); });
}
ORV_API void ORV_CALL ORV_SetBlendPrimaryColorStrength(int32_t a) {
    guarded(nullptr, [&] { setBlendPrimaryColorStrength(settings(), a); });
}
ORV_API void ORV_CALL ORV_SetBlendRemix(int32_t flag) {
    // The cast keeps only the low byte of flag, so 256 is stored as 0 while 257 is stored as 1.
    // The other flag setters here store the int unchanged.
    guarded(nullptr, [&] { settings().blendRemix = static_cast<uint8_t>(flag); });
}
ORV_API void ORV_CALL ORV_SetDensity(int32_t a) {
    guarded(nullptr, [&] { setDensity(settings(), a); });
}
ORV_API void ORV_CALL ORV_SetAlpha(int32_t a) {
    guarded(nullptr, [&] { setAlpha(settings(), a); });
}
ORV_API void ORV_CALL ORV_SetColorVary(int32_t v) {
    // This writes the field directly with no helper, so no range check is applied here, unlike the
    // values routed through set* helpers.
    guarded(nullptr, [&] { settings().colorVary = v; });
}
ORV_API void ORV_CALL ORV_SetPixColorVary(int32_t v) {
    // Unlike the plain setters, this passes engine().settings, which is a separate object from the
    // engine().brush.settings used by settings(). Failures are reported to guarded under
    // err::MakeRandArray.
    guarded(err::MakeRandArray, [&] { setPixColorVary(engine().page, engine().brush, engine().settings, v); });
}
ORV_API void ORV_CALL ORV_SetPixLumVary(int32_t v) {
    // Same wiring as ORV_SetPixColorVary, including the err::MakeRandArray code handed to guarded.
    guarded(err::MakeRandArray, [&] { setPixLumVary(engine().page, engine().brush, engine().settings, v); });
}
ORV_API void ORV_CALL ORV_SetAlphaLocked(int32_t flag) {
    guarded(nullptr, [&] { settings().alphaLocked = flag; });
}
ORV_API void ORV_CALL ORV_SetColorLocked(int32_t flag) {
    guarded(nullptr, [&] { settings().colorLocked = flag; });
}
ORV_API void ORV_CALL ORV_SetBlobLocked(int32_t flag) {
    guarded(nullptr, [&] { settings().blobLocked = flag; });
}
ORV_API void ORV_CALL ORV_SetAlphaLevel(int32_t level) {
    guarded(nullptr, [&] { settings().alphaLevel = level; });
}
ORV_API void ORV_CALL ORV_SetImageBrushMode(int32_t flag) {
    guarded(nullptr, [&] { settings().imageBrushMode = flag; });
}
ORV_API void ORV_CALL ORV_SetSolidBrushMode(int32_t flag) {
    guarded(nullptr, [&] { settings().solidBrushMode = flag; });
}
ORV_API void ORV_CALL ORV_SetRotateBrushMode(int32_t mode, int32_t degrees) {
    guarded(nullptr, [&] { setRotateBrushMode(settings(), mode, degrees); });
}
ORV_API void ORV_CALL ORV_SetMixMode(int32_t mode, int32_t amount) {
    guarded(nullptr, [&] { setMixMode(settings(), mode, amount); });
}
ORV_API void ORV_CALL ORV_SetSize(int32_t s) {
    // The page's maxBrushSize is passed as the limit, so the accepted size depends on the current
    // page state at the time of the call.
    guarded(nullptr, [&] { setSize(settings(), s, engine().page.maxBrushSize); });
}
ORV_API void ORV_CALL ORV_SetScaleSize(int32_t n) {
    guarded(nullptr, [&] { setScaleSize(settings(), n); });
}
ORV_API void ORV_CALL ORV_TempDisableBlend(void) {
    // The mode switches set 1 and nothing in this file resets them to 0.
    guarded(nullptr, [&] { settings().tempDisableBlend = 1; });
}
ORV_API void ORV_CALL ORV_SetMaskMakerOn(void) {
    guarded(nullptr, [&] { settings().maskMakerOn = 1; });
}
ORV_API void ORV_CALL ORV_SetEraseModeOn(void) {
    guarded(nullptr, [&] { settings().eraseModeOn = 1; });
}
ORV_API void ORV_CALL ORV_DecDrawingLength(void) {
    // The decrement has no lower bound here, so repeated calls keep lowering drawingLength.
    guarded(nullptr, [&] { settings().drawingLength -= 1; });
}
ORV_API void ORV_CALL ORV_SetTool(float shapeIntensity, int32_t gritCellSize, int32_t gritCellThreshold,
                                  int32_t gritPixelThreshold, uint8_t edgeSoftness, int32_t colorVary, int32_t gritRepeat,
                                  int32_t blendStrength, int32_t blendPrimaryColorStrength, uint8_t blendRemix,
                                  uint8_t toolOption11, uint8_t invertShape, uint8_t toolOption13, const char* paperPath,
                                  const char* shapePath, int32_t shapeAngle) {
    // The sixteen arguments are packed in their declared order into one braced aggregate, so
    // changing the parameter order also requires changing this list. The two path strings are
    // forwarded as the caller's pointers.
    guarded(err::SetTool, [&] {
        setTool(engine().page, engine().brush, engine().settings,
                {shapeIntensity, gritCellSize, gritCellThreshold, gritPixelThreshold, edgeSoftness, colorVary, gritRepeat,
                 blendStrength, blendPrimaryColorStrength, blendRemix, toolOption11, invertShape, toolOption13, paperPath,
                 shapePath, shapeAngle});
    });
}

// ---- Dabs
ORV_API int32_t ORV_CALL ORV_DrawDabGrit(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
    // The rectangle that drawDabGrit returns is merged into the undo history through growUndoRect,
    // and the export then returns that helper's 0.
    return guarded(nullptr, 0, [&] { return growUndoRect(drawDabGrit(engine().page, engine().brush, x, y, r, g, b)); });
}
ORV_API int32_t ORV_CALL ORV_DrawDabGritMask(int32_t x, int32_t y) {
    // Same as ORV_DrawDabGrit except that only a position is passed, with no colour.
    return guarded(nullptr, 0, [&] { return growUndoRect(drawDabGritMask(engine().page, engine().brush, x, y)); });
}

// ---- Paint layer, texture, pickup buffer and alpha helpers
ORV_API void ORV_CALL ORV_CreatePaintLayer(int32_t opacityPercent, const char* blendName) {
    guarded(nullptr, [&] { createPaintLayer(engine().page, engine().brush, opacityPercent, blendName); });
}
ORV_API void ORV_CALL ORV_ClearPaintLayer(void) {
    // The argument order here is brush then page, the reverse of the order clearPaintLayerOld
    // takes on the next export.
    guarded(nullptr, [&] { clearPaintLayer(engine().brush, engine().page); });
}
ORV_API void ORV_CALL ORV_ClearPaintLayer_old(void) {
    guarded(nullptr, [&] { clearPaintLayerOld(engine().page, engine().brush); });
}
ORV_API void ORV_CALL ORV_DeletePaintLayer(void) {
    // Only the brush state is passed, so the page is not touched by this call.
    guarded(nullptr, [&] { deletePaintLayer(engine().brush); });
}
ORV_API void ORV_CALL ORV_BlurPaintLayerAlpha(void) {
    guarded(err::BlurPaintLayerAlpha, [&] { blurPaintLayerAlpha(engine().page, engine().brush); });
}
ORV_API void* ORV_CALL ORV_CreateTexture(int32_t layer) {
    // The texture pointer is cast to void* for C callers. The nullptr cast to void* is the value
    // given to guarded alongside err::CreateTexture.
    return guarded(err::CreateTexture, static_cast<void*>(nullptr), [&] { return static_cast<void*>(createTexture(engine().page, layer)); });
}
ORV_API void ORV_CALL ORV_DeleteTexture(void) {
    guarded(nullptr, [&] { deleteTexture(engine().page); });
}
ORV_API void ORV_CALL ORV_DoCopyBlendBuffer(int32_t x, int32_t y, const uint16_t* src, int32_t c, int32_t d) {
    // The caller's uint16_t source pointer is forwarded together with c and d. Buffer sizes are
    // not checked in this file.
    guarded(nullptr, [&] { copyBlendBuffer(engine().page, engine().brush, x, y, src, c, d); });
}
ORV_API void ORV_CALL ORV_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t c, int32_t d) {
    guarded(nullptr, [&] { copyBlendBufferSurface(engine().page, engine().brush, x, y, c, d); });
}
ORV_API void ORV_CALL ORV_CopyBlendBufferLayer(int32_t layer, int32_t x, int32_t y, int32_t c) {
    guarded(nullptr, [&] { copyBlendBufferLayer(engine().page, engine().brush, layer, x, y, c); });
}
ORV_API void ORV_CALL ORV_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t c) {
    // This export and ORV_CopyBlendBufferHistory both call copyBlendBufferHistory with
    // undo.backPixels and the same arguments, so they currently behave the same.
    guarded(nullptr, [&] { copyBlendBufferHistory(engine().page, engine().brush, engine().undo.backPixels, x, y, c); });
}
ORV_API void ORV_CALL ORV_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t c) {
    guarded(nullptr, [&] { copyBlendBufferHistory(engine().page, engine().brush, engine().undo.backPixels, x, y, c); });
}
ORV_API void ORV_CALL ORV_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t c) {
    guarded(nullptr, [&] { copyBlendBufferTrace(engine().page, engine().brush, x, y, c); });
}
ORV_API void ORV_CALL ORV_DoCopyBlendBufferMask(int32_t x, int32_t y, int32_t c) {
    guarded(nullptr, [&] { copyBlendBufferMask(engine().page, engine().brush, x, y, c); });
}
ORV_API void ORV_CALL ORV_FilterBlendBuffer(int32_t kind, int32_t percent) {
    guarded(nullptr, [&] { filterBlendBuffer(engine().page, engine().brush, kind, percent); });
}
ORV_API void ORV_CALL ORV_ClearBlendBuffer(void) {
    // Both page and brush are passed, matching the other blend-buffer calls that share this
    // buffer.
    guarded(nullptr, [&] { clearBlendBuffer(engine().page, engine().brush); });
}
ORV_API void ORV_CALL ORV_InvertAlpha(int32_t layer) {
    guarded(nullptr, [&] { invertLayerAlpha(engine().page, layer); });
}
ORV_API void ORV_CALL ORV_InvertAlpha_RGBA32(uint8_t* buf) {
    // No width or height is passed with buf, and the page is supplied alongside it instead.
    guarded(nullptr, [&] { invertAlphaRGBA32(engine().page, buf); });
}
ORV_API void ORV_CALL ORV_SetLayerAlpha(int32_t layer, int32_t value) {
    guarded(nullptr, [&] { setLayerAlpha(engine().page, layer, value); });
}
ORV_API void ORV_CALL ORV_NormalizeLayerAlpha(int32_t layer) {
    guarded(nullptr, [&] { normalizeLayerAlpha(engine().page, layer); });
}
ORV_API void ORV_CALL ORV_SetColorAlpha(int32_t r, int32_t g, int32_t b) {
    guarded(nullptr, [&] { setColorAlpha(engine().page, r, g, b); });
}
ORV_API void ORV_CALL ORV_SetColorAlphaRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
    // This helper and setColorRGBABuf take no page, so buf must hold w by h pixels supplied by the
    // caller.
    guarded(nullptr, [&] { setColorAlphaRGBABuf(buf, w, h, r, g, b); });
}
ORV_API void ORV_CALL ORV_SetColorRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
    guarded(nullptr, [&] { setColorRGBABuf(buf, w, h, r, g, b); });
}
ORV_API void ORV_CALL ORV_SetAlphaFromRGBAImageColor(uint8_t* buf, int32_t r, int32_t g, int32_t b) {
    // As with ORV_InvertAlpha_RGBA32, the buffer comes without its own dimensions and is paired
    // with the page.
    guarded(nullptr, [&] { setAlphaFromRGBAImageColor(engine().page, buf, r, g, b); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA32PreFilter(uint8_t* buf, int32_t w, int32_t h) {
    // PreFilter maps to premultiplyHostRGBA32 and PostFilter to unpremultiplyHostRGBA32, so a host
    // filter is expected to run between a matching pair of calls on the same buffer and size.
    guarded(nullptr, [&] { premultiplyHostRGBA32(buf, w, h); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA32PostFilter(uint8_t* buf, int32_t w, int32_t h) {
    guarded(nullptr, [&] { unpremultiplyHostRGBA32(buf, w, h); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA32ForAlphaComp(int32_t flag, uint8_t* buf) {
    // Unlike the Pre and Post pair, this call passes the page and a flag, and takes no dimensions.
    guarded(nullptr, [&] { unpremultiplyRGBA32ForAlphaComp(engine().page, flag, buf); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA64PreFilter(uint16_t* px, int32_t w, int32_t h) {
    // This is the 16-bit-per-channel counterpart of the RGBA32 Pre and Post pair, with w and h
    // counting pixels rather than bytes.
    guarded(nullptr, [&] { premultiplyHostRGBA64(px, w, h); });
}
ORV_API void ORV_CALL ORV_AdjustRGBA64PostFilter(uint16_t* px, int32_t w, int32_t h) {
    guarded(nullptr, [&] { unpremultiplyHostRGBA64(px, w, h); });
}

}  // extern "C"
