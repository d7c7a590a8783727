// Layer-table entry points.
#include "api/guard.h"
#include "composite/blend_modes.h"
#include "core/layer_table.h"
#include "undo/undo.h"

using namespace orv;

extern "C" {

// createLayer gets a callback that passes a size in kilobytes to reduceUndo on the engine's undo
// state, so the layer table can ask undo history to give memory back; its boolean result becomes 1
// or 0, and 0 is also what guarded is given as the fallback.
ORV_API int32_t ORV_CALL ORV_CreateLayer(int32_t layer, int32_t w, int32_t h) {
    return guarded(err::CreateLayer, 0, [&] {
        return createLayer(engine().page.layers, layer, w, h, [](int32_t kb) { return reduceUndo(engine().undo, kb); }) ? 1 : 0;
    });
}
ORV_API void ORV_CALL ORV_DeleteLayer(int32_t layer) {
    guarded(err::DeleteLayer, [&] { deleteLayer(engine().page.layers, layer); });
}
ORV_API void ORV_CALL ORV_SetLayer(int32_t layer) {
    // Switching the current layer goes through setLayerAndBackBuffer with both page and undo
    // state, not a plain write to currentLayerNumber, so the undo back buffer follows the newly
    // chosen layer.
    guarded(nullptr, [&] { setLayerAndBackBuffer(engine().page, engine().undo, layer); });
}
ORV_API int32_t ORV_CALL ORV_GetLayerNum(void) {
    return guarded(nullptr, int32_t{}, [&] { return engine().page.layers.currentLayerNumber; });
}
ORV_API const char* ORV_CALL ORV_GetBlendModeName(int32_t id) {
    return guarded(nullptr, static_cast<const char*>(nullptr), [&] { return blendModeName(id); });
}
ORV_API void ORV_CALL ORV_SetLayerOptions(int32_t layer, uint8_t visible, uint8_t lockAlpha, int32_t opacityPercent,
                                          const char* blendName) {
    // The blend name is passed twice: as the raw text and as the mode that blendModeFromName
    // derives from it.
    guarded(nullptr, [&] { setLayerOptions(engine().page, layer, {visible, lockAlpha, opacityPercent, blendName, blendModeFromName(blendName)}); });
}
ORV_API void ORV_CALL ORV_SwapLayers(int32_t a, int32_t b) {
    guarded(nullptr, [&] { swapLayers(engine().page.layers, a, b); });
}
ORV_API int32_t ORV_CALL ORV_GetLayerCount(void) {
    return guarded(nullptr, int32_t{}, [&] { return layerCount(engine().page.layers); });
}
ORV_API void ORV_CALL ORV_GetLayerData(void* dst, int32_t layer) {
    guarded(nullptr, [&] { getLayerData(engine().page, dst, layer); });
}
ORV_API void ORV_CALL ORV_SetLayerData(const void* src, int32_t layer) {
    guarded(nullptr, [&] { setLayerData(engine().page, src, layer); });
}
ORV_API void ORV_CALL ORV_CopyLayerData(int32_t from, int32_t to) {
    guarded(nullptr, [&] { copyLayerData(engine().page, from, to); });
}
ORV_API void ORV_CALL ORV_FindDataExtentsLayer(int32_t layer, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    guarded(nullptr, [&] {
        Extents e;
        // When findDataExtents reports nothing, none of the four outputs is written, so the
        // caller's own starting values stay as they were.
        if (!findDataExtents(engine().page, layer, e)) return;
        // Each output pointer is checked on its own, so a caller can pass null for any side it
        // does not need.
        if (left) *left = e.left;
        if (top) *top = e.top;
        if (right) *right = e.right;
        if (bottom) *bottom = e.bottom;
    });
}

}  // extern "C"
