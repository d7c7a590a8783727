// Relief, edge and bevel kernels of 8-bit images. Light comes from azimuth (radians,
// counter-clockwise from the +x axis as displayed, y up) at elevation (radians above the
// image plane); a height map is a grey plane whose brighter pixels stand higher.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixel_views.h"

namespace orv {

// The grey plane of a 3- or 4-byte view (grey.h's weights), or a copy of a 1-byte one.
std::vector<uint8_t> greyOfView(const View8& image);

// Per pixel, N.L - sin(elevation): how much brighter (> 0) or darker than a flat pixel the
// height map's surface is under the light. The normal of pixel p is (-gx d, -gy d, 1)
// normalised, gx and gy the Sobel gradients of the height / 1020 and d = depth.
std::vector<float> reliefLight(const uint8_t* height, int32_t w, int32_t h, double azimuth, double elevation, double depth);

// Lights the view's colour by its own relief: v x (1 + light), clamped (flat pixels keep
// their colour). False for an invalid view or when memory runs out.
bool embossColour(const View8& image, const uint8_t* height, double azimuth, double elevation, double depth);
// A grey relief, 128 + 127 x light, mixed with the view's own colour by keep (0..100 %).
bool embossGrey(const View8& image, double azimuth, double elevation, double depth, int32_t keep);

// Bevelled frame of `width` pixels along the view's edges: each edge band is lit by how it
// faces a light at `angle` degrees; a lit band moves toward white by highlight / 255, a
// shaded one toward black by shadow / 255, strongest at the outer edge and falling off
// with the power 1 + curve / 64 of the distance inward.
bool shadeBevel(const View8& image, int32_t width, double highlight, double shadow, double curve, double angle);

// Edge strength: the Sobel magnitude of each colour channel x gain / 64, below threshold
// (levels) set to 0, then mixed with the original by keep (0..100 %).
bool edgeDetect(const View8& image, int32_t gain, int32_t threshold, int32_t keep);

}  // namespace orv
