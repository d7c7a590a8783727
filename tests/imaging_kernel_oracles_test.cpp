// Faster kernels against their literal versions: Crackle, Oil Paint and the streak blurs
// are each written here as plainly as their formula reads (per pixel, in the
// kernel's own order of floating-point operations) and the engine's kernel must give the
// same bytes on random images of every pixel form (Oil Paint on every instruction-set path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "cpu_paths.h"
#include "imaging/artistic.h"
#include "imaging/grey.h"
#include "imaging/motion_blur.h"
#include "imaging/noise.h"

using namespace orv;

namespace {

// A packed test image of w × h pixels with bpp bytes each, whose contents depend only on the seed.
struct Img {
    int32_t w, h, bpp;
    std::vector<uint8_t> px;
    Img(int32_t w_, int32_t h_, int32_t bpp_, uint32_t seed) : w(w_), h(h_), bpp(bpp_), px(size_t(w_) * h_ * bpp_) {
        // Smooth ramps with noise: large areas of one brightness class, as in a photograph.
        std::mt19937 rng(seed);
        // Channel c of pixel (x, y) is (3x + (c + 1)y) mod 256 plus noise in -10..10, clamped to
        // 0..255. For example, x = 10, y = 2, c = 0 gives 32, then the noise is added.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                for (int32_t c = 0; c < bpp; ++c)
                    px[(size_t(y) * w + x) * bpp + c] =
                        uint8_t(std::clamp(int((x * 3 + y * (c + 1)) % 256) + int(rng() % 21) - 10, 0, 255));
    }
    // A packed view has a row stride of w × bpp bytes, with no padding between rows.
    View8 view() { return View8::packed(px.data(), w, h, bpp); }
};

// The literal crackle draws its site positions from noiseUniform with this seed.
constexpr uint32_t kSeed = 0x5EED1u;
// For 4-byte pixels only the three colour bytes are changed and alpha is left alone. For 1- and
// 3-byte pixels every byte is changed.
int32_t colourCount(int32_t bpp) { return bpp == 4 ? 3 : bpp; }
// One-byte pixels are their own grey. Otherwise greyOf is applied to the first three bytes.
uint8_t greyAt(const uint8_t* p, int32_t bpp) { return bpp == 1 ? p[0] : greyOf(p[0], p[1], p[2]); }
// The value is clamped to 0..255 and rounded half up. For example, 254.6 becomes 255.1, which
// truncates to 255. Negative values give 0.
uint8_t clampByte(float v) { return static_cast<uint8_t>(v < 0.f ? 0.f : v > 255.f ? 255.f : v + 0.5f); }

// Crackle: per pixel, the two nearest of the nine sites around its cell.
void crackleLiteral(Img& im, int32_t width, int32_t size, bool raised) {
    // For example, size 40 gives a cell of 28. Size -3 clamps to 0 and gives 8, and size 500 gives
    // 258.
    const int32_t cell = 8 + std::clamp(size, 0, 1000) / 2;
    // Width 0..4 maps to a crack of 1..5, so width 9 is treated as 4.
    const double crack = 1 + std::clamp(width, 0, 4);
    auto site = [&](int32_t gx, int32_t gy, double& sx, double& sy) {
        // gy goes in the high 32 bits and gx in the low 32 bits. Both pass through uint32, so the
        // negative cell -1 becomes 0xFFFFFFFF and still gets its own key.
        const uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(gy)) << 32) | static_cast<uint32_t>(gx);
        // Each site takes two separate draws, at keys k * 2 and k * 2 + 1, which place it
        // somewhere inside its own cell.
        sx = (gx + noiseUniform(kSeed, k * 2)) * cell;
        sy = (gy + noiseUniform(kSeed, k * 2 + 1)) * cell;
    };
    for (int32_t y = 0; y < im.h; ++y)
        for (int32_t x = 0; x < im.w; ++x) {
            // x and y are never negative, so integer division gives the pixel's cell directly.
            const int32_t gx = x / cell, gy = y / cell;
            double f1 = 1e30, f2 = 1e30;
            // The pixel's cell and its eight neighbours are searched, keeping the nearest site
            // distance f1 and the second nearest f2, both measured from the pixel centre.
            for (int32_t j = -1; j <= 1; ++j)
                for (int32_t i = -1; i <= 1; ++i) {
                    double sx, sy;
                    site(gx + i, gy + j, sx, sy);
                    const double d = std::hypot(x + 0.5 - sx, y + 0.5 - sy);
                    // When a new nearest site is found, the old f1 moves down to become f2.
                    if (d < f1) f2 = f1, f1 = d;
                    else if (d < f2) f2 = d;
                }
            // border is half the gap between the two nearest distances. It is 0 on the line
            // halfway between two sites.
            const double border = (f2 - f1) * 0.5;
            // The shade rises from 0.25 at border 0 to 1 at half the crack width. For example,
            // with crack 3 and border 0.75, the shade is 0.25 + 0.75 × 0.5 = 0.625.
            float shade = border < crack * 0.5 ? float(0.25 + 0.75 * border / (crack * 0.5)) : 1.f;
            // In raised mode the shade is multiplied by a factor from 0.8 to 1 that grows with
            // border and reaches 1 at half a cell from the crack.
            if (raised) shade *= float(0.8 + 0.2 * std::min(border / (cell * 0.5), 1.0));
            uint8_t* p = &im.px[(size_t(y) * im.w + x) * im.bpp];
            for (int32_t c = 0; c < colourCount(im.bpp); ++c) p[c] = clampByte(p[c] * shade);
        }
}

// Oil paint: per pixel, a fresh histogram of the brush; the first most common class wins.
void oilPaintLiteral(Img& im, int32_t radius, int32_t levels, int32_t flags) {
    // Radius 30 clamps to 20, and levels 999 clamps to 256 bins.
    const int32_t r = std::clamp(radius, 1, 20), bins = std::clamp(levels, 2, 256);
    const bool round = flags & 1, soft = flags & 2;
    const int32_t w = im.w, h = im.h, bpp = im.bpp, nc = colourCount(bpp);
    // Reads come from this copy, so pixels already painted never feed the brushes of later pixels.
    const std::vector<uint8_t> src = im.px;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Each bin has 3 sums even for grey images, where only the first slot is used.
            std::vector<int32_t> count(bins), sum(size_t(bins) * 3);
            for (int32_t dy = -r; dy <= r; ++dy) {
                // In a round brush, row dy spans half-width floor(sqrt(r² - dy²)). For example, r
                // = 4 and dy = 2 give floor(3.46) = 3.
                const int32_t s = round ? static_cast<int32_t>(std::sqrt(double(r * r - dy * dy))) : r;
                // Rows past the edges repeat the edge row and are counted again. Columns past the
                // edges are left out by the limits of the x loop.
                const int32_t yy = std::clamp(y + dy, 0, h - 1);
                for (int32_t xx = std::max(x - s, 0); xx <= std::min(x + s, w - 1); ++xx) {
                    const uint8_t* p = &src[(size_t(yy) * w + xx) * bpp];
                    // For example, grey 255 with 13 bins goes to bin 255 × 13 / 256 = 12.
                    const int32_t b = greyAt(p, bpp) * bins / 256;
                    ++count[b];
                    for (int32_t c = 0; c < nc; ++c) sum[b * 3 + c] += p[c];
                }
            }
            // The strict comparison keeps the lowest bin when several are tied for the highest
            // count.
            int32_t best = 0;
            for (int32_t b = 1; b < bins; ++b)
                if (count[b] > count[best]) best = b;
            // The centre pixel is always counted, so the tallest bin has a count of at least 1 and
            // n is never 0.
            int32_t n = count[best], acc[3] = {sum[best * 3], sum[best * 3 + 1], sum[best * 3 + 2]};
            // Soft mode also adds the two bins next to the winner, when they exist.
            if (soft)
                for (int32_t b : {best - 1, best + 1})
                    if (b >= 0 && b < bins) {
                        n += count[b];
                        for (int32_t c = 0; c < 3; ++c) acc[c] += sum[b * 3 + c];
                    }
            uint8_t* p = &im.px[(size_t(y) * w + x) * bpp];
            // The sum divided by n, rounded half up with integer arithmetic.
            for (int32_t c = 0; c < nc; ++c) p[c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
        }
}

// Straight streak: per pixel the mean of n bilinear samples along the path, edge pixels
// repeated however far the path reaches past the image.
void linearLiteral(Img& im, double angle, double length, int32_t density) {
    constexpr double kPi = 3.14159265358979323846;
    const int32_t w = im.w, h = im.h, bpp = im.bpp;
    // The length is capped at four times the longer side. For example, 1e6 on a 37 × 23 page
    // becomes 148.
    const double len = std::min(length, 4.0 * std::max(w, h));
    // uy is negated because image y grows downward, so angle 90 points up the page.
    const double ux = std::cos(angle * kPi / 180), uy = -std::sin(angle * kPi / 180);
    // For example, length 7 and density 50 give ceil(10.5) + 1 = 12 samples, and length 0.5 with
    // density 0 gives 2. The count never exceeds 256.
    const int32_t n = static_cast<int32_t>(std::min(std::ceil(len * (1.0 + std::clamp(density, 0, 100) / 100.0)) + 1, 256.0));
    const std::vector<uint8_t> src = im.px;
    // Coordinates are clamped, so any sample off the page reads the nearest edge pixel, however
    // far out it falls.
    auto at = [&](int32_t x, int32_t y, int32_t c) {
        return src[(size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * bpp + c];
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < bpp; ++c) {
                float acc = 0.f;
                for (int32_t i = 0; i < n; ++i) {
                    // Samples are spaced evenly from -len/2 to +len/2. n is 1 only when len is 0,
                    // and the guard stops a division by zero in that case.
                    const double t = n == 1 ? 0 : (double(i) / (n - 1) - 0.5) * len;
                    const double ox = ux * t, oy = uy * t;
                    // floor keeps the fractions non-negative. For example, ox = -0.3 gives x0 = -1
                    // and fx = 0.7.
                    const int32_t x0 = static_cast<int32_t>(std::floor(ox)), y0 = static_cast<int32_t>(std::floor(oy));
                    const float fx = static_cast<float>(ox - x0), fy = static_cast<float>(oy - y0);
                    const int32_t a = at(x + x0, y + y0, c), b = at(x + x0 + 1, y + y0, c);
                    const int32_t d = at(x + x0, y + y0 + 1, c), e = at(x + x0 + 1, y + y0 + 1, c);
                    // The interpolation is done in float, in the same order of operations the
                    // kernel uses, so the bytes match exactly.
                    const float top = a + (b - a) * fx, bottom = d + (e - d) * fx;
                    acc += top + (bottom - top) * fy;
                }
                // The sum is multiplied by the float reciprocal of n, not divided by n, and then
                // rounded half up.
                im.px[(size_t(y) * w + x) * bpp + c] = static_cast<uint8_t>(acc * (1.f / n) + 0.5f);
            }
}

// Spin and zoom: halving passes over a float copy, each pixel the mean of itself turned
// both ways (spin) or of itself and its point scaled toward the centre (zoom).
void sweptLiteral(Img& im, bool spin, double length, int32_t density) {
    constexpr double kPi = 3.14159265358979323846;
    const int32_t w = im.w, h = im.h, bpp = im.bpp;
    const double len = std::min(length, 4.0 * std::max(w, h));
    // Density 0..49 gives 5 passes, 50..99 gives 6, and 100 gives 7.
    const int32_t passes = 5 + std::clamp(density, 0, 100) / 50;
    // Spin sweeps up to 360 degrees, in radians. Zoom uses -ln(1 - len/100) with len capped at 99.
    // For example, len 40 gives about 0.511, and the cap gives about 4.6.
    const double sweep = spin ? std::min(len, 360.0) * kPi / 180 : -std::log(1.0 - std::min(len, 99.0) / 100);
    // Passes work on floats, so values are not rounded to bytes until the very end.
    std::vector<float> in(im.px.begin(), im.px.end()), out(in.size());
    // The centre is the middle between pixel centres. A 5-pixel side has its centre at 2.
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    auto sample = [&](double x, double y, float* acc) {
        // Clamped coordinates are non-negative, so the int cast works as floor. x1 and y1 stop at
        // the last row and column.
        x = std::clamp(x, 0.0, double(w - 1));
        y = std::clamp(y, 0.0, double(h - 1));
        const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
        const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        const float *a = &in[(size_t(y0) * w + x0) * bpp], *b = &in[(size_t(y0) * w + x1) * bpp];
        const float *c = &in[(size_t(y1) * w + x0) * bpp], *d = &in[(size_t(y1) * w + x1) * bpp];
        for (int32_t k = 0; k < bpp; ++k) {
            const float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
            acc[k] += top + (bottom - top) * fy;
        }
    };
    for (int32_t pass = 0; pass < passes; ++pass) {
        // 2 << pass equals 2^(pass+1), so the passes cover sweep / 2, sweep / 4, sweep / 8 and so
        // on.
        const double share = sweep / double(2 << pass);
        // Spin turns by half the share in each direction. Zoom scales the offset from the centre
        // by e^(-share).
        const double c1 = std::cos(share / 2), s1 = std::sin(share / 2), k = std::exp(-share);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                float acc[4] = {};
                const double dx = x - cx, dy = y - cy;
                if (spin) {
                    // Points turned by +share/2 and -share/2 about the centre are averaged.
                    sample(cx + dx * c1 + dy * s1, cy - dx * s1 + dy * c1, acc);
                    sample(cx + dx * c1 - dy * s1, cy + dx * s1 + dy * c1, acc);
                } else {
                    const float* p = &in[(size_t(y) * w + x) * bpp];
                    for (int32_t c = 0; c < bpp; ++c) acc[c] = p[c];
                    // Zoom averages the pixel with the point along its line toward the centre.
                    sample(cx + dx * k, cy + dy * k, acc);
                }
                float* o = &out[(size_t(y) * w + x) * bpp];
                // Each output value is half the sum of its two contributions.
                for (int32_t c = 0; c < bpp; ++c) o[c] = acc[c] * 0.5f;
            }
        // After the swap, the next pass reads this pass's output.
        in.swap(out);
    }
    // Every value is a mean of bytes and so stays within 0..255. Adding 0.5 before truncating
    // rounds half up.
    for (size_t j = 0; j < im.px.size(); ++j) im.px[j] = static_cast<uint8_t>(in[j] + 0.5f);
}

// Sizes with odd sides and sides of one; the kernels split pages of 1 << 18 pixels or more
// into row bands, so each test also runs one page that large.
struct Size {
    int32_t w, h;
};
// The sizes include one-pixel sides and odd sides. The largest has 301 × 257 = 77357 pixels, well
// under 1 << 18 = 262144.
constexpr Size kSizes[] = {{1, 1}, {1, 9}, {13, 1}, {37, 23}, {64, 130}, {301, 257}};
// 530 × 501 = 265530 pixels, which crosses the 262144 threshold for splitting into row bands.
constexpr Size kBanded = {530, 501};
// The literal oil paint counts a whole brush per pixel: smaller pages (the last one banded
// at the largest radius).
constexpr Size kBrushSizes[] = {{1, 1}, {1, 9}, {13, 1}, {37, 23}, {50, 71}, {120, 90}};

}  // namespace

TEST(KernelOracles, CrackleEqualsItsLiteralVersion) {
    uint32_t seed = 1;
    // The seed is bumped for every call, so each case uses a different image. literal starts as a
    // copy of fast, so both kernels get identical input.
    auto check = [&](Size s, int32_t bpp, int32_t width, int32_t size, bool raised) {
        Img fast(s.w, s.h, bpp, ++seed), literal = fast;
        ASSERT_TRUE(crackle(fast.view(), width, size, raised));
        crackleLiteral(literal, width, size, raised);
        ASSERT_EQ(fast.px, literal.px) << s.w << "x" << s.h << " bpp " << bpp << " width " << width << " size "
                                       << size << " raised " << raised;
    };
    for (const Size s : kSizes)
        for (int32_t bpp : {1, 3, 4})
            for (const auto& [width, size, raised] : {std::tuple{0, 0, false}, {2, 40, true}, {4, 500, true}, {9, -3, false}})
                check(s, bpp, width, size, raised);
    check(kBanded, 4, 1, 20, true);
}

TEST(KernelOracles, OilPaintEqualsItsLiteralVersion) {
    // The seed is reset inside the lambda, so every instruction-set path sees the same sequence of
    // images.
    orv::testing::onEveryCpuPath([](CpuPath) {
        uint32_t seed = 100;
        for (const Size s : kBrushSizes)
            for (int32_t bpp : {1, 3, 4})
                for (const auto& [radius, levels, flags] :
                     {std::tuple{1, 2, 0}, {4, 32, 1}, {7, 127, 2}, {12, 256, 3}, {30, 999, 3}, {3, 13, 2}}) {
                    Img fast(s.w, s.h, bpp, ++seed), literal = fast;
                    ASSERT_TRUE(oilPaint(fast.view(), radius, levels, flags));
                    oilPaintLiteral(literal, radius, levels, flags);
                    ASSERT_EQ(fast.px, literal.px) << s.w << "x" << s.h << " bpp " << bpp << " radius " << radius
                                                   << " levels " << levels << " flags " << flags;
                }
    });
}

// Lengths from below a pixel to far past the page, where the path reads only edge pixels
// (the literal version takes up to 256 samples per pixel: small pages).
TEST(KernelOracles, StraightStreakEqualsItsLiteralVersion) {
    uint32_t seed = 300;
    for (const Size s : {Size{1, 1}, Size{1, 9}, Size{13, 1}, Size{37, 23}, Size{9, 40}})
        for (int32_t bpp : {1, 3, 4})
            for (const auto& [angle, length, density] :
                 {std::tuple{0.0, 0.5, 0}, {30.0, 7.0, 50}, {-135.0, 60.0, 100}, {90.0, 700.0, 0}, {17.0, 1e6, 20}}) {
                Img fast(s.w, s.h, bpp, ++seed), literal = fast;
                ASSERT_TRUE(streakBlur(fast.view(), StreakKind::Linear, angle, length, density));
                linearLiteral(literal, angle, length, density);
                ASSERT_EQ(fast.px, literal.px) << s.w << "x" << s.h << " bpp " << bpp << " angle " << angle
                                               << " length " << length << " density " << density;
            }
}

TEST(KernelOracles, SpinAndZoomStreaksEqualTheirLiteralVersion) {
    uint32_t seed = 200;
    auto check = [&](Size s, int32_t bpp, bool spin, double length, int32_t density) {
        Img fast(s.w, s.h, bpp, ++seed), literal = fast;
        // The angle is passed as 0, since the literal spin and zoom take no angle.
        ASSERT_TRUE(streakBlur(fast.view(), spin ? StreakKind::Radial : StreakKind::Zoom, 0, length, density));
        sweptLiteral(literal, spin, length, density);
        ASSERT_EQ(fast.px, literal.px) << s.w << "x" << s.h << " bpp " << bpp << " spin " << spin << " length "
                                       << length << " density " << density;
    };
    for (const Size s : kSizes)
        for (int32_t bpp : {1, 3, 4})
            for (const bool spin : {true, false})
                for (const auto& [length, density] : {std::pair{6.0, 2}, {40.0, 50}, {99.5, 100}, {1e5, 0}})
                    check(s, bpp, spin, length, density);
    // Both the spin and the zoom are run once on the banded page.
    for (const bool spin : {true, false}) check(kBanded, 4, spin, 30, 50);
}
