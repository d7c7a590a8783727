// The built-in filter entry (parameter block, copy, dispatch by name) and the neighbourhood
// filters: "Bas Relief", "Detail Blur", "Line Art Cleaner", "Adaptive Blur", "Mask Detail".
#include "effects/builtin_filters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "colour/colour_models.h"
#include "core/pixel_transfer.h"
#include "effects/builtin_filter_access.h"

namespace orv {
namespace builtin {

namespace {

// In dispatch order; the names are unique, so exactly one row matches a listed name.
constexpr FilterRow kFilters[] = {
    {"Anti Alias", antiAlias, nullptr},
    {"Adaptive Blur", adaptiveBlur, nullptr},
    {"Line Art Cleaner", lineArtCleaner, nullptr},
    {"Basic Threshold", basicThreshold, basicThresholdRows},
    {"Adjust Lab", adjustLab, nullptr},
    {"Detail Blur", detailBlur, nullptr},
    {"Value Blur", valueBlur, nullptr},
    {"Noise Reduction", noiseReduction, nullptr},
    {"Noise Reduction RGB", noiseReductionRGB, nullptr},
    {"Hyper Contrast", hyperContrast, nullptr},
    {"Bas Relief", basRelief, nullptr},
    {"Grayscale", grayscale, grayscaleRows},
    {"Invert", invert, invertRows},
    {"Vignette", vignette, nullptr},
    {"Channel", channel, channelRows},
    {"Reflection", reflection, nullptr},
    {"Fader", fader, faderRows},
    {"Borderize", borderize, nullptr},
    {"Clamp", clampChannels, clampChannelsRows},
    {"Mask Detail", maskDetail, nullptr},
};

bool buffersCoverPage(const Page& page) noexcept {
    const size_t need = page.pixelCount() * 4;
    return page.work.src32 && page.work.dst32 && page.work.src32.size() >= need && page.work.dst32.size() >= need;
}

}  // namespace

std::span<const FilterRow> filterTable() noexcept { return kFilters; }

const FilterRow* findFilter(const char* name) noexcept {
    if (!name) return nullptr;
    for (const FilterRow& row : kFilters)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

FilterParams makeParams(const Page& page, const BuiltinFilterArgs& args) noexcept {
    FilterParams p;
    for (int i = 0; i < 6; ++i) {
        p.s[i] = args.sliders[i] * 0.001;
        p.flag[i] = static_cast<uint8_t>(args.flags[i]);
    }
    p.styleVal1 = args.style1;
    p.width = page.pageWidth > 0 ? page.pageWidth : 0;
    p.height = page.pageHeight > 0 ? page.pageHeight : 0;
    p.readFromDest = static_cast<uint8_t>(args.readFromDest);
    for (int i = 0; i < 3; ++i) p.currentColor[i] = args.currentColor[i];
    return p;
}

int32_t runBuiltinFilterPath(Page& page, const char* name, const BuiltinFilterArgs& args, bool useRows) {
    if (!buffersCoverPage(page)) return 0;
    FilterRun run{page, makeParams(page, args), page.work.src32.data(), page.work.dst32.data()};
    const FilterRow* row = findFilter(name);
    if (row && row->rows && useRows) {
        row->rows(run);  // writes every byte of destination32 itself
        return 1;
    }
    if (!run.p.readFromDest) std::memcpy(run.dst, run.src, page.pixelCount() * 4);
    if (row) row->literal(run);
    return 1;
}

// ---- "Bas Relief" -------------------------------------------------------------------------

// Lightness and saturation move away from the neighbour's: up by s1 of the way to 1 when
// above it, down by s1 of themselves when below. Style 0 compares with (x - 1, y), 1 with
// (x, y - 1), 2 with (x - 1, y - 1), others with the pixel itself (an HSL round trip).
void basRelief(FilterRun& f) {
    int ox = 0, oy = 0;
    switch (f.p.styleVal1) {
        case 0: ox = -1; break;
        case 1: oy = -1; break;
        case 2: ox = -1, oy = -1; break;
        default: break;
    }
    const double s1 = f.p.s[0];
    for (int y = 1; y < f.height() - 1; ++y)
        for (int x = 1; x < f.width() - 1; ++x) {
            const Rgba c = f.read(x, y), n = f.read(x + ox, y + oy);
            double h, s, l, hn, sn, ln;
            RgbToHsl(c.r, c.g, c.b, h, s, l);
            RgbToHsl(n.r, n.g, n.b, hn, sn, ln);
            if (l > ln) l = l + s1 * (1 - l);
            else if (l < ln) l = l - l * s1;
            if (s > sn) s = s + s1 * (1 - s);
            else if (s < sn) s = s - s * s1;
            f.writeHSL(x, y, h, s, l);
        }
}

// ---- "Detail Blur" ------------------------------------------------------------------------

// A pixel whose grey value differs from its 3 x 3 grey mean by more than s1 x 255 becomes
// the colour 3 x 3 mean (all four channels).
void detailBlur(FilterRun& f) {
    const double threshold = f.p.s[0] * 255;
    for (int y = 1; y < f.height() - 1; ++y)
        for (int x = 1; x < f.width() - 1; ++x) {
            const int d = std::abs(f.value(x, y) - f.greyMean3(x, y));
            if (d > threshold) {
                const Rgba m = f.colourMean3(x, y);
                f.writeRGBA(x, y, m.r, m.g, m.b, m.a);
            }
        }
}

// ---- "Line Art Cleaner" -------------------------------------------------------------------

// Threshold at s1, commit the result to the current layer through the selection and to
// source32, then erase dark specks: a pixel below s1 x 255 whose 3 x 3 grey mean exceeds
// it by more than s2 x 255 becomes white.
void lineArtCleaner(FilterRun& f) {
    basicThreshold(f);
    const size_t bytes = static_cast<size_t>(f.width()) * static_cast<size_t>(f.height()) * 4;
    if (LayerRecord* layer = f.page.currentLayerIfPresent())
        loadRGBA32(f.page, layer, {f.dst, f.width() * 4, 0, 0, f.width(), f.height(), true});
    std::memcpy(f.src, f.dst, bytes);
    const double dark = f.p.s[0] * 255, margin = f.p.s[1] * 255;
    for (int y = 1; y < f.height() - 1; ++y)
        for (int x = 1; x < f.width() - 1; ++x) {
            const int v = f.value(x, y);
            if (v < dark && (f.greyMean3(x, y) - margin) > v) f.writeRGB(x, y, 255, 255, 255);
        }
}

// ---- "Adaptive Blur" ----------------------------------------------------------------------

namespace {

// 1: the pixel is brighter than a neighbour by more than e; 2: darker; 0: neither. The
// neighbours are tested left, right, up, down; the first that decides ends the test.
int edgeSide(const FilterRun& f, int x, int y, double e) {
    const int v = f.value(x, y);
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int i = 0; i < 4; ++i) {
        const int vn = f.value(nx[i], ny[i]);
        if (v - vn > e) return 1;
        if (vn - v > e) return 2;
    }
    return 0;
}

// The blend as written: base = trunc(c (1 - t)), accumulated with each neighbour times t
// and base again, truncated at each step, / 4. 64-bit so large sliders cannot overflow.
int blendChannel(int c, int l, int r, int u, int d, double t) {
    const int64_t base = static_cast<int64_t>(c * (1 - t));
    int64_t acc = static_cast<int64_t>(base + t * l);
    acc = static_cast<int64_t>(t * r + acc + base);
    acc = static_cast<int64_t>(t * u + acc + base);
    acc = static_cast<int64_t>(t * d + acc + base);
    const int64_t v = acc / 4;
    return static_cast<int>(v < 0 ? 0 : v > 255 ? 255 : v);  // as the write clamps
}

}  // namespace

void adaptiveBlur(FilterRun& f) {
    const double e = (1 - f.p.s[0]) * 255;
    for (int y = 1; y < f.height() - 1; ++y)
        for (int x = 1; x < f.width() - 1; ++x) {
            const int side = edgeSide(f, x, y, e);
            if (side == 0) continue;
            const double t = side == 1 ? f.p.s[1] : f.p.s[2];
            const Rgba c = f.read(x, y), L = f.read(x - 1, y), R = f.read(x + 1, y), U = f.read(x, y - 1),
                       D = f.read(x, y + 1);
            f.writeRGBA(x, y, blendChannel(c.r, L.r, R.r, U.r, D.r, t), blendChannel(c.g, L.g, R.g, U.g, D.g, t),
                        blendChannel(c.b, L.b, R.b, U.b, D.b, t), blendChannel(c.a, L.a, R.a, U.a, D.a, t));
        }
}

// ---- "Mask Detail" ------------------------------------------------------------------------

// Writes m = trunc((1 - s2) x 65535), limited to 0..65535, into the selection mask where a
// pixel differs by more than trunc(s1 x 255) in some channel from both vertical or both
// horizontal neighbours. No pixel changes; without a page-sized mask nothing happens.
void maskDetail(FilterRun& f) {
    if (f.page.mask.size() < f.page.pixelCount()) return;
    const int d = truncLimited(f.p.s[0] * 255, -1, 256);
    const uint16_t m = static_cast<uint16_t>(truncLimited((1 - f.p.s[1]) * 65535, 0, 65535));
    uint16_t* mask = f.page.mask.data();
    for (int y = 1; y < f.height() - 1; ++y)
        for (int x = 1; x < f.width() - 1; ++x) {
            const Rgba c = f.read(x, y), u = f.read(x, y - 1), r = f.read(x + 1, y), dn = f.read(x, y + 1),
                       l = f.read(x - 1, y);
            const int cc[3] = {c.r, c.g, c.b}, uc[3] = {u.r, u.g, u.b}, rc[3] = {r.r, r.g, r.b},
                      dc[3] = {dn.r, dn.g, dn.b}, lc[3] = {l.r, l.g, l.b};
            bool detail = false;
            for (int k = 0; k < 3 && !detail; ++k)
                detail = (std::abs(cc[k] - uc[k]) > d && std::abs(cc[k] - dc[k]) > d) ||
                         (std::abs(cc[k] - lc[k]) > d && std::abs(cc[k] - rc[k]) > d);
            if (detail) mask[static_cast<size_t>(y) * static_cast<size_t>(f.width()) + static_cast<size_t>(x)] = m;
        }
}

}  // namespace builtin

int32_t runBuiltinFilter(Page& page, const char* name, const BuiltinFilterArgs& args) {
    return builtin::runBuiltinFilterPath(page, name, args, true);
}

}  // namespace orv
