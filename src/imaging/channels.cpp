/*
 * Moves bytes between interleaved 8-bit views and separate planes of one byte per pixel.
 * greyPlaneOf and splitChannel fill a plane from a view, and combinePlanes writes planes back into
 * a view's channels. Each plane row starts planeStride bytes after the previous one.
 */
#include "imaging/channels.h"

#include "imaging/grey.h"

namespace orv {
namespace {

bool planeFits(const View8& v, const uint8_t* plane, ptrdiff_t stride) noexcept {
    // A plane holds one byte per pixel, so its stride must be at least the width in pixels, not
    // width times bytes per pixel.
    return v.valid() && plane && stride >= v.width;
}

}  // namespace

bool greyPlaneOf(const View8& src, uint8_t* plane, ptrdiff_t planeStride) noexcept {
    if (!planeFits(src, plane, planeStride)) return false;
    const int32_t bpp = src.bytesPerPixel;
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.row(y);
        uint8_t* out = plane + y * planeStride;
        if (bpp == 1)
            for (int32_t x = 0; x < src.width; ++x) out[x] = p[x];
        else
            for (int32_t x = 0; x < src.width; ++x, p += bpp) out[x] = greyOf(p[0], p[1], p[2]);
    }
    return true;
}

bool splitChannel(const View8& src, int32_t channel, uint8_t* plane, ptrdiff_t planeStride) noexcept {
    if (!planeFits(src, plane, planeStride) || channel < 0 || channel >= src.bytesPerPixel) return false;
    const int32_t bpp = src.bytesPerPixel;
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.row(y) + channel;
        uint8_t* out = plane + y * planeStride;
        // Steps by bytes per pixel from the channel's offset: with 4 bytes per pixel and channel
        // 3, it reads bytes 3, 7, 11 and so on.
        for (int32_t x = 0; x < src.width; ++x) out[x] = p[x * bpp];
    }
    return true;
}

bool combinePlanes(const uint8_t* const planes[4], ptrdiff_t planeStride, const View8& dst) noexcept {
    if (!dst.valid() || !planes || planeStride < dst.width) return false;
    const int32_t bpp = dst.bytesPerPixel;
    for (int32_t c = 0; c < bpp; ++c) {
        // Only the first bytesPerPixel entries are read, and a null entry skips its channel rather
        // than failing.
        if (!planes[c]) continue;
        for (int32_t y = 0; y < dst.height; ++y) {
            uint8_t* p = dst.row(y) + c;
            const uint8_t* in = planes[c] + y * planeStride;
            for (int32_t x = 0; x < dst.width; ++x) p[x * bpp] = in[x];
        }
    }
    return true;
}

}  // namespace orv
