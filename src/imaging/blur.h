// Neighbourhood filters of 8-bit images, in place on a view of 1, 3 or 4 bytes per pixel.
// Pixels past the image's edges repeat the nearest edge pixel. Each returns false for an
// invalid view or when memory runs out (the image may then be partly filtered).
#pragma once
#include <cstdint>

#include "core/pixel_views.h"
#include "imaging/image_ops.h"

namespace orv {

// Channel sets: bit 0 the first byte of a pixel (red) .. bit 3 alpha. Bits for channels a
// pixel lacks are ignored; 15 is every channel.
inline constexpr uint32_t kAllChannels = 15, kColourChannels = 7;

// Gaussian blur with standard deviation sigma in pixels (at most the longer side); sigma <= 0
// leaves the image. Above sigma 12 three box passes of the same variance stand in for the
// kernel, so the cost does not grow with the radius.
bool gaussianBlur(const View8& image, double sigma, uint32_t channels = kAllChannels);
// Mean of the (2 radius + 1)^2 square around each pixel; radius <= 0 leaves the image.
bool boxBlur(const View8& image, int32_t radius, uint32_t channels = kAllChannels);
// Median of the (2 radius + 1)^2 square, per channel.
bool medianFilter(const View8& image, int32_t radius, uint32_t channels = kAllChannels);
// Largest (maximum) or smallest value of the (2 radius + 1)^2 square, per channel.
bool rankFilter(const View8& image, int32_t radius, bool maximum, uint32_t channels = kAllChannels);
// (max + min) / 2 of the square, per channel, rounded down.
bool midpointFilter(const View8& image, int32_t radius, uint32_t channels = kAllChannels);
// Geometric mean exp(mean(ln(v + 1))) - 1, or harmonic mean n / sum(1 / (v + 1)) - 1, of the
// square, per channel, rounded to nearest.
bool geometricMeanFilter(const View8& image, int32_t radius, uint32_t channels = kAllChannels);
bool harmonicMeanFilter(const View8& image, int32_t radius, uint32_t channels = kAllChannels);
// Edge-preserving blur of a 1- or 3-byte image: neighbours within radius weighted by their
// distance (sigma radius) and by their colour difference (sigma sigmaColour levels).
bool bilateralFilter(const View8& image, int32_t radius, double sigmaColour);

// Edge map of a grey plane: 255 on the thin edges a hysteresis of the gradient between low
// and high (levels of the Sobel magnitude) keeps, else 0. grey and edges are w x h packed.
bool cannyEdges(const uint8_t* grey, uint8_t* edges, int32_t w, int32_t h, double low, double high);

// Copies back from before (a packed copy of the view's pixels) the channels not in channels.
void keepOtherChannels(const View8& image, const uint8_t* before, uint32_t channels) noexcept;

}  // namespace orv
