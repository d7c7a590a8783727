// The point filters: each output pixel depends only on the same input pixel. Each has its
// literal per-pixel version; "Grayscale", "Invert", "Basic Threshold", "Channel", "Clamp"
// and "Fader" also have a row loop that reads source32 (or destination32 when chaining),
// writes every byte of destination32 in one pass (so the entry's copy is skipped) and keeps
// every per-pixel choice out of the inner loop: thresholds are turned into integer bounds
// once per call, loops are specialised per flag set, and four pixels go at a time with SSE2
// where it exists. The tests check each row loop byte for byte against its literal version.
#include <bit>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

static_assert(std::endian::native == std::endian::little, "red is the lowest byte of a pixel word");

// (red + green + blue) / 3 of a pixel word: x / 3 is (x * 43691) >> 17 for x <= 765.
inline uint32_t greyOfWord(uint32_t w) {
    const uint32_t sum = (w & 0xFF) + (w >> 8 & 0xFF) + (w >> 16 & 0xFF);
    return sum * 43691u >> 17;
}
constexpr bool thirdsExact() {
    for (uint32_t x = 0; x <= 765; ++x)
        if (x * 43691u >> 17 != x / 3) return false;
    return true;
}
static_assert(thirdsExact());

// A row loop over pixel words that takes four pixels at a time with SSE2 where it exists
// (vec gets the four words and the first pixel's column) and one at a time (word) for the
// rest; both compute the same function.
template <class Vec, class Word>
void eachWordVec(FilterRun& f, Vec vec, Word word) {
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= f.width(); x += 4) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), vec(w, x));
        }
#endif
        for (; x < f.width(); ++x) {
            uint32_t w;
            std::memcpy(&w, in + 4 * x, 4);
            w = word(w, x);
            std::memcpy(out + 4 * x, &w, 4);
        }
    });
}

#if defined(__SSE2__)
// Four grey values, one in the low 16 bits of each 32-bit lane: the sum (at most 765) sits in
// the low half of its lane, so a 16-bit high multiply by 43691 then >> 1 is sum * 43691 >> 17.
inline __m128i greyOfWords(__m128i w) {
    const __m128i ff = _mm_set1_epi32(0xFF);
    const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(w, ff), _mm_and_si128(_mm_srli_epi32(w, 8), ff)),
                                      _mm_and_si128(_mm_srli_epi32(w, 16), ff));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(43691))), 1);
}
inline __m128i alphaOf(__m128i w) { return _mm_and_si128(w, _mm_set1_epi32(static_cast<int>(0xFF000000u))); }
#endif

}  // namespace

// ---- "Grayscale" ----------------------------------------------------------------------------

void grayscale(FilterRun& f) {
    eachPixel(f, [&](int x, int y) {
        const int v = f.value(x, y);
        f.writeRGB(x, y, v, v, v);
    });
}

void grayscaleRows(FilterRun& f) {
    eachWordVec(
        f,
#if defined(__SSE2__)
        [](__m128i w, int) {
            const __m128i v = greyOfWords(w);
            return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 8)), _mm_or_si128(_mm_slli_epi32(v, 16), alphaOf(w)));
        },
#else
        nullptr,
#endif
        [](uint32_t w, int) { return greyOfWord(w) * 0x010101u | (w & 0xFF000000u); });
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
    eachWordVec(
        f,
#if defined(__SSE2__)
        [](__m128i w, int) { return _mm_xor_si128(w, _mm_set1_epi32(0x00FFFFFF)); },
#else
        nullptr,
#endif
        [](uint32_t w, int) { return w ^ 0x00FFFFFFu; });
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

// For a grey value v (an integer), v < s1 x 255 exactly when v < first, the first grey value
// 0..256 that is not below it.
void basicThresholdRows(FilterRun& f) {
    const double threshold = f.p.s[0] * 255;
    uint32_t first = 0;
    while (first < 256 && first < threshold) ++first;
    eachWordVec(
        f,
#if defined(__SSE2__)
        [first](__m128i w, int) {
            const __m128i white = _mm_cmpgt_epi32(greyOfWords(w), _mm_set1_epi32(static_cast<int>(first) - 1));
            return _mm_or_si128(_mm_and_si128(white, _mm_set1_epi32(0x00FFFFFF)), alphaOf(w));
        },
#else
        nullptr,
#endif
        [first](uint32_t w, int) { return (greyOfWord(w) >= first ? 0x00FFFFFFu : 0u) | (w & 0xFF000000u); });
}

// ---- "Channel" ------------------------------------------------------------------------------

namespace {

// Steps 1..3 in order, each on the previous step's result: a set flag keeps its channel as
// full colour with the channel's value as alpha, or makes the pixel transparent black.
// Steps 1..3 in order on a pixel word, each on the previous step's result: a set flag keeps
// its channel as full colour with the channel's value as alpha, or makes the pixel
// transparent black.
template <bool R, bool G, bool B>
inline uint32_t channelWord(uint32_t w) {
    if (R) {
        const uint32_t r = w & 0xFF;
        w = (0xFFu | r << 24) & (0u - (r != 0));
    }
    if (G) {
        const uint32_t g = w >> 8 & 0xFF;
        w = (0xFF00u | g << 24) & (0u - (g != 0));
    }
    if (B) {
        const uint32_t b = w >> 16 & 0xFF;
        w = (0xFF0000u | b << 24) & (0u - (b != 0));
    }
    return w;
}

#if defined(__SSE2__)
// One step on four words: (colour | value << 24) where the channel at `shift` is not 0, else 0.
inline __m128i channelStep(__m128i w, int shift, uint32_t colour) {
    const __m128i v = _mm_and_si128(_mm_srl_epi32(w, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF));
    const __m128i zero = _mm_cmpeq_epi32(v, _mm_setzero_si128());
    return _mm_andnot_si128(zero, _mm_or_si128(_mm_set1_epi32(static_cast<int>(colour)), _mm_slli_epi32(v, 24)));
}
#endif

template <bool R, bool G, bool B>
void channelRowsFor(FilterRun& f) {
    eachWordVec(
        f,
#if defined(__SSE2__)
        [](__m128i w, int) {
            if (R) w = channelStep(w, 0, 0xFFu);
            if (G) w = channelStep(w, 8, 0xFF00u);
            if (B) w = channelStep(w, 16, 0xFF0000u);
            return w;
        },
#else
        nullptr,
#endif
        [](uint32_t w, int) { return channelWord<R, G, B>(w); });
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

// Per channel, for an integer c: c < low exactly when s1 x 255 > c, and then the result is
// the constant lowResult (the replacement, itself tested against s3); otherwise c >= high
// exactly when s3 x 255 < c, giving highResult. A channel whose flag is not 1 has low = 0 and
// high = 256. The row runs as 16-byte blocks with these per-lane (byte mod 4) constants.
void clampChannelsRows(FilterRun& f) {
    const FilterParams& p = f.p;
    const double t1 = p.s[0] * 255, t3 = p.s[2] * 255;
    const int loRaw = truncLimited(p.s[1] * 255, -1, 256), hiRaw = truncLimited(p.s[3] * 255, -1, 256);
    uint16_t low = 0, high = 256;
    while (low < 256 && t1 > low) ++low;
    while (high > 0 && t3 < high - 1) --high;
    const uint16_t lowResult = clampByte(t3 < loRaw ? hiRaw : loRaw), highResult = clampByte(hiRaw);
    uint16_t lo[16], loV[16], hi[16], hiV[16];
    for (int j = 0; j < 16; ++j) {
        const bool on = isOne(p.flag[j % 4]);
        lo[j] = on ? low : 0, loV[j] = lowResult, hi[j] = on ? high : 256, hiV[j] = highResult;
    }
    auto one = [&](uint16_t c, int j) -> uint8_t {
        return static_cast<uint8_t>(c < lo[j] ? loV[j] : c >= hi[j] ? hiV[j] : c);
    };
#if defined(__SSE2__)
    // Bytes widened to 16-bit lanes, where 256 (never / always) fits; signed compares suffice.
    auto lanes = [](const uint16_t* v) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)); };
    const __m128i loA = lanes(lo), loVA = lanes(loV), hiA = _mm_sub_epi16(lanes(hi), _mm_set1_epi16(1)),
                  hiVA = lanes(hiV);
    const __m128i loB = lanes(lo + 8), loVB = lanes(loV + 8), hiB = _mm_sub_epi16(lanes(hi + 8), _mm_set1_epi16(1)),
                  hiVB = lanes(hiV + 8);
    auto select = [](__m128i c, __m128i low, __m128i lowV, __m128i highM1, __m128i highV) {
        const __m128i isLow = _mm_cmplt_epi16(c, low);
        const __m128i isHigh = _mm_andnot_si128(isLow, _mm_cmpgt_epi16(c, highM1));
        const __m128i keep = _mm_andnot_si128(_mm_or_si128(isLow, isHigh), c);
        return _mm_or_si128(keep, _mm_or_si128(_mm_and_si128(isLow, lowV), _mm_and_si128(isHigh, highV)));
    };
#endif
    eachRow(f, [&](const uint8_t* in, uint8_t* out) {
        const int bytes = f.width() * 4;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= bytes; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i a = select(_mm_unpacklo_epi8(v, zero), loA, loVA, hiA, hiVA);
            const __m128i b = select(_mm_unpackhi_epi8(v, zero), loB, loVB, hiB, hiVB);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
        }
#endif
        for (; i < bytes; ++i) out[i] = one(in[i], i % 16);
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
    if constexpr (!Hsl) {
        // Colour passes through; alpha = clamp(trunc(factor x alpha)), four pixels at a time
        // with SSE2 where it exists (the same double products, clamped before truncation).
        if constexpr (!Alpha) {
            if (in != out) std::memcpy(out, in, static_cast<size_t>(count) * 4);
        } else {
            int i = 0;
#if defined(__SSE2__)
            const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(255.0);
            const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
            for (; i + 4 <= count; i += 4) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
                const __m128i a = _mm_srli_epi32(w, 24);
                __m128d lo = _mm_mul_pd(_mm_loadu_pd(factor + i), _mm_cvtepi32_pd(a));
                __m128d hi = _mm_mul_pd(_mm_loadu_pd(factor + i + 2), _mm_cvtepi32_pd(_mm_shuffle_epi32(a, 0x4E)));
                lo = _mm_min_pd(_mm_max_pd(lo, zero), top);  // max_pd gives 0 for NaN
                hi = _mm_min_pd(_mm_max_pd(hi, zero), top);
                const __m128i t = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                                 _mm_or_si128(_mm_and_si128(w, colour), _mm_slli_epi32(t, 24)));
            }
#endif
            for (; i < count; ++i) {
                const uint8_t a = in[4 * i + 3];
                if (in != out) std::memcpy(out + 4 * i, in + 4 * i, 3);
                out[4 * i + 3] = static_cast<uint8_t>(truncClampByte(factor[i] * a));
            }
        }
        return;
    }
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
