// Turning an RGBA image about its centre while keeping its size.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixel_views.h"
#include "imaging/image.h"

namespace orv {

// Turns src by degrees about its centre into out, two 4-byte views of the same size that do
// not overlap. Positive angles turn clockwise as displayed (rows run downward). Each output
// pixel samples the source bilinearly at the inverse-turned position, weighting colour by
// alpha; positions outside the source read transparent black, so corners that leave the
// frame are lost and uncovered corners become transparent. A whole number of turns copies
// the image unchanged. Views of another form or size are left alone.
void rotateImage(const View8& src, double degrees, const View8& out);
// The same turn for per-dab use: single precision over a premultiplied copy of the source,
// several times faster. Alpha, and the colour of every pixel that is not fully transparent,
// lie within one step of rotateImage; whole turns copy exactly. The literal rotateImage stays
// the reference it is checked against.
void rotateImageFast(const View8& src, double degrees, const View8& out);

// A 4-byte picture made ready to be turned many times by rotateImageFast: premultiplied
// (r a, g a, b a with a in 0..1, then a x 255) in single precision, inside a transparent
// border one pixel wide so every texel a sample can touch is a plain read.
struct TurnSource {
    std::vector<float> px;  // 4 per texel, (width + 2) x (height + 2) texels
    int32_t width = 0, height = 0;

    // Prepares src; an invalid or non-4-byte view leaves it empty.
    void prepare(const View8& src);
    bool empty() const noexcept { return px.empty(); }
};
// rotateImageFast with the source prepared once; `prepared` must be made from src as it is now.
void rotateImageFast(const View8& src, const TurnSource& prepared, double degrees, const View8& out);
// The same into an owned image, which takes src's size. out may not alias src.
void rotateImage(const RgbaImage& src, double degrees, RgbaImage& out);
// Turns a 4-byte view in place, through a copy of its pixels.
void rotateInPlace(const View8& image, double degrees);

}  // namespace orv
