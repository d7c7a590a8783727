/*
 * Reads single pixels of RGBA64 page images for colour sampling. samplePixels chooses the image to
 * read: the current layer, a numbered layer, the undo back buffer or the tracing layer.
 * clampedPagePixel turns a position into a pointer into that image, and the packers keep each
 * 16-bit channel's high byte. colourAtMerged instead flattens one pixel with mergeRect into a
 * local buffer and packs that.
 */
#include "composite/sampling.h"

#include <algorithm>

#include "composite/merge.h"
#include "core/page_view.h"

namespace orv {

namespace {
// An RGBA64 buffer when it holds the whole page, else null.
const uint16_t* pageImage(const PageGeometry& g, const Buffer<uint16_t>& b) noexcept {
    // The size is counted in channels, four per pixel, so a buffer shorter than the page reads as
    // null rather than being indexed past its end.
    return b && b.size() >= g.pixelCount() * 4 ? b.data() : nullptr;
}
}  // namespace

int32_t packRGBA(const uint16_t* px) noexcept {
    // Each channel keeps only its high byte, e.g. 0xABCD becomes 0xAB.
    const uint32_t v = (static_cast<uint32_t>(px[0] >> 8) << 24) | (static_cast<uint32_t>(px[1] >> 8) << 16) |
                       (static_cast<uint32_t>(px[2] >> 8) << 8) | static_cast<uint32_t>(px[3] >> 8);
    return static_cast<int32_t>(v);
}

int32_t packColour(const uint16_t* px) noexcept {
    // -1 cannot collide with a packed colour, which fits in 24 bits and is never negative.
    if ((px[3] >> 8) == 0) return -1;
    return static_cast<int32_t>((static_cast<uint32_t>(px[0] >> 8) << 16) | (static_cast<uint32_t>(px[1] >> 8) << 8) |
                                static_cast<uint32_t>(px[2] >> 8));
}

const uint16_t* clampedPagePixel(const PageGeometry& g, const uint16_t* pixels, int32_t x, int32_t y) noexcept {
    if (!pixels || g.pageWidth <= 0 || g.pageHeight <= 0) return nullptr;
    x = std::clamp(x, 0, g.pageWidth - 1);
    y = std::clamp(y, 0, g.pageHeight - 1);
    // Rows follow one another with four channels per pixel; size_t keeps y * width from
    // overflowing int.
    return pixels + (static_cast<size_t>(y) * g.pageWidth + x) * 4;
}

int32_t rgbaAt(const PageGeometry& g, const uint16_t* pixels, int32_t x, int32_t y) noexcept {
    const uint16_t* px = clampedPagePixel(g, pixels, x, y);
    return px ? packRGBA(px) : 0;
}

int32_t colourAt(const PageGeometry& g, const uint16_t* pixels, int32_t x, int32_t y) noexcept {
    const uint16_t* px = clampedPagePixel(g, pixels, x, y);
    return px ? packColour(px) : 0;
}

const uint16_t* samplePixels(Page& page, const Buffer<uint16_t>& underLayer, SampleSource src, int32_t layer) noexcept {
    switch (src) {
        case SampleSource::Surface: return pageView(page, page.layers.currentLayer).pixels;
        case SampleSource::Layer: return pageView(page, page.layers.presentLayer(layer)).pixels;
        case SampleSource::UnderLayer: return pageImage(page, underLayer);
        case SampleSource::Trace: return pageView(page, page.layers.presentLayer(kTracingLayer)).pixels;
    }
    return nullptr;
}

int32_t currentLayerChannel(Page& page, int32_t x, int32_t y, int channel) noexcept {
    const View16 v = pageView(page, page.layers.currentLayer);
    if (!v || x < 0 || y < 0 || x >= v.width || y >= v.height || channel < 0 || channel > 3) return 0;
    // Unlike clampedPagePixel, a position off the layer reads 0 instead of the edge pixel.
    return v.row(y)[static_cast<size_t>(x) * 4 + channel];
}

int32_t colourAtHistory(const PageGeometry& g, const Buffer<uint16_t>& underLayer, bool canUndo, int32_t x, int32_t y) noexcept {
    return canUndo ? colourAt(g, pageImage(g, underLayer), x, y) : 0;
}

int32_t colourAtMerged(Page& page, int32_t x, int32_t y) {
    uint16_t pixel[4];
    mergeRect(page, pixel, x, y, 1, 1);
    // Position (0, 0) is offset 0 for any page width, so the 1x1 buffer is read at its only pixel;
    // an empty page yields 0.
    return colourAt(page, pixel, 0, 0);
}

}  // namespace orv
