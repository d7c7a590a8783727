// Sharpening and cleaning filters of 8-bit images, in place on a view of 1, 3 or 4 bytes per
// pixel over a channel set (imaging/blur.h). Each returns false, image untouched, for an
// invalid view or when memory runs out.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// v + amount x (v - blurred), rounded and clamped, where blurred is `passes` (1..3) box
// blurs of the (2 radius + 1)^2 square: a positive amount sharpens, a negative one mixes
// the blur in (-1 gives the blur). amount 0 or radius <= 0 leaves the image.
bool sharpenByBox(const View8& image, int32_t radius, double amount, uint32_t channels, int32_t passes = 1);
// Unsharp mask: with blurred the Gaussian blur of standard deviation sigma, channels whose
// |v - blurred| is at least threshold become v + amount x (v - blurred), clamped.
bool unsharpMask(const View8& image, double sigma, double amount, double threshold, uint32_t channels);
// Replaces each channel value that lies outside the range of its eight neighbours by their
// median: isolated specks go, edges and texture stay.
bool despeckle(const View8& image, uint32_t channels);
// Dust and scratches: channel values differing from the median of their square by more
// than threshold move toward that median by the fraction amount (0..1).
bool dustAndScratches(const View8& image, int32_t radius, int32_t threshold, double amount, uint32_t channels);
// Rebuilds every other row: the odd rows (mode bit 0 set) or the even ones, each as a copy
// of the row above it or, when mode bit 2 is set, the mean of the rows above and below.
bool deinterlace(const View8& image, int32_t mode);

}  // namespace orv
