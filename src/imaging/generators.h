// Procedural generators: each paints a coverage plane (one byte per pixel, 0 nothing ..
// 255 full) from its parameters and a seed; paintCoverage then lays a colour over an image
// through the plane in one of the script modes. Every generator is deterministic: the same
// parameters and seed give the same plane.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixel_views.h"
#include "core/random.h"

namespace orv {

// The generators' pseudo-random sequence: the engine's own formula (core/random.h), seeded
// per call.
using SeededRandom = RandomSequence;

struct Plane {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> v;
    Plane(int32_t w, int32_t h) : width(w), height(h), v(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
    uint8_t* row(int32_t y) noexcept { return v.data() + static_cast<size_t>(y) * width; }
};

// Script modes: how colour C lays over image pixel I where the plane covers it, the result
// then mixed with I by the coverage. 0 add, 1 subtract, 2 multiply, 3 screen, 4 difference,
// 5 darken, 6 lighten, 7 average, 8 overlay, 9 exclusion, 10 colour burn, 11 colour dodge,
// 12 (and any other value) normal. Alpha is kept; a 1-byte image takes C's red.
void paintCoverage(const View8& image, const Plane& plane, Color8 c, int32_t mode);

// Straight strokes: count lines from random points, of length (varied down by up to
// lengthVar %), at degrees (varied by up to angleVar % of a half turn), thickness pixels.
void drawLines(Plane& p, uint32_t seed, int32_t count, int32_t length, int32_t lengthVar, int32_t degrees,
               int32_t thickness, int32_t angleVar, bool smooth);
// Dots of size pixels (varied down by up to sizeVar %).
void drawPoints(Plane& p, uint32_t seed, int32_t count, int32_t size, int32_t sizeVar, bool smooth);
// Circles of radius (varied down by up to radiusVar %), outlined thickness pixels or filled.
void drawCircles(Plane& p, uint32_t seed, int32_t count, int32_t radius, int32_t radiusVar, int32_t thickness,
                 bool filled, bool smooth);
// Axis-aligned rectangles of width x height (varied down by up to sizeVar %).
void drawRectangles(Plane& p, uint32_t seed, int32_t count, int32_t width, int32_t height, int32_t sizeVar,
                    int32_t thickness, bool filled, bool smooth);
// Wandering strokes of steps segments of stepLength pixels, turning by up to bend degrees
// each step; with branch, each stroke forks into two thinner ones halfway (trees).
void drawStrokes(Plane& p, uint32_t seed, int32_t count, int32_t steps, int32_t stepLength, int32_t bend,
                 int32_t thickness, bool branch, bool smooth);
// Blocks of cellW x cellH pixels, each a random level, kept with probability density %.
void drawNoise(Plane& p, uint32_t seed, int32_t cellW, int32_t cellH, int32_t density);
// Soft round blobs of radius (varied), their coverage added.
void drawBlobs(Plane& p, uint32_t seed, int32_t count, int32_t radius, bool hard);
// Fractal value noise: octaves of smooth noise of base cell size pixels, each octave's
// weight persistence times the last (persistence in thousandths).
void drawFractalNoise(Plane& p, uint32_t seed, double cellX, double cellY, int32_t octaves, double persistence);
// Interfering sines of frequencies fx, fy (waves across the image) and phases px, py
// (degrees).
void drawSinePlasma(Plane& p, int32_t fx, int32_t fy, int32_t px, int32_t py);
// Repeating patterns: style 0 stripes, 1 checks, 2 dots, 3 diamonds, 4 grid, other rings;
// cell size a, b pixels (at least 2), line thickness t, angle degrees.
void drawPattern(Plane& p, int32_t style, int32_t a, int32_t b, int32_t t, int32_t degrees, bool invert);

}  // namespace orv
