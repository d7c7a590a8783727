/*
 * Scales an 8-bit view to another size with separable filter kernels. For each axis, axisTaps
 * turns a kernel into a fixed number of normalised weights per output position. Each position's
 * taps start at a source index chosen so that all of them lie inside the source. runBand then
 * builds output rows. Each needed source row is resampled horizontally once into a small ring of
 * float rows, and each output row is the weighted sum of ring rows, rounded back to bytes.
 * resampleCorner lets the output be the top-left part of a larger virtual output, builds taps only
 * for that part, and gives each row band its own scratch.
 */
#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "core/buffer.h"
#include "core/row_bands.h"

namespace orv {

namespace {

constexpr double kPi = 3.14159265358979323846;

double sinc(double x) noexcept {
    // Normalised sinc, sin(πx)/(πx), with the removable point at 0 set to 1.
    if (x == 0.0) return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

// Cubic convolution with parameter a, support 2.
double cubicConvolution(double x, double a) noexcept {
    x = std::fabs(x);
    // Both branches give 0 at x = 1 and x = 2, and the first gives 1 at 0, so the kernel passes
    // through the samples for any a. a shapes the lobe between 1 and 2.
    if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    if (x < 2.0) return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
    return 0.0;
}

// Mitchell-Netravali cubic with B = C = 1/3.
double mitchell(double x) noexcept {
    // At 0 this gives (6 - 2B)/6 ≈ 0.889 rather than 1, so the kernel blurs slightly instead of
    // passing through the samples. axisTaps still restores unit sum.
    constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6.0;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

// support is measured in source pixels at unit scale. f need not integrate to 1, because axisTaps
// divides each position's weights by their sum.
struct KernelRow {
    double support;
    bool interpolating;  // support kept when shrinking
    double (*f)(double);
};

// One row per kernel, in ResampleKernel order (Nearest and Area are handled apart).
const KernelRow& kernelRow(ResampleKernel k) noexcept {
    // Indexed by the kernel's numeric value, so the rows must stay in enum order. The third and
    // sixth rows share the linear function, and the fourth and twelfth share the a = -0.75 cubic.
    // Each pair differs only in whether the kernel widens when shrinking.
    static const KernelRow rows[] = {
        {0.5, true, [](double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }},  // Nearest (unused)
        {0.5, false, [](double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }},  // Area (unused)
        {1.0, true, [](double x) { return std::max(0.0, 1.0 - std::fabs(x)); }},
        {2.0, true, [](double x) { return cubicConvolution(x, -0.75); }},
        {0.5, false, [](double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }},
        {1.0, false, [](double x) { return std::max(0.0, 1.0 - std::fabs(x)); }},
        {1.0, false, [](double x) { return std::fabs(x) < 1.0 ? sinc(x) * (0.54 + 0.46 * std::cos(kPi * x)) : 0.0; }},
        {1.25, false, [](double x) { return std::fabs(x) < 1.25 ? std::exp(-2.0 * x * x) * std::sqrt(2.0 / kPi) : 0.0; }},
        {1.5, false,
         [](double x) {
             x = std::fabs(x);
             if (x < 0.5) return 0.75 - x * x;
             if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
             return 0.0;
         }},
        {2.0, false,
         [](double x) {
             x = std::fabs(x);
             if (x < 1.0) return (0.5 * x - 1.0) * x * x + 2.0 / 3.0;
             if (x < 2.0) return (2.0 - x) * (2.0 - x) * (2.0 - x) / 6.0;
             return 0.0;
         }},
        {2.0, false, [](double x) { return cubicConvolution(x, -1.0); }},
        {2.0, false, [](double x) { return cubicConvolution(x, -0.75); }},
        {3.0, false, [](double x) { return std::fabs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }},
        {2.0, false, mitchell},
        {4.0, false, [](double x) { return std::fabs(x) < 4.0 ? sinc(x) : 0.0; }},
        {1.0, false,
         [](double x) {
             x = std::fabs(x);
             return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
         }},
        {1.0, false, [](double x) { return std::fabs(x) < 1.0 ? sinc(x) * (0.5 + 0.5 * std::cos(kPi * x)) : 0.0; }},
        {2.0, false, [](double x) { return cubicConvolution(x, -0.5); }},
    };
    return rows[static_cast<size_t>(k)];
}

struct KernelName {
    const char* name;
    ResampleKernel kernel;
};
// Lookup is an exact, case-sensitive strcmp, so the order of this list does not matter.
constexpr KernelName kKernelNames[] = {
    {"Area Average", ResampleKernel::Area},     {"Nearest Neighbor", ResampleKernel::Nearest},
    {"Bilinear", ResampleKernel::Bilinear},     {"Bicubic", ResampleKernel::Bicubic},
    {"Box", ResampleKernel::Box},               {"Triangle", ResampleKernel::Triangle},
    {"Hamming", ResampleKernel::Hamming},       {"Gaussian", ResampleKernel::Gaussian},
    {"Bell", ResampleKernel::Bell},             {"B-Spline", ResampleKernel::BSpline},
    {"Cubic 1", ResampleKernel::Cubic1},        {"Cubic 2", ResampleKernel::Cubic2},
    {"Lanczos3", ResampleKernel::Lanczos3},     {"Mitchell", ResampleKernel::Mitchell},
    {"Sinc", ResampleKernel::Sinc},             {"Hermite", ResampleKernel::Hermite},
    {"Hanning", ResampleKernel::Hanning},       {"Catrom", ResampleKernel::Catrom},
};

// The taps of one axis: every output position reads n consecutive source samples from
// first[i], with weights w[i * n ..] (zero-padded), all inside the source.
struct AxisTaps {
    int32_t n = 0;
    std::vector<int32_t> first;
    std::vector<float> w;
};

// Weights of one output position over source indices lo .. lo + size - 1 (edges folded in).
struct Spread {
    int32_t lo = 0;
    std::vector<double> w;
};

Spread spreadFor(int32_t srcLen, int32_t i, double scale, ResampleKernel k) {
    Spread s;
    // [a, b) is the output pixel's footprint in source coordinates.
    const double a = i * scale, b = (i + 1) * scale;
    if (k == ResampleKernel::Nearest) {
        // Picks the source pixel under the output pixel's centre. With scale 2.5 and i = 1, the
        // centre is 3.75 and the index is 3.
        s.lo = std::min(static_cast<int32_t>((i + 0.5) * scale), srcLen - 1);
        s.w.assign(1, 1.0);
        return s;
    }
    if (k == ResampleKernel::Area) {
        // Exact footprint [a, b) of the output pixel; each source pixel weighs its overlap.
        const int32_t first = std::min(static_cast<int32_t>(a), srcLen - 1);
        // ceil(b) - 1 is the last pixel the footprint touches; keeping last ≥ first guarantees at
        // least one weight. With scale 2.5 and i = 1, [2.5, 5) overlaps pixels 2, 3 and 4 by 0.5,
        // 1 and 1, which normalise to 0.2, 0.4 and 0.4.
        const int32_t last = std::max(first, std::min(srcLen - 1, static_cast<int32_t>(std::ceil(b)) - 1));
        s.lo = first;
        for (int32_t j = first; j <= last; ++j) s.w.push_back(std::max(0.0, std::min(b, j + 1.0) - std::max(a, double(j))));
        return s;
    }
    const KernelRow& row = kernelRow(k);
    // Non-interpolating kernels are stretched by the shrink factor. Shrinking by 4 widens a
    // support-1 triangle to 4 source pixels, so it averages the whole footprint. Enlarging keeps
    // fscale at 1.
    const double fscale = row.interpolating ? 1.0 : std::max(scale, 1.0);
    const double centre = (i + 0.5) * scale, support = row.support * fscale;
    // Reaching half a pixel beyond the support on each side covers every sample centre the kernel
    // can touch.
    const int32_t from = static_cast<int32_t>(std::floor(centre - support - 0.5));
    const int32_t to = static_cast<int32_t>(std::ceil(centre + support + 0.5));
    const int32_t lo = std::clamp(from, 0, srcLen - 1), hi = std::clamp(to, 0, srcLen - 1);
    s.lo = lo;
    s.w.assign(static_cast<size_t>(hi - lo + 1), 0.0);
    // Positions past an edge are clamped to the edge sample and their weights are added to it, so
    // the border pixel stands in for the missing ones. Example with support 1, scale 0.5, srcLen 4
    // and i = 3: centre 1.75 gives weights 0, 0.75, 0.25, 0 over pixels 0..3.
    for (int32_t j = from; j <= to; ++j) s.w[static_cast<size_t>(std::clamp(j, 0, srcLen - 1) - lo)] += row.f((j + 0.5 - centre) / fscale);
    return s;
}

// The taps of output positions 0 .. count - 1 of an axis dstLen long. The tap count n is the
// widest of those positions only; the extra taps of a wider count would carry weight 0 and
// add nothing.
AxisTaps axisTaps(int32_t srcLen, int32_t dstLen, int32_t count, ResampleKernel k) {
    // This is source pixels per output pixel: above 1 shrinks and below 1 enlarges.
    const double scale = double(srcLen) / dstLen;
    std::vector<Spread> spreads(static_cast<size_t>(count));
    AxisTaps t;
    for (int32_t i = 0; i < count; ++i) {
        Spread& s = spreads[static_cast<size_t>(i)];
        s = spreadFor(srcLen, i, scale, k);
        // Trim zero weights at both ends, then normalise to sum 1.
        size_t b = 0, e = s.w.size();
        while (b + 1 < e && s.w[b] == 0.0) ++b;
        while (e > b + 1 && s.w[e - 1] == 0.0) --e;
        // The example above trims to 0.75, 0.25, with lo moved from 0 to 1. At least one weight is
        // always kept.
        s.w = std::vector<double>(s.w.begin() + static_cast<ptrdiff_t>(b), s.w.begin() + static_cast<ptrdiff_t>(e));
        s.lo += static_cast<int32_t>(b);
        double sum = 0.0;
        for (double v : s.w) sum += v;
        if (std::fabs(sum) < 1e-12) {
            // No weight reaches a sample (cannot happen for these kernels): take the nearest.
            s.lo = std::min(static_cast<int32_t>((i + 0.5) * scale), srcLen - 1);
            s.w.assign(1, 1.0);
            sum = 1.0;
        }
        for (double& v : s.w) v /= sum;
        t.n = std::max(t.n, static_cast<int32_t>(s.w.size()));
    }
    // n never exceeds the source length, so srcLen - n below cannot be negative.
    t.n = std::min(t.n, srcLen);
    t.first.resize(static_cast<size_t>(count));
    t.w.assign(static_cast<size_t>(count) * static_cast<size_t>(t.n), 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        const Spread& s = spreads[static_cast<size_t>(i)];
        // Shifts the window left when it would run past the source end and places the weights at
        // an offset inside it. srcLen 4, n 2 and a single weight at pixel 3 give first 2, with the
        // weight in tap 1.
        const int32_t first = std::max(0, std::min(s.lo, srcLen - t.n));
        t.first[static_cast<size_t>(i)] = first;
        float* w = &t.w[static_cast<size_t>(i) * static_cast<size_t>(t.n)];
        for (size_t j = 0; j < s.w.size(); ++j) w[static_cast<size_t>(s.lo - first) + j] = static_cast<float>(s.w[j]);
    }
    return t;
}

// Per-band scratch: a ring of horizontally resampled source rows, the source row as floats
// and the vertical accumulator.
struct BandScratch {
    // ring holds ty.n horizontally resampled rows of dst.width × C floats. ringRow names the
    // source row held in each slot, or -1 for none.
    std::vector<float> ring, srcRow, acc;
    std::vector<int32_t> ringRow;
};

template <int C>
void horizontalRow(const uint8_t* src, int32_t srcW, const AxisTaps& tx, int32_t dstW, float* srcF, float* out) {
    for (size_t i = 0; i < static_cast<size_t>(srcW) * C; ++i) srcF[i] = src[i];
    const int32_t n = tx.n;
    const float* w = tx.w.data();
    for (int32_t x = 0; x < dstW; ++x, w += n) {
        const float* s = srcF + static_cast<size_t>(tx.first[static_cast<size_t>(x)]) * C;
        float acc[C] = {};
        for (int32_t k = 0; k < n; ++k, s += C)
            for (int c = 0; c < C; ++c) acc[c] += w[k] * s[c];
        // Sums are left unclamped and unrounded here; rounding happens once, after the vertical
        // pass.
        for (int c = 0; c < C; ++c) out[static_cast<size_t>(x) * C + c] = acc[c];
    }
}

template <int C>
void runBand(const View8& src, const View8& dst, const AxisTaps& tx, const AxisTaps& ty, BandScratch& sc, int32_t y0,
             int32_t y1) {
    const size_t rowLen = static_cast<size_t>(dst.width) * C;
    const int32_t ny = ty.n;
    // Without this reset, the zeros that resize leaves in ringRow would pass for source row 0, and
    // that row would never be computed.
    std::fill(sc.ringRow.begin(), sc.ringRow.end(), -1);
    for (int32_t y = y0; y < y1; ++y) {
        const int32_t first = ty.first[static_cast<size_t>(y)];
        const float* wy = &ty.w[static_cast<size_t>(y) * static_cast<size_t>(ny)];
        float* acc = sc.acc.data();
        std::fill(acc, acc + rowLen, 0.0f);
        for (int32_t k = 0; k < ny; ++k) {
            const int32_t s = first + k;
            // The ny rows first .. first + ny - 1 are consecutive, so they fall into ny distinct
            // slots and none evicts another within one output row. When the window slides down by
            // one row, only the new row is computed.
            const size_t slot = static_cast<size_t>(s % ny);
            float* r = &sc.ring[slot * rowLen];
            if (sc.ringRow[slot] != s) {
                horizontalRow<C>(src.row(s), src.width, tx, dst.width, sc.srcRow.data(), r);
                sc.ringRow[slot] = s;
            }
            const float wk = wy[k];
            // Zero-padded taps add nothing. Their rows are still cached above for later output
            // rows.
            if (wk == 0.0f) continue;
            for (size_t i = 0; i < rowLen; ++i) acc[i] += wk * r[i];
        }
        uint8_t* d = dst.row(y);
        // Clamps, then adds 0.5 before the truncating cast to round to nearest, so 127.6 becomes
        // 128.
        for (size_t i = 0; i < rowLen; ++i) d[i] = static_cast<uint8_t>(std::clamp(acc[i], 0.0f, 255.0f) + 0.5f);
    }
}

}  // namespace

std::optional<ResampleKernel> resampleKernelByName(const char* name) noexcept {
    if (!name) return std::nullopt;
    for (const KernelName& k : kKernelNames)
        if (std::strcmp(k.name, name) == 0) return k.kernel;
    return std::nullopt;
}

bool resample(const View8& src, const View8& dst, ResampleKernel kernel) {
    // The output covers the whole target size, so the full size is dst's own.
    return resampleCorner(src, dst.width, dst.height, dst, kernel);
}

bool resampleCorner(const View8& src, int32_t fullWidth, int32_t fullHeight, const View8& dst, ResampleKernel kernel) {
    if (!src.valid() || !dst.valid() || src.bytesPerPixel != dst.bytesPerPixel) return false;
    // dst is the top-left dst.width × dst.height corner of a fullWidth × fullHeight result. The
    // scale comes from the full size, while taps are built only for the corner's positions.
    if (fullWidth < dst.width || fullHeight < dst.height) return false;
    const int C = src.bytesPerPixel;
    AxisTaps tx, ty;
    std::vector<BandScratch> bands;
    RowBands split{dst.height, 1, bandsFor(int64_t{dst.width} * dst.height, dst.height)};
    try {
        tx = axisTaps(src.width, fullWidth, dst.width, kernel);
        ty = axisTaps(src.height, fullHeight, dst.height, kernel);
        const size_t rowLen = checkedSize(dst.width, C);
        // There is one scratch per band, and at least one, so bands never share a ring or an
        // accumulator. All allocation happens inside the try, so an out-of-memory error returns
        // false before dst is written.
        bands.resize(static_cast<size_t>(std::max(split.count, 1)));
        for (BandScratch& b : bands) {
            b.ring.resize(checkedSize(static_cast<long long>(rowLen), ty.n));
            b.srcRow.resize(checkedSize(src.width, C));
            b.acc.resize(rowLen);
            b.ringRow.resize(static_cast<size_t>(ty.n));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    runRowBands(split, [&](int band, int32_t y0, int32_t y1) {
        BandScratch& sc = bands[static_cast<size_t>(band)];
        // Any bytesPerPixel other than 4 or 3 takes the one-channel path.
        if (C == 4) runBand<4>(src, dst, tx, ty, sc, y0, y1);
        else if (C == 3) runBand<3>(src, dst, tx, ty, sc, y0, y1);
        else runBand<1>(src, dst, tx, ty, sc, y0, y1);
    });
    return true;
}

}  // namespace orv
