/*
 * Moves pixels between 16-bit-per-channel layers and caller-owned 8- or 16-bit host buffers:
 * loads, reads, packed conversions and clears. Layer operations first build a View16 with
 * pageView, which is empty for a missing or undersized layer. They then walk rows through hostRow
 * using the caller's byte stride. The positioned RGBA32 load instead checks the layer's own stride
 * and clips its rectangle. Loads with useMask ask weightedLoad for CoveragePlanes taken from the
 * page's texture and active mask, and per-pixel coverage then picks a direct write, a blend or a
 * skip. RGBA32 and RGB24 reads go through forPaintedRows, so runs outside the painted pages are
 * zero-filled rather than converted.
 */
#include "core/pixel_transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/coverage.h"
#include "core/page.h"
#include "core/fixed_point.h"
#include "core/host_rows.h"
#include "core/layer_table.h"
#include "core/page_view.h"

namespace orv {

namespace {

// The multiply is done in ptrdiff_t, not int32, so y * stride on a tall buffer does not wrap. A
// stride of 0 returns p for every y, which is how one source row is repeated for every layer row.
inline const uint8_t* hostRow(const uint8_t* p, ptrdiff_t stride, int64_t y) noexcept {
    return p + static_cast<ptrdiff_t>(y) * stride;
}
inline uint8_t* hostRow(uint8_t* p, ptrdiff_t stride, int64_t y) noexcept {
    return p + static_cast<ptrdiff_t>(y) * stride;
}

// Runs row(hostRow, layerRow) for every page row of a page-addressed layer.
template <class HostPtr, class F>
void forPageRows(const View16& v, HostPtr host, int32_t hostStride, F&& row) {
    // Walks rows 0 .. height - 1 only; each callback decides how many columns of its row it
    // touches.
    for (int32_t y = 0; y < v.height; ++y) row(hostRow(host, hostStride, y), v.row(y));
}

// A read of every page row into host pixels of hostBytes bytes: convert(hostPixels,
// layerPixels, n) over the runs of a row the layer may have painted, zero bytes (a
// transparent black pixel in every host form) over the pages that read as zero.
template <class F>
void forPaintedRows(const View16& v, const LayerRecord& l, uint8_t* host, int32_t hostStride, size_t hostBytes, F&& convert) {
    // The painted map is computed once over the whole view. For each row, the gaps before each run
    // and the tail after the last run are zero-filled, so every destination byte of the row is
    // written. Width 100 with runs [8,16) and [40,48): zero 0..8, convert 8..16, zero 16..40,
    // convert 40..48, zero 48..100.
    const PaintedPages painted = l.pixels.painted(0, static_cast<size_t>(v.height) * v.stride);
    forPageRows(v, host, hostStride, [&](uint8_t* d, const uint16_t* s) {
        int done = 0;
        painted.forEachPainted(s, v.width, 8, [&](int b, int e) {
            // Zeroes the b - done pixels between the previous run's end and this run's start.
            std::memset(d + static_cast<size_t>(done) * hostBytes, 0, static_cast<size_t>(b - done) * hostBytes);
            convert(s + static_cast<size_t>(b) * 4, d + static_cast<size_t>(b) * hostBytes, static_cast<size_t>(e - b));
            done = e;
        });
        // The tail after the last run, or the whole row when no run was reported.
        std::memset(d + static_cast<size_t>(done) * hostBytes, 0, static_cast<size_t>(v.width - done) * hostBytes);
    });
}

// The selection planes a weighted load consults, offset to one row.
struct CoveragePlanes {
    // Null when the page has no texture or it holds fewer bytes than the page has pixels;
    // textureRow then passes null on to coverageA.
    const uint8_t* texture = nullptr;
    const uint16_t* mask = nullptr;
    // The row pitch of both planes, since each holds one value per page pixel: row y starts at y *
    // pageWidth.
    size_t pageWidth = 0;
    const uint8_t* textureRow(int64_t y, int64_t x) const noexcept {
        return texture ? texture + static_cast<size_t>(y) * pageWidth + static_cast<size_t>(x) : nullptr;
    }
    const uint16_t* maskRow(int64_t y, int64_t x) const noexcept {
        return mask ? mask + static_cast<size_t>(y) * pageWidth + static_cast<size_t>(x) : nullptr;
    }
};

// Whether a load with useMask is weighted, and by which planes.
bool weightedLoad(Page& page, bool useMask, CoveragePlanes& planes) noexcept {
    // Unweighted when useMask is off, or when there is neither an active mask nor a texture.
    // Weighted can still come back true with null plane pointers, which then go to the coverage
    // functions as they are.
    if (!useMask || !(page.maskActive || page.texture)) return false;
    planes.texture = pagePlane(page, page.texture);
    planes.mask = page.activeMask();
    // A negative pageWidth is clamped to 0 before the cast, so it cannot become a huge size_t
    // pitch.
    planes.pageWidth = static_cast<size_t>(std::max(page.pageWidth, 0));
    return true;
}

// ---- RGBA32 load rows -------------------------------------------------------------------

template <bool LockAlpha>
void loadRowRGBA32(const uint8_t* s, uint16_t* d, size_t n) noexcept {
    for (size_t i = 0; i < n; ++i, s += 4, d += 4) {
        // With alpha locked, only colour is written, and the alpha-0 clearing below does not
        // apply.
        if constexpr (LockAlpha) {
            d[0] = to16(s[0]);
            d[1] = to16(s[1]);
            d[2] = to16(s[2]);
        } else {
            // An alpha-0 source pixel writes 0 into all four channels.
            const uint16_t keep = s[3] ? 0xFFFF : 0;
            // keep is all ones or zero: source (10,20,30,0) writes (0,0,0,0); source (10,20,30,5)
            // writes all four converted values.
            d[0] = to16(s[0]) & keep;
            d[1] = to16(s[1]) & keep;
            d[2] = to16(s[2]) & keep;
            d[3] = to16(s[3]);
        }
    }
}

// The plain unlocked load four pixels at a time; equal byte for byte to
// loadRowRGBA32<false> (checked on random pixels by the tests).
void loadRowRGBA32Fast(const uint8_t* s, uint16_t* d, size_t n) noexcept {
    // i counts pixels done by the vector loop; the scalar call below finishes from there.
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // On x86's little-endian layout, byte 3 of each RGBA pixel is the top byte of its 32-bit lane,
    // so this selects the alpha byte.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // A lane whose alpha byte is zero becomes all ones, marking that pixel for clearing.
        const __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero);
        v = _mm_andnot_si128(transparent, v);  // alpha 0: the whole pixel becomes 0
        // Interleaving a zero byte below each source byte gives the 16-bit value b << 8.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_unpacklo_epi8(zero, v));
        // The low half covers pixels 0 and 1 (d[0..7]); the high half covers pixels 2 and 3
        // (d[8..15]).
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4 + 8), _mm_unpackhi_epi8(zero, v));
    }
#endif
    // Handles the last 0 to 3 pixels, or the whole row when SSE2 is not available.
    loadRowRGBA32<false>(s + i * 4, d + i * 4, n - i);
}

template <bool LockAlpha>
void loadRowRGBA32Weighted(const uint8_t* s, uint16_t* d, size_t n, const uint8_t* tex, const uint16_t* mask) noexcept {
    for (size_t i = 0; i < n; ++i, s += 4, d += 4) {
        // coverageA gets the row's texture and mask pointers plus the column; a result of 0 or
        // below leaves the layer pixel untouched.
        const int32_t cov = coverageA(tex, mask, i);
        if (cov <= 0) continue;  // protected by the mask, or no coverage
        const uint32_t c = static_cast<uint32_t>(cov);
        const uint32_t s3 = to16(s[3]);
        // Full coverage writes colour whatever the source alpha is, so unlike the unweighted load
        // an alpha-0 source does not zero the colour.
        if (c == kFullCoverage) {
            d[0] = to16(s[0]);
            d[1] = to16(s[1]);
            d[2] = to16(s[2]);
            if (!LockAlpha) d[3] = static_cast<uint16_t>(s3);
        } else if (d[3] == 0) {
            d[0] = to16(s[0]);
            d[1] = to16(s[1]);
            d[2] = to16(s[2]);
            if (!LockAlpha) d[3] = static_cast<uint16_t>((s3 * c) >> 16);
        } else if (s3 == 0) {
            if (!LockAlpha) d[3] = static_cast<uint16_t>((d[3] * (0xFFFFu - c)) >> 16);
        } else {
            // Both sides have alpha, so every channel is blended by coverageLerp.
            d[0] = coverageLerp(to16(s[0]), d[0], c);
            d[1] = coverageLerp(to16(s[1]), d[1], c);
            d[2] = coverageLerp(to16(s[2]), d[2], c);
            if (!LockAlpha) d[3] = coverageLerp(s3, d[3], c);
        }
    }
}

// ---- Read rows ----------------------------------------------------------------------------

void rowRGBA64ToRGBA32(const uint16_t* s, uint8_t* d, size_t n) noexcept {
    // n * 4 values: colour and alpha each reduced to the high byte.
    for (size_t i = 0; i < n * 4; ++i) d[i] = hi8(s[i]);
}
void rowRGBA64ToRGB24(const uint16_t* s, uint8_t* d, size_t n) noexcept {
    // Alpha is dropped, and the destination advances 3 bytes per pixel.
    for (size_t i = 0; i < n; ++i, s += 4, d += 3) {
        d[0] = hi8(s[0]);
        d[1] = hi8(s[1]);
        d[2] = hi8(s[2]);
    }
}

// Host RGBA64 rows are byte-addressed (the caller's stride need not be even); copy through
// memcpy so no unaligned 16-bit access is made.
void rowRGBA64BytesToRGBA32(const uint8_t* s, uint8_t* d, size_t n) noexcept {
    for (size_t i = 0; i < n * 4; ++i) {
        uint16_t v;
        // Reads two bytes at s + 2i in host byte order.
        std::memcpy(&v, s + 2 * i, 2);
        d[i] = hi8(v);
    }
}
void rowRGBA64BytesToRGB24(const uint8_t* s, uint8_t* d, size_t n) noexcept {
    for (size_t i = 0; i < n; ++i, s += 8, d += 3) {
        uint16_t v[4];
        std::memcpy(v, s, 8);
        d[0] = hi8(v[0]);
        d[1] = hi8(v[1]);
        d[2] = hi8(v[2]);
    }
}

void fillRowRGBA64(uint16_t* d, size_t n, const uint16_t v[4]) noexcept {
    const uint16_t r = v[0], g = v[1], b = v[2], a = v[3];
    for (size_t i = 0; i < n; ++i, d += 4) {
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = a;
    }
}

// Non-positive sizes become 0, so loops do not run and a negative int32 never becomes a huge
// size_t; count(-3) is 0.
size_t count(int32_t n) noexcept { return n > 0 ? static_cast<size_t>(n) : 0; }

}  // namespace

// ---- Loads --------------------------------------------------------------------------------

namespace {
// The load itself; p.srcStride may be 0 (one source row read for every layer row).
void loadRGBA32Rows(Page& page, LayerRecord* l, const RGBA32Placement& p) {
    // This path uses the layer's own width, height and stride, not the page geometry.
    if (!l || !l->present() || !p.src || l->width <= 0 || l->height <= 0) return;
    const size_t stride = static_cast<size_t>(l->stride);
    // Nothing is loaded unless the layer's stride covers its width and its buffer holds all its
    // rows.
    if (stride < static_cast<size_t>(l->width) * 4 || l->pixels.size() < stride * static_cast<size_t>(l->height)) return;

    int64_t x0 = std::max<int64_t>(p.x, 0), y0 = std::max<int64_t>(p.y, 0);
    // Done in 64 bits so x + width cannot overflow. p.x = -5, width 20, layer width 10 gives x0 =
    // 0 and x1 = 10, and the source starts at column x0 - p.x = 5.
    int64_t x1 = std::min<int64_t>(static_cast<int64_t>(p.x) + p.width, l->width);
    int64_t y1 = std::min<int64_t>(static_cast<int64_t>(p.y) + p.height, l->height);
    CoveragePlanes planes;
    const bool weighted = weightedLoad(page, p.useMask, planes);
    if (weighted) {  // the mask and the texture cover the page only
        x1 = std::min<int64_t>(x1, page.pageWidth);
        y1 = std::min<int64_t>(y1, page.pageHeight);
    }
    // The rectangle lies wholly off the layer, or the page, for a weighted load.
    if (x0 >= x1 || y0 >= y1) return;
    const size_t n = static_cast<size_t>(x1 - x0);
    const bool lock = l->lockAlpha != 0;
    for (int64_t y = y0; y < y1; ++y) {
        // The source row is y - p.y. With srcStride 0 this is always the first row.
        const uint8_t* src = hostRow(p.src, p.srcStride, y - p.y) + (x0 - p.x) * 4;
        uint16_t* dst = l->pixels.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
        if (weighted) {
            const uint8_t* tex = planes.textureRow(y, x0);
            const uint16_t* mask = planes.maskRow(y, x0);
            lock ? loadRowRGBA32Weighted<true>(src, dst, n, tex, mask) : loadRowRGBA32Weighted<false>(src, dst, n, tex, mask);
        } else {
            // The unlocked plain load takes the vector path; a locked one needs the scalar
            // template, which leaves alpha alone.
            lock ? loadRowRGBA32<true>(src, dst, n) : loadRowRGBA32Fast(src, dst, n);
        }
    }
}
}  // namespace

void loadRGBA32(Page& page, LayerRecord* l, const RGBA32Placement& p) {
    // The stride is checked against the placement's width at 4 bytes per pixel; all clipping
    // happens in loadRGBA32Rows.
    if (strideHolds(p.srcStride, p.width, 4)) loadRGBA32Rows(page, l, p);
}

void loadBGR24(Page& page, const uint8_t* src, int32_t srcStride, int32_t width, int32_t height) {
    const View16 v = pageView(page, page.currentLayerIfPresent());
    if (!v || !src || !strideHolds(srcStride, width, 3)) return;
    // Copies the overlap of source and page size; layer pixels beyond it are left as they were.
    const int32_t h = std::min(v.height, height);
    const size_t n = count(std::min(v.width, width));
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* sp = hostRow(src, srcStride, y);
        uint16_t* d = v.row(y);
        for (size_t i = 0; i < n; ++i, sp += 3, d += 4) {
            // Bytes stored blue, green, red are written to layer channels red, green, blue.
            d[0] = to16(sp[2]);
            d[1] = to16(sp[1]);
            d[2] = to16(sp[0]);
            d[3] = 0xFFFF;
        }
    }
}

namespace {
// The coverage planes of one row of a whole-layer RGB24 load.
struct RowCoverage {
    // When false, texture and mask are not consulted by the row callbacks.
    bool weighted;
    const uint8_t* texture;
    const uint16_t* mask;
};

// Runs row(source row, layer row, pixels, coverage) over the whole current layer.
template <class F>
void forCurrentLayerRows(Page& page, const uint8_t* src, int32_t srcStride, bool useMask, F&& row) {
    const View16 v = pageView(page, page.currentLayerIfPresent());
    // Every row reads v.width pixels, so the stride must hold the page width at 3 bytes per pixel.
    if (!v || !src || !strideHolds(srcStride, v.width, 3)) return;
    CoveragePlanes planes;
    const bool weighted = weightedLoad(page, useMask, planes);
    for (int32_t y = 0; y < v.height; ++y)
        row(hostRow(src, srcStride, y), v.row(y), count(v.width), RowCoverage{weighted, planes.textureRow(y, 0), planes.maskRow(y, 0)});
}
}  // namespace

void loadRGB24(Page& page, const uint8_t* src, int32_t srcStride, bool useMask) {
    forCurrentLayerRows(page, src, srcStride, useMask, [](const uint8_t* sp, uint16_t* d, size_t n, RowCoverage rc) {
        // Unweighted: the three colour channels are copied and alpha stays.
        if (!rc.weighted) {
            for (size_t i = 0; i < n; ++i, sp += 3, d += 4) {
                d[0] = to16(sp[0]);
                d[1] = to16(sp[1]);
                d[2] = to16(sp[2]);
            }
            return;
        }
        for (size_t i = 0; i < n; ++i, sp += 3, d += 4) {
            const int32_t cov = coverageA(rc.texture, rc.mask, i);
            if (cov <= 0) continue;
            const uint32_t c = static_cast<uint32_t>(cov);
            // Full coverage writes the converted byte; partial coverage blends it with the old
            // channel.
            for (int k = 0; k < 3; ++k) d[k] = c == kFullCoverage ? to16(sp[k]) : coverageLerp(to16(sp[k]), d[k], c);
        }
    });
}

void loadRGB24ToAlpha(Page& page, const uint8_t* src, int32_t srcStride, bool useMask) {
    forCurrentLayerRows(page, src, srcStride, useMask, [](const uint8_t* sp, uint16_t* d, size_t n, RowCoverage rc) {
        for (size_t i = 0; i < n; ++i, sp += 3, d += 4) {
            if (d[3] == 0) continue;  // transparent pixels stay transparent
            // Without weighting, every pixel counts as fully covered, so alpha becomes the first
            // byte's 16-bit value. Zero coverage leaves alpha unchanged.
            const uint32_t c = rc.weighted ? coverageB(rc.texture, rc.mask, i) : kFullCoverage;
            if (c == kFullCoverage) d[3] = to16(sp[0]);
            else if (c != 0) d[3] = coverageLerp(to16(sp[0]), d[3], c);
        }
    });
}

void setRGBA64(const PageGeometry& g, LayerRecord* l, const uint8_t* src, int32_t srcStride) {
    const View16 v = pageView(g, l);
    // The source stride must hold the page width at 8 bytes per pixel.
    if (!v || !src || !strideHolds(srcStride, v.width, 8)) return;
    const PaintedPages painted = l->pixels.painted(0, static_cast<size_t>(v.height) * v.stride);
    // Each row of width * 8 bytes goes to storeSparse along with the painted map computed once for
    // the view.
    forPageRows(v, src, srcStride, [&](const uint8_t* s, uint16_t* d) { storeSparse(d, painted, s, static_cast<size_t>(v.width) * 8); });
}

// ---- Reads --------------------------------------------------------------------------------

void getRGBA32(const PageGeometry& g, LayerRecord* l, uint8_t* dst, int32_t dstStride) {
    const View16 v = pageView(g, l);
    if (!v || !dst || !strideHolds(dstStride, v.width, 4)) return;
    // 4 host bytes per pixel; runs outside the painted pages come out as zero.
    forPaintedRows(v, *l, dst, dstStride, 4, [](const uint16_t* s, uint8_t* d, size_t n) { rowRGBA64ToRGBA32(s, d, n); });
}

void getRGB24(const PageGeometry& g, LayerRecord* l, uint8_t* dst, int32_t dstStride) {
    const View16 v = pageView(g, l);
    if (!v || !dst || !strideHolds(dstStride, v.width, 3)) return;
    forPaintedRows(v, *l, dst, dstStride, 3, [](const uint16_t* s, uint8_t* d, size_t n) { rowRGBA64ToRGB24(s, d, n); });
}

void getGrayFromAlpha(const PageGeometry& g, LayerRecord* l, uint8_t* dst, int32_t dstStride) {
    const View16 v = pageView(g, l);
    if (!v || !dst || !strideHolds(dstStride, v.width, 3)) return;
    // Unlike the colour reads, every pixel is converted with no painted-page shortcut.
    forPageRows(v, dst, dstStride, [&](uint8_t* d, const uint16_t* s) {
        for (size_t i = 0, n = count(v.width); i < n; ++i, s += 4, d += 3) d[0] = d[1] = d[2] = hi8(s[3]);
    });
}

void getRGBA64Rect(const PageGeometry& g, LayerRecord* l, uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
                   int32_t width, int32_t height) {
    const View16 v = pageView(g, l);
    // The stride is checked against the requested width, not the clipped one.
    if (!v || !dst || !strideHolds(dstStride, width, 8)) return;
    // x = -2, width 5, page width 10 gives x0 = 0 and x1 = 3; the copy lands (0 - -2) * 8 = 16
    // bytes into the destination row and moves 3 pixels.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, v.width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, v.height);
    if (x0 >= x1 || y0 >= y1) return;
    // Destination row r - y. The raw memcpy copies the 16-bit values unconverted.
    for (int64_t r = y0; r < y1; ++r)
        std::memcpy(hostRow(dst, dstStride, r - y) + (x0 - x) * 8, v.row(static_cast<int32_t>(r)) + x0 * 4,
                    static_cast<size_t>(x1 - x0) * 8);
}

// ---- Conversions --------------------------------------------------------------------------

void rgba64ToRGBA32(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int32_t width, int32_t height) {
    // Both strides are checked against the same width; a height of 0 or less runs no rows.
    if (!dst || !src || !strideHolds(dstStride, width, 4) || !strideHolds(srcStride, width, 8)) return;
    for (int32_t y = 0; y < height; ++y) rowRGBA64BytesToRGBA32(hostRow(src, srcStride, y), hostRow(dst, dstStride, y), count(width));
}

void rgba64ToRGB24(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int32_t width, int32_t height) {
    if (!dst || !src || !strideHolds(dstStride, width, 3) || !strideHolds(srcStride, width, 8)) return;
    for (int32_t y = 0; y < height; ++y) rowRGBA64BytesToRGB24(hostRow(src, srcStride, y), hostRow(dst, dstStride, y), count(width));
}

namespace {
// Packed width x height pixel count, 0 for a non-positive side.
size_t packedPixels(int32_t width, int32_t height) noexcept { return count(width) * count(height); }
}  // namespace

namespace {
// Copies the three colour bytes of n packed pixels between 3- and 4-byte forms.
template <int DstStep, int SrcStep>
void copyColourBytes(uint8_t* dst, const uint8_t* src, size_t n) noexcept {
    // <4, 3> leaves the destination's fourth byte untouched; <3, 4> skips the source's fourth
    // byte.
    for (size_t i = 0; i < n; ++i, dst += DstStep, src += SrcStep) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}
}  // namespace

void rgb24IntoRGBA32KeepAlpha(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
    if (dst && src) copyColourBytes<4, 3>(dst, src, packedPixels(width, height));
}

void rgba32ToRGB24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
    if (dst && src) copyColourBytes<3, 4>(dst, src, packedPixels(width, height));
}

void rgb24MeanIntoAlpha(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
    if (!dst || !src) return;
    // The sum is taken in int and then truncated: bytes 10, 20, 31 give 61 / 3 = 20.
    for (size_t i = 0, n = packedPixels(width, height); i < n; ++i, dst += 4, src += 3)
        dst[3] = static_cast<uint8_t>((src[0] + src[1] + src[2]) / 3);
}

void rgba32AlphaToGray(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
    if (!dst || !src) return;
    for (size_t i = 0, n = packedPixels(width, height); i < n; ++i, dst += 3, src += 4) dst[0] = dst[1] = dst[2] = src[3];
}

void expandRGBA32ToRGBA64(uint16_t* dst, const uint8_t* src, int32_t width, int32_t height) {
    if (!dst || !src) return;
    // Alpha is expanded too, over pixels * 4 values.
    for (size_t i = 0, n = packedPixels(width, height) * 4; i < n; ++i) dst[i] = to16(src[i]);
}

void narrowRGBA64ToRGBA32(uint8_t* dst, const uint16_t* src, int32_t width, int32_t height) {
    if (!dst || !src) return;
    // The packed buffer is handled as one long row, since it has no row padding.
    rowRGBA64ToRGBA32(src, dst, packedPixels(width, height));
}

// ---- Clears -------------------------------------------------------------------------------

void clearLayer(Page& page, Color8 c) {
    const View16 v = pageView(page, page.currentLayerIfPresent());
    if (!v) return;
    // The colour's alpha is written too, so clearing with a = 0 makes the layer transparent.
    const uint16_t px[4] = {to16(c.r), to16(c.g), to16(c.b), to16(c.a)};
    for (int32_t y = 0; y < v.height; ++y) fillRowRGBA64(v.row(y), count(v.width), px);
}

void clearLayerMasked(Page& page, Color8 c) {
    const View16 v = pageView(page, page.currentLayerIfPresent());
    // Null when the mask holds fewer values than the page has pixels; that case falls back to a
    // plain clear below.
    const uint16_t* mask = pagePlane(page, page.mask);
    if (!v) return;
    if (!page.maskActive || !mask) return clearLayer(page, c);
    const uint16_t px[3] = {to16(c.r), to16(c.g), to16(c.b)};
    const uint16_t a = to16(c.a);
    const size_t n = count(v.width);
    for (int32_t y = 0; y < v.height; ++y) {
        uint16_t* d = v.row(y);
        // The mask's row pitch is the page width n, one value per page pixel.
        const uint16_t* m = mask + static_cast<size_t>(y) * n;
        for (size_t i = 0; i < n; ++i, d += 4) {
            // M = 0 skips the pixel. M = 0x8000 blends colour partway toward the fill and forces
            // alpha to 0xFFFF.
            const uint32_t M = m[i];
            if (M == 0xFFFF) {
                d[0] = px[0], d[1] = px[1], d[2] = px[2], d[3] = a;
            } else if (M != 0) {
                for (int k = 0; k < 3; ++k) d[k] = coverageLerp(px[k], d[k], M);
                d[3] = 0xFFFF;  // partly selected pixels come out opaque whatever alpha was asked
            }
        }
    }
}

void clearLayerMaskedAlpha(Page& page, Color8 c) {
    LayerRecord* l = page.currentLayerIfPresent();
    if (!l) return;
    // Only an active mask gets the weighted path here; a texture alone does not.
    if (!page.maskActive) return clearLayer(page, c);
    // One source row read for every layer row (stride 0) gives the same result as a
    // page-sized buffer of the colour without making one.
    std::vector<uint8_t> row;
    try {
        // One row of the layer's own width at 4 bytes per pixel; a negative width is clamped to 0
        // first.
        row.resize(checkedSize(std::max(l->width, 0), 4));
    } catch (const std::bad_alloc&) {
        return;  // no temporary buffer: nothing happens
    }
    // Every pixel of the row holds the fill colour, alpha included.
    for (size_t i = 0; i < row.size(); i += 4) row[i] = c.r, row[i + 1] = c.g, row[i + 2] = c.b, row[i + 3] = c.a;
    // Fields are src, stride 0, x 0, y 0, layer width, layer height, useMask. The weighted load
    // then clips to the page.
    loadRGBA32Rows(page, l, {row.data(), 0, 0, 0, l->width, l->height, true});
}

void clearRGBA64(const PageGeometry& g, uint8_t* dst, int32_t dstStride, const uint16_t rgba[4]) {
    // The caller's buffer must hold pageWidth pixels of 8 bytes per row.
    if (!dst || !strideHolds(dstStride, g.pageWidth, 8)) return;
    uint8_t px[8];
    // The 8-byte pattern is copied byte-wise, so pixels can start at any byte offset of the host
    // buffer.
    std::memcpy(px, rgba, 8);
    const size_t n = count(g.pageWidth);
    for (int32_t y = 0; y < g.pageHeight; ++y) {
        uint8_t* d = hostRow(dst, dstStride, y);
        for (size_t i = 0; i < n; ++i) std::memcpy(d + i * 8, px, 8);
    }
}

void clearRGBA32(uint8_t* dst, ptrdiff_t dstStride, int32_t width, int32_t height, Color8 c) {
    if (!dst || !strideHolds(dstStride, width, 4)) return;
    const size_t n = count(width);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* d = hostRow(dst, dstStride, y);
        // Writes the four bytes as given, with no conversion.
        for (size_t i = 0; i < n; ++i, d += 4) d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
    }
}

void setPixelRGB24(const PageGeometry& g, uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, uint16_t r, uint16_t gr,
                   uint16_t b) {
    // A pixel off the page, or a stride too small for a page row, is ignored.
    if (!dst || x < 0 || y < 0 || x >= g.pageWidth || y >= g.pageHeight || !strideHolds(dstStride, g.pageWidth, 3)) return;
    uint8_t* p = hostRow(dst, dstStride, y) + static_cast<size_t>(x) * 3;
    // Only the high byte of each 16-bit channel is kept.
    p[0] = hi8(r);
    p[1] = hi8(gr);
    p[2] = hi8(b);
}

}  // namespace orv
