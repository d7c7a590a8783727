/*
 * Applies artistic filters in place to 8-bit views of 1, 3 or 4 bytes per pixel. Filters that go
 * through colourCount leave the fourth byte of a 4-byte view alone, while mosaic averages it too.
 * Each public filter runs its body through guarded, which returns false for an invalid view or
 * when memory runs out, and true otherwise. Filters that read neighbours or the original image
 * first take a packed copy, so what they write never feeds back into what they read. Oil paint and
 * crackle split the rows into bands, each band with its own counters or site table. All noise
 * comes from noiseUniform with one fixed seed, so a filter gives the same result for the same
 * input.
 */
#include "imaging/artistic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/cpu_features.h"
#include "core/row_bands.h"
#include "imaging/blur.h"
#include "imaging/grey.h"
#include "imaging/noise.h"
#include "imaging/scratch_plane.h"

namespace orv {

// The AVX2 variant, used when cpuPath reports at least AVX2. It stands in for maxKey on the same
// keys.
int32_t maxKeyAvx2(const int32_t* key, int32_t n) noexcept;  // imaging/artistic_avx2.cpp

namespace {

constexpr uint32_t kSeed = 0x5EED1u;

// The largest of key[0 .. n), n >= 1.
int32_t maxKey(const int32_t* key, int32_t n) noexcept {
    int32_t top = key[0];
    for (int32_t b = 1; b < n; ++b) top = std::max(top, key[b]);
    return top;
}

// Clamps to 0..255 and rounds to nearest: 254.6 gives 255 and -3 gives 0.
uint8_t clampByte(float v) noexcept { return static_cast<uint8_t>(v < 0.f ? 0.f : v > 255.f ? 255.f : v + 0.5f); }
int32_t colourCount(const View8& v) noexcept { return v.bytesPerPixel == 4 ? 3 : v.bytesPerPixel; }
uint8_t greyAt(const uint8_t* p, int32_t bpp) noexcept { return bpp == 1 ? p[0] : greyOf(p[0], p[1], p[2]); }

// A packed copy of the view.
std::vector<uint8_t> copyOf(const View8& v) {
    const size_t rb = static_cast<size_t>(v.width) * v.bytesPerPixel;
    std::vector<uint8_t> c(rb * v.height);
    for (int32_t y = 0; y < v.height; ++y) std::memcpy(&c[rb * y], v.row(y), rb);
    return c;
}

template <class F>
bool guarded(const View8& image, F&& f) {
    // Only std::bad_alloc is caught here; any other exception passes through to the caller.
    if (!image.valid()) return false;
    try {
        f();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

namespace {

// What the oil paint's row bands share.
struct OilJob {
    const View8* image;
    const uint8_t* src;   // packed copy of the image
    const uint8_t* bin;   // brightness class per pixel
    const int32_t* span;  // brush half-width per row offset, 2 r + 1 entries
    int32_t w, h, r, bins;
    bool soft, avx2;
};

// Rows [first, last) of the oil paint with one histogram, slid along each row: moving
// right removes the column leaving each brush row and adds the column entering it (exact
// integer counts and sums, so their order does not matter). A class is kept as the key
// count x 256 + (255 - class), so the largest key is the most common class, the lowest of
// equals, found by one max over the keys. Everything the loop reads is in locals: its byte
// stores could alias them otherwise.
template <int BPP>
void oilRows(const OilJob& job, int32_t* key, int32_t* sum, int32_t first, int32_t last) noexcept {
    // With 4 bytes per pixel only three channels are averaged, so alpha stays as it was.
    constexpr int32_t NC = BPP == 4 ? 3 : BPP;
    const int32_t w = job.w, h = job.h, r = job.r, bins = job.bins, rows = 2 * job.r + 1;
    const bool soft = job.soft, avx2 = job.avx2;
    // 41 is 2 x 20 + 1, the largest row count the radius clamp allows.
    const uint8_t *binRow[41], *srcRow[41];
    int32_t span[41];
    for (int32_t i = 0; i < rows; ++i) span[i] = job.span[i];
    auto add = [&](const uint8_t* bins8, const uint8_t* px, int32_t xx) {
        const int32_t b = bins8[xx];
        key[b] += 256;
        for (int32_t c = 0; c < NC; ++c) sum[b * 3 + c] += px[static_cast<size_t>(xx) * BPP + c];
    };
    auto remove = [&](const uint8_t* bins8, const uint8_t* px, int32_t xx) {
        const int32_t b = bins8[xx];
        key[b] -= 256;
        for (int32_t c = 0; c < NC; ++c) sum[b * 3 + c] -= px[static_cast<size_t>(xx) * BPP + c];
    };
    for (int32_t y = first; y < last; ++y) {
        for (int32_t i = 0; i < rows; ++i) {
            // Clamping repeats the edge rows: at y = 0 with r = 2 the brush reads rows 0, 0, 0, 1
            // and 2.
            const size_t yy = static_cast<size_t>(std::clamp(y + i - r, 0, h - 1));
            binRow[i] = job.bin + yy * w;
            srcRow[i] = job.src + yy * w * BPP;
        }
        // Each key starts at count 0. Example: class 3 holding 5 pixels has key 5 x 256 + 252 =
        // 1532. Class 2 with the same count has key 1533, so the lower class wins the tie.
        for (int32_t b = 0; b < bins; ++b) key[b] = 255 - b;
        std::fill(sum, sum + static_cast<size_t>(bins) * 3, 0);
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t xx = 0; xx <= std::min(span[i], w - 1); ++xx) add(binRow[i], srcRow[i], xx);
        uint8_t* p = job.image->row(y);
        for (int32_t x = 0; x < w; ++x, p += BPP) {
            if (x > 0)
                for (int32_t i = 0; i < rows; ++i) {
                    const int32_t s = span[i];
                    // The column leaving is x - 1 - s and the column entering is x + s. For s = 2
                    // and x = 5, column 2 is removed and column 7 is added.
                    if (x - 1 - s >= 0) remove(binRow[i], srcRow[i], x - 1 - s);
                    if (x + s < w) add(binRow[i], srcRow[i], x + s);
                }
            const int32_t top = avx2 ? maxKeyAvx2(key, bins) : maxKey(key, bins);
            const int32_t best = 255 - (top & 255);
            // Every brush row holds at least the pixel's own column (span is never negative), so
            // the winning class's count n is never zero.
            int32_t n = top >> 8, acc[3] = {sum[best * 3], sum[best * 3 + 1], sum[best * 3 + 2]};
            // In soft mode the classes just above and below the winner add their pixels to the
            // mean.
            if (soft)
                for (int32_t b : {best - 1, best + 1})
                    if (b >= 0 && b < bins) {
                        n += key[b] >> 8;
                        for (int32_t c = 0; c < 3; ++c) acc[c] += sum[b * 3 + c];
                    }
            // The rounded mean of the chosen pixels, for example (acc 700 + 1) / 3 = 233.
            for (int32_t c = 0; c < NC; ++c) p[c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
        }
    }
}

}  // namespace

bool oilPaint(const View8& image, int32_t radius, int32_t levels, int32_t flags) {
    return guarded(image, [&] {
        // The radius is limited to 1..20 and the number of classes to 2..256.
        const int32_t r = std::clamp(radius, 1, 20), bins = std::clamp(levels, 2, 256);
        const bool round = flags & 1, soft = flags & 2;
        const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
        const size_t rb = static_cast<size_t>(w) * bpp;
        const ScratchPlane<uint8_t> src(rb * h), bin(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) std::memcpy(&src[rb * y], image.row(y), rb);
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
            bin[i] = static_cast<uint8_t>(greyAt(&src[i * bpp], bpp) * bins / 256);
        // The brush's half-width on each row offset dy.
        std::vector<int32_t> span(2 * r + 1);
        for (int32_t dy = -r; dy <= r; ++dy)
            span[dy + r] = round ? static_cast<int32_t>(std::sqrt(double(r * r - dy * dy))) : r;
        const int bands = bandsFor(int64_t{w} * h * (2 * r + 1), h);
        // Each band gets its own slice of keys and sums, so no two bands share counters.
        std::vector<int32_t> keys(static_cast<size_t>(bands) * bins), sums(static_cast<size_t>(bands) * bins * 3);
        // Reads come from the packed copy and the bin plane, so rows already written by any band
        // never change what another pixel sees.
        const OilJob job{&image, src.get(), bin.get(), span.data(), w, h, r, bins, soft, cpuPath() >= CpuPath::avx2};
        runRowBands(RowBands{h, 1, bands}, [&](int band, int32_t first, int32_t last) {
            int32_t* key = &keys[static_cast<size_t>(band) * bins];
            int32_t* sum = &sums[static_cast<size_t>(band) * bins * 3];
            switch (bpp) {
                case 1: oilRows<1>(job, key, sum, first, last); break;
                case 3: oilRows<3>(job, key, sum, first, last); break;
                default: oilRows<4>(job, key, sum, first, last); break;
            }
        });
    });
}

bool halftone(const View8& image, int32_t cell, bool colour) {
    return guarded(image, [&] {
        // The cell side is limited to 1..1000 pixels.
        const int32_t n = std::clamp(cell, 1, 1000), bpp = image.bytesPerPixel, nc = colourCount(image);
        for (int32_t y0 = 0; y0 < image.height; y0 += n)
            for (int32_t x0 = 0; x0 < image.width; x0 += n) {
                const int32_t x1 = std::min(x0 + n, image.width), y1 = std::min(y0 + n, image.height);
                double mean[3] = {}, grey = 0;
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x) {
                        const uint8_t* p = image.pixel(x, y);
                        grey += greyAt(p, bpp);
                        for (int32_t c = 0; c < nc; ++c) mean[c] += p[c];
                    }
                const double count = double(x1 - x0) * (y1 - y0);
                // The cell's mean darkness, from 0 for white to 1 for black.
                const double dark = 1.0 - grey / count / 255.0;
                // Area fraction `dark` of an n x n cell; at full darkness the dot covers it.
                const double radius = n * std::sqrt(dark * 2.0 / 3.14159265358979323846);
                // The centre is that of the full n x n cell, even for cells cut off at the right
                // or bottom edge.
                const double cx = x0 + n * 0.5, cy = y0 + n * 0.5;
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x) {
                        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                        // Coverage ramps over about one pixel: a pixel centre exactly at the
                        // radius gets 0.5.
                        const float cover = float(std::clamp(radius - d + 0.5, 0.0, 1.0));
                        uint8_t* p = image.pixel(x, y);
                        for (int32_t c = 0; c < nc; ++c) {
                            const float ink = colour ? float(mean[c] / count) : 0.f;
                            // The value runs from white paper at cover 0 to ink at cover 1. The
                            // ink is black, or the cell's mean colour when colour is set.
                            p[c] = clampByte(255.f + (ink - 255.f) * cover);
                        }
                    }
            }
    });
}

bool mosaic(const View8& image, int32_t cell) {
    return guarded(image, [&] {
        const int32_t n = std::clamp(cell, 1, 100000), bpp = image.bytesPerPixel;
        // A cell of 1 leaves the image as it is and still returns true.
        if (n == 1) return;
        for (int32_t y0 = 0; y0 < image.height; y0 += n)
            for (int32_t x0 = 0; x0 < image.width; x0 += n) {
                const int32_t x1 = std::min(x0 + n, image.width), y1 = std::min(y0 + n, image.height);
                uint64_t sum[4] = {};
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x)
                        for (int32_t c = 0; c < bpp; ++c) sum[c] += image.pixel(x, y)[c];
                const uint64_t count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x)
                        for (int32_t c = 0; c < bpp; ++c) image.pixel(x, y)[c] = uint8_t((sum[c] + count / 2) / count);
            }
    });
}

bool stipple(const View8& image, int32_t density, int32_t ink, int32_t dotSize) {
    return guarded(image, [&] {
        // The copy is needed because the image is whitened before any dot is placed.
        const std::vector<uint8_t> src = copyOf(image);
        const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel, nc = colourCount(image);
        const int32_t r = std::clamp(dotSize, 0, 3);
        const double dens = std::clamp(density, 0, 100) / 100.0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) std::memset(image.pixel(x, y), 255, static_cast<size_t>(nc));
        // Larger dots are placed more sparsely so the tone stays about the same.
        const double area = double((2 * r + 1) * (2 * r + 1));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* s = &src[(static_cast<size_t>(y) * w + x) * bpp];
                const double dark = 1.0 - greyAt(s, bpp) / 255.0;
                // A dot is placed with probability dark x density / area x 1.5. For a black pixel
                // at density 100 with radius 0 that is 1.5, so a dot is always placed.
                if (noiseUniform(kSeed, static_cast<uint64_t>(y) * w + x) >= dark * dens / area * 1.5) continue;
                for (int32_t dy = -r; dy <= r; ++dy)
                    for (int32_t dx = -r; dx <= r; ++dx) {
                        // The bound r² + r decides the dot's shape: at r = 1 it is 2, so the
                        // diagonals are kept and the dot fills 3 x 3; at r = 2 it is 6, so the
                        // corners (8) are dropped.
                        if (dx * dx + dy * dy > r * r + r || !image.contains(x + dx, y + dy)) continue;
                        uint8_t* p = image.pixel(x + dx, y + dy);
                        // Ink 0 draws black; any other ink value uses the colour of the source
                        // pixel the dot grew from.
                        for (int32_t c = 0; c < nc; ++c) p[c] = ink == 0 ? 0 : s[c];
                    }
            }
    });
}

namespace {

// The two nearest of a pixel's nine candidate sites, f1 <= f2, as std::hypot gives them.
// Only the two least and any within a relative 1e-9 of the second (by squared distance)
// can be among the two smallest hypot values: the squared distance is within a few units
// in the last place of the exact one, hypot within one, so a site beyond that margin has a
// strictly larger hypot than both of them. Those few are measured with hypot and taken in
// order, so f1 and f2 are exactly those of measuring all nine.
void nearestTwo(const double* sx, const double* sy, double px, double py, double& f1, double& f2) noexcept {
    double dx[9], dy[9], q[9];
    for (int i = 0; i < 9; ++i) {
        dx[i] = px - sx[i], dy[i] = py - sy[i];
        q[i] = dx[i] * dx[i] + dy[i] * dy[i];
    }
    // q1 and q2 end as the two smallest squared distances.
    double q1 = 1e300, q2 = 1e300;
    for (int i = 0; i < 9; ++i) {
        if (q[i] < q1) q2 = q1, q1 = q[i];
        else if (q[i] < q2) q2 = q[i];
    }
    const double limit = q2 * (1 + 1e-9);
    f1 = 1e30, f2 = 1e30;
    for (int i = 0; i < 9; ++i) {
        if (q[i] > limit) continue;
        const double d = std::hypot(dx[i], dy[i]);
        if (d < f1) f2 = f1, f1 = d;
        else if (d < f2) f2 = d;
    }
}

}  // namespace

bool crackle(const View8& image, int32_t width, int32_t size, bool raised) {
    return guarded(image, [&] {
        // The cell side runs from 8 (size 0) to 508 (size 1000).
        const int32_t cell = 8 + std::clamp(size, 0, 1000) / 2;
        // The crack width is limited to 1..5 pixels.
        const double crack = 1 + std::clamp(width, 0, 4);
        const int32_t nc = colourCount(image);
        // Sites of cell columns -1 .. cols on three cell rows, for each band.
        const int32_t cols = image.width / cell + 1, stride = cols + 2;
        const int bands = bandsFor(int64_t{image.width} * image.height, image.height);
        std::vector<double> sites(static_cast<size_t>(bands) * 6 * stride);
        runRowBands(RowBands{image.height, 1, bands}, [&](int band, int32_t first, int32_t last) {
            double* sx = &sites[static_cast<size_t>(band) * 6 * stride];
            double* sy = sx + 3 * stride;
            // No real cell row equals INT32_MIN, so the first row of every band loads its sites.
            int32_t loaded = INT32_MIN;  // the cell row the sites are for
            for (int32_t y = first; y < last; ++y) {
                const int32_t gy = y / cell;
                if (gy != loaded) {
                    loaded = gy;
                    for (int32_t j = 0; j < 3; ++j)
                        for (int32_t g = -1; g <= cols; ++g) {
                            const int32_t gx = g, gyj = gy + j - 1;
                            // A site depends only on its cell's coordinates, so every band
                            // computes the same site for a shared cell. Its x and y take noise
                            // indices k x 2 and k x 2 + 1.
                            const uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(gyj)) << 32) |
                                               static_cast<uint32_t>(gx);
                            sx[j * stride + g + 1] = (gx + noiseUniform(kSeed, k * 2)) * cell;
                            sy[j * stride + g + 1] = (gyj + noiseUniform(kSeed, k * 2 + 1)) * cell;
                        }
                }
                uint8_t* p = image.row(y);
                for (int32_t x = 0; x < image.width; ++x, p += image.bytesPerPixel) {
                    const int32_t gx = x / cell;
                    double nx[9], ny[9];
                    for (int32_t j = 0; j < 3; ++j)
                        for (int32_t i = 0; i < 3; ++i) {
                            // With the +1 offset in the table, i = 0..2 reads cells gx - 1 .. gx +
                            // 1.
                            nx[j * 3 + i] = sx[j * stride + gx + i];
                            ny[j * 3 + i] = sy[j * stride + gx + i];
                        }
                    double f1, f2;
                    nearestTwo(nx, ny, x + 0.5, y + 0.5, f1, f2);
                    // (f2 - f1) / 2 is the distance to the nearest cell border.
                    const double border = (f2 - f1) * 0.5;
                    // The crack darkens from 0.25 at the border to 1 at half the crack width.
                    // Example: crack 3 with border 0.75 gives 0.25 + 0.75 x 0.5 = 0.625.
                    float shade = border < crack * 0.5 ? float(0.25 + 0.75 * border / (crack * 0.5)) : 1.f;
                    // Raised mode shades a further 0.8 at the border up to 1 at half a cell
                    // inward.
                    if (raised) shade *= float(0.8 + 0.2 * std::min(border / (cell * 0.5), 1.0));
                    for (int32_t c = 0; c < nc; ++c) p[c] = clampByte(p[c] * shade);
                }
            }
        });
    });
}

bool scribble(const View8& image, int32_t style, bool colour, int32_t density) {
    return guarded(image, [&] {
        // Line spacing runs from 2 pixels at density 100 to 12 at density 0.
        const double spacing = 2 + (100 - std::clamp(density, 0, 100)) / 10.0;
        const int32_t bpp = image.bytesPerPixel, nc = colourCount(image);
        auto hatch = [&](double u) {  // 0 on a line's centre, 1 halfway between lines
            // f is the position within one line period, so the result is 0 on a line and 1 halfway
            // between lines.
            const double f = u / spacing - std::floor(u / spacing);
            return std::fabs(f - 0.5) * 2.0;
        };
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                uint8_t* p = image.pixel(x, y);
                const double dark = 1.0 - greyAt(p, bpp) / 255.0;
                // A slow wobble of the pen, the same for a whole line.
                const double jitter = (noiseUniform(kSeed, static_cast<uint64_t>(y / 4) * 131 + x / 16) - 0.5) * 1.5;
                double u1 = x + y + jitter, u2 = x - y + jitter;
                // Style 2 draws horizontal lines and style 3 vertical ones; any other style draws
                // x + y diagonals. Style 1 also adds the other diagonal where darkness exceeds
                // 0.5.
                if (style == 2) u1 = y + jitter;
                if (style == 3) u1 = x + jitter;
                double line = 1.0 - hatch(u1);
                if (style == 1) line = std::max(line, dark > 0.5 ? 1.0 - hatch(u2) : 0.0);
                // A line value never exceeds 1, so a white pixel (dark 0) is never inked, and
                // darker pixels widen the lines.
                const bool inked = line > 1.0 - dark;
                // Pixels on a line keep their colour when colour is set, or turn black otherwise.
                // All other pixels turn white.
                for (int32_t c = 0; c < nc; ++c) p[c] = inked ? (colour ? p[c] : 0) : 255;
            }
    });
}

bool gauzy(const View8& image, double softness, double strength, double glow, int32_t style) {
    return guarded(image, [&] {
        std::vector<uint8_t> blurred = copyOf(image);
        const View8 b = View8::packed(blurred.data(), image.width, image.height, image.bytesPerPixel);
        // Blur sigma runs from 1 to 21. A blur failure is reported as a lack of memory, so the
        // filter returns false.
        if (!gaussianBlur(b, 1.0 + 20.0 * std::clamp(softness, 0.0, 1.0))) throw std::bad_alloc();
        const float k = float(std::clamp(strength, 0.0, 1.0)), lift = float(std::clamp(glow, 0.0, 1.0) * 64.0);
        const int32_t bpp = image.bytesPerPixel, nc = colourCount(image);
        for (int32_t y = 0; y < image.height; ++y) {
            uint8_t* p = image.row(y);
            const uint8_t* q = b.row(y);
            for (int32_t x = 0; x < image.width; ++x, p += bpp, q += bpp)
                for (int32_t c = 0; c < nc; ++c) {
                    const float v = p[c], s = q[c];
                    // Style 0 is a screen blend, style 1 keeps the lighter value, and any other
                    // style averages. The glow then adds up to 64.
                    const float m = style == 0 ? 255.f - (255.f - v) * (255.f - s) / 255.f
                                    : style == 1 ? std::max(v, s)
                                                 : (v + s) * 0.5f;
                    p[c] = clampByte(v + (m - v) * k + lift);
                }
        }
    });
}

bool watercolourTint(const View8& image, double strength, int32_t flags) {
    // A valid 4-byte view returns false unchanged. Invalid views go on to guarded, which also
    // returns false.
    if (image.valid() && image.bytesPerPixel == 4) return false;
    return guarded(image, [&] {
        std::vector<uint8_t> wash = copyOf(image);
        const View8 b = View8::packed(wash.data(), image.width, image.height, image.bytesPerPixel);
        // The wash is a bilateral filter followed by a median. If either one fails, the filter
        // returns false.
        if (!bilateralFilter(b, 4, 60.0) || !medianFilter(b, 2)) throw std::bad_alloc();
        const std::vector<uint8_t> g = [&] {
            std::vector<uint8_t> v(static_cast<size_t>(image.width) * image.height);
            for (int32_t y = 0; y < image.height; ++y)
                for (int32_t x = 0; x < image.width; ++x) v[size_t(y) * image.width + x] = greyAt(b.pixel(x, y), b.bytesPerPixel);
            return v;
        }();
        const float k = float(std::clamp(strength, 0.0, 1.0));
        const int32_t w = image.width, h = image.height, nc = colourCount(image);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                float edge = 0.f;
                if (flags & 1) {
                    const int gx = g[size_t(y) * w + std::min(x + 1, w - 1)] - g[size_t(y) * w + std::max(x - 1, 0)];
                    const int gy = g[size_t(std::min(y + 1, h - 1)) * w + x] - g[size_t(std::max(y - 1, 0)) * w + x];
                    // Central differences, clamped at the image edges and scaled by 1/128, darken
                    // the wash at edges by at most 35%.
                    edge = std::min(std::sqrt(float(gx * gx + gy * gy)) / 128.f, 1.f) * 0.35f;
                }
                const float grain =
                    (flags & 2) ? float(noiseUniform(kSeed, static_cast<uint64_t>(y) * w + x) - 0.5) * 16.f : 0.f;
                uint8_t* p = image.pixel(x, y);
                const uint8_t* q = b.pixel(x, y);
                for (int32_t c = 0; c < nc; ++c) {
                    // Washes are thin: a quarter of the way to the paper, then darkened at edges.
                    const float paint = (q[c] + (255.f - q[c]) * 0.25f) * (1.f - edge) + grain;
                    p[c] = clampByte(p[c] + (paint - p[c]) * k);
                }
            }
    });
}

bool fingerprint(const View8& image, int32_t warp, int32_t period, bool invert) {
    // Only 1-byte grey views are accepted; any other valid view returns false unchanged.
    if (image.valid() && image.bytesPerPixel != 1) return false;
    return guarded(image, [&] {
        // Ring period runs from 3 to 103 pixels, and the bend from 0 to 100 rings at full
        // brightness.
        const double p = 3.0 + std::clamp(period, 0, 100), bend = std::clamp(warp, 0, 1000) / 10.0;
        const double cx = image.width * 0.5, cy = image.height * 0.55;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                uint8_t* q = image.pixel(x, y);
                // Rings squashed vertically like a fingertip's whorl.
                const double r = std::hypot(x - cx, (y - cy) * 1.3);
                // Each pixel's own grey shifts its ring phase, so the image bends the rings: with
                // bend 10 a white pixel moves ten whole rings.
                const double phase = r / p + bend * q[0] / 255.0;
                const double ridge = 0.5 + 0.5 * std::cos(2.0 * 3.14159265358979323846 * phase);
                const double v = invert ? ridge : 1.0 - ridge;
                // Without invert, ridge centres (ridge 1) come out black.
                q[0] = clampByte(float(v * 255.0));
            }
    });
}

}  // namespace orv
