/*
 * Builds 256-bin histograms of an image's channels and brightness and turns them into byte lookup
 * tables, which applyRgbLut or applyRgbLuts then apply. Equalisation maps the cumulative count
 * onto lo .. hi; stretching maps a percentile range onto 0 .. 255. Brightness equalisation adds
 * each pixel's brightness shift to all three channels, and HSL stretching rescales lightness while
 * keeping saturation. Each entry point returns without change for an invalid view.
 */
#include "imaging/histogram.h"

#include <algorithm>
#include <cmath>

#include "imaging/tone.h"

namespace orv {
namespace {

uint8_t clampByte(int64_t v) noexcept { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

Lut8 stretchTable(StretchRange r) noexcept {
    Lut8 t{};
    for (int v = 0; v < 256; ++v)
        t[v] = r.b > r.a ? clampByte((static_cast<int64_t>(v - r.a) * 510 + (r.b - r.a)) / (2 * (r.b - r.a)))
                         : static_cast<uint8_t>(v);
    return t;
}

// The chosen channels' tables, identity elsewhere.
void applyChosen(const View8& image, const Lut8 tables[3], uint32_t channels) noexcept {
    Lut8 id{};
    for (int v = 0; v < 256; ++v) id[v] = static_cast<uint8_t>(v);
    // Bit 0 selects red, bit 1 green and bit 2 blue.
    applyRgbLuts(image, channels & 1u ? tables[0] : id, channels & 2u ? tables[1] : id, channels & 4u ? tables[2] : id);
}

}  // namespace

ImageHistograms histogramsOf(const View8& image) noexcept {
    ImageHistograms h;
    if (!image.valid()) return h;
    forEachColour(image, [&h](uint8_t& r, uint8_t& g, uint8_t& b) {
        ++h.channel[0][r], ++h.channel[1][g], ++h.channel[2][b], ++h.luma[greyOf(r, g, b)];
    });
    h.pixels = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    return h;
}

std::array<uint8_t, 256> equalizeTable(const Histogram& h, int32_t lo, int32_t hi) noexcept {
    lo = std::clamp(lo, 0, 255), hi = std::clamp(hi, 0, 255);
    Lut8 t{};
    uint64_t total = 0, first = 0;
    for (int v = 0; v < 256; ++v) {
        // first holds the count of the lowest occupied level, since total is still 0 until that
        // level is added.
        if (total == 0) first = h[v];
        total += h[v];
    }
    // With one occupied level, or none, span is 0 and the table stays identity.
    const uint64_t span = total - first;
    uint64_t cdf = 0;
    for (int v = 0; v < 256; ++v) {
        cdf += h[v];
        if (span == 0) {
            t[v] = static_cast<uint8_t>(v);
            continue;
        }
        // Levels up to the first occupied one map to lo. Example: 10 pixels at 20, 30 at 100 and
        // 60 at 200, with lo 0 and hi 255, give span 90, so 100 maps to 30 x 255 / 90 = 85 and 200
        // to 255.
        const int64_t num = static_cast<int64_t>(cdf > first ? cdf - first : 0) * (hi - lo);
        const int64_t den = static_cast<int64_t>(span);
        // Rounds half away from zero, so hi below lo gives a correctly rounded inverted table.
        t[v] = clampByte(lo + (num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den))));
    }
    return t;
}

StretchRange stretchRange(const Histogram& h, double lowPercent, double highPercent) noexcept {
    uint64_t total = 0;
    for (uint32_t c : h) total += c;
    // Negative or NaN percentages count as 0, and values above 100 are capped.
    if (!(lowPercent >= 0)) lowPercent = 0;
    if (!(highPercent >= 0)) highPercent = 0;
    const double lowCount = total * std::min(lowPercent, 100.0) / 100.0;
    const double highCount = total * std::min(highPercent, 100.0) / 100.0;
    int32_t a = 0, b = 255;
    for (uint64_t cum = 0; a < 255; ++a) {
        cum += h[a];
        // a is the first level at which the count from below exceeds lowCount: with 1000 pixels
        // and 1 %, more than 10 must lie at or below a.
        if (cum > lowCount) break;
    }
    for (uint64_t cum = 0; b > 0; --b) {
        cum += h[b];
        if (cum > highCount) break;
    }
    // An empty histogram runs a to 255 and b to 0, so stretchTable falls back to identity.
    return {a, b};
}

void equalizeBrightness(const View8& image, int32_t lo, int32_t hi) noexcept {
    if (!image.valid()) return;
    Histogram h{};
    forEachColour(image, [&h](uint8_t& r, uint8_t& g, uint8_t& b) { ++h[greyOf(r, g, b)]; });
    const Lut8 t = equalizeTable(h, lo, hi);
    // c' = clamp(c + t[Y] - Y): the shift per brightness, then a clamp table over -255..510.
    int16_t shift[256];
    for (int y = 0; y < 256; ++y) shift[y] = static_cast<int16_t>(t[y] - y);
    uint8_t clamp[766];
    // Index c + shift + 255 covers 0 .. 765, so this table clamps without branches.
    for (int i = 0; i < 766; ++i) clamp[i] = clampByte(i - 255);
    forEachColour(image, [&shift, &clamp](uint8_t& r, uint8_t& g, uint8_t& b) {
        const int d = shift[greyOf(r, g, b)] + 255;
        r = clamp[r + d], g = clamp[g + d], b = clamp[b + d];
    });
}

void equalizeChannels(const View8& image, int32_t lo, int32_t hi, uint32_t channels) noexcept {
    if (!image.valid()) return;
    const ImageHistograms h = histogramsOf(image);
    const Lut8 t[3] = {equalizeTable(h.channel[0], lo, hi), equalizeTable(h.channel[1], lo, hi),
                       equalizeTable(h.channel[2], lo, hi)};
    applyChosen(image, t, channels);
}

void stretchBrightness(const View8& image, double lowPercent, double highPercent) noexcept {
    if (!image.valid()) return;
    applyRgbLut(image, stretchTable(stretchRange(histogramsOf(image).luma, lowPercent, highPercent)));
}

void stretchChannels(const View8& image, double lowPercent, double highPercent, uint32_t channels) noexcept {
    if (!image.valid()) return;
    const ImageHistograms h = histogramsOf(image);
    Lut8 t[3];
    for (int c = 0; c < 3; ++c) t[c] = stretchTable(stretchRange(h.channel[c], lowPercent, highPercent));
    applyChosen(image, t, channels);
}

void stretchHslLightness(const View8& image, double lowPercent, double highPercent) noexcept {
    if (!image.valid()) return;
    // Lightness in half steps: s = max + min, 0..510, histogrammed by its upper 8 bits
    // would lose the half steps, so the range is found on s / 2 and applied to s.
    Histogram h{};
    forEachColour(image, [&h](uint8_t& r, uint8_t& g, uint8_t& b) { ++h[(std::max({r, g, b}) + std::min({r, g, b})) / 2]; });
    const StretchRange range = stretchRange(h, lowPercent, highPercent);
    // A single lightness level leaves the image unchanged.
    if (range.b <= range.a) return;
    // For each s: the new doubled lightness s' and the chroma ratio that keeps saturation,
    // (1 - |2L' - 1|) / (1 - |2L - 1|), in 16-bit fixed point.
    int32_t newSum[511], ratio[511];
    const double a2 = 2.0 * range.a, b2 = 2.0 * range.b;
    for (int s = 0; s <= 510; ++s) {
        // Both ends are doubled to match s: the chosen range a .. b maps onto 0 .. 510.
        const double ns = std::clamp((s - a2) * 510.0 / (b2 - a2), 0.0, 510.0);
        newSum[s] = static_cast<int32_t>(std::lround(ns));
        const double den = 255.0 - std::abs(s - 255.0), num = 255.0 - std::abs(ns - 255.0);
        // Black and white have no chroma (den 0), so ratio 0 sets them to grey at the new
        // lightness.
        ratio[s] = den > 0 ? static_cast<int32_t>(std::lround(num / den * 65536.0)) : 0;
    }
    forEachColour(image, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const int s = std::max({r, g, b}) + std::min({r, g, b});
        const int64_t k = ratio[s], ns = newSum[s];
        // c' = s'/2 + (c - s/2) x k, all in half steps.
        auto map = [&](uint8_t& c) { c = clampByte((ns * 65536 + (2 * c - s) * k + 65536) >> 17); };
        map(r), map(g), map(b);
    });
}

}  // namespace orv
