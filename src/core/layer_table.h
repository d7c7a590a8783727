// Operations on the 64-slot layer table.
#pragma once
#include <cstdint>
#include <functional>

#include "core/layer.h"

namespace orv {
struct Page;
struct PageGeometry;

// Frees kilobytes of other memory (the undo history) when a layer allocation fails; returns
// false when nothing more can be freed.
using MemoryReclaimer = std::function<bool(int32_t kb)>;

// Makes the slot a fresh width x height layer (slot 1 opaque white, others transparent
// black). Returns false when the number is out of range or a side is negative; throws
// std::bad_alloc when the layer cannot be held (a row too long for the stride, or memory
// still short after every reclaim the caller offers).
bool createLayer(LayerTable& t, int layer, int32_t width, int32_t height, const MemoryReclaimer& reclaim = {});
void deleteLayer(LayerTable& t, int layer) noexcept;
// Makes a present layer current (a Texturize3 layer gives up the paper texture; the layer
// left, when it is a visible Texturize3 layer, makes it). Returns false, changing nothing,
// when the slot is empty; the caller then records the new current layer for undo.
bool setLayer(Page& page, int layer);

struct LayerOptions {
    uint8_t visible;
    uint8_t lockAlpha;
    int32_t opacityPercent;
    const char* blendName;
    int32_t blendMode;  // the id the caller resolved blendName to
};
void setLayerOptions(Page& page, int layer, const LayerOptions& o);

// opacityPercent x 2.56 in double precision, truncated; the host's range 0..100 gives 0..256.
uint16_t opacityFromPercent(int32_t percent) noexcept;
void recomputeTopLayer(LayerTable& t) noexcept;

void swapLayers(LayerTable& t, int a, int b) noexcept;
int32_t layerCount(const LayerTable& t) noexcept;

// Raw page-sized RGBA64 copies (rows of pageWidth x 8 bytes).
void getLayerData(Page& page, void* dst, int layer) noexcept;
void setLayerData(Page& page, const void* src, int layer) noexcept;
void copyLayerData(Page& page, int from, int to) noexcept;

struct Extents {
    int32_t left, top, right, bottom;
};
// False when the slot is empty. A layer with no visible pixel gives left = pageWidth,
// top = pageHeight, right = bottom = 0.
bool findDataExtents(Page& page, int layer, Extents& out) noexcept;

// The paper texture from a layer's luminance: t = (R + G + B) / 768 limited to 4..250, one
// byte per page pixel. Returns the plane, or null when the layer is empty or smaller than
// the page.
uint8_t* createTexture(Page& page, int layer);
void deleteTexture(Page& page) noexcept;

}  // namespace orv
