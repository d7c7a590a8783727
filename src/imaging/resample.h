// The one resampler of the engine: a separable two-pass resize of 8-bit images (1, 3 or 4
// bytes per pixel) with a choice of kernels. Thumbnails, web pictures, brush shapes, the
// loaded-image buffer, image scripts and the page resize all go through it.
//
// Each output sample is a weighted sum of source samples along one axis, then along the
// other; the weights of one output position are the kernel evaluated at the distance from
// the output pixel's centre, mapped into the source, to each source pixel's centre, and
// are normalised to sum 1. Samples outside the source repeat the edge pixel. Results are
// rounded to nearest and limited to 0..255.
//
// Interpolating kernels (Nearest, Bilinear, Bicubic) keep their support when shrinking, so
// they sample the source; Area averages the exact source footprint of each output pixel;
// the filter kernels (Box ... Catrom) widen their support by the shrink factor, so a
// smaller picture is low-pass filtered first.
#pragma once
#include <cstdint>
#include <optional>

#include "core/pixel_views.h"

namespace orv {

enum class ResampleKernel : uint8_t {
    Nearest,   // the source pixel under the output pixel's centre
    Area,      // mean of the covered source area, partly covered pixels weighted by coverage
    Bilinear,  // triangle on the source grid
    Bicubic,   // cubic convolution a = -0.75 on the source grid
    Box,       // 1 on [-0.5, 0.5)
    Triangle,  // 1 - |x| on [-1, 1]
    Hamming,   // sinc(x) (0.54 + 0.46 cos(pi x)) on [-1, 1]
    Gaussian,  // exp(-2 x^2) sqrt(2 / pi) on [-1.25, 1.25]
    Bell,      // the quadratic B-spline on [-1.5, 1.5]
    BSpline,   // the cubic B-spline on [-2, 2]
    Cubic1,    // cubic convolution a = -1 on [-2, 2]
    Cubic2,    // cubic convolution a = -0.75 on [-2, 2]
    Lanczos3,  // sinc(x) sinc(x / 3) on [-3, 3]
    Mitchell,  // Mitchell-Netravali B = C = 1/3 on [-2, 2]
    Sinc,      // sinc(x), cut at [-4, 4]
    Hermite,   // 2|x|^3 - 3|x|^2 + 1 on [-1, 1]
    Hanning,   // sinc(x) (0.5 + 0.5 cos(pi x)) on [-1, 1]
    Catrom,    // Catmull-Rom (cubic convolution a = -0.5) on [-2, 2]
};

// The kernel of a page-resize filter name (exact, case-sensitive): "Area Average",
// "Nearest Neighbor", "Bilinear", "Bicubic", then "Box", "Triangle", "Hamming", "Gaussian",
// "Bell", "B-Spline", "Cubic 1", "Cubic 2", "Lanczos3", "Mitchell", "Sinc", "Hermite",
// "Hanning", "Catrom". Empty for any other name or null.
std::optional<ResampleKernel> resampleKernelByName(const char* name) noexcept;

// Resamples all of src into all of dst (same bytes per pixel, views may not overlap).
// Returns false, leaving dst untouched, when a view is invalid, the forms differ or the
// working memory cannot be had. Large images are split into row bands on two threads;
// the result does not depend on the split.
bool resample(const View8& src, const View8& dst, ResampleKernel kernel);
// The top-left dst.width x dst.height part of src resampled to fullWidth x fullHeight (dst
// no larger than that): the bytes of a whole resample cropped, for the cost and working
// memory of dst alone. False as resample, and for a full size smaller than dst.
bool resampleCorner(const View8& src, int32_t fullWidth, int32_t fullHeight, const View8& dst, ResampleKernel kernel);

// The resizes the rest of the engine names: area averaging, bilinear, and the pick of the
// two (area averaging when both sides shrink, else bilinear).
inline bool decimateImage(const View8& src, const View8& dst) { return resample(src, dst, ResampleKernel::Area); }
inline bool resizeSmooth(const View8& src, const View8& dst) { return resample(src, dst, ResampleKernel::Bilinear); }
inline ResampleKernel pictureKernel(const View8& src, int32_t toWidth, int32_t toHeight) noexcept {
    const bool shrink = toWidth < src.width && toHeight < src.height;
    return shrink ? ResampleKernel::Area : ResampleKernel::Bilinear;
}
inline bool resampleImage(const View8& src, const View8& dst) {
    return resample(src, dst, pictureKernel(src, dst.width, dst.height));
}

}  // namespace orv
