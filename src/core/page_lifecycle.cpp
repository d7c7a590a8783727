#include "core/page_lifecycle.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/layer_table.h"

namespace orv {

namespace {

void resetView(ViewSettings& v) {
    v.viewScale = 1;
    v.viewZoom = 1.0f;
    v.viewOffsetX = v.viewOffsetY = 0;
}

void allocateResources(Page& page, const PageResources& res, PageEvent ev, StepReport& report) {
    for (const PageResource& r : res.all())
        if (r.allocate) r.allocate(page, ev, report);
}

// Drops every page-sized buffer but the layers and the work buffers, which each operation
// handles in its own order.
void releasePlanesAndResources(Page& page, const PageResources& res) {
    page.mask.release();
    page.texture.release();
    for (const PageResource& r : res.all())
        if (r.release) r.release(page);
}

// maxBrushSize x 4 in 64 bits, saturated to int32: a brush size too large for its buffers
// (their allocation then fails) must not wrap into a small stride.
int32_t brushStrideOf(int32_t maxBrushSize) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(maxBrushSize) * 4, INT32_MIN, INT32_MAX));
}

}  // namespace

void allocateSelectionPlane(Page& page) {
    page.mask.allocate(page.pixelCount());
    page.mask.fillBytes(0xFF);
    page.maskActive = 1;
}

void createImage(Page& page, ViewSettings& view, const PageResources& res, const PageParams& p, StepReport& report) {
    page.pageWidth = clampPageSide(p.width);
    page.pageHeight = clampPageSide(p.height);
    page.pageStride = page.pageWidth * 4;
    page.ownerWindow = p.ownerWindow;
    page.maxBrushSize = p.maxBrushSize;
    page.brushStride = brushStrideOf(p.maxBrushSize);
    page.reserved = p.reserved;
    resetView(view);

    for (auto& layer : page.layers.slots) layer.pixels.release();
    page.layers.currentLayer = nullptr;

    allocateResources(page, res, PageEvent::Create, report);
    page.work.releaseAll();
}

void newSize(Page& page, ViewSettings& view, const PageResources& res, const PageParams& p, StepReport& report) {
    page.pageHeight = clampPageSide(p.height);
    page.ownerWindow = p.ownerWindow;
    page.pageWidth = clampPageSide(p.width);

    releasePlanesAndResources(page, res);
    page.work.releaseAll();

    page.pageStride = page.pageWidth * 4;
    page.brushStride = brushStrideOf(p.maxBrushSize);
    page.maxBrushSize = p.maxBrushSize;
    page.reserved = p.reserved;
    resetView(view);

    allocateResources(page, res, PageEvent::Resize, report);
}

void deleteImage(Page& page, const PageResources& res) {
    releasePlanesAndResources(page, res);
    for (int i = 0; i < kLayerCount; ++i) deleteLayer(page.layers, i);
    page.work.releaseAll();
}

}  // namespace orv
