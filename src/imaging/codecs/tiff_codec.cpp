// TIFF through libtiff: 8- and 16-bit RGB and grey images, with or without alpha, are read
// sample by sample from strips or tiles, interleaved or planar (unassociated alpha kept as
// stored, associated alpha undone, 16-bit samples as their high byte); every other layout
// (palette, CMYK, YCbCr, 1 to 4 bits, floats) goes through the library's general RGBA
// reader, whose premultiplied result is undone. Writes 8-bit
// RGB or RGBA (unassociated alpha) strips, uncompressed, with an optional resolution.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "imaging/codecs/codec.h"

namespace orv {
namespace {

// Compressed strips expand at most a few thousand times (deflate, LZW, fax runs).
constexpr double kTiffPixelsPerByte = 8192.0;
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(1) << 30;

void quietHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// Memory-backed client procs for reading.
struct MemFile {
    ByteSpan span;
    toff_t pos = 0;
};
tmsize_t memRead(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<MemFile*>(h);
    if (n < 0 || m->pos >= m->span.size) return 0;
    size_t k = std::min<size_t>(size_t(n), m->span.size - size_t(m->pos));
    std::memcpy(buf, m->span.data + m->pos, k);
    m->pos += k;
    return tmsize_t(k);
}
tmsize_t noWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t memSeek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<MemFile*>(h);
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->span.size : 0;
    m->pos = base + off;
    return m->pos;
}
int noClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return static_cast<MemFile*>(h)->span.size; }
int noMap(thandle_t, void**, toff_t*) { return 0; }
void noUnmap(thandle_t, void*, toff_t) {}

struct TiffHandle {
    TIFF* tif = nullptr;
    ~TiffHandle() {
        if (tif) TIFFClose(tif);
    }
};

TIFF* openClient(const char* mode, thandle_t h, TIFFReadWriteProc rd, TIFFReadWriteProc wr, TIFFSeekProc sk,
                 TIFFSizeProc sz) {
    quietHandlers();
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAlloc);
    TIFF* t = TIFFClientOpenExt("image", mode, h, rd, wr, sk, noClose, sz, noMap, noUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return t;
}

// The layouts read sample by sample, exactly as stored: 8- or 16-bit unsigned RGB or grey
// samples with alpha as the first extra sample, interleaved or in planes, in strips or in
// tiles. 16-bit samples keep their high byte.
struct SampleLayout {
    uint16_t bits = 0, spp = 0, photometric = 0;
    bool planes = false;      // one plane per sample (planar configuration 2)
    int colours = 0;          // 3 (RGB) or 1 (grey)
    int alpha = -1;           // the sample holding alpha, or -1
    bool associated = false;  // alpha is premultiplied into the colour samples
    bool tiled = false;
    uint32_t chunkW = 0, chunkH = 0;  // a tile, or a strip of the whole width
};

bool sampleLayout(TIFF* tif, uint32_t width, uint32_t height, SampleLayout& L) {
    uint16_t planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &L.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &L.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &L.photometric)) return false;
    if ((L.bits != 8 && L.bits != 16) || format != SAMPLEFORMAT_UINT) return false;
    if (L.photometric == PHOTOMETRIC_RGB && L.spp >= 3) L.colours = 3;
    else if ((L.photometric == PHOTOMETRIC_MINISBLACK || L.photometric == PHOTOMETRIC_MINISWHITE) && L.spp >= 1) L.colours = 1;
    else return false;
    uint16_t extra = 0, *types = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &types);
    if (L.spp > L.colours) L.alpha = L.colours;
    L.associated = L.alpha >= 0 && extra > 0 && types && types[0] == EXTRASAMPLE_ASSOCALPHA;
    L.planes = planar == PLANARCONFIG_SEPARATE;
    L.tiled = TIFFIsTiled(tif) != 0;
    if (L.tiled) {
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &L.chunkW) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &L.chunkH)) return false;
    } else {
        uint32_t rows = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        L.chunkW = width;
        L.chunkH = rows == 0 || rows > height ? height : rows;
    }
    return L.chunkW > 0 && L.chunkH > 0;
}

// Sample `sample` of a pixel into its RGBA bytes.
inline void placeSample(const SampleLayout& L, uint8_t* d, int sample, uint8_t v) noexcept {
    if (sample == L.alpha) {
        d[3] = v;
    } else if (sample < L.colours) {
        if (L.colours == 3) d[sample] = v;
        else d[0] = d[1] = d[2] = L.photometric == PHOTOMETRIC_MINISWHITE ? uint8_t(255 - v) : v;
    }
}

// Undoes premultiplied alpha: colour = colour x 255 / alpha, rounded; clear pixels turn black.
void unpremultiplyImage(RgbaImage& img) noexcept {
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        uint8_t* d = &img.rgba[i];
        const unsigned a = d[3];
        for (int k = 0; k < 3; ++k) d[k] = a == 0 ? 0 : a == 255 ? d[k] : uint8_t(std::min(255u, (d[k] * 255u + a / 2) / a));
    }
}

bool readSamples(TIFF* tif, const SampleLayout& L, RgbaImage& img) {
    const int perChunk = L.planes ? 1 : L.spp;
    const size_t bytesPerSample = L.bits / 8;
    const size_t rowBytes = size_t(L.chunkW) * size_t(perChunk) * bytesPerSample;
    const tmsize_t chunkSize = L.tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    if (chunkSize <= 0 || chunkSize > kMaxSingleAlloc || size_t(chunkSize) < rowBytes * (L.tiled ? L.chunkH : 1)) return false;
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize));
    if (L.alpha < 0)
        for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const uint32_t W = uint32_t(img.width), H = uint32_t(img.height);
    for (int plane = 0; plane < (L.planes ? L.spp : 1); ++plane)
        for (uint32_t y0 = 0; y0 < H; y0 += L.chunkH)
            for (uint32_t x0 = 0; x0 < W; x0 += L.chunkW) {
                const tmsize_t got =
                    L.tiled ? TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, uint16_t(plane)), chunk.data(), chunkSize)
                            : TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y0, uint16_t(plane)), chunk.data(), chunkSize);
                const uint32_t rows = std::min(L.chunkH, H - y0), cols = std::min(L.chunkW, W - x0);
                if (got < 0 || size_t(got) < rowBytes * rows) return false;
                for (uint32_t r = 0; r < rows; ++r) {
                    const uint8_t* s = chunk.data() + rowBytes * r;
                    uint8_t* d = img.row(int32_t(y0 + r)) + size_t(x0) * 4;
                    for (uint32_t c = 0; c < cols; ++c, d += 4)
                        for (int k = 0; k < perChunk; ++k, s += bytesPerSample) {
                            uint8_t v = s[0];
                            if (bytesPerSample == 2) {
                                uint16_t w16;  // the library hands samples over in host order
                                std::memcpy(&w16, s, 2);
                                v = uint8_t(w16 >> 8);
                            }
                            placeSample(L, d, L.planes ? plane : k, v);
                        }
                }
            }
    if (L.associated) unpremultiplyImage(img);
    return true;
}

bool readGeneral(TIFF* tif, RgbaImage& img) {
    char msg[1024];
    if (!TIFFRGBAImageOK(tif, msg)) return false;
    // Packed words in the library's order are R, G, B, A bytes in memory on little-endian hosts;
    // the unpacking below does not rely on that.
    std::vector<uint32_t> raster(checkedSize(img.width, img.height));
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(img.width), uint32_t(img.height), raster.data(), ORIENTATION_TOPLEFT, 0))
        return false;
    // The library hands alpha over premultiplied whether the file stored it so or not.
    uint8_t* d = img.rgba.data();
    for (uint32_t v : raster) {
        d[0] = uint8_t(TIFFGetR(v)), d[1] = uint8_t(TIFFGetG(v)), d[2] = uint8_t(TIFFGetB(v)), d[3] = uint8_t(TIFFGetA(v));
        d += 4;
    }
    unpremultiplyImage(img);
    return true;
}

}  // namespace

bool decodeTiff(ByteSpan in, RgbaImage* out, ImageHeader& header) {
    MemFile mem{in, 0};
    TiffHandle h;
    h.tif = openClient("rm", &mem, memRead, noWrite, memSeek, memSize);
    if (!h.tif) return false;
    uint32_t w = 0, ht = 0;
    if (!TIFFGetField(h.tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(h.tif, TIFFTAG_IMAGELENGTH, &ht)) return false;
    header.width = int32_t(w);
    header.height = int32_t(ht);
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(h.tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(h.tif, TIFFTAG_XRESOLUTION, &xr) && xr > 0 && xr < 4e9f) {
        if (!TIFFGetField(h.tif, TIFFTAG_YRESOLUTION, &yr) || !(yr > 0 && yr < 4e9f)) yr = xr;
        ResolutionUnit u = unit == RESUNIT_INCH ? ResolutionUnit::PerInch
                           : unit == RESUNIT_CENTIMETER ? ResolutionUnit::PerCm : ResolutionUnit::None;
        if (u != ResolutionUnit::None) header.res = {uint32_t(xr), uint32_t(yr), u};
    }
    if (!plausibleImageSize(w, ht, in.size, kTiffPixelsPerByte)) return false;
    if (!out) return true;

    SampleLayout layout;
    const bool bySample = sampleLayout(h.tif, w, ht, layout);
    RgbaImage img;
    img.resize(int32_t(w), int32_t(ht));
    if (!(bySample ? readSamples(h.tif, layout, img) : readGeneral(h.tif, img))) return false;
    *out = std::move(img);
    return true;
}

namespace {

// Write procs over a seekable sink; the library appends strips at the end of the file and
// patches the header after them, so the end is tracked here.
struct SinkFile {
    ByteSink& sink;
    uint64_t end = 0;
};
tmsize_t sinkWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<SinkFile*>(h);
    if (n < 0 || !f->sink.write(buf, size_t(n))) return 0;
    f->end = std::max(f->end, f->sink.tell());
    return n;
}
tmsize_t sinkRead(thandle_t, void*, tmsize_t) { return 0; }
toff_t sinkSeek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<SinkFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->sink.tell() : whence == SEEK_END ? f->end : 0;
    return f->sink.seek(base + off) ? base + off : toff_t(-1);
}
toff_t sinkSize(thandle_t h) { return static_cast<SinkFile*>(h)->end; }

class TiffRows final : public RowEncoder {
public:
    TiffRows(ByteSink& sink, const EncodeParams& p) : RowEncoder(p.height), sink_(sink), file_{sink}, p_(p), row_(size_t(p.width) * p.channels) {}
    ~TiffRows() override {
        if (tif_) TIFFClose(tif_);
    }
    bool begin() {
        if (!sink_.seek(0)) return false;
        tif_ = openClient("w", &file_, sinkRead, sinkWrite, sinkSeek, sinkSize);
        if (!tif_) return false;
        TIFFSetField(tif_, TIFFTAG_IMAGEWIDTH, uint32_t(p_.width));
        TIFFSetField(tif_, TIFFTAG_IMAGELENGTH, uint32_t(p_.height));
        TIFFSetField(tif_, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif_, TIFFTAG_SAMPLESPERPIXEL, p_.channels);
        TIFFSetField(tif_, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif_, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif_, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        if (p_.channels == 4) {
            uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tif_, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (p_.res.unit == ResolutionUnit::PerInch || p_.res.unit == ResolutionUnit::PerCm) {
            TIFFSetField(tif_, TIFFTAG_XRESOLUTION, float(p_.res.x));
            TIFFSetField(tif_, TIFFTAG_YRESOLUTION, float(p_.res.y));
            TIFFSetField(tif_, TIFFTAG_RESOLUTIONUNIT, p_.res.unit == ResolutionUnit::PerInch ? RESUNIT_INCH : RESUNIT_CENTIMETER);
        }
        TIFFSetField(tif_, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif_, 0));
        return true;
    }
private:
    bool encodeRow(const uint8_t* px) override {
        std::memcpy(row_.data(), px, row_.size());  // the library may alter the row it is given
        return TIFFWriteScanline(tif_, row_.data(), uint32_t(rowIndex()), 0) >= 0;
    }
    bool complete(bool rowsGood) override {
        if (!tif_) return false;
        bool good = rowsGood && TIFFWriteDirectory(tif_);
        TIFFClose(tif_);
        tif_ = nullptr;
        return good && sink_.ok();
    }

    ByteSink& sink_;
    SinkFile file_;
    EncodeParams p_;
    std::vector<uint8_t> row_;
    TIFF* tif_ = nullptr;
};

}  // namespace

std::unique_ptr<RowEncoder> startTiffRows(ByteSink& sink, const EncodeParams& p) {
    if ((p.channels != 3 && p.channels != 4) || p.width <= 0 || p.height <= 0) return nullptr;
    auto enc = std::make_unique<TiffRows>(sink, p);
    if (!enc->begin()) return nullptr;
    return enc;
}

}  // namespace orv
