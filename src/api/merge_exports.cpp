// Merging entry points.
#include "composite/merge.h"
#include "api/guard.h"
#include "brush/paint_layer_clear.h"

using namespace orv;

extern "C" {

ORV_API void ORV_CALL ORV_MergeLayer(int32_t source, int32_t destination) {
    guarded(nullptr, [&] { mergeLayer(engine().page, source, destination); });
}
ORV_API void ORV_CALL ORV_MergeLayerIntoRect(int32_t layer, void* dst, int32_t x, int32_t y, int32_t width, int32_t height) {
    guarded(nullptr, [&] { mergeLayerIntoRect(engine().page, layer, static_cast<uint16_t*>(dst), x, y, width, height); });
}
// Same as ORV_MergeLayerIntoRect over the whole page; pageWidth and pageHeight are read at call
// time, and dst is treated as 16-bit samples.
ORV_API void ORV_CALL ORV_MergeLayerInto(int32_t layer, void* dst) {
    guarded(nullptr, [&] {
        mergeLayerIntoRect(engine().page, layer, static_cast<uint16_t*>(dst), 0, 0, engine().page.pageWidth, engine().page.pageHeight);
    });
}
ORV_API void ORV_CALL ORV_MergeRect(void* dst, int32_t x, int32_t y, int32_t width, int32_t height) {
    guarded(nullptr, [&] { mergeRect(engine().page, static_cast<uint16_t*>(dst), x, y, width, height); });
}
ORV_API void ORV_CALL ORV_Merge(void* dst) {
    // Whole-page form of ORV_MergeRect, with the size taken from the page at call time.
    guarded(nullptr, [&] { mergeRect(engine().page, static_cast<uint16_t*>(dst), 0, 0, engine().page.pageWidth, engine().page.pageHeight); });
}
ORV_API void ORV_CALL ORV_MergePaintLayer(int32_t layer) {
    guarded(nullptr, [&] {
        // The merge has to read the paint layer before clearPaintLayer runs; in the other order an
        // empty paint layer would be merged.
        mergePaintLayer(engine().page, engine().brush.paintLayer, layer);
        clearPaintLayer(engine().brush, engine().page);
    });
}

}  // extern "C"
