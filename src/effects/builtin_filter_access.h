// What the built-in filters share: the parameter block a run fills, the pixel access rules
// (reads outside the page give 0, writes are clamped and outside writes ignored) and the
// 3 x 3 means. Internal to the filters and their tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "colour/colour_models.h"
#include "core/page.h"
#include "effects/builtin_filters.h"

namespace orv::builtin {

// One run's parameters: sliders x 0.001, flags' low bytes. A filter may change its own copy
// (the smoothing filters set readFromDest and replace sliders); the next run starts afresh.
struct FilterParams {
    double s[6] = {};       // s[0] is s1 .. s[5] is s6
    uint8_t flag[6] = {};   // flag[0] is flag1 ..
    int32_t styleVal1 = 0;
    int32_t width = 0, height = 0;
    uint8_t readFromDest = 0;
    uint16_t currentColor[3] = {};  // the brush colour, 16-bit channels
};

FilterParams makeParams(const Page& page, const BuiltinFilterArgs& args) noexcept;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A double truncated toward zero, then clamped to 0..255; NaN gives 0. Equal to
// clamp(trunc(v)) for every v, without the undefined conversion of huge values.
inline int truncClampByte(double v) noexcept {
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<int>(v);
}
// A double truncated toward zero, limited to lo..hi first so the conversion is defined.
inline int truncLimited(double v, int lo, int hi) noexcept {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}
inline uint8_t clampByte(int v) noexcept { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The pixel access of one run: source32 and destination32 of a width x height page, rows
// width x 4 bytes.
struct FilterRun {
    Page& page;
    FilterParams p;
    uint8_t* src;
    uint8_t* dst;

    int width() const noexcept { return p.width; }
    int height() const noexcept { return p.height; }
    bool inside(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < p.width && y < p.height; }
    size_t offset(int x, int y) const noexcept {
        return (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    }
    const uint8_t* readBase() const noexcept { return p.readFromDest ? dst : src; }

    // Red, green, blue, alpha of (x, y) from destination32 when readFromDest, else source32;
    // all 0 outside the page.
    Rgba read(int x, int y) const noexcept {
        if (!inside(x, y)) return {};
        const uint8_t* q = readBase() + offset(x, y);
        return {q[0], q[1], q[2], q[3]};
    }
    // (red + green + blue) / 3, truncated; 0 outside the page.
    int value(int x, int y) const noexcept {
        if (!inside(x, y)) return 0;
        const uint8_t* q = readBase() + offset(x, y);
        return (q[0] + q[1] + q[2]) / 3;
    }
    void writeRGB(int x, int y, int r, int g, int b) noexcept {
        if (!inside(x, y)) return;
        uint8_t* q = dst + offset(x, y);
        q[0] = clampByte(r), q[1] = clampByte(g), q[2] = clampByte(b);
    }
    void writeRGBA(int x, int y, int r, int g, int b, int a) noexcept {
        if (!inside(x, y)) return;
        uint8_t* q = dst + offset(x, y);
        q[0] = clampByte(r), q[1] = clampByte(g), q[2] = clampByte(b), q[3] = clampByte(a);
    }
    void writeAlpha(int x, int y, int a) noexcept {
        if (inside(x, y)) dst[offset(x, y) + 3] = clampByte(a);
    }
    // Fractions clamped to 0..1, stored as trunc(v x 255) with the product in extended
    // precision, as the colour models store bytes: a fraction read from byte n (a hair below
    // n / 255) comes back as n - 1 for most n, 128 as 127.
    void writeFractions(int x, int y, double r, double g, double b, double a) noexcept {
        if (!inside(x, y)) return;
        uint8_t* q = dst + offset(x, y);
        q[0] = fractionByte(r), q[1] = fractionByte(g), q[2] = fractionByte(b), q[3] = fractionByte(a);
    }
    static uint8_t fractionByte(double v) noexcept {
        if (!(v > 0.0)) v = 0.0;  // NaN counts as 0
        if (v > 1.0) v = 1.0;
        return static_cast<uint8_t>(static_cast<long double>(v) * 255.0L);
    }
    // Hue clamped to 0..359, saturation and lightness to 0..1, then HslToRgb; RGB only.
    void writeHSL(int x, int y, double h, double s, double l) noexcept {
        if (!inside(x, y)) return;
        uint8_t r, g, b;
        HslToRgb(clampD(h, 0.0, 359.0), clampD(s, 0.0, 1.0), clampD(l, 0.0, 1.0), r, g, b);
        writeRGB(x, y, r, g, b);
    }
    void writeLab(int x, int y, double L, double a, double bb) noexcept {
        if (!inside(x, y)) return;
        uint8_t r, g, b;
        LabToRgb(L, a, bb, r, g, b);
        writeRGB(x, y, r, g, b);
    }
    static double clampD(double v, double lo, double hi) noexcept {
        if (!(v >= lo)) return lo;  // NaN takes the low end
        return v > hi ? hi : v;
    }

    // Sum of value() over the 3 x 3 block, / 9.0, truncated.
    int greyMean3(int x, int y) const noexcept {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) sum += value(x + dx, y + dy);
        return static_cast<int>(sum / 9.0);
    }
    // Each channel's 3 x 3 sum x (1 / 9.0), truncated.
    Rgba colourMean3(int x, int y) const noexcept {
        int r = 0, g = 0, b = 0, a = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgba q = read(x + dx, y + dy);
                r += q.r, g += q.g, b += q.b, a += q.a;
            }
        const double k = 1.0 / 9.0;
        return {static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k), static_cast<int>(a * k)};
    }
};

// A filter as its text states it, per pixel through the access rules above. It runs after
// the entry has copied source32 into destination32 (unless readFromDest).
using LiteralFilter = void (*)(FilterRun&);
// A point filter's row loop: reads `in` (source32, or destination32 itself when chaining)
// and writes every byte of `out`, so the entry skips its copy. Equal byte for byte to the
// literal version.
using RowFilter = void (*)(FilterRun&);

// ---- point filters (builtin_point_filters.cpp) ----
void grayscale(FilterRun&);
void invert(FilterRun&);
void basicThreshold(FilterRun&);
void channel(FilterRun&);
void clampChannels(FilterRun&);
void adjustLab(FilterRun&);
void hyperContrast(FilterRun&);
void fader(FilterRun&);
void grayscaleRows(FilterRun&);
void invertRows(FilterRun&);
void basicThresholdRows(FilterRun&);
void channelRows(FilterRun&);
void clampChannelsRows(FilterRun&);
void faderRows(FilterRun&);

// ---- neighbourhood filters (builtin_filters.cpp) ----
void basRelief(FilterRun&);
void detailBlur(FilterRun&);
void lineArtCleaner(FilterRun&);
void adaptiveBlur(FilterRun&);
void maskDetail(FilterRun&);

// ---- smoothing passes and frames (smoothing_and_frames.cpp) ----
void antiAlias(FilterRun&);
void valueBlur(FilterRun&);
void noiseReduction(FilterRun&);
void noiseReductionRGB(FilterRun&);
void vignette(FilterRun&);
void reflection(FilterRun&);
void borderize(FilterRun&);

// One row per filter: the whole, case-sensitive name, the literal version and, for point
// filters, the row loop that replaces copy + literal.
struct FilterRow {
    const char* name;
    LiteralFilter literal;
    RowFilter rows;  // null: no row loop
};
const FilterRow* findFilter(const char* name) noexcept;
// Every row, in dispatch order.
std::span<const FilterRow> filterTable() noexcept;

// runBuiltinFilter with the row loops switched off (useRows false): the oracle they are
// checked against.
int32_t runBuiltinFilterPath(Page& page, const char* name, const BuiltinFilterArgs& args, bool useRows);

}  // namespace orv::builtin
