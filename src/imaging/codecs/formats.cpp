/*
 * Holds the table of image formats and the lookups over it, by leading bytes, by id and by file
 * extension. It also holds the read and write entry points that dispatch through a row. Reading
 * sniffs the bytes and then either renders a metafile onto a background colour or decodes a raster
 * format. Writing uses the row's row encoder when it has one, or else its whole-buffer writer.
 * Before writing, a dpi is turned into the resolution record the format stores. Table order
 * decides which row wins when more than one signature matches.
 */
#include "imaging/codecs/formats.h"

#include <strings.h>

#include <cstring>

#include "imaging/codecs/metafile.h"

namespace orv {
namespace {

bool startsWith(ByteSpan in, const char* sig, size_t n) {
    return in.size >= n && std::memcmp(in.data, sig, n) == 0;
}

// Returns 0 when fewer than four bytes remain at that offset, so short inputs simply fail the
// comparisons.
uint32_t le32At(ByteSpan in, size_t at) {
    if (in.size < at + 4) return 0;
    const uint8_t* b = in.data + at;
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

bool isPng(ByteSpan in) { return startsWith(in, "\x89PNG\r\n\x1a\n", 8); }
bool isJpeg(ByteSpan in) { return startsWith(in, "\xFF\xD8\xFF", 3); }
bool isGif(ByteSpan in) { return startsWith(in, "GIF87a", 6) || startsWith(in, "GIF89a", 6); }
bool isTiff(ByteSpan in) { return startsWith(in, "II*\0", 4) || startsWith(in, "MM\0*", 4); }
bool isPsd(ByteSpan in) { return startsWith(in, "8BPS", 4); }
bool isBmp(ByteSpan in) { return startsWith(in, "BM", 2); }
// The first record's type must be the header record, and the signature must sit at offset 40.
bool isEmf(ByteSpan in) { return le32At(in, 0) == 1 && le32At(in, 40) == 0x464D4520u; }  // " EMF"

bool isWmf(ByteSpan in) {
    if (le32At(in, 0) == 0x9AC6CDD7u) return true;  // placeable header
    // Without the placeable header, checks the plain header: file type, header size in words and
    // version.
    if (in.size < 18) return false;
    uint16_t type = static_cast<uint16_t>(in.data[0] | in.data[1] << 8);
    uint16_t headerWords = static_cast<uint16_t>(in.data[2] | in.data[3] << 8);
    uint16_t version = static_cast<uint16_t>(in.data[4] | in.data[5] << 8);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0300 || version == 0x0100);
}

bool isPcx(ByteSpan in) {
    // Needs a full 128-byte header, the marker byte, encoding 1, a listed version and a listed bit
    // depth.
    if (in.size < 128 || in.data[0] != 0x0A || in.data[2] != 1) return false;
    uint8_t version = in.data[1], bpp = in.data[3];
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
           (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8);
}

bool isTga(ByteSpan in) {
    if (in.size < 18) return false;
    const uint8_t* h = in.data;
    uint8_t cmapType = h[1], type = h[2], bpp = h[16];
    uint16_t w = static_cast<uint16_t>(h[12] | h[13] << 8), ht = static_cast<uint16_t>(h[14] | h[15] << 8);
    if (cmapType > 1 || w == 0 || ht == 0) return false;
    // Colour-mapped types need a colour map and 8 bits, true-colour types take 15 to 32 bits, and
    // grey types take 8 bits; each has a run-length variant.
    switch (type) {
        case 1: case 9: return cmapType == 1 && bpp == 8;
        case 2: case 10: return bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
        case 3: case 11: return bpp == 8;
        default: return false;
    }
}

// The enhanced-metafile writer keeps no resolution.
bool writeEmf(const uint8_t* rgb, int32_t w, int32_t h, ByteSink& sink, const Resolution&) { return encodeEmf24(rgb, w, h, sink); }

constexpr Offered kNone{}, kRgb{true, false}, kRgba{false, true}, kBoth{true, true};
using enum ImageFormat;
using enum DpiRecord;

// Signatures are tested in this order. ".wmf" is written as an enhanced metafile, so the
// Windows-metafile row only reads.
constexpr ImageFormatRow kFormats[] = {
    // id    name    sniff   decode      render  res    rows           bottomUp whole        dpi       buffer page   fullChroma extensions
    {Png,  "PNG",  isPng,  decodePng,  nullptr, true,  startPngRows,  false, nullptr,      PerMetre, kBoth, kBoth, false, {".png", nullptr}},
    {Jpeg, "JPEG", isJpeg, decodeJpeg, nullptr, true,  startJpegRows, false, nullptr,      PerInch,  kRgb,  kRgb,  true,  {".jpg", nullptr}},
    {Gif,  "GIF",  isGif,  decodeGif,  nullptr, false, nullptr,       false, encodeGif24,  None,     kRgb,  kNone, false, {".gif", nullptr}},
    {Tiff, "TIFF", isTiff, decodeTiff, nullptr, true,  startTiffRows, false, nullptr,      PerInch,  kRgba, kRgba, false, {".tif", nullptr}},
    {Psd,  "PSD",  isPsd,  decodePsd,  nullptr, true,  nullptr,       false, encodePsd24,  None,     kRgb,  kNone, false, {".psd", nullptr}},
    {Bmp,  "BMP",  isBmp,  decodeBmp,  nullptr, true,  startBmpRows,  true,  nullptr,      PerMetre, kRgb,  kRgb,  false, {".bmp", nullptr}},
    {Emf,  "EMF",  isEmf,  nullptr,    renderEmf, false, nullptr,     false, writeEmf,     None,     kRgb,  kNone, false, {".emf", ".wmf"}},
    {Wmf,  "WMF",  isWmf,  nullptr,    renderWmf, false, nullptr,     false, nullptr,      None,     kNone, kNone, false, {nullptr, nullptr}},
    {Pcx,  "PCX",  isPcx,  decodePcx,  nullptr, false, nullptr,       false, encodePcx24,  PerInch,    kRgb,  kNone, false, {".pcx", nullptr}},
    {Tga,  "TGA",  isTga,  decodeTga,  nullptr, false, startTgaRows,  false, nullptr,      None,     kRgba, kRgba, false, {".tga", nullptr}},
};

// Only the resolution depends on the row, through writtenResolution; quality and chroma keep their
// defaults.
EncodeParams params(const ImageFormatRow& f, int32_t w, int32_t h, int channels, int32_t dpi) {
    EncodeParams p;
    p.width = w;
    p.height = h;
    p.channels = channels;
    p.res = writtenResolution(f, dpi);
    return p;
}

}  // namespace

std::span<const ImageFormatRow> imageFormats() noexcept { return kFormats; }

const ImageFormatRow* formatRow(ImageFormat id) noexcept {
    for (const ImageFormatRow& f : kFormats)
        if (f.id == id) return &f;
    return nullptr;
}

// Returns the first row in table order whose test accepts the bytes, or null when none does.
const ImageFormatRow* sniffFormat(ByteSpan in) noexcept {
    for (const ImageFormatRow& f : kFormats)
        if (f.sniff(in)) return &f;
    return nullptr;
}

// Compares case-insensitively against entries that include the dot, so ".PNG" matches. ".wmf"
// finds the EMF row, because the WMF row lists no extension.
const ImageFormatRow* formatForExtension(const char* extension) noexcept {
    if (!extension) return nullptr;
    for (const ImageFormatRow& f : kFormats)
        for (const char* e : f.extensions)
            if (e && strcasecmp(e, extension) == 0) return &f;
    return nullptr;
}

ImageFormat guessImageFormat(ByteSpan in) noexcept {
    const ImageFormatRow* f = sniffFormat(in);
    return f ? f->id : ImageFormat::Unknown;
}

// Decodes into a local image so out and header stay untouched on failure. Metafile rows have no
// decoder, so they are refused here.
bool decodeImage(ByteSpan in, RgbaImage& out, ImageHeader* header) {
    const ImageFormatRow* f = sniffFormat(in);
    if (!f || !f->decode) return false;
    RgbaImage img;
    ImageHeader h;
    if (!f->decode(in, &img, h) || img.empty()) return false;
    out = std::move(img);
    if (header) *header = h;
    return true;
}

bool readImage(ByteSpan in, uint32_t background, RgbaImage& out) {
    const ImageFormatRow* f = sniffFormat(in);
    // Metafiles are rendered onto the background; every other input goes to decodeImage, which
    // also refuses unknown bytes.
    if (f && f->render) return f->render(in, background, out);
    return decodeImage(in, out);
}

bool readImageFile(const char* path, uint32_t background, RgbaImage& out) {
    std::vector<uint8_t> bytes;
    // Uses readWholeFile's default size limit.
    if (!readWholeFile(path, bytes)) return false;
    return readImage({bytes.data(), bytes.size()}, background, out);
}

Resolution writtenResolution(const ImageFormatRow& f, int32_t dpi) noexcept {
    switch (f.dpi) {
        // dpi 300 gives truncate(300*39.3700787)=11811 pixels per metre.
        case PerMetre: return Resolution::perMetreFromDpi(dpi);
        case PerInch: return Resolution::dpi(dpi);
        default: return {};
    }
}

bool writeBufferAs(const ImageFormatRow& f, const uint8_t* pixels, int32_t width, int32_t height, int channels,
                   int32_t dpi, ByteSink& sink) {
    // The channel count must be one the row offers for buffers before either path is tried.
    if (!f.buffer.has(channels)) return false;
    if (f.rows) return encodeWithRows(f.rows, f.bottomUp, pixels, params(f, width, height, channels, dpi), sink);
    // Whole-image writers take only 3-channel buffers and receive the resolution already converted
    // for the row.
    return channels == 3 && f.whole && f.whole(pixels, width, height, sink, writtenResolution(f, dpi));
}

std::unique_ptr<RowEncoder> startPageRowsAs(const ImageFormatRow& f, ByteSink& sink, int32_t width, int32_t height,
                                            int channels, int32_t dpi) {
    // Only formats with a row encoder can write page by page.
    if (!f.rows || !f.page.has(channels)) return nullptr;
    EncodeParams p = params(f, width, height, channels, dpi);
    // Chroma handling comes from the row (full chroma for JPEG), not from the caller.
    p.fullChroma = f.pageFullChroma;
    return f.rows(sink, p);
}

}  // namespace orv
