// The smoothing filters that run eight directional passes in place ("Anti Alias", "Value
// Blur", "Noise Reduction", "Noise Reduction RGB") and the frame filters built from the
// page geometry ("Vignette", "Reflection", "Borderize").
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "colour/colour_models.h"
#include "effects/builtin_filter_access.h"
#include "imaging/shapes.h"

namespace orv::builtin {

namespace {

// ---- Directional passes -------------------------------------------------------------------

// y runs from y0 by dy while y != y1, x from x0 by dx while x != x1: each pass leaves out
// one edge row and one edge column, and the filters keep those bounds.
struct PassSet {
    int x0, x1, dx, y0, y1, dy;
};

// Four horizontal passes (next = (x + dx, y)) then four vertical ones (next = (x, y + dy)),
// each over P1..P4; the rule gets current, next and the diagonal (x + dx, y + dy). A page
// with no pixel runs nothing (its loop ends would never be met).
template <class Rule>
void runPasses(FilterRun& f, Rule rule) {
    const int W = f.width(), H = f.height();
    if (W < 1 || H < 1) return;
    const PassSet sets[4] = {
        {0, W - 1, +1, 0, H - 1, +1},
        {W - 1, 0, -1, H - 1, 0, -1},
        {W - 1, 0, -1, 0, H - 1, +1},
        {0, W - 1, +1, H - 1, 0, -1},
    };
    for (int vertical = 0; vertical < 2; ++vertical)
        for (const PassSet& s : sets)
            for (int y = s.y0; y != s.y1; y += s.dy)
                for (int x = s.x0; x != s.x1; x += s.dx) {
                    const int nx = vertical ? x : x + s.dx, ny = vertical ? y + s.dy : y;
                    rule(x, y, nx, ny, x + s.dx, y + s.dy);
                }
}

// new = trunc((1 - t) current + t next) for all four channels, written at next.
int mix(int current, int next, double t) { return truncLimited((1 - t) * current + t * next, -1, 256); }

void blendToward(FilterRun& f, int cx, int cy, int nx, int ny, double t) {
    const Rgba c = f.read(cx, cy), n = f.read(nx, ny);
    f.writeRGBA(nx, ny, mix(c.r, n.r, t), mix(c.g, n.g, t), mix(c.b, n.b, t), mix(c.a, n.a, t));
}

}  // namespace

// A step brighter than (1 - s3) x 255 toward next blends with s1 when the diagonal is not
// brighter than current; a step darker than (1 - s4) x 255 blends with s2 when the diagonal
// is not darker.
void antiAlias(FilterRun& f) {
    f.p.readFromDest = 1;
    const double down = (1 - f.p.s[2]) * 255, up = (1 - f.p.s[3]) * 255;
    runPasses(f, [&](int x, int y, int nx, int ny, int dx, int dy) {
        const int vc = f.value(x, y), vn = f.value(nx, ny);
        if (down < vc - vn) {
            if (vc - f.value(dx, dy) <= 0) blendToward(f, x, y, nx, ny, f.p.s[0]);
        } else if (up < vn - vc) {
            if (f.value(dx, dy) - vc <= 0) blendToward(f, x, y, nx, ny, f.p.s[1]);
        }
    });
}

// Steps of more than 2 grey levels blend with s1 (current brighter) or s2 (next brighter).
void valueBlur(FilterRun& f) {
    f.p.readFromDest = 1;
    runPasses(f, [&](int x, int y, int nx, int ny, int, int) {
        const int vc = f.value(x, y), vn = f.value(nx, ny);
        if (vc - vn > 2) blendToward(f, x, y, nx, ny, f.p.s[0]);
        else if (vn - vc > 2) blendToward(f, x, y, nx, ny, f.p.s[1]);
    });
}

// Steps below s2 x 255 blend with t = 1 - s1 / 2: a slider of 1 moves next halfway.
void noiseReduction(FilterRun& f) {
    f.p.s[0] = 1 - f.p.s[0] * 0.5;
    f.p.readFromDest = 1;
    const double threshold = f.p.s[1] * 255;
    runPasses(f, [&](int x, int y, int nx, int ny, int, int) {
        if (std::abs(f.value(x, y) - f.value(nx, ny)) < threshold) blendToward(f, x, y, nx, ny, f.p.s[0]);
    });
}

// Per colour channel: weight w = 1 - strength / 2 and threshold x 255 from (s1, s2) red,
// (s3, s4) green, (s5, s6) blue; a channel step below its threshold becomes
// trunc(next w + current (1 - w)). Alpha is kept.
void noiseReductionRGB(FilterRun& f) {
    for (int i : {0, 2, 4}) f.p.s[i] = 1 - f.p.s[i] * 0.5;
    f.p.readFromDest = 1;
    const double w[3] = {f.p.s[0], f.p.s[2], f.p.s[4]};
    const double threshold[3] = {f.p.s[1] * 255, f.p.s[3] * 255, f.p.s[5] * 255};
    runPasses(f, [&](int x, int y, int nx, int ny, int, int) {
        const Rgba c0 = f.read(x, y), c1 = f.read(nx, ny);
        const int a[3] = {c0.r, c0.g, c0.b}, b[3] = {c1.r, c1.g, c1.b};
        int out[3];
        for (int k = 0; k < 3; ++k)
            out[k] = std::abs(a[k] - b[k]) < threshold[k] ? truncLimited(b[k] * w[k] + a[k] * (1 - w[k]), -1, 256) : b[k];
        f.writeRGB(nx, ny, out[0], out[1], out[2]);
    });
}

// ---- "Vignette" ---------------------------------------------------------------------------

namespace {

// One line of a box mean of radius r with the ends repeated, rounded to nearest.
void boxLine(const int* in, int* out, int n, int r) {
    const int64_t w = 2 * int64_t{r} + 1;
    auto at = [&](int64_t i) { return in[i < 0 ? 0 : i >= n ? n - 1 : i]; };
    // The window at 0: r copies of the first value, the line up to r, and the last value
    // repeated for the rest of a window longer than the line (summed without walking it).
    int64_t sum = int64_t{r} * in[0];
    for (int64_t j = 0; j <= std::min<int64_t>(r, n - 1); ++j) sum += in[j];
    if (r >= n) sum += (int64_t{r} - n + 1) * in[n - 1];
    for (int i = 0; i < n; ++i) {
        out[i] = static_cast<int>((sum + w / 2) / w);
        sum += at(int64_t{i} + r + 1) - at(int64_t{i} - r);
    }
}

// A Gaussian blur of standard deviation sigma on a one-byte plane (rows of w bytes), as
// three box means per direction whose widths give that deviation; edges repeat.
void gaussianPlane(const uint8_t* in, uint8_t* out, int w, int h, double sigma) {
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::min(ideal, 1e6));
    if (lower % 2 == 0) --lower;
    const double mIdeal = (12 * sigma * sigma - n * double(lower) * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int m = static_cast<int>(std::lround(std::clamp(mIdeal, 0.0, double(n))));
    int radius[n];
    for (int i = 0; i < n; ++i) radius[i] = std::min(((i < m ? lower : lower + 2) - 1) / 2, std::max(w, h));

    std::vector<int> a(static_cast<size_t>(std::max(w, h))), b(a.size());
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = in + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) a[x] = row[x];
        for (int r : radius) boxLine(a.data(), b.data(), w, r), a.swap(b);
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(a[x]);
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) a[y] = out[static_cast<size_t>(y) * w + x];
        for (int r : radius) boxLine(a.data(), b.data(), h, r), a.swap(b);
        for (int y = 0; y < h; ++y) out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(a[y]);
    }
}

}  // namespace

// A shape plane (ellipse, or rectangle with flag4) blurred by sigma = 0.1 x longer side x s4
// weights each pixel between itself (t) and the vignette: opaque or transparent (flag2 = 1)
// alpha, and with flag1 = 1 the colour (s1, s2, s3) or the brush colour (flag6).
void vignette(FilterRun& f) {
    const int W = f.width(), H = f.height();
    if (W < 1 || H < 1) return;
    const size_t plane = static_cast<size_t>(W) * static_cast<size_t>(H);
    std::unique_ptr<uint8_t[]> shape(new (std::nothrow) uint8_t[plane]);
    std::unique_ptr<uint8_t[]> blurred(new (std::nothrow) uint8_t[plane]);
    if (!shape || !blurred) return;
    const FilterParams& p = f.p;

    uint8_t background, fg = 255;
    if (p.flag[2] == 0) {
        background = static_cast<uint8_t>(truncClampByte(255 - p.s[5] * 255));
    } else {
        background = 0;
        if (p.flag[2] == 1) fg = static_cast<uint8_t>(truncClampByte(p.s[5] * 255));
    }
    std::fill(shape.get(), shape.get() + plane, background);

    int mx = (W - 2 * truncLimited(W * p.s[4], -W, W)) / 2;
    int my = (H - 2 * truncLimited(H * p.s[4], -H, H)) / 2;
    if (p.flag[4]) mx = my = (W < H ? my : mx);
    const int rx = std::max((W - 2 * mx) / 2, 2), ry = std::max((H - 2 * my) / 2, 2);
    double sigma = 0.1 * (W < H ? H : W) * p.s[3];
    if (sigma == 0) sigma = 0.1;

    const View8 view = View8::packed(shape.get(), W, H, 1);
    if (p.flag[3] == 0) fillEllipse(view, W / 2, H / 2, rx, ry, Color8::grey(fg));
    else fillRectangle(view, mx, my, W - mx - 1, H - my, Color8::grey(fg));
    gaussianPlane(shape.get(), blurred.get(), W, H, std::fabs(sigma));

    const double s1 = p.s[0] == 0 ? 0.001 : p.s[0];
    double colour[3] = {s1, p.s[1], p.s[2]};
    if (p.flag[5])
        for (int i = 0; i < 3; ++i) colour[i] = (p.currentColor[i] >> 8) * kByteToUnit;
    const bool tint = p.flag[0] == 1, inverted = p.flag[2] == 1;
    const double z = p.flag[1] == 1 ? 0 : 1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float m = static_cast<float>(blurred[static_cast<size_t>(y) * W + x] * kByteToUnit);
            const float t = inverted ? 1 - m : m;
            const float u = 1 - t;
            const Rgba c = f.read(x, y);
            double r = c.r * kByteToUnit, g = c.g * kByteToUnit, b = c.b * kByteToUnit, a = c.a * kByteToUnit;
            if (tint) {
                if (a == 0) r = colour[0], g = colour[1], b = colour[2];
                else r = colour[0] * u + r * t, g = colour[1] * u + g * t, b = colour[2] * u + b * t;
            }
            a = u * z + t * a;
            f.writeFractions(x, y, r, g, b, a);
        }
}

// ---- "Reflection" -------------------------------------------------------------------------

namespace {

// The row each column mirrors about (see reflection()).
int mirrorRowFlag1(const FilterRun& f) {
    int best = 0;
    for (int x = 0; x < f.width(); ++x)
        for (int y = f.height() - 1; y >= 0; --y)
            if (f.read(x, y).a > 253) {
                best = std::max(best, y);
                break;
            }
    return best;
}

int mirrorRowOfColumn(const FilterRun& f, int x, int startRow) {
    for (int r = f.height() - 1; r > startRow; --r)
        if (f.read(x, r).a != 0) return r;
    return startRow - 1;
}

}  // namespace

// Below each column's mirror row m the column above it repeats downwards, read from row
// m - 1 upwards in steps of 4 s4, its alpha scaled by a factor that starts at s2 and falls by
// s2 s3 / (H / 16) per row. The mirror row: flag1 = 1, the lowest row of the page holding an
// alpha above 253; flag2, the row above startRow = trunc((1 - s1) (H - 1)); otherwise the
// lowest non-transparent row below startRow in the column (else the row above it).
void reflection(FilterRun& f) {
    const int W = f.width(), H = f.height();
    if (W < 1 || H < 1) return;
    const FilterParams& p = f.p;
    const int H1 = H - 1;
    // Limited to 0..H: a larger value finds no mirror row, a negative one (s1 above 1)
    // starts at the top row.
    const int startRow = truncLimited((1 - p.s[0]) * H1, 0, H);
    // A page under 16 rows divides by 1, not by 0.
    const double fadeStep = (p.s[1] * p.s[2]) / std::max(H / 16, 1);
    const double srcStep = 4 * p.s[3];
    const int pageMirror = p.flag[0] == 1 ? mirrorRowFlag1(f) : 0;
    for (int x = 0; x < W; ++x) {
        int m;
        if (p.flag[0] == 1) m = pageMirror;
        else if (p.flag[1]) m = startRow - 1;
        else m = mirrorRowOfColumn(f, x, startRow);
        if (m >= H1) continue;
        double src = m - 1, alphaFactor = p.s[1];
        for (int y = m; y <= H - 1; ++y) {
            const Rgba c = f.read(x, truncLimited(src, -2, H));
            f.writeRGBA(x, y, c.r, c.g, c.b, truncLimited(c.a * alphaFactor, -1, 256));
            alphaFactor -= fadeStep;
            src -= srcStep;
        }
    }
}

// ---- "Borderize" --------------------------------------------------------------------------

// rings = trunc(half the shorter side x s2); ring k (0 = outermost) takes the colour read at
// a point that s1 moves clockwise round the ring from its top-left corner, and paints its
// four sides with it.
void borderize(FilterRun& f) {
    const int W = f.width(), H = f.height();
    const FilterParams& p = f.p;
    const int half = W < H ? W / 2 : H / 2;
    // Rings beyond the longer side lie wholly outside the page.
    const int rings = truncLimited(half * p.s[1], 0, std::max(W, H));
    const double s1 = p.s[0];
    for (int k = 0; k < rings; ++k) {
        const int right = W - 1 - k, bottom = H - 1 - k;
        int sx, sy;
        if (s1 < 0.25) sx = truncLimited(s1 * 4 * W, -2, W), sy = k;
        else if (s1 < 0.5) sx = right, sy = truncLimited((s1 - 0.25) * 4 * H, -2, H);
        else if (s1 < 0.75) sx = truncLimited(W - W * (s1 - 0.5) * 4, -2, W), sy = bottom;
        else sx = k, sy = truncLimited(H - H * (s1 - 0.75) * 4, -2, H);
        const Rgba c = f.read(sx, sy);
        for (int x = k; x <= right; ++x) f.writeRGB(x, k, c.r, c.g, c.b), f.writeRGB(x, bottom, c.r, c.g, c.b);
        for (int y = k; y <= bottom; ++y) f.writeRGB(k, y, c.r, c.g, c.b), f.writeRGB(right, y, c.r, c.g, c.b);
    }
}

}  // namespace orv::builtin
