#include "imaging/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {
namespace {

// One source channel set read with transparent black outside the image, premultiplied.
struct PremulSample {
    double c[4] = {0, 0, 0, 0};  // r*a, g*a, b*a (a in 0..1), then a*255
};

void addTexel(const View8& src, int x, int y, double w, PremulSample& acc) noexcept {
    if (w == 0.0 || !src.contains(x, y)) return;
    const uint8_t* p = src.pixel(x, y);
    const double a = p[3] * (1.0 / 255.0);
    acc.c[0] += w * p[0] * a;
    acc.c[1] += w * p[1] * a;
    acc.c[2] += w * p[2] * a;
    acc.c[3] += w * p[3];
}

uint8_t toByte(double v) noexcept {
    v = std::floor(v + 0.5);
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

bool wholeTurns(double degrees) noexcept {
    const double turns = degrees / 360.0;
    return turns == std::floor(turns);
}

void copyRows(const View8& src, const View8& out) noexcept {
    for (int32_t y = 0; y < src.height; ++y) std::memcpy(out.row(y), src.row(y), static_cast<size_t>(src.width) * 4);
}

// What needs no turning: views that are not RGBA of one size are refused, and a whole number
// of turns is a copy. True when nothing is left to do.
bool nothingToTurn(const View8& src, double degrees, const View8& out) noexcept {
    if (!src.valid() || !out.valid() || src.bytesPerPixel != 4 || out.bytesPerPixel != 4 || src.width != out.width ||
        src.height != out.height)
        return true;
    if (wholeTurns(degrees)) {
        copyRows(src, out);
        return true;
    }
    return false;
}

}  // namespace

void rotateImage(const View8& src, double degrees, const View8& out) {
    if (nothingToTurn(src, degrees, out)) return;
    const double rad = degrees * (std::numbers::pi / 180.0);
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double cx = (src.width - 1) * 0.5, cy = (src.height - 1) * 0.5;
    for (int32_t y = 0; y < src.height; ++y) {
        uint8_t* o = out.row(y);
        const double dy = y - cy;
        for (int32_t x = 0; x < src.width; ++x, o += 4) {
            // Inverse turn: the source position that lands on (x, y).
            const double dx = x - cx;
            const double sx = cx + dx * cs + dy * sn;
            const double sy = cy - dx * sn + dy * cs;
            const double fx = std::floor(sx), fy = std::floor(sy);
            if (fx < -1 || fy < -1 || fx > src.width || fy > src.height) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const double tx = sx - fx, ty = sy - fy;
            PremulSample acc;
            addTexel(src, ix, iy, (1 - tx) * (1 - ty), acc);
            addTexel(src, ix + 1, iy, tx * (1 - ty), acc);
            addTexel(src, ix, iy + 1, (1 - tx) * ty, acc);
            addTexel(src, ix + 1, iy + 1, tx * ty, acc);
            const double a = acc.c[3] * (1.0 / 255.0);
            for (int c = 0; c < 3; ++c) o[c] = a > 0 ? toByte(acc.c[c] / a) : 0;
            o[3] = toByte(acc.c[3]);
        }
    }
}

namespace {

// Four floats handled as one register.
typedef float Float4 __attribute__((vector_size(16)));
// The same read from a float array: any alignment, aliasing the floats.
typedef float Float4In __attribute__((vector_size(16), aligned(4), may_alias));
typedef int32_t Int4 __attribute__((vector_size(16)));

// Truncates four values (already rounded by + 0.5) to bytes limited to 0..255 and stores them.
inline void storeBytes(Float4 v, uint8_t* o) noexcept {
#if defined(__SSE2__)
    // The packs saturate: to 16 bits, then to 0..255.
    const __m128i i32 = _mm_cvttps_epi32(reinterpret_cast<__m128>(v));
    const __m128i i8 = _mm_packus_epi16(_mm_packs_epi32(i32, i32), i32);
    const uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(i8));
    std::memcpy(o, &word, 4);
#else
    v = v < 0.0f ? 0.0f : v;
    v = v > 255.0f ? 255.0f : v;
    const Int4 bytes = __builtin_convertvector(v, Int4);
    const uint8_t px[4] = {static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[2]),
                           static_cast<uint8_t>(bytes[3])};
    std::memcpy(o, px, 4);
#endif
}

}  // namespace

void TurnSource::prepare(const View8& src) {
    px.clear();
    width = height = 0;
    if (!src.valid() || src.bytesPerPixel != 4) return;
    const size_t stride = static_cast<size_t>(src.width) + 2;
    px.assign(stride * (static_cast<size_t>(src.height) + 2) * 4, 0.0f);
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.row(y);
        float* d = &px[((y + 1) * stride + 1) * 4];
        for (int32_t x = 0; x < src.width; ++x, p += 4, d += 4) {
            const float a = p[3] * (1.0f / 255.0f);
            d[0] = p[0] * a, d[1] = p[1] * a, d[2] = p[2] * a, d[3] = static_cast<float>(p[3]);
        }
    }
    width = src.width;
    height = src.height;
}

void rotateImageFast(const View8& src, double degrees, const View8& out) {
    if (wholeTurns(degrees)) {
        rotateImageFast(src, TurnSource{}, degrees, out);
        return;
    }
    thread_local TurnSource prepared;  // kept between calls: a brush turns a picture of one size every dab
    prepared.prepare(src);
    rotateImageFast(src, prepared, degrees, out);
    prepared.width = prepared.height = 0;  // the memory stays; the content is not reused
}

void rotateImageFast(const View8& src, const TurnSource& prepared, double degrees, const View8& out) {
    if (nothingToTurn(src, degrees, out)) return;
    if (prepared.width != src.width || prepared.height != src.height) return;
    // Held in locals: the byte stores below may alias anything, so members would be reloaded.
    const ptrdiff_t stride = src.width + 2;
    const Float4In* const base = reinterpret_cast<const Float4In*>(prepared.px.data()) + stride + 1;  // texel (0, 0)
    const double rad = degrees * (std::numbers::pi / 180.0);
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double cx = (src.width - 1) * 0.5, cy = (src.height - 1) * 0.5;
    const int32_t w = src.width, h = src.height;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* o = out.row(y);
        const double dy = y - cy;
        // The source position steps by (cos, -sin) along an output row.
        double sx = cx - cx * cs + dy * sn, sy = cy + cx * sn + dy * cs;
        for (int32_t x = 0; x < w; ++x, o += 4, sx += cs, sy -= sn) {
            // Only samples with a texel inside the image can be other than transparent black:
            // floor(s) in -1 .. side - 1, i.e. s in [-1, side).
            if (!(sx >= -1 && sy >= -1 && sx < w && sy < h)) {
                std::memset(o, 0, 4);
                continue;
            }
            // floor by truncation of a positive number.
            const int32_t ix = static_cast<int32_t>(sx + 1) - 1, iy = static_cast<int32_t>(sy + 1) - 1;
            const float tx = static_cast<float>(sx - ix), ty = static_cast<float>(sy - iy);
            const Float4In* t = base + static_cast<ptrdiff_t>(iy) * stride + ix;
            const Float4 top = t[0] * (1 - tx) + t[1] * tx;
            const Float4 bottom = t[stride] * (1 - tx) + t[stride + 1] * tx;
            const Float4 acc = top * (1 - ty) + bottom * ty;
            // Colour = premultiplied sum / alpha (0 where nothing covers), alpha as summed;
            // rounded and limited to 0..255.
            const float inv = acc[3] > 0 ? 255.0f / acc[3] : 0.0f;
            storeBytes(acc * Float4{inv, inv, inv, 1.0f} + 0.5f, o);
        }
    }
}

void rotateImage(const RgbaImage& src, double degrees, RgbaImage& out) {
    out.resize(src.width, src.height);
    rotateImage(src.view(), degrees, out.view());
}

void rotateInPlace(const View8& image, double degrees) {
    if (!image.valid() || image.bytesPerPixel != 4 || wholeTurns(degrees)) return;
    RgbaImage copy;
    copy.resize(image.width, image.height);
    copyRows(image, copy.view());
    rotateImage(copy.view(), degrees, image);
}

}  // namespace orv
