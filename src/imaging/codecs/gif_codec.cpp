// GIF through giflib: reads the first image of a file onto its logical screen (uncovered
// screen and transparent index alpha 0); writes a quantised 8-bit image.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "imaging/codecs/codec.h"
#include "imaging/quantize.h"

namespace orv {
namespace {

// LZW codes are at most 12 bits and stand for at most 4096 pixels.
constexpr double kGifPixelsPerByte = 4096.0;

// The giflib input callback: a negative request is treated as zero and the count is capped at what
// the reader still holds, so a truncated file yields a short read and the return value is the
// number of bytes actually copied.
int readFromReader(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<ByteReader*>(gif->UserData);
    size_t k = std::min<size_t>(size_t(n > 0 ? n : 0), r->remaining());
    const uint8_t* p = r->take(k);
    if (k) std::memcpy(out, p, k);
    return int(k);
}

// Owns the giflib decoder so that every return from decodeGif after a successful open closes it,
// early failures included.
struct GifIn {
    GifFileType* gif = nullptr;
    ~GifIn() {
        int err;
        if (gif) DGifCloseFile(gif, &err);
    }
};

// Reads one extension and drains its sub-blocks until giflib hands back a null block. Only a
// graphics control block of at least four bytes sets transparent, and each later one overwrites
// it, so the last one before the image descriptor wins.
bool skipExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

// With out null, only the header is filled and the file is validated. The canvas covers both the
// logical screen and the image frame: a 10x10 screen with an image at Left 8 and Width 5 gives a
// width of 13.
bool decodeGif(ByteSpan in, RgbaImage* out, ImageHeader& header) {
    ByteReader reader(in);
    GifIn g;
    int err = 0;
    g.gif = DGifOpen(&reader, readFromReader, &err);
    if (!g.gif) return false;
    GifFileType* gif = g.gif;
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!skipExtension(gif, transparent)) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return false;  // no image before the end
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        break;
    }
    const GifImageDesc& d = gif->Image;
    // Negative offsets are refused so that the rows and columns written below, d.Top + y and
    // d.Left + x, stay inside img.
    if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0) return false;
    const int32_t w = std::max<int32_t>(gif->SWidth, d.Left + d.Width);
    const int32_t h = std::max<int32_t>(gif->SHeight, d.Top + d.Height);
    header.width = w;
    header.height = h;
    // The whole canvas is checked against the whole file, and the frame against the bytes still
    // unread after its descriptor.
    if (!plausibleImageSize(w, h, in.size, kGifPixelsPerByte) ||
        !plausibleImageSize(d.Width, d.Height, reader.remaining(), kGifPixelsPerByte))
        return false;
    // The image's local colour map takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) return false;
    if (!out) return true;

    RgbaImage img;
    img.resize(w, h);
    std::vector<GifPixelType> line(size_t(d.Width));
    // Interlaced images store rows in four passes.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // For an interlaced image 10 rows high, the passes visit rows 0, 8; then 4; then 2, 6;
        // then 1, 3, 5, 7, 9. giflib returns lines in stored order, so y follows the passes.
        for (int y = d.Interlace ? start[pass] : 0; y < d.Height; y += d.Interlace ? step[pass] : 1) {
            if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return false;
            uint8_t* p = img.row(d.Top + y) + size_t(d.Left) * 4;
            for (int x = 0; x < d.Width; ++x, p += 4) {
                int index = line[size_t(x)];
                if (index == transparent) continue;  // stays 0, 0, 0, 0
                // An index past the map's end takes colour 0 instead of reading beyond the table.
                const GifColorType& c = map->Colors[index < map->ColorCount ? index : 0];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
            }
        }
    }
    *out = std::move(img);
    return true;
}

namespace {

int writeToSink(GifFileType* gif, const GifByteType* p, int n) {
    return static_cast<ByteSink*>(gif->UserData)->write(p, size_t(n)) ? n : 0;
}

}  // namespace

// GIF dimensions are 16-bit, hence the 65535 limit. The pixels are quantised to at most 256
// colours, palette slots past pal.count stay black, and the map always has 256 entries. The
// resolution is ignored.
bool encodeGif24(const uint8_t* rgb, int32_t w, int32_t h, ByteSink& sink, const Resolution&) {
    if (!rgb || w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
    const size_t pixels = checkedSize(w, h);
    std::vector<uint8_t> indices(pixels);
    Palette256 pal;
    quantizeMedianCut(rgb, pixels, 256, pal, indices.data());
    GifColorType colours[256] = {};
    for (int i = 0; i < pal.count; ++i) colours[i] = {pal.rgb[i * 3], pal.rgb[i * 3 + 1], pal.rgb[i * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (!map) return false;
    int err = 0;
    GifFileType* gif = EGifOpen(&sink, writeToSink, &err);
    bool good = gif && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
                EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int32_t y = 0; good && y < h; ++y)
        good = EGifPutLine(gif, indices.data() + size_t(y) * w, w) == GIF_OK;
    // The file is closed even after a failed write so that giflib frees it, and a failed close
    // also fails the write.
    if (gif && EGifCloseFile(gif, &err) != GIF_OK) good = false;
    GifFreeMapObject(map);
    return good && sink.ok();
}

}  // namespace orv
