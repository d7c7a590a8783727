// Run-length lines (imaging/run_length.h) of layers and the mask, and the compressed layer:
// the compact forms hosts keep layers and the selection mask in. The compressed layer is the
// page-sized RGBA32 image of a layer as one zlib stream.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/layer.h"
#include "core/page.h"
#include "imaging/run_length.h"

namespace orv {

// Line wrappers: row r of a page-addressed layer or of the mask (0 <= r < pageHeight; any
// other row, an empty slot or a missing mask does nothing and returns 0). Decoding reads at
// most the longest code of a line, record-size x pageWidth bytes.
size_t getLayerLineRLE(const PageGeometry& g, LayerRecord* layer, uint8_t* dst, int32_t row) noexcept;
void putLayerLineRLE(const PageGeometry& g, LayerRecord* layer, const uint8_t* src, int32_t row) noexcept;
size_t getMaskLineRLE(const Page& page, uint8_t* dst, int32_t row) noexcept;
void putMaskLineRLE(Page& page, const uint8_t* src, int32_t row) noexcept;

// The layer's page-sized RGBA32 image deflated into dst at the option's level (0..9, else
// the default). Returns the stream's size; 0 for an empty slot, a layer smaller than the
// page or a dst too small. Throws on a failed allocation.
int32_t compressLayer(const PageGeometry& g, LayerRecord* layer, uint8_t* dst, int32_t dstSize, int32_t option);
// Inflates srcSize bytes into a layer-sized RGBA32 image and loads it unweighted (alpha-0
// pixels become transparent black unless alpha is locked). The stream must be one complete
// zlib stream whose checksum holds and which inflates to exactly width x height x 4 bytes
// (bytes after its end are ignored); anything else (corrupt, truncated, shorter or longer,
// a null source, a negative size) changes nothing and throws.
void loadCompressedLayer(Page& page, LayerRecord* layer, const uint8_t* src, int32_t srcSize);

}  // namespace orv
