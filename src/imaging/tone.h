// Tone and colour kernels on 8-bit views (1, 3 or 4 bytes per pixel). Alpha is never changed.
// Most are a look-up table per channel built once per call, then one pass of table reads;
// the rest are short integer formulas per pixel. A 1-byte view is a grey plane: its one
// channel takes the red table.
//
// Operations that take a real number read it as a real value (OpValues::real); the tone and
// colour recipes round it to the nearest millionth first (roundToMillionth).
#pragma once
#include <cstdint>

#include "core/pixel_views.h"
#include "imaging/grey.h"
#include "imaging/levels.h"

namespace orv {

// x to the nearest millionth: round(x x 1e6), held to the int32 range, divided by 1e6;
// NaN gives 0.
double roundToMillionth(double x) noexcept;

// The brightness Y of a pixel is greyOf(r, g, b) (imaging/grey.h) throughout.

// Runs f(r, g, b) on the colour of every pixel of a valid view; a grey plane passes its value
// three times and keeps the first result.
template <class F>
void forEachColour(const View8& image, F f) noexcept {
    if (!image.valid()) return;
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        if (bpp == 1) {
            for (int32_t x = 0; x < image.width; ++x) {
                uint8_t r = p[x], g = p[x], b = p[x];
                f(r, g, b);
                p[x] = r;
            }
        } else {
            for (int32_t x = 0; x < image.width; ++x, p += bpp) f(p[0], p[1], p[2]);
        }
    }
}

// Applies one table per colour channel; alpha is kept.
void applyRgbLuts(const View8& image, const Lut8& red, const Lut8& green, const Lut8& blue) noexcept;
inline void applyRgbLut(const View8& image, const Lut8& all) noexcept { applyRgbLuts(image, all, all, all); }

// brightness and contrast in -1..1. v' = (v - 127.5) x k + 127.5 + brightness x 255, rounded
// and clamped, with k = 1 + contrast below 0 and 1 / (1 - contrast) above (at most 255, so
// contrast 1 is a threshold at the middle).
Lut8 brightnessContrastTable(double brightness, double contrast) noexcept;
// v' = 255 x (v / 255)^(1 / gamma), rounded; gamma above 1 lightens. A gamma below 0.01 counts
// as 0.01.
Lut8 gammaTable(double gamma) noexcept;
// levels equal steps per channel (2..255; others clamp): v' = round(round(v x (n-1) / 255) x
// 255 / (n-1)).
Lut8 posterizeTable(int32_t levels) noexcept;
// Channels at or above threshold are inverted: v' = 255 - v.
Lut8 solarizeTable(int32_t threshold) noexcept;
Lut8 negativeTable() noexcept;

// Every colour channel moved away from the pixel's brightness Y by factor:
// v' = clamp(Y + round(factor x (v - Y))), halves away from zero. 1 keeps, 0 greys,
// negative values swap colours for their complements.
void modifySaturation(const View8& image, double factor) noexcept;

// Rotates hue by degrees about the grey axis keeping the brightness (the luminance-keeping
// hue-rotation matrix, 12-bit fixed point), clamped.
void rotateHue(const View8& image, double degrees) noexcept;

// A two-tone ramp on the pixel's brightness Y: black at 0, colour at 128, white at 255,
// linear between.
void duotone(const View8& image, Color8 colour) noexcept;

// Each pixel takes hue (degrees) and saturation (0..1) and keeps its HSL lightness
// L = (max + min) / 2, shifted by lightness in -1..1 towards black or white.
void colorize(const View8& image, double hue, double saturation, double lightness) noexcept;

// Pixels whose brightness lies in lo..hi (inclusive) get 255 in the chosen colour channels
// (bit 0 red, 1 green, 2 blue), the rest 0.
void threshold(const View8& image, int32_t lo, int32_t hi, uint32_t channels) noexcept;

// Colour balance: shift[range][channel] in -100..100 per cent of 255, for the shadows (0),
// midtones (1) and highlights (2) of each channel, weighted by (1 - t)^2, 2t(1 - t) and t^2
// with t = v / 255; lightness in -100..100 per cent of 255 moves every channel.
void colourBalance(const View8& image, const int32_t shift[3][3], int32_t lightness) noexcept;

}  // namespace orv
