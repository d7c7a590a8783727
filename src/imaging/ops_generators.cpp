// Registry rows of the generator, pattern and texture operations.
//
// Every generator paints a coverage plane of the image's size and lays its colour over the
// image through it (imaging/generators.h): a value names the script mode (default 12,
// normal) and three consecutive values the colour's red, green and blue (default white).
// Value 3 is the seed of those that scatter shapes. Values listed as accepted are read by
// no generator and do not change the result.
#include "imaging/op_families.h"

#include <algorithm>
#include <climits>
#include <new>

#include "imaging/generators.h"

namespace orv {
namespace {

using enum OpFamily;

int32_t val(const OpValues& v, int i, int32_t fallback = 0) noexcept { return v.value(i, fallback); }
// value i x num / den, computed wide and held in 32 bits.
int32_t scaled(const OpValues& v, int i, int64_t num, int64_t den) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v.value(i, 0)} * num / den, INT32_MIN, INT32_MAX));
}
uint32_t seedOf(const OpValues& v) noexcept { return static_cast<uint32_t>(v.value(3, 0)); }
uint8_t byteOf(const OpValues& v, int i) noexcept { return static_cast<uint8_t>(std::clamp(v.value(i, 255), 0, 255)); }

// Paints the plane draw() fills in the colour at colourAt.. and the mode at modeAt.
template <class Draw>
bool generate(const View8& image, const OpValues& v, int modeAt, int colourAt, const Draw& draw) {
    try {
        Plane p(image.width, image.height);
        draw(p);
        paintCoverage(image, p, Color8{byteOf(v, colourAt), byteOf(v, colourAt + 1), byteOf(v, colourAt + 2), 255},
                      v.value(modeAt, 12));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// 14 mode, 4 count, 5 length, 18 length variation %, 6 degrees, 7 thickness, 17 angle
// variation %, 15 smooth, 16 accepted, 8..10 colour.
bool linesOp(const View8& image, const OpValues& v) {
    return generate(image, v, 14, 8, [&](Plane& p) {
        drawLines(p, seedOf(v), val(v, 4), val(v, 5), val(v, 18), val(v, 6), val(v, 7), val(v, 17), val(v, 15) != 0);
    });
}
// 12 mode, 4 count, 5 size, 14 size variation %, 13 smooth, 6..8 colour.
bool pointsOp(const View8& image, const OpValues& v) {
    return generate(image, v, 12, 6, [&](Plane& p) { drawPoints(p, seedOf(v), val(v, 4), val(v, 5), val(v, 14), val(v, 13) != 0); });
}
// 14 mode, 4 count, 5 radius, 18 variation %, 7 thickness, 17 accepted, 15 filled,
// 16 smooth, 8..10 colour.
bool circlesOp(const View8& image, const OpValues& v) {
    return generate(image, v, 14, 8, [&](Plane& p) {
        drawCircles(p, seedOf(v), val(v, 4), val(v, 5), val(v, 18), val(v, 7), val(v, 15) != 0, val(v, 16) != 0);
    });
}
// 14 mode, 4 count, 5 width, 6 height, 18 variation %, 7 thickness, 17 accepted, 15 filled,
// 16 smooth, 8..10 colour.
bool rectanglesOp(const View8& image, const OpValues& v) {
    return generate(image, v, 14, 8, [&](Plane& p) {
        drawRectangles(p, seedOf(v), val(v, 4), val(v, 5), val(v, 6), val(v, 18), val(v, 7), val(v, 15) != 0,
                       val(v, 16) != 0);
    });
}
// 15 mode, 4 count, 5 segments, 7 length, 18 bend %, 8 thickness, 17 accepted, 16 smooth,
// 9..11 colour.
bool splinesOp(const View8& image, const OpValues& v) {
    return generate(image, v, 15, 9, [&](Plane& p) {
        const int32_t segments = std::max(val(v, 5), 1);
        drawStrokes(p, seedOf(v), val(v, 4), segments, std::max(val(v, 7) / segments, 1), scaled(v, 18, 18, 10),
                    val(v, 8), false, val(v, 16) != 0);
    });
}
// 14 mode, 4 count, 5 length, 6 wiggle in tenths of a degree, 7 thickness, 16 accepted,
// 15 smooth, 8..10 colour.
bool wormsOp(const View8& image, const OpValues& v) {
    return generate(image, v, 14, 8, [&](Plane& p) {
        const int32_t steps = std::max(val(v, 5) / 4, 1);
        drawStrokes(p, seedOf(v), val(v, 4), steps, 4, val(v, 6) / 10, val(v, 7), false, val(v, 15) != 0);
    });
}
// 16 mode, 4 density (fibres per 10 000 pixels), 5 length, 6 bend degrees, 7 thickness,
// 11 and 12 accepted, 8..10 colour.
bool fibersOp(const View8& image, const OpValues& v) {
    return generate(image, v, 16, 8, [&](Plane& p) {
        const int64_t count = std::max<int64_t>(1, int64_t{p.width} * p.height / 10000) * std::max(val(v, 4), 0);
        drawStrokes(p, seedOf(v), static_cast<int32_t>(std::min<int64_t>(count, 1 << 16)), std::max(val(v, 5) / 4, 1), 4,
                    val(v, 6), val(v, 7), false, true);
    });
}
// 15 mode, 4 count, 19 branching (0 none), 5 height, 6 bend degrees, 8 thickness,
// 17 accepted, 16 smooth, 9..11 colour.
bool treesOp(const View8& image, const OpValues& v) {
    return generate(image, v, 15, 9, [&](Plane& p) {
        const int32_t steps = std::max(val(v, 5) / 8, 1);
        drawStrokes(p, seedOf(v), val(v, 4), steps, 8, val(v, 6), val(v, 8), val(v, 19) > 0, val(v, 16) != 0);
    });
}
// 13 mode, 4 and 5 the cell size, 6 density %, 14 accepted, 7..9 colour.
bool noiseOp(const View8& image, const OpValues& v) {
    return generate(image, v, 13, 7, [&](Plane& p) { drawNoise(p, seedOf(v), val(v, 4, 1), val(v, 5, 1), val(v, 6, 100)); });
}
// 13 mode, 4 count, 5 radius, 14 hard edges, 7..9 colour.
bool blobsOp(const View8& image, const OpValues& v) {
    return generate(image, v, 13, 7, [&](Plane& p) { drawBlobs(p, seedOf(v), val(v, 4), val(v, 5), val(v, 14) != 0); });
}
// 11 mode, 4 roughness 0..500, 12 accepted, 5..7 colour.
bool plasmaOp(const View8& image, const OpValues& v) {
    return generate(image, v, 11, 5, [&](Plane& p) {
        drawFractalNoise(p, seedOf(v), p.width / 4.0, p.height / 4.0, 6, 0.3 + std::clamp(val(v, 4), 0, 500) / 1000.0);
    });
}
// 13 mode, 3 and 4 waves across, 5 and 6 phases in degrees, 7..9 colour.
bool sinePlasmaOp(const View8& image, const OpValues& v) {
    return generate(image, v, 13, 7, [&](Plane& p) { drawSinePlasma(p, val(v, 3), val(v, 4), val(v, 5), val(v, 6)); });
}
// 10 mode, 11 accepted, 4..6 colour.
bool fractalPlasmaOp(const View8& image, const OpValues& v) {
    return generate(image, v, 10, 4, [&](Plane& p) {
        const double cell = std::max(p.width, p.height) / 2.0;
        drawFractalNoise(p, seedOf(v), cell, cell, 8, 0.55);
    });
}
// 12 mode, 4 and 5 the feature size, 13 accepted, 6..8 colour.
bool perlinOp(const View8& image, const OpValues& v) {
    return generate(image, v, 12, 6, [&](Plane& p) { drawFractalNoise(p, seedOf(v), val(v, 4, 1), val(v, 5, 1), 4, 0.5); });
}
// 10 mode, 3 and 4 the cell size, 12 degrees, 5 thickness, 11 accepted, 6 style, 13 invert;
// painted in white.
bool patternOp(const View8& image, const OpValues& v) {
    return generate(image, v, 10, 29, [&](Plane& p) {
        drawPattern(p, val(v, 6), val(v, 3), val(v, 4), val(v, 5), scaled(v, 12, 36, 10), val(v, 13) != 0);
    });
}

// Noise added to the colour channels: value 1 the colour word scaling each channel's
// noise, 3 the amount %, 4 style (0 every channel its own noise, else one noise for all),
// 5 the seed.
bool colouredNoiseOp(const View8& image, const OpValues& v) {
    const Color8 c = Color8::fromWord(static_cast<uint32_t>(v.value(1, 0xFFFFFF)));
    const double amount = std::clamp(val(v, 3), 0, 100) * 0.01;
    const bool mono = val(v, 4) != 0;
    const double scale[3] = {c.r * amount, c.g * amount, c.b * amount};
    const int32_t channels = image.bytesPerPixel == 1 ? 1 : 3;
    SeededRandom r(static_cast<uint32_t>(val(v, 5)));
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* px = image.pixel(x, y);
            const double shared = r.unit() * 2 - 1;
            for (int32_t ch = 0; ch < channels; ++ch) {
                const double n = mono ? shared : r.unit() * 2 - 1;
                px[ch] = static_cast<uint8_t>(std::clamp(px[ch] + n * scale[ch] + 0.5, 0.0, 255.0));
            }
        }
    return true;
}

// One-byte noise planes. "Hugo Noise": 3 octaves, 4 feature size in thousandths of a pixel
// (at least 1 pixel), 5 persistence in thousandths, 6 seed. "Perlin Noise": 3 persistence in
// thousandths over six octaves of 32-pixel features, 6 seed.
template <class Draw>
bool planeOf(const View8& image, const Draw& draw) {
    try {
        Plane p(image.width, image.height);
        draw(p);
        for (int32_t y = 0; y < image.height; ++y) std::copy_n(p.row(y), image.width, image.row(y));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
bool hugoNoiseOp(const View8& image, const OpValues& v) {
    return planeOf(image, [&](Plane& p) {
        const double cell = v.value(4, 4000) / 1000.0;
        drawFractalNoise(p, static_cast<uint32_t>(val(v, 6)), cell, cell, val(v, 3, 4), v.value(5, 500) / 1000.0);
    });
}
bool perlinNoiseOp(const View8& image, const OpValues& v) {
    return planeOf(image, [&](Plane& p) {
        drawFractalNoise(p, static_cast<uint32_t>(val(v, 6)), 32, 32, 6, v.value(3, 500) / 1000.0);
    });
}

constexpr uint8_t kAll = kGrey8 | kRgb24 | kRgba32;

// name, family, script id (0: not offered to scripts), forms, run
constexpr ImageOp kRows[] = {
    {"Lines",                 Generator, 1,  kAll, linesOp},
    {"Circles",               Generator, 2,  kAll, circlesOp},
    {"Rectangles",            Generator, 3,  kAll, rectanglesOp},
    {"Splines",               Generator, 4,  kAll, splinesOp},
    {"Plasma",                Generator, 5,  kAll, plasmaOp},
    {"Generate Perlin Noise", Generator, 11, kAll, perlinOp},
    {"Blobs",                 Generator, 20, kAll, blobsOp},
    {"Generate Noise",        Generator, 21, kAll, noiseOp},
    {"Sine Plasma",           Generator, 24, kAll, sinePlasmaOp},
    {"Worms",                 Generator, 37, kAll, wormsOp},
    {"Pattern",               Pattern,   42, kAll, patternOp},
    {"Points",                Generator, 43, kAll, pointsOp},
    {"Fractal Plasma",        Generator, 55, kAll, fractalPlasmaOp},
    {"Trees",                 Generator, 58, kAll, treesOp},
    {"Fibers",                Generator, 59, kAll, fibersOp},
    {"Colored Noise",         Generator, 0,  kRgb24 | kRgba32, colouredNoiseOp},
    {"Hugo Noise",            Generator, 0,  kGrey8, hugoNoiseOp},
    {"Perlin Noise",          Generator, 0,  kGrey8, perlinNoiseOp},
};

}  // namespace

std::span<const ImageOp> generatorPatternTextureOps() noexcept { return kRows; }

}  // namespace orv
