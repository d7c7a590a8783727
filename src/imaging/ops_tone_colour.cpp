// Registry rows of the tone, colour, histogram, channel and mask operations.
//
// Value conventions of this family: a real number is a real value (OpValues::real),
// a byte level as 0..255, a channel set as bits (0 red, 1 green, 2 blue, 3 alpha where the
// row says so), a colour as the colour word (red in bits 0..7). Values not set take the
// default given beside each row. Every row keeps alpha unless it says otherwise.
#include "imaging/op_families.h"

#include <algorithm>
#include <cstdint>

#include "imaging/contrast_mask.h"
#include "imaging/histogram.h"
#include "imaging/levels.h"
#include "imaging/tone.h"

namespace orv {
namespace {

using enum OpFamily;

// A real value held to +-2147.483647 (the family's range; NaN gives 0), so a wild value
// cannot ask for an endless table or kernel.
double real(const OpValues& v, int32_t i, double fallback) {
    const double x = v.real(i, fallback);
    return x == x ? std::clamp(x, -2147.483648, 2147.483647) : 0.0;
}
uint32_t bits(const OpValues& v, int32_t i, uint32_t fallback) {
    return static_cast<uint32_t>(v.value(i, static_cast<int32_t>(fallback)));
}

// Value 3: input low, 4: input high (bytes); 5: output low (byte), 6: output high (any
// integer: the output span is taken modulo 256); 7: channels, bit 0 red .. bit 3 alpha.
// The input table is applied, then the output table.
bool levelsOp(const View8& image, const OpValues& v) {
    const uint32_t channels = static_cast<uint32_t>(v.value(7, 0));
    applyLut(image, levelsInputTable(static_cast<uint8_t>(v.value(3, 0)), static_cast<uint8_t>(v.value(4, 255))),
             channels);
    applyLut(image, levelsOutputTable(static_cast<uint8_t>(v.value(5, 0)), v.value(6, 255)), channels);
    return true;
}

// 3: brightness, 4: contrast, both -1..1 (default 0).
bool brightnessContrastOp(const View8& image, const OpValues& v) {
    applyRgbLut(image, brightnessContrastTable(real(v, 3, 0), real(v, 4, 0)));
    return true;
}

// 3: gamma (default 1); above 1 lightens.
bool gammaOp(const View8& image, const OpValues& v) {
    applyRgbLut(image, gammaTable(real(v, 3, 1)));
    return true;
}

// 3: output low, 4: output high (bytes, default 0 and 255).
bool brightnessEqualizeOp(const View8& image, const OpValues& v) {
    equalizeBrightness(image, v.value(3, 0), v.value(4, 255));
    return true;
}

// 3, 4 as above; 7: channels (default 7; the alpha bit is ignored).
bool equalizeOp(const View8& image, const OpValues& v) {
    equalizeChannels(image, v.value(3, 0), v.value(4, 255), bits(v, 7, 7));
    return true;
}

// 3: low tail, 4: high tail, per cent (default 0).
bool brightnessStretchOp(const View8& image, const OpValues& v) {
    stretchBrightness(image, real(v, 3, 0), real(v, 4, 0));
    return true;
}

// 3, 4 as above; 7: channels (default 7; the alpha bit is ignored).
bool stretchOp(const View8& image, const OpValues& v) {
    stretchChannels(image, real(v, 3, 0), real(v, 4, 0), bits(v, 7, 7));
    return true;
}

// 3, 4 as brightness stretch.
bool hslStretchOp(const View8& image, const OpValues& v) {
    stretchHslLightness(image, real(v, 3, 0), real(v, 4, 0));
    return true;
}

// 3: low, 4: high brightness (bytes, default 128 and 255); 7: channels set (default 7).
bool thresholdOp(const View8& image, const OpValues& v) {
    threshold(image, v.value(3, 128), v.value(4, 255), bits(v, 7, 7));
    return true;
}

// 3: levels per channel (default 4).
bool posterizeOp(const View8& image, const OpValues& v) {
    applyRgbLut(image, posterizeTable(v.value(3, 4)));
    return true;
}

// 3: threshold (default 128): channels at or above it are inverted.
bool solarizeOp(const View8& image, const OpValues& v) {
    applyRgbLut(image, solarizeTable(v.value(3, 128)));
    return true;
}

bool negativeOp(const View8& image, const OpValues&) {
    applyRgbLut(image, negativeTable());
    return true;
}

// Every colour channel set to the pixel's grey level greyOf(r, g, b).
bool grayscaleOp(const View8& image, const OpValues&) {
    forEachColour(image, [](uint8_t& r, uint8_t& g, uint8_t& b) { r = g = b = greyOf(r, g, b); });
    return true;
}

// 3: saturation factor (default 1).
bool saturationOp(const View8& image, const OpValues& v) {
    modifySaturation(image, real(v, 3, 1));
    return true;
}

// 3: hue rotation in degrees (default 0).
bool tintOp(const View8& image, const OpValues& v) {
    rotateHue(image, v.value(3, 0));
    return true;
}

// 3: the colour word of the middle tone (default mid grey).
bool duotoneOp(const View8& image, const OpValues& v) {
    duotone(image, Color8::fromWord(bits(v, 3, 0x808080)));
    return true;
}

// 3: hue (0..255 for 0..360 degrees), 4: saturation (0..255), 5: lightness (0..255; 128
// keeps, 0 black, 255 white). Defaults 0, 255, 128.
bool colorizeOp(const View8& image, const OpValues& v) {
    const double l = (v.value(5, 128) - 128.0) / 127.0;  // in double: the value may be INT_MIN
    colorize(image, v.value(3, 0) * 360.0 / 255.0, v.value(4, 255) / 255.0, l < -1 ? -1 : l > 1 ? 1 : l);
    return true;
}

// 1..3: red, green, blue shift of the shadows, 4..6 of the midtones, 7..9 of the
// highlights, 10: every channel; per cent of 255, -100..100 (default 0).
bool colourBalanceOp(const View8& image, const OpValues& v) {
    int32_t shift[3][3];
    for (int range = 0; range < 3; ++range)
        for (int c = 0; c < 3; ++c) shift[range][c] = v.value(1 + range * 3 + c, 0);
    colourBalance(image, shift, v.value(10, 0));
    return true;
}

// 3: strong (non-zero: overlay), 4: radius (default 2).
bool contrastMaskOp(const View8& image, const OpValues& v) {
    return contrastMask(image, real(v, 4, 2), v.value(3, 0) != 0);
}

constexpr uint8_t kColour = kRgb24 | kRgba32, kAny = kGrey8 | kRgb24 | kRgba32;

// name, family, script id (0: not offered to scripts), forms, run
constexpr ImageOp kRows[] = {
    {"Levels", Tone, 0, kRgba32, levelsOp},
    {"Brightness and Contrast", Tone, 0, kAny, brightnessContrastOp},
    {"Gamma", Tone, 0, kAny, gammaOp},
    {"Brightness Histogram Equalize", Tone, 0, kAny, brightnessEqualizeOp},
    {"Histogram Equalize", Tone, 0, kAny, equalizeOp},
    {"Brightness Histogram Stretch", Tone, 0, kAny, brightnessStretchOp},
    {"Histogram Stretch", Tone, 0, kAny, stretchOp},
    {"HSL Lightness Stretch", Tone, 0, kColour, hslStretchOp},
    {"Threshold", Tone, 0, kAny, thresholdOp},
    {"Posterize", Tone, 0, kAny, posterizeOp},
    {"Solarize", Tone, 0, kAny, solarizeOp},
    {"Negative", Tone, 0, kAny, negativeOp},
    {"Contrast Mask", Tone, 0, kColour, contrastMaskOp},
    {"Grayscale", Colour, 0, kColour, grayscaleOp},
    {"Saturation", Colour, 0, kColour, saturationOp},
    {"Tint", Colour, 0, kColour, tintOp},
    {"Duotone", Colour, 0, kAny, duotoneOp},
    {"Colorize", Colour, 28, kColour, colorizeOp},
    {"Color Balance", Colour, 0, kColour, colourBalanceOp},
};

}  // namespace

std::span<const ImageOp> toneColourOps() noexcept { return kRows; }

}  // namespace orv
