// The one table of image file formats: a row per format with everything the engine knows
// about it, from the signature that recognises it to the writers offered under its
// extensions. Reading by content, the resolution reader, the buffer and page writers and the
// fuzz target all iterate this table; adding a format is adding its codec and one row.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "imaging/codecs/codec.h"

namespace orv {

// True when the bytes carry the format's signature.
using SniffFn = bool (*)(ByteSpan in);
// Renders a vector format over a background colour (red in bits 0-7).
using RenderFn = bool (*)(ByteSpan in, uint32_t background, RgbaImage& out);
// Writes a whole packed RGB buffer (rows of width x 3 bytes) for formats without a row encoder,
// with the resolution record the row's DpiRecord gives (formats that keep none ignore it).
using WholeWriteFn = bool (*)(const uint8_t* rgb, int32_t width, int32_t height, ByteSink& sink, const Resolution& res);

// How a writer turns the caller's dots per inch into the file's resolution record.
enum class DpiRecord : uint8_t {
    None,      // no record
    PerMetre,  // pixels per metre, truncate(dpi x 39.3700787)
    PerInch,   // the dpi as given
};

// The pixel forms a writer is offered for.
struct Offered {
    bool rgb = false;   // packed RGB24
    bool rgba = false;  // packed RGBA32
    constexpr bool has(int channels) const noexcept { return channels == 3 ? rgb : channels == 4 && rgba; }
};

struct ImageFormatRow {
    ImageFormat id;
    const char* name;
    SniffFn sniff;               // formats are recognised in table order
    DecodeFn decode;             // raster decoder (null for vector formats)
    RenderFn render;             // vector renderer (null for raster formats)
    bool statesResolution;       // the resolution reader honours the resolution its header states
    StartRowsFn rows;            // row encoder, or null
    bool bottomUp;               // the row encoder takes the bottom row first
    WholeWriteFn whole;          // whole-buffer RGB writer when there is no row encoder
    DpiRecord dpi;               // resolution record the writers write
    Offered buffer;              // the caller-buffer writers offered under the extensions
    Offered page;                // the page writers offered (row encoder only)
    bool pageFullChroma;         // page rows keep full colour resolution (JPEG: no subsampling)
    const char* extensions[2];   // written under these (with the dot, any case); null: unused
};

// Every format, in the order signatures are tested.
std::span<const ImageFormatRow> imageFormats() noexcept;
// The row of a format; null for Unknown.
const ImageFormatRow* formatRow(ImageFormat id) noexcept;
// The first row whose signature the bytes carry, or null.
const ImageFormatRow* sniffFormat(ByteSpan in) noexcept;
// The row written under an extension (compared case-insensitively, dot included), or null.
// ".jpeg" is deliberately unknown: hosts pass ".jpg" and expect the long form refused.
const ImageFormatRow* formatForExtension(const char* extension) noexcept;

// The format of the bytes, by signature; Unknown when none matches.
ImageFormat guessImageFormat(ByteSpan in) noexcept;

// Decodes any supported raster format by content. False (out untouched) on failure.
bool decodeImage(ByteSpan in, RgbaImage& out, ImageHeader* header = nullptr);
// Any supported format by content: raster formats decoded, vector formats rendered over the
// background colour (red in bits 0-7). False (out untouched) on failure or an empty image.
bool readImage(ByteSpan in, uint32_t background, RgbaImage& out);
// readImage of the whole file at path; false when the file cannot be read.
bool readImageFile(const char* path, uint32_t background, RgbaImage& out);
inline constexpr uint32_t kWhiteBackground = 0xFFFFFF;

// The resolution record a writer of the format writes for dpi (none for a dpi of 0 or less).
Resolution writtenResolution(const ImageFormatRow& f, int32_t dpi) noexcept;
// Writes packed rows of width x channels bytes in the format. False when the format offers
// no buffer writer for that channel count or the write fails.
bool writeBufferAs(const ImageFormatRow& f, const uint8_t* pixels, int32_t width, int32_t height, int channels,
                   int32_t dpi, ByteSink& sink);
// The row encoder the page writers feed, rows in the order bottomUp gives; null when the
// format offers no page writer for that channel count.
std::unique_ptr<RowEncoder> startPageRowsAs(const ImageFormatRow& f, ByteSink& sink, int32_t width, int32_t height,
                                            int channels, int32_t dpi);

}  // namespace orv
