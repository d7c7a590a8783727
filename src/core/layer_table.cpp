/*
 * Manages the 64 layer slots of a page: creating and freeing their pixel buffers, choosing the
 * current layer, applying display options, moving raw page-sized RGBA64 data, and building the
 * one-byte paper texture. Every data copy is sized by pageBytesFor, which yields 0 for a layer
 * smaller than the page, so no copy runs past the layer's end. The paper texture in Page is shared
 * state. A Texturize3 layer that becomes current or gets new options frees it, and a visible
 * Texturize3 layer that is not current rebuilds it through createTexture.
 */
#include "core/layer_table.h"

#include <algorithm>
#include <climits>
#include <new>
#include <cstring>
#include <utility>

#include "core/blend_ids.h"
#include "core/page.h"

namespace orv {

namespace {

// Bytes a page-addressed layer copy moves, or 0 when the layer is smaller than the page
// (a layer left at an old size after a re-size is never read past its end).
size_t pageBytesFor(const Page& page, const LayerRecord& l) {
    const size_t n = page.pixelCount() * 4;
    return l.pixels.size() >= n ? n * sizeof(uint16_t) : 0;
}

void releaseTextureIfTexturize3(Page& page, const LayerRecord& l) {
    if (l.blendMode == kBlendTexturize3 && page.texture) page.texture.release();
}

}  // namespace

bool createLayer(LayerTable& t, int layer, int32_t width, int32_t height, const MemoryReclaimer& reclaim) {
    if (!LayerTable::validIndex(layer) || width < 0 || height < 0) return false;
    // A row must be addressable with the layer's 32-bit stride (in values).
    if (width > INT32_MAX / 4) throw std::bad_alloc();
    LayerRecord& l = t.slots[layer];
    // A present buffer of another size is dropped so it is allocated again below; one of the same
    // size is reused and only refilled.
    if (l.present() && (l.width != width || l.height != height)) l.pixels.release();
    l.width = width;
    l.height = height;
    l.stride = width * 4;
    if (!l.present()) {
        const size_t n = checkedSize(width, height, 4);
        // Layer size in kilobytes at 8 bytes per pixel, capped at INT32_MAX, handed to the
        // reclaimer. Example: 1000 x 1000 gives 8000000 / 1024 = 7812.
        const int32_t kb = static_cast<int32_t>(std::min<long long>((static_cast<long long>(width) * height * 8) / 1024, INT32_MAX));
        // Undo memory is given back until the layer fits; when it never does, the failure
        // reaches the caller (the export's last-error text).
        for (;;) {
            try {
                // A transparent layer costs no memory until painted; the background is
                // written whole at once.
                if (layer == kBackgroundLayer) l.pixels.allocate(n);
                else l.pixels.allocateZeroed(n);
                break;
            } catch (const std::bad_alloc&) {
                // With no reclaimer, or one that frees nothing more, the bad_alloc propagates;
                // otherwise the loop retries the allocation.
                if (!reclaim || !reclaim(kb)) throw;
            }
        }
    }
    // Runs on every path, so a reused buffer is cleared too: slot 1 gets all bytes 0xFF (every
    // channel 0xFFFF, opaque white), others zero.
    l.pixels.fillBytes(layer == kBackgroundLayer ? 0xFF : 0x00);
    return true;
}

void deleteLayer(LayerTable& t, int layer) noexcept {
    if (LayerTable::validIndex(layer)) t.slots[layer].pixels.release();
}

bool setLayer(Page& page, int layer) {
    LayerRecord* l = page.layers.presentLayer(layer);
    if (!l) return false;
    releaseTextureIfTexturize3(page, *l);
    LayerRecord* prev = page.layers.currentLayer;
    // The previous layer's slot number comes from its pointer offset into the slot array, and the
    // texture is rebuilt only after the release above.
    if (prev && prev != l && prev->visible && prev->blendMode == kBlendTexturize3)
        createTexture(page, static_cast<int>(prev - page.layers.slots.data()));
    page.layers.currentLayer = l;
    page.layers.currentLayerNumber = layer;
    return true;
}

uint16_t opacityFromPercent(int32_t percent) noexcept {
    percent = std::clamp(percent, 0, 100);
    // Multiplied in double, then truncated: 50 gives 128, 100 gives 256, 1 gives 2.
    return static_cast<uint16_t>(static_cast<int32_t>(percent * 2.56));
}

void recomputeTopLayer(LayerTable& t) noexcept {
    // Starts at 1 and never scans slot 0, so the top stays at the background slot even when every
    // slot above it is empty.
    t.topLayerNumber = 1;
    for (int i = 1; i < kLayerCount; ++i)
        if (t.slots[i].present()) t.topLayerNumber = i;
}

void setLayerOptions(Page& page, int layer, const LayerOptions& o) {
    if (!LayerTable::validIndex(layer)) return;
    LayerRecord& l = page.layers.slots[layer];
    releaseTextureIfTexturize3(page, l);
    l.visible = o.visible;
    l.lockAlpha = o.lockAlpha;
    l.opacity = opacityFromPercent(o.opacityPercent);
    l.blendName[0] = 0;
    // A name of 50 or more characters, or a null name, leaves blendName empty while blendMode is
    // still stored.
    if (o.blendName && std::strlen(o.blendName) < 50) std::strcpy(l.blendName, o.blendName);
    l.blendMode = o.blendMode;
    recomputeTopLayer(page.layers);
    // After the release at the top, a visible Texturize3 layer that is not current rebuilds the
    // texture from itself.
    if (&l != page.layers.currentLayer && l.visible && l.blendMode == kBlendTexturize3) createTexture(page, layer);
}

void swapLayers(LayerTable& t, int a, int b) noexcept {
    if (!LayerTable::validIndex(a) || !LayerTable::validIndex(b) || a == b) return;
    std::swap(t.slots[a], t.slots[b]);
}

int32_t layerCount(const LayerTable& t) noexcept {
    return static_cast<int32_t>(std::count_if(t.slots.begin(), t.slots.end(), [](const LayerRecord& l) { return l.present(); }));
}

void getLayerData(Page& page, void* dst, int layer) noexcept {
    LayerRecord* l = page.layers.presentLayer(layer);
    if (!l || !dst) return;
    std::memcpy(dst, l->pixels.data(), pageBytesFor(page, *l));
}

void setLayerData(Page& page, const void* src, int layer) noexcept {
    LayerRecord* l = page.layers.presentLayer(layer);
    if (!l || !src) return;
    const size_t bytes = pageBytesFor(page, *l);
    storeSparse(l->pixels.data(), l->pixels.painted(0, bytes / sizeof(uint16_t)), src, bytes);
}

void copyLayerData(Page& page, int from, int to) noexcept {
    LayerRecord* a = page.layers.presentLayer(from);
    LayerRecord* b = page.layers.presentLayer(to);
    if (!a || !b || a == b) return;
    // The smaller of the two page byte counts is copied, so nothing moves when either layer is
    // smaller than the page.
    const size_t bytes = std::min(pageBytesFor(page, *a), pageBytesFor(page, *b)), values = bytes / sizeof(uint16_t);
    copySparse(b->pixels.data(), b->pixels.painted(0, values), a->pixels.data(), a->pixels.painted(0, values), bytes);
}

bool findDataExtents(Page& page, int layer, Extents& e) noexcept {
    LayerRecord* l = page.layers.presentLayer(layer);
    if (!l) return false;
    const int32_t w = page.pageWidth, h = page.pageHeight;
    e = {w, h, 0, 0};
    // A layer smaller than the page still counts as found, with the empty extents set above.
    if (!pageBytesFor(page, *l)) return true;
    const uint16_t* p = l->pixels.data();
    const PaintedPages painted = l->pixels.painted();
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* row = p + static_cast<size_t>(y) * w * 4;
        // Only the ranges forEachPainted reports for the row are scanned, and pixels with alpha 0
        // are passed over.
        painted.forEachPainted(row, w, 8, [&](int x0, int x1) {
            for (int32_t x = x0; x < x1; ++x) {
                if (row[x * 4 + 3] == 0) continue;
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
            }
        });
    }
    return true;
}

uint8_t* createTexture(Page& page, int layer) {
    LayerRecord* l = page.layers.presentLayer(layer);
    const size_t n = page.pixelCount();
    if (!l || l->pixels.size() < n * 4) return nullptr;
    Buffer<uint8_t>& t = page.texture;
    // An existing plane is reused when it already holds one byte per page pixel.
    if (!t || t.size() != n) t.allocate(n);
    const uint16_t* p = l->pixels.data();
    for (size_t i = 0; i < n; ++i, p += 4) {
        // The three 16-bit channels summed and divided by 768 give an 8-bit average: white gives 3
        // x 65535 / 768 = 255, clamped to 250, and black gives 0, raised to 4.
        const uint32_t v = (static_cast<uint32_t>(p[0]) + p[1] + p[2]) / 768;
        t[i] = static_cast<uint8_t>(std::clamp<uint32_t>(v, 4, 250));
    }
    return t.data();
}

void deleteTexture(Page& page) noexcept { page.texture.release(); }

}  // namespace orv
