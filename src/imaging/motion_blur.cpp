#include "imaging/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/row_bands.h"
#include "imaging/scratch_plane.h"

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;


int32_t sampleCount(double pathPixels, int32_t density) noexcept {
    const double d = 1.0 + std::clamp(density, 0, 100) / 100.0;
    const double n = std::ceil(std::max(pathPixels, 0.0) * d) + 1;
    return static_cast<int32_t>(std::min(n, 256.0));
}

// A straight streak: every pixel takes the same n offsets, so each offset is added to whole
// rows at once (one bilinear weight set per offset and row, a loop the compiler
// vectorises) from a copy whose rows are padded with repeated edge pixels wide enough that
// no offset leaves them; rows above and below the image repeat the edge rows by index.
// An offset that reaches past the far side of the image reads only edge pixels there, so
// the horizontal offset is limited to one pixel beyond the width (both taps then hold the
// same edge pixel, whatever the fraction): the padding, and the memory, stay within three
// image widths however long the streak.
void linearStreak(const View8& image, const uint8_t* src, double ux, double uy, double len, int32_t n) {
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    const int32_t reach = static_cast<int32_t>(std::ceil(len * 0.5)) + 2;
    const int32_t m = std::min(reach, w + 2);
    const int32_t pw = w + 2 * m;
    const size_t prb = static_cast<size_t>(pw) * bpp, rb = static_cast<size_t>(w) * bpp;
    const ScratchPlane<uint8_t> pad(prb * static_cast<size_t>(h));
    for (int32_t py = 0; py < h; ++py) {
        const uint8_t* s = src + rb * static_cast<size_t>(py);
        uint8_t* d = &pad[prb * py];
        for (int32_t px = 0; px < pw; ++px) std::memcpy(d + size_t(px) * bpp, s + size_t(std::clamp(px - m, 0, w - 1)) * bpp, bpp);
    }
    auto padRow = [&](int32_t y) { return &pad[prb * static_cast<size_t>(std::clamp(y, 0, h - 1))]; };
    std::vector<float> acc(rb);
    const float inv = 1.f / n;
    for (int32_t y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int32_t i = 0; i < n; ++i) {
            const double t = n == 1 ? 0 : (double(i) / (n - 1) - 0.5) * len;
            const double ox = ux * t, oy = uy * t;
            const int32_t x0 = static_cast<int32_t>(std::floor(ox)), y0 = static_cast<int32_t>(std::floor(oy));
            const float fx = static_cast<float>(ox - x0), fy = static_cast<float>(oy - y0);
            const int32_t xs = std::clamp(x0, -(w + 1), w);
            const uint8_t* r0 = padRow(y + y0) + static_cast<size_t>(m + xs) * bpp;
            const uint8_t* r1 = padRow(y + y0 + 1) + static_cast<size_t>(m + xs) * bpp;
            float* a = acc.data();
            for (size_t j = 0; j < rb; ++j) {
                const float top = r0[j] + (r0[j + bpp] - r0[j]) * fx, bottom = r1[j] + (r1[j + bpp] - r1[j]) * fx;
                a[j] += top + (bottom - top) * fy;
            }
        }
        uint8_t* out = image.row(y);
        for (size_t j = 0; j < rb; ++j) out[j] = static_cast<uint8_t>(acc[j] * inv + 0.5f);
    }
}

// Bilinear sample of a float image of BPP channels at (x, y), clamped to its edges, added
// to acc.
template <int BPP>
inline void addSample(const float* in, int32_t w, int32_t h, double x, double y, float* acc) noexcept {
    x = std::clamp(x, 0.0, double(w - 1));
    y = std::clamp(y, 0.0, double(h - 1));
    const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
    const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    const float *a = &in[(size_t(y0) * w + x0) * BPP], *b = &in[(size_t(y0) * w + x1) * BPP];
    const float *c = &in[(size_t(y1) * w + x0) * BPP], *d = &in[(size_t(y1) * w + x1) * BPP];
    for (int32_t k = 0; k < BPP; ++k) {
        const float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
        acc[k] += top + (bottom - top) * fy;
    }
}

// One halving pass over rows [first, last). The source positions are the same double
// expressions a per-pixel evaluation gives, cx + dx c1 + dy s1 and so on, with the
// products depending on one coordinate only (and their sums with the centre) taken from
// per-column tables: the same operations in the same order, so the same positions.
template <int BPP>
void sweptRows(const float* in, float* out, int32_t w, int32_t h, bool spin, double c1, double s1, double k,
               const double* colA, const double* colB, const double* colC, int32_t first, int32_t last) noexcept {
    const double cy = (h - 1) * 0.5;
    for (int32_t y = first; y < last; ++y) {
        const double dy = y - cy;
        const float* p = &in[size_t(y) * w * BPP];
        float* o = &out[size_t(y) * w * BPP];
        if (spin) {
            // colA: cx + dx c1, colB: cy - dx s1, colC: cy + dx s1.
            const double ys = dy * s1, yc = dy * c1;
            for (int32_t x = 0; x < w; ++x, o += BPP) {
                float acc[BPP] = {};
                addSample<BPP>(in, w, h, colA[x] + ys, colB[x] + yc, acc);
                addSample<BPP>(in, w, h, colA[x] - ys, colC[x] + yc, acc);
                for (int32_t c = 0; c < BPP; ++c) o[c] = acc[c] * 0.5f;
            }
        } else {
            // colA: cx + dx k.
            const double sy = cy + dy * k;
            for (int32_t x = 0; x < w; ++x, p += BPP, o += BPP) {
                float acc[BPP];
                for (int32_t c = 0; c < BPP; ++c) acc[c] = p[c];
                addSample<BPP>(in, w, h, colA[x], sy, acc);
                for (int32_t c = 0; c < BPP; ++c) o[c] = acc[c] * 0.5f;
            }
        }
    }
}

// Spins and zooms in halving passes over a float copy: pass j averages each pixel with the
// image turned by sweep / 2^(j + 1) (a spin: half of it each way) or scaled toward the
// centre by exp(-sweep / 2^(j + 1)) (a zoom: one-sided). After P passes every pixel holds
// the mean of 2^P evenly spread samples, for two bilinear reads a pass instead of one read
// per sample. Each pass runs its rows in bands.
void sweptStreak(const View8& image, bool spin, double sweep, int32_t passes) {
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    const size_t rb = static_cast<size_t>(w) * bpp;
    // Both planes are written whole before they are read (the image is read only here).
    const ScratchPlane<float> planeA(rb * h), planeB(rb * h);
    float *in = planeA.get(), *out = planeB.get();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* s = image.row(y);
        float* d = &in[rb * y];
        for (size_t j = 0; j < rb; ++j) d[j] = s[j];
    }
    std::vector<double> cols(static_cast<size_t>(w) * 3);
    double *colA = cols.data(), *colB = colA + w, *colC = colB + w;
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    const int bands = bandsFor(int64_t{w} * h * 4, h);
    for (int32_t pass = 0; pass < passes; ++pass) {
        const double share = sweep / double(2 << pass);
        const double c1 = std::cos(share / 2), s1 = std::sin(share / 2), k = std::exp(-share);
        for (int32_t x = 0; x < w; ++x) {
            const double dx = x - cx;
            if (spin) colA[x] = cx + dx * c1, colB[x] = cy - dx * s1, colC[x] = cy + dx * s1;
            else colA[x] = cx + dx * k;
        }
        const float* from = in;
        float* to = out;
        runRowBands(RowBands{h, 1, bands}, [&](int, int32_t first, int32_t last) {
            switch (bpp) {
                case 1: sweptRows<1>(from, to, w, h, spin, c1, s1, k, colA, colB, colC, first, last); break;
                case 3: sweptRows<3>(from, to, w, h, spin, c1, s1, k, colA, colB, colC, first, last); break;
                default: sweptRows<4>(from, to, w, h, spin, c1, s1, k, colA, colB, colC, first, last); break;
            }
        });
        std::swap(in, out);
    }
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* o = image.row(y);
        const float* p = &in[rb * y];
        for (size_t j = 0; j < rb; ++j) o[j] = static_cast<uint8_t>(p[j] + 0.5f);
    }
}

}  // namespace

bool streakBlur(const View8& image, StreakKind kind, double angle, double length, int32_t density) {
    if (!image.valid()) return false;
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(angle)) return true;
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    const size_t rb = static_cast<size_t>(w) * bpp;
    const double len = std::min(length, 4.0 * std::max(w, h));
    const double ux = std::cos(angle * kPi / 180), uy = -std::sin(angle * kPi / 180);
    if (kind == StreakKind::Linear) {
        try {
            const ScratchPlane<uint8_t> src(rb * h);
            for (int32_t y = 0; y < h; ++y) std::memcpy(&src[rb * y], image.row(y), rb);
            linearStreak(image, src.get(), ux, uy, len, sampleCount(len, density));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    try {
        // Spins sweep the arc; zooms scale from 1 down to 1 - f (f at most 0.99), evenly in
        // their logarithm.
        const int32_t passes = 5 + std::clamp(density, 0, 100) / 50;
        if (kind == StreakKind::Radial) sweptStreak(image, true, std::min(len, 360.0) * kPi / 180, passes);
        else sweptStreak(image, false, -std::log(1.0 - std::min(len, 99.0) / 100), passes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace orv
