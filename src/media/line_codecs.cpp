/*
 * Converts single page rows of a layer or of the selection mask to and from run-length code, and a
 * whole layer to and from one zlib stream. The row functions check the row against the page
 * geometry and the layer or mask plane, then hand the row's 16-bit pixels to the imaging
 * run-length coder. The compressed form goes through a temporary RGBA32 image that is deflated or
 * inflated in one piece.
 */
#include "media/line_codecs.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/page.h"
#include "core/fixed_point.h"
#include "core/page_view.h"
#include "core/pixel_transfer.h"
#include "imaging/run_length.h"
#include "imaging/zlib_codec.h"

namespace orv {

namespace {

bool validRow(const PageGeometry& g, int32_t row) noexcept { return row >= 0 && row < g.pageHeight && g.pageWidth > 0; }

const uint16_t* maskRow(const PageGeometry& g, const Page& page, int32_t row) noexcept {
    const uint16_t* plane = pagePlane(g, page.mask);
    // The row offset is computed in size_t so that row x pageWidth cannot overflow int32_t on
    // large pages.
    return plane && validRow(g, row) ? plane + static_cast<size_t>(row) * static_cast<size_t>(g.pageWidth) : nullptr;
}

}  // namespace

size_t getLayerLineRLE(const PageGeometry& g, LayerRecord* layer, uint8_t* dst, int32_t row) noexcept {
    const View16 v = pageView(g, layer);
    if (!v || !validRow(g, row)) return 0;
    return rleEncodeRGBA(v.row(row), dst, static_cast<size_t>(v.width));
}

void putLayerLineRLE(const PageGeometry& g, LayerRecord* layer, const uint8_t* src, int32_t row) noexcept {
    const View16 v = pageView(g, layer);
    if (!v || !validRow(g, row)) return;
    const size_t n = static_cast<size_t>(v.width);
    // The read limit of n records keeps a malformed code from reading past the longest possible
    // line.
    rleDecodeRGBA(src, n * kRgbaRecordBytes, v.row(row), n);
}

size_t getMaskLineRLE(const Page& page, uint8_t* dst, int32_t row) noexcept {
    const uint16_t* r = maskRow(page, page, row);
    return r ? rleEncodeGray(r, dst, static_cast<size_t>(page.pageWidth)) : 0;
}

void putMaskLineRLE(Page& page, const uint8_t* src, int32_t row) noexcept {
    if (!maskRow(page, page, row)) return;
    const size_t n = static_cast<size_t>(page.pageWidth);
    // The row is written through the plane's writing accessor.
    rleDecodeGray(src, n * kGrayRecordBytes, page.mask.data() + static_cast<size_t>(row) * n, n);
}

int32_t compressLayer(const PageGeometry& g, LayerRecord* layer, uint8_t* dst, int32_t dstSize, int32_t option) {
    const View16 v = pageView(g, layer);
    if (!v || !dst || dstSize <= 0) return 0;
    Buffer<uint8_t> image;
    image.allocate(checkedSize(g.pageWidth, g.pageHeight, 4));
    // The stride is pageWidth x 4, so the image is page-sized whatever the layer's own size.
    getRGBA32(g, layer, image.data(), g.pageWidth * 4);
    const size_t n = deflateBuffer(image.data(), image.size(), dst, static_cast<size_t>(dstSize), zlibLevel(option));
    return static_cast<int32_t>(n);  // n <= dstSize
}

void loadCompressedLayer(Page& page, LayerRecord* layer, const uint8_t* src, int32_t srcSize) {
    // An absent layer is skipped quietly, while bad arguments for a present layer throw.
    if (!layer || !layer->present()) return;
    if (!src || srcSize < 0 || layer->width <= 0 || layer->height <= 0)
        throw std::invalid_argument("compressed layer size");
    Buffer<uint8_t> image;
    image.allocate(checkedSize(layer->width, layer->height, 4));
    // Nothing is loaded until the whole stream has inflated to exactly the image size, so a bad
    // stream leaves the layer unchanged.
    if (!inflateExactly(src, static_cast<size_t>(srcSize), image.data(), image.size()))
        throw std::runtime_error("compressed layer stream");
    loadRGBA32(page, layer, {image.data(), layer->width * 4, 0, 0, layer->width, layer->height, false});
}

}  // namespace orv
