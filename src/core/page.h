// The page: its geometry, its layer table and the page-sized planes every subsystem reads
// (selection mask, paper texture, the 8-bit work copies of the current layer). Subsystems
// take a Page& as their context, plus their own state; nothing here knows a subsystem.
#pragma once
#include <cstdint>

#include "core/buffer.h"
#include "core/layer.h"
#include "core/selection_plane.h"
#include "core/work_buffers_data.h"

namespace orv {

inline constexpr int32_t kMaxPageSide = 10000;

struct PageGeometry {
    void* ownerWindow = nullptr;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    int32_t pageStride = 0;     // pageWidth * 4, in 16-bit units
    int32_t maxBrushSize = 0;
    int32_t brushStride = 0;    // maxBrushSize * 4, in 16-bit units
    int32_t reserved = 0;

    size_t pixelCount() const noexcept {
        return static_cast<size_t>(pageWidth > 0 ? pageWidth : 0) * static_cast<size_t>(pageHeight > 0 ? pageHeight : 0);
    }
};

struct ViewSettings {
    int32_t viewScale = 1;
    float viewZoom = 1.0f;
    int32_t viewOffsetX = 0, viewOffsetY = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    uint8_t tracingMode = 0;
};

struct EngineSettings {
    char startDirectory[1024] = {};
    uint32_t randomSeed = 0;
    char systemDirectory[260] = {};  // filled by ORV_GetDirInfo; valid until its next call
};

// The page context. It derives from its geometry so that page.pageWidth reads as the page's
// own width and a Page binds wherever only the geometry is wanted.
struct Page : PageGeometry {
    LayerTable layers;
    SelectionPlane mask;      // selection: one value per page pixel, 0xFFFF fully selected
    uint8_t maskActive = 0;   // the selection applies (else every pixel counts as selected)
    Buffer<uint8_t> texture;  // paper texture: one byte per page pixel, or null
    WorkBuffers work;         // page-sized 8-bit copies of the current layer

    // The selection plane when the selection applies and the plane covers the page, else
    // null (every pixel counts as selected).
    const uint16_t* activeMask() const noexcept {
        return maskActive && mask.size() >= pixelCount() ? mask.data() : nullptr;
    }
    // The selection plane when it can change a pixel: activeMask(), or null while every
    // value is 0xFFFF.
    const uint16_t* gatingMask() const noexcept { return mask.fullySelected() ? nullptr : activeMask(); }
    // The current layer when it exists and holds pixels, else null.
    LayerRecord* currentLayerIfPresent() noexcept {
        LayerRecord* l = layers.currentLayer;
        return l && l->present() ? l : nullptr;
    }
};

// A page side as the page operations accept it: negative values and values above
// 10000 become 100; zero stays zero.
constexpr int32_t clampPageSide(int32_t v) noexcept { return (v < 0 || v > kMaxPageSide) ? 100 : v; }

}  // namespace orv
