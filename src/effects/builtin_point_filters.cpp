// The point filters: each output pixel depends only on the same input pixel. Each has its
// literal per-pixel version; "Grayscale", "Invert", "Basic Threshold", "Channel", "Clamp"
// and "Fader" also have a row loop that reads source32 (or destination32 when chaining),
// writes every byte of destination32 in one pass (so the entry's copy is skipped) and keeps
// every per-pixel choice out of the inner loop (look-up tables, loops specialised per call).
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "colour/colour_models.h"
#include "core/layer_table.h"
#include "effects/builtin_filter_access.h"

namespace orv::builtin {

namespace {

template <class Fn>
void eachPixel(FilterRun& f, Fn fn) {
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) fn(x, y);
}

// Rows of the run: `in` from the read buffer, `out` in destination32 (the same row when
// chaining, which every row loop below tolerates: it reads a pixel before writing it).
template <class Fn>
void eachRow(FilterRun& f, Fn fn) {
    const size_t rowBytes = static_cast<size_t>(f.width()) * 4;
    const uint8_t* in = f.readBase();
    for (int y = 0; y < f.height(); ++y) fn(in + rowBytes * static_cast<size_t>(y), f.dst + rowBytes * static_cast<size_t>(y));
}

// flags are compared with 1 by "Channel" and "Clamp".
bool isOne(uint8_t flag) { return flag == 1; }

}  // namespace

// ---- "Grayscale" ----------------------------------------------------------------------------

void grayscale(FilterRun& f) {
    eachPixel(f, [&](int x, int y) {
        const int v = f.value(x, y);
        f.writeRGB(x, y, v, v, v);
    });
}

void grayscaleRows(FilterRun& f) {
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        for (int x = 0; x < f.width(); ++x, in += 4, out += 4) {
            const uint8_t v = static_cast<uint8_t>((in[0] + in[1] + in[2]) / 3), a = in[3];
            out[0] = v, out[1] = v, out[2] = v, out[3] = a;
        }
    });
}

// ---- "Invert" -------------------------------------------------------------------------------

void invert(FilterRun& f) {
    eachPixel(f, [&](int x, int y) {
        const Rgba c = f.read(x, y);
        f.writeRGB(x, y, 255 - c.r, 255 - c.g, 255 - c.b);
    });
}

// 255 - v is v ^ 255 on a byte: the three colour bytes of each pixel word flip, alpha stays.
void invertRows(FilterRun& f) {
    static_assert(std::endian::native == std::endian::little, "red is the lowest byte of a pixel word");
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        for (int x = 0; x < f.width(); ++x) {
            uint32_t w;
            std::memcpy(&w, in + 4 * x, 4);
            w ^= 0x00FFFFFFu;
            std::memcpy(out + 4 * x, &w, 4);
        }
    });
}

// ---- "Basic Threshold" ----------------------------------------------------------------------

// Black when the grey value is below s1 x 255 (compared in floating point), else white.
void basicThreshold(FilterRun& f) {
    const double threshold = f.p.s[0] * 255;
    eachPixel(f, [&](int x, int y) {
        const int v = f.value(x, y) < threshold ? 0 : 255;
        f.writeRGB(x, y, v, v, v);
    });
}

// The result as a table over red + green + blue (0..765).
void basicThresholdRows(FilterRun& f) {
    const double threshold = f.p.s[0] * 255;
    std::array<uint8_t, 766> level;
    for (int sum = 0; sum < 766; ++sum) level[sum] = sum / 3 < threshold ? 0 : 255;
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        for (int x = 0; x < f.width(); ++x, in += 4, out += 4) {
            const uint8_t v = level[in[0] + in[1] + in[2]], a = in[3];
            out[0] = v, out[1] = v, out[2] = v, out[3] = a;
        }
    });
}

// ---- "Channel" ------------------------------------------------------------------------------

namespace {

// Steps 1..3 in order, each on the previous step's result: a set flag keeps its channel as
// full colour with the channel's value as alpha, or makes the pixel transparent black.
template <bool R, bool G, bool B>
inline void channelPixel(int& r, int& g, int& b, int& a) {
    if (R) {
        if (r > 0) a = r, r = 255, g = 0, b = 0;
        else r = g = b = a = 0;
    }
    if (G) {
        if (g > 0) a = g, r = 0, g = 255, b = 0;
        else r = g = b = a = 0;
    }
    if (B) {
        if (b > 0) a = b, r = 0, g = 0, b = 255;
        else r = g = b = a = 0;
    }
}

template <bool R, bool G, bool B>
void channelRowsFor(FilterRun& f) {
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        for (int x = 0; x < f.width(); ++x, in += 4, out += 4) {
            int r = in[0], g = in[1], b = in[2], a = in[3];
            channelPixel<R, G, B>(r, g, b, a);
            out[0] = static_cast<uint8_t>(r), out[1] = static_cast<uint8_t>(g), out[2] = static_cast<uint8_t>(b),
            out[3] = static_cast<uint8_t>(a);
        }
    });
}

}  // namespace

void channel(FilterRun& f) {
    const bool fr = isOne(f.p.flag[0]), fg = isOne(f.p.flag[1]), fb = isOne(f.p.flag[2]);
    eachPixel(f, [&](int x, int y) {
        Rgba c = f.read(x, y);
        if (fr) {
            if (c.r > 0) c = {255, 0, 0, c.r};
            else c = {0, 0, 0, 0};
        }
        if (fg) {
            if (c.g > 0) c = {0, 255, 0, c.g};
            else c = {0, 0, 0, 0};
        }
        if (fb) {
            if (c.b > 0) c = {0, 0, 255, c.b};
            else c = {0, 0, 0, 0};
        }
        f.writeRGBA(x, y, c.r, c.g, c.b, c.a);
    });
}

void channelRows(FilterRun& f) {
    using RowLoop = void (*)(FilterRun&);
    static constexpr RowLoop loops[8] = {
        channelRowsFor<false, false, false>, channelRowsFor<true, false, false>, channelRowsFor<false, true, false>,
        channelRowsFor<true, true, false>,   channelRowsFor<false, false, true>, channelRowsFor<true, false, true>,
        channelRowsFor<false, true, true>,   channelRowsFor<true, true, true>,
    };
    loops[(isOne(f.p.flag[0]) ? 1 : 0) | (isOne(f.p.flag[1]) ? 2 : 0) | (isOne(f.p.flag[2]) ? 4 : 0)](f);
}

// ---- "Clamp" --------------------------------------------------------------------------------

namespace {

// A channel below s1 x 255 becomes trunc(s2 x 255); then one above s3 x 255 becomes
// trunc(s4 x 255). The write clamps to 0..255.
int clampChannel(const FilterParams& p, int c) {
    if (p.s[0] * 255 > c) c = truncLimited(p.s[1] * 255, -1, 256);
    if (p.s[2] * 255 < c) c = truncLimited(p.s[3] * 255, -1, 256);
    return c;
}

}  // namespace

void clampChannels(FilterRun& f) {
    bool on[4];
    for (int i = 0; i < 4; ++i) on[i] = isOne(f.p.flag[i]);
    eachPixel(f, [&](int x, int y) {
        const Rgba c = f.read(x, y);
        f.writeRGBA(x, y, on[0] ? clampChannel(f.p, c.r) : c.r, on[1] ? clampChannel(f.p, c.g) : c.g,
                    on[2] ? clampChannel(f.p, c.b) : c.b, on[3] ? clampChannel(f.p, c.a) : c.a);
    });
}

// One 256-entry table per channel (the identity for a channel whose flag is not 1).
void clampChannelsRows(FilterRun& f) {
    uint8_t table[4][256];
    for (int i = 0; i < 4; ++i)
        for (int v = 0; v < 256; ++v) table[i][v] = clampByte(isOne(f.p.flag[i]) ? clampChannel(f.p, v) : v);
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        for (int x = 0; x < f.width(); ++x, in += 4, out += 4) {
            const uint8_t r = table[0][in[0]], g = table[1][in[1]], b = table[2][in[2]], a = table[3][in[3]];
            out[0] = r, out[1] = g, out[2] = b, out[3] = a;
        }
    });
}

// ---- "Adjust Lab" ---------------------------------------------------------------------------

// L, a and b each move by (slider - 0.5) x 200; sliders at 0.5 give the Lab round trip.
void adjustLab(FilterRun& f) {
    const double dL = (f.p.s[0] - 0.5) * 200, da = (f.p.s[1] - 0.5) * 200, db = (f.p.s[2] - 0.5) * 200;
    eachPixel(f, [&](int x, int y) {
        const Rgba c = f.read(x, y);
        double X, Y, Z, L, a, b;
        RgbToXyz(c.r, c.g, c.b, X, Y, Z);
        XyzToLab(X, Y, Z, L, a, b);
        f.writeLab(x, y, L + dL, a + da, b + db);
    });
}

// ---- "Hyper Contrast" -----------------------------------------------------------------------

// k = trunc((1 - s1) x 255), 1 in place of 0; each channel mixes its darkened curve
// 255 - (255 - c)^2 / k and its lightened curve c^2 / k (integer divisions) by lightness.
void hyperContrast(FilterRun& f) {
    int k = truncLimited((1 - f.p.s[0]) * 255, -(1 << 30), 1 << 30);
    if (k == 0) k = 1;
    eachPixel(f, [&](int x, int y) {
        const Rgba c = f.read(x, y);
        double h, s, L;
        RgbToHsl(c.r, c.g, c.b, h, s, L);
        const int in[3] = {c.r, c.g, c.b};
        int out[3];
        for (int i = 0; i < 3; ++i) {
            const int dark = 255 - (255 - in[i]) * (255 - in[i]) / k, light = in[i] * in[i] / k;
            out[i] = static_cast<int>(dark * (1 - L) + light * L);
        }
        f.writeRGB(x, y, out[0], out[1], out[2]);
    });
}

// ---- "Fader" --------------------------------------------------------------------------------

namespace {

// The faded area (the page, or the current layer's data extent with flag1 = 1) and the
// factors: hf runs from 2 s3 to 2 s4 across it, vf from 2 s1 to 2 s2 down it. An area one
// pixel wide or high takes a step of 0 (only the start factor is ever used there).
struct FaderArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    double hStart = 0, hStep = 0, vStart = 0, vStep = 0;
};

FaderArea faderArea(FilterRun& f) {
    FaderArea a;
    a.right = f.width() - 1, a.bottom = f.height() - 1;
    if (isOne(f.p.flag[0])) {
        Extents e;
        if (findDataExtents(f.page, f.page.layers.currentLayerNumber, e))
            a.left = e.left, a.top = e.top, a.right = e.right, a.bottom = e.bottom;
    }
    const FilterParams& p = f.p;
    a.hStart = 2 * p.s[2];
    a.hStep = a.right != a.left ? (2 * p.s[3] - 2 * p.s[2]) / (a.right - a.left) : 0.0;
    a.vStart = 2 * p.s[0];
    a.vStep = a.bottom != a.top ? (2 * p.s[1] - 2 * p.s[0]) / (a.bottom - a.top) : 0.0;
    return a;
}

// Saturation (flag2) and lightness (flag3) scaled by the factor, written through HSL.
void fadeHsl(int& r, int& g, int& b, double factor, bool sat, bool light) {
    double h, s, l;
    RgbToHsl(r, g, b, h, s, l);
    if (sat) s = factor * s;
    if (light) l = factor * l;
    uint8_t R, G, B;
    HslToRgb(FilterRun::clampD(h, 0.0, 359.0), FilterRun::clampD(s, 0.0, 1.0), FilterRun::clampD(l, 0.0, 1.0), R, G, B);
    r = R, g = G, b = B;
}

template <bool Hsl, bool Alpha>
void fadeRow(const uint8_t* in, uint8_t* out, const double* factor, int count, bool sat, bool light) {
    for (int i = 0; i < count; ++i, in += 4, out += 4) {
        int r = in[0], g = in[1], b = in[2], a = in[3];
        if constexpr (Hsl) fadeHsl(r, g, b, factor[i], sat, light);
        if constexpr (Alpha) a = truncClampByte(factor[i] * a);
        out[0] = static_cast<uint8_t>(r), out[1] = static_cast<uint8_t>(g), out[2] = static_cast<uint8_t>(b),
        out[3] = static_cast<uint8_t>(a);
    }
}

}  // namespace

void fader(FilterRun& f) {
    const FaderArea A = faderArea(f);
    const bool sat = f.p.flag[1] != 0, light = f.p.flag[2] != 0, alpha = f.p.flag[3] != 0;
    double vf = A.vStart;
    for (int y = A.top; y <= A.bottom; ++y) {
        double hf = A.hStart;
        for (int x = A.left; x <= A.right; ++x) {
            if (sat || light) {
                const Rgba c = f.read(x, y);
                double h, s, l;
                RgbToHsl(c.r, c.g, c.b, h, s, l);
                if (sat) s = hf * vf * s;
                if (light) l = hf * vf * l;
                f.writeHSL(x, y, h, s, l);
            }
            if (alpha) f.writeAlpha(x, y, truncClampByte(hf * vf * f.read(x, y).a));
            hf = hf + A.hStep;
        }
        vf = vf + A.vStep;
    }
}

void faderRows(FilterRun& f) {
    const FaderArea A = faderArea(f);
    const bool sat = f.p.flag[1] != 0, light = f.p.flag[2] != 0, alpha = f.p.flag[3] != 0;
    using RowLoop = void (*)(const uint8_t*, uint8_t*, const double*, int, bool, bool);
    const RowLoop fade = (sat || light) ? (alpha ? fadeRow<true, true> : fadeRow<true, false>)
                                        : (alpha ? fadeRow<false, true> : fadeRow<false, false>);
    const int W = f.width(), H = f.height();
    const size_t rowBytes = static_cast<size_t>(W) * 4;
    const uint8_t* in = f.readBase();
    uint8_t* out = f.dst;
    const bool copy = in != out;
    // The area's columns on the page and hf at each, accumulated as the literal loop does.
    const int x0 = A.left > 0 ? A.left : 0, x1 = A.right < W - 1 ? A.right : W - 1;
    const int count = x1 >= x0 ? x1 - x0 + 1 : 0;
    std::vector<double> hf(static_cast<size_t>(count)), factor(static_cast<size_t>(count));
    double h = A.hStart;
    for (int x = A.left; x <= x1; ++x, h = h + A.hStep)
        if (x >= x0) hf[static_cast<size_t>(x - x0)] = h;

    auto copyBytes = [&](size_t from, size_t n) {
        if (copy && n) std::memcpy(out + from, in + from, n);
    };
    for (int y = 0; y < H; ++y)
        if (y < A.top || y > A.bottom) copyBytes(rowBytes * static_cast<size_t>(y), rowBytes);
    double vf = A.vStart;
    for (int y = A.top; y <= A.bottom; ++y, vf = vf + A.vStep) {
        if (y < 0 || y >= H) continue;
        const size_t row = rowBytes * static_cast<size_t>(y);
        if (count == 0) {
            copyBytes(row, rowBytes);
            continue;
        }
        copyBytes(row, static_cast<size_t>(x0) * 4);
        copyBytes(row + static_cast<size_t>(x1 + 1) * 4, static_cast<size_t>(W - 1 - x1) * 4);
        for (int i = 0; i < count; ++i) factor[static_cast<size_t>(i)] = hf[static_cast<size_t>(i)] * vf;
        const size_t at = row + static_cast<size_t>(x0) * 4;
        fade(in + at, out + at, factor.data(), count, sat, light);
    }
}

}  // namespace orv::builtin
