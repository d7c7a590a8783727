/*
 * Tone and colour kernels. Most build a 256-entry table per channel and pass it to applyRgbLuts,
 * one read per byte; the rest run a per-pixel formula through forEachColour, often after building
 * small index tables so the pixel loop is integer lookups. The clampByte overloads limit every
 * result to a byte.
 */
#include "imaging/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

// lround runs before the clamp, so halves round away from zero; lround returns long, hence the
// long bounds.
uint8_t clampByte(double v) noexcept { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
uint8_t clampByte(int32_t v) noexcept { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

double roundToMillionth(double x) noexcept {
    // x == x is false only for NaN. Results are held to the int32 range, about +-2147.48; example:
    // 0.1234567 becomes 123457 / 1e6 = 0.123457.
    if (!(x == x)) return 0;
    const double v = std::round(x * 1e6);
    const int32_t micro = v >= 2147483647.0    ? 2147483647
                          : v <= -2147483648.0 ? -2147483647 - 1
                                               : static_cast<int32_t>(v);
    return micro / 1e6;
}

void applyRgbLuts(const View8& image, const Lut8& red, const Lut8& green, const Lut8& blue) noexcept {
    if (!image.valid()) return;
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        const int32_t n = image.width;
        if (bpp == 4) {
            for (int32_t x = 0; x < n; ++x, p += 4) p[0] = red[p[0]], p[1] = green[p[1]], p[2] = blue[p[2]];
        } else if (bpp == 3) {
            for (int32_t x = 0; x < n; ++x, p += 3) p[0] = red[p[0]], p[1] = green[p[1]], p[2] = blue[p[2]];
        } else {
            for (int32_t x = 0; x < n; ++x) p[x] = red[p[x]];
        }
    }
}

Lut8 brightnessContrastTable(double brightness, double contrast) noexcept {
    brightness = std::clamp(brightness, -1.0, 1.0);
    contrast = std::clamp(contrast, -1.0, 1.0);
    // Example: contrast 0.5 gives k = 2, so v = 200 maps to 72.5 x 2 + 127.5 = 272.5, clamped to
    // 255; contrast -1 gives k = 0, every entry 128 plus brightness.
    const double k = contrast < 0 ? 1.0 + contrast : std::min(1.0 / std::max(1.0 - contrast, 1e-9), 255.0);
    Lut8 t{};
    for (int v = 0; v < 256; ++v) t[v] = clampByte((v - 127.5) * k + 127.5 + brightness * 255.0);
    return t;
}

Lut8 gammaTable(double gamma) noexcept {
    if (!(gamma >= 0.01)) gamma = 0.01;
    Lut8 t{};
    // Example, gamma 2: v = 64 gives 255 x sqrt(64 / 255) = 127.75, stored as 128.
    for (int v = 0; v < 256; ++v) t[v] = clampByte(255.0 * std::pow(v / 255.0, 1.0 / gamma));
    return t;
}

Lut8 posterizeTable(int32_t levels) noexcept {
    const int32_t n = std::clamp(levels, 2, 255) - 1;
    Lut8 t{};
    // (v n + 127) / 255 is v n / 255 rounded in integers, the step index, then scaled back.
    // Example, 4 levels (n = 3): v = 100 gives step 1 and 85.
    for (int v = 0; v < 256; ++v) t[v] = clampByte((v * n + 127) / 255 * 255.0 / n);
    return t;
}

Lut8 solarizeTable(int32_t threshold) noexcept {
    Lut8 t{};
    for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v >= threshold ? 255 - v : v);
    return t;
}

Lut8 negativeTable() noexcept { return solarizeTable(0); }

void modifySaturation(const View8& image, double factor) noexcept {
    // Two tables: the moved difference round(factor x d) for d = v - Y in -255..255 (limited
    // to +-512, past which every result clamps anyway), and the clamp of Y + that to a byte.
    if (!(factor == factor)) return;
    factor = std::clamp(factor, -1000.0, 1000.0);
    int16_t moved[511];
    for (int d = -255; d <= 255; ++d)
        moved[d + 255] = static_cast<int16_t>(std::clamp(std::lround(factor * d), -512L, 512L));
    uint8_t clamp[255 + 1024 + 1];
    // Entry i is the clamp of i - 512, so indices 0..1279 cover sums from -512 to 767.
    for (int i = 0; i < 1280; ++i) clamp[i] = clampByte(i - 512);
    forEachColour(image, [&moved, &clamp](uint8_t& r, uint8_t& g, uint8_t& b) {
        const int y = greyOf(r, g, b);
        // r - y + 255 lies in 0..510 and y + moved + 512 in 0..1279, inside both tables. Example,
        // factor 2, r = 200, Y = 150: moved is 100 and r becomes 250.
        r = clamp[y + moved[r - y + 255] + 512];
        g = clamp[y + moved[g - y + 255] + 512];
        b = clamp[y + moved[b - y + 255] + 512];
    });
}

void rotateHue(const View8& image, double degrees) noexcept {
    if (!(degrees == degrees)) return;
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    // The luminance-keeping rotation about the grey axis (luma weights 0.213, 0.715, 0.072).
    const double m[9] = {0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
                         0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
                         0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072};
    int32_t k[9];
    // Coefficients in 12-bit fixed point; at 0 degrees k is 4096 on the diagonal and 0 elsewhere,
    // and (4096 R + 2048) >> 12 gives R back.
    for (int i = 0; i < 9; ++i) k[i] = static_cast<int32_t>(std::lround(m[i] * 4096.0));
    forEachColour(image, [&k](uint8_t& r, uint8_t& g, uint8_t& b) {
        const int32_t R = r, G = g, B = b;
        r = clampByte((k[0] * R + k[1] * G + k[2] * B + 2048) >> 12);
        g = clampByte((k[3] * R + k[4] * G + k[5] * B + 2048) >> 12);
        b = clampByte((k[6] * R + k[7] * G + k[8] * B + 2048) >> 12);
    });
}

void duotone(const View8& image, Color8 colour) noexcept {
    Lut8 ramp[3];
    const uint8_t ends[3] = {colour.r, colour.g, colour.b};
    // Up to 128 the ramp rises from 0 to the colour, above it from the colour to 255 over 127
    // steps, each rounded. Example, red end 100: Y = 64 gives 50, Y = 255 gives 255.
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            ramp[c][v] = v <= 128 ? static_cast<uint8_t>((ends[c] * v + 64) / 128)
                                  : static_cast<uint8_t>(ends[c] + ((255 - ends[c]) * (v - 128) + 63) / 127);
    forEachColour(image, [&ramp](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t y = greyOf(r, g, b);
        r = ramp[0][y], g = ramp[1][y], b = ramp[2][y];
    });
}

void colorize(const View8& image, double hue, double saturation, double lightness) noexcept {
    if (!(hue == hue) || !(saturation == saturation) || !(lightness == lightness)) return;
    // fmod keeps the sign of a negative hue, so adding 360 puts it into 0..360.
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;
    saturation = std::clamp(saturation, 0.0, 1.0);
    lightness = std::clamp(lightness, -1.0, 1.0);
    // The result depends only on max + min (0..510): one table of colours.
    struct Rgb { uint8_t r, g, b; };
    Rgb table[511];
    auto channel = [](double m1, double m2, double h) {
        if (h < 0) h += 360.0;
        if (h >= 360.0) h -= 360.0;
        if (h < 60.0) return m1 + (m2 - m1) * h / 60.0;
        if (h < 180.0) return m2;
        if (h < 240.0) return m1 + (m2 - m1) * (240.0 - h) / 60.0;
        return m1;
    };
    for (int sum = 0; sum <= 510; ++sum) {
        double l = sum / 510.0;
        // Negative lightness scales l towards 0; positive moves it towards 1 by that fraction of
        // the gap.
        l = lightness < 0 ? l * (1.0 + lightness) : l + (1.0 - l) * lightness;
        // m2 and m1 are the top and bottom of the channel range, each channel a piecewise function
        // of its hue offset by 120 degrees; saturation 0 gives m1 = m2 = l, a grey.
        const double m2 = l <= 0.5 ? l * (1.0 + saturation) : l + saturation - l * saturation;
        const double m1 = 2.0 * l - m2;
        table[sum] = {clampByte(255.0 * channel(m1, m2, hue + 120.0)), clampByte(255.0 * channel(m1, m2, hue)),
                      clampByte(255.0 * channel(m1, m2, hue - 120.0))};
    }
    forEachColour(image, [&table](uint8_t& r, uint8_t& g, uint8_t& b) {
        // max + min is twice the HSL lightness in bytes, 0..510, the table index.
        const int sum = std::max({r, g, b}) + std::min({r, g, b});
        r = table[sum].r, g = table[sum].g, b = table[sum].b;
    });
}

void threshold(const View8& image, int32_t lo, int32_t hi, uint32_t channels) noexcept {
    Lut8 t{};
    for (int v = 0; v < 256; ++v) t[v] = (v >= lo && v <= hi) ? 255 : 0;
    // On a grey plane only bit 0 matters, as forEachColour keeps the red result.
    const bool cr = channels & 1u, cg = channels & 2u, cb = channels & 4u;
    forEachColour(image, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t v = t[greyOf(r, g, b)];
        if (cr) r = v;
        if (cg) g = v;
        if (cb) b = v;
    });
}

void colourBalance(const View8& image, const int32_t shift[3][3], int32_t lightness) noexcept {
    Lut8 lut[3];
    const double all = std::clamp(lightness, -100, 100) * 255.0 / 100.0;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) {
            const double t = v / 255.0;
            // The three weights sum to 1 for every t. Example: red shadow shift 50 gives d = 127.5
            // at v = 0, stored as 128, and no shift at v = 255.
            const double w[3] = {(1 - t) * (1 - t), 2 * t * (1 - t), t * t};
            double d = all;
            for (int range = 0; range < 3; ++range) d += std::clamp(shift[range][c], -100, 100) * 255.0 / 100.0 * w[range];
            lut[c][v] = clampByte(v + d);
        }
    applyRgbLuts(image, lut[0], lut[1], lut[2]);
}

}  // namespace orv
