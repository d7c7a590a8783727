/*
 * Reshapes the page's layer stack as a whole. Each operation that changes size hands a per-layer
 * make function to rebuildLayers. rebuildLayers reads each matching layer into one shared RGBA32
 * scratch, builds the new pixels in a fresh record, and swaps them in only after every layer is
 * built, so a throw before that leaves the stack as it was. flipLayers writes each layer back as
 * soon as it is mirrored, and panCurrentLayer merges into the current layer directly, so neither
 * works all or nothing.
 */
#include "geometry/page_geometry.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "composite/merge.h"
#include "core/pixel_transfer.h"
#include "imaging/page_transforms.h"
#include "imaging/resample.h"
#include "imaging/seam_carve.h"
#include "mask/selection_apply.h"

namespace orv {

namespace {

// An imaging step that reported failure; the export's guard turns it into its text.
[[noreturn]] void stepFailed() { throw std::runtime_error("page geometry step failed"); }

// A side is usable from 1 up to kMaxPageSide, inclusive at both ends.
bool usableSide(int32_t v) noexcept { return v >= 1 && v <= kMaxPageSide; }

// The layers a page operation works on: 1 .. top with pixels of the page's size (a layer
// of another size cannot be read as a page).
template <class F>
void forEachPageLayer(Page& page, F&& f) {
    // The walk stops at the top layer and at the end of the slot array. Layers of another size are
    // skipped and keep their pixels and size.
    for (int i = kBackgroundLayer; i <= page.layers.topLayerNumber && i < kLayerCount; ++i) {
        LayerRecord& l = page.layers.slots[i];
        if (l.present() && l.width == page.pageWidth && l.height == page.pageHeight) f(i, l);
    }
}

struct PageScratch {
    std::vector<uint8_t> old;  // the layer as RGBA32, page size
    View8 view;
    explicit PageScratch(const Page& page)
        : old(checkedSize(page.pageWidth, page.pageHeight, 4)),
          view(View8::packed(old.data(), page.pageWidth, page.pageHeight, 4)) {}
    void read(const Page& page, LayerRecord& l) { getRGBA32(page, &l, old.data(), page.pageWidth * 4); }
};

// Rebuilds every page layer at w x h: make(old, result, layer number) fills the result
// (false: the step failed). All new pixel buffers are made before any layer changes.
template <class Make>
void rebuildLayers(Page& page, int32_t w, int32_t h, Make&& make) {
    if (!usableSide(w) || !usableSide(h) || page.pageWidth <= 0 || page.pageHeight <= 0) stepFailed();
    PageScratch scratch(page);
    // One result buffer serves every layer. Each layer's result is loaded into its fresh record
    // before the next make call overwrites it.
    std::vector<uint8_t> result(checkedSize(w, h, 4));
    const View8 out = View8::packed(result.data(), w, h, 4);
    struct Pending {
        LayerRecord* layer;
        Buffer<uint16_t> pixels;
    };
    std::vector<Pending> pending;
    forEachPageLayer(page, [&](int i, LayerRecord& l) {
        scratch.read(page, l);
        if (!make(scratch.view, out, i)) stepFailed();
        // The recreated layer: fresh pixels (white for layer 1, clear above) with the
        // result loaded unweighted and unlocked.
        LayerRecord fresh;
        fresh.pixels.allocate(checkedSize(w, h, 4));
        // The base is opaque white for the background layer and clear for the others; the result
        // is then loaded over it.
        fresh.pixels.fillBytes(i == kBackgroundLayer ? 0xFF : 0x00);
        fresh.width = w;
        fresh.height = h;
        fresh.stride = w * 4;
        loadRGBA32(page, &fresh, {result.data(), w * 4, 0, 0, w, h, false});
        // Only the pixel buffer is kept from the fresh record, so each layer keeps all of its
        // other settings.
        pending.push_back({&l, std::move(fresh.pixels)});
    });
    // This swap loop runs only once every layer has been built. The old pixels go out with the
    // pending list.
    for (Pending& p : pending) {
        std::swap(p.layer->pixels, p.pixels);
        p.layer->width = w;
        p.layer->height = h;
        p.layer->stride = w * 4;
    }
}

// Unknown names, and anchors in the left column or top row, give place 0.
int32_t anchorColumn(const char* a) noexcept {
    for (const char* n : {"TC", "MC", "BC"})
        if (std::strcmp(a, n) == 0) return 1;
    for (const char* n : {"TR", "MR", "BR"})
        if (std::strcmp(a, n) == 0) return 2;
    return 0;
}
int32_t anchorRow(const char* a) noexcept {
    for (const char* n : {"ML", "MC", "MR"})
        if (std::strcmp(a, n) == 0) return 1;
    for (const char* n : {"BL", "BC", "BR"})
        if (std::strcmp(a, n) == 0) return 2;
    return 0;
}

// (whole - part) / 2 or whole - part by the anchor's place, 0 at the start; in 64 bits so
// no size pair overflows.
int32_t offsetFor(int32_t place, int32_t oldSide, int32_t side) noexcept {
    const int64_t d = int64_t{side} - oldSide;
    // Example: centring 100 columns on 301 gives 100. Shrinking from 301 to 100 gives -100 (d / 2
    // truncates toward zero), which places the image partly off the new canvas.
    return static_cast<int32_t>(place == 1 ? d / 2 : place == 2 ? d : 0);
}

}  // namespace

CanvasOffset anchorOffset(const char* anchor, int32_t oldW, int32_t oldH, int32_t w, int32_t h) noexcept {
    // A null anchor is treated like an unknown name and gives offset (0, 0).
    if (!anchor) return {0, 0};
    return {offsetFor(anchorColumn(anchor), oldW, w), offsetFor(anchorRow(anchor), oldH, h)};
}

bool resizeLayers(Page& page, int32_t w, int32_t h, const char* filterName) {
    const auto kernel = resampleKernelByName(filterName);
    // An unknown filter returns false before anything is read or allocated.
    if (!kernel) return false;
    rebuildLayers(page, w, h, [&](const View8& old, const View8& out, int) { return resample(old, out, *kernel); });
    return true;
}

void seamCarveLayers(Page& page, int32_t w, int32_t h) {
    // The height is checked before the guide is built or any layer is read.
    if (h != page.pageHeight) stepFailed();
    SeamGuide guide;
    // Without an active mask the guide stays default-constructed.
    if (const uint16_t* mask = page.activeMask()) guide = {mask, page.pageWidth, 1000};
    rebuildLayers(page, w, h, [&](const View8& old, const View8& out, int) { return seamCarve(old, out, guide); });
}

void resizeCanvas(Page& page, int32_t w, int32_t h, const char* anchor) {
    const CanvasOffset at = anchorOffset(anchor, page.pageWidth, page.pageHeight, w, h);
    rebuildLayers(page, w, h, [&](const View8& old, const View8& out, int layer) {
        const uint8_t margin = layer == kBackgroundLayer ? 0xFF : 0x00;
        // The margin must be filled on every call, because the shared result buffer still holds
        // the previous layer's result.
        for (int32_t y = 0; y < out.height; ++y) std::memset(out.row(y), margin, static_cast<size_t>(out.width) * 4);
        return placeImage(out, old, at.x, at.y);
    });
}

void cropLayers(Page& page, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
    // Example: left 10 and right 110 give 100 columns. Working in 64 bits keeps extreme coordinate
    // pairs from overflowing.
    if (w < 1 || h < 1 || w > kMaxPageSide || h > kMaxPageSide) stepFailed();
    rebuildLayers(page, static_cast<int32_t>(w), static_cast<int32_t>(h),
                  [&](const View8& old, const View8& out, int) { return cropImage(old, out, left, top); });
}

void turnLayers(Page& page, bool clockwise) {
    // The width and height are swapped to give the turned H x W size.
    rebuildLayers(page, page.pageHeight, page.pageWidth,
                  [&](const View8& old, const View8& out, int) { return quarterTurn(old, out, clockwise); });
}

void flipLayers(Page& page, bool horizontal) {
    // One scratch buffer is reused for every layer, and each layer is written back right after its
    // flip. A lack of memory for the scratch happens before any layer changes.
    if (page.pageWidth <= 0 || page.pageHeight <= 0) return;
    PageScratch scratch(page);
    forEachPageLayer(page, [&](int, LayerRecord& l) {
        scratch.read(page, l);
        horizontal ? flipHorizontal(scratch.view) : flipVertical(scratch.view);
        loadRGBA32(page, &l, {scratch.old.data(), page.pageWidth * 4, 0, 0, l.width, l.height, false});
    });
}

void panCurrentLayer(Page& page, const PanParams& p) {
    const size_t bytes = page.pixelCount() * 4;
    LayerRecord* l = page.currentLayerIfPresent();
    // Both work buffers must hold a whole page of RGBA32; otherwise the pan does nothing.
    if (bytes == 0 || !l || page.work.src32.size() < bytes || page.work.dst32.size() < bytes) return;
    const int32_t W = page.pageWidth, H = page.pageHeight;
    const View8 src = View8::packed(page.work.src32.data(), W, H, 4);
    const View8 dst = View8::packed(page.work.dst32.data(), W, H, 4);
    if (p.edgeMode == 0) {
        std::memset(dst.data, 0, bytes);
        placeImage(dst, src, p.dx, p.dy);
    } else {
        const OffsetEdge edge = p.edgeMode == 1 ? OffsetEdge::Wrap : p.edgeMode == 2 ? OffsetEdge::Repeat : OffsetEdge::Colour;
        // Red goes in the low byte and alpha in the high byte: (255, 0, 0, 128) packs to
        // 0x800000FF.
        const uint32_t colour = p.red | uint32_t{p.green} << 8 | uint32_t{p.blue} << 16 | uint32_t{p.alpha} << 24;
        offsetImage(src, dst, p.dx, p.dy, edge, colour);
    }
    // Only the low byte is tested, so an adjust value of 256 skips the weighting.
    if (p.adjust & 0xFF) adjustByMaskAndTexture(page, dst.data, W, H);
    mergeBufferIntoLayer(page, dst.data, *l, 0, 255, l->lockAlpha != 0);
}

}  // namespace orv
