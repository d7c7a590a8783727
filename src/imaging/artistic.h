// Artistic kernels of 8-bit images, in place on a view. Each returns false, image
// untouched, for an invalid view (or a form it does not take) or when memory runs out.
// Random placement uses noiseUniform (imaging/noise.h) with a fixed seed, so the same
// pixels always give the same picture.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// Oil paint: each pixel takes the mean colour of the most common brightness class (levels
// classes, 2..256) among its neighbours within radius (1..20); flags bit 0 a round brush instead of
// a square, bit 1 softer strokes (the class and its two neighbours).
bool oilPaint(const View8& image, int32_t radius, int32_t levels, int32_t flags);
// Halftone: cells of cell x cell pixels become a dot centred in the cell, its area the
// cell's darkness, on white; the dot is black, or the cell's mean colour when colour is
// set. Dot edges are anti-aliased. Alpha is kept.
bool halftone(const View8& image, int32_t cell, bool colour);
// Mosaic: each cell x cell tile (from the top-left) becomes its mean, every channel.
bool mosaic(const View8& image, int32_t cell);
// Stipple: white paper with dots where a random draw falls below the pixel's darkness x
// density / 100 (density 0..100); dots are black (ink 0) or the pixel's colour, of radius
// dotSize (0..3).
bool stipple(const View8& image, int32_t density, int32_t ink, int32_t dotSize);
// Crackle: a Voronoi net of cells of about 8 + size / 2 pixels laid over the image with dark
// cracks 1 + width pixels wide (width 0..4); raised tiles also shade each cell toward its
// edges.
bool crackle(const View8& image, int32_t width, int32_t size, bool raised);
// Scribble: pen hatching on white paper; a pixel is inked where its darkness exceeds the
// hatch pattern of lines every 2 + (100 - density) / 10 pixels (density 0..100), slanted
// per style (0 diagonal, 1 cross-hatched, 2 horizontal, 3 vertical, others diagonal) and
// jittered; ink is black, or the pixel's colour when colour is set.
bool scribble(const View8& image, int32_t style, bool colour, int32_t density);
// Gauzy: a soft glow; the image under a Gaussian blur of standard deviation 1 + 20 softness
// is combined (style 0 screen, 1 lighten, other: average) and mixed in by strength (0..1),
// then brightened by glow x 64 levels.
bool gauzy(const View8& image, double softness, double strength, double glow, int32_t style);
// Watercolour tint: colours flattened by an edge-preserving blur and lightened toward the
// paper, mixed in by strength (0..1); flags bit 0 darkens the washes' edges, bit 1 adds
// paper grain.
bool watercolourTint(const View8& image, double strength, int32_t flags);
// Fingerprint of a grey plane (1-byte view): ridges every 3 + period pixels in rings about
// the centre, bent by the image by warp / 10 ridges over its range; invert swaps ridge and
// valley.
bool fingerprint(const View8& image, int32_t warp, int32_t period, bool invert);

}  // namespace orv
