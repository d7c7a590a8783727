/*
 * Builds lighting effects for 8-bit views from Sobel gradients. greyOfView turns a view into a
 * height plane. reliefLight turns a height plane into a per-pixel brightness change under a
 * directional light. The two emboss functions apply that change to the view, either
 * multiplicatively or as a grey relief mixed with the original. shadeBevel lights only a frame
 * along the view's edges, and edgeDetect replaces each colour channel with its own Sobel
 * magnitude. Every kernel edits the view in place, and on 4-byte views it changes only the first
 * three bytes. embossColour, embossGrey and edgeDetect allocate all their planes before writing a
 * pixel, so an out-of-memory failure returns false with the view unchanged.
 */
#include "imaging/relief.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "imaging/grey.h"

namespace orv {
namespace {

uint8_t clampByte(float v) noexcept { return static_cast<uint8_t>(v < 0.f ? 0.f : v > 255.f ? 255.f : v + 0.5f); }

// Sobel gradients at (x, y) of a plane, edges repeated; +y points down the rows.
template <class At>
void sobel(At at, int32_t x, int32_t y, int32_t w, int32_t h, float& gx, float& gy) noexcept {
    // Neighbour indices are clamped to the plane, so an edge pixel stands in for its own missing
    // neighbour. On a plane one pixel wide, xl = xr = x and gx is always 0.
    const int32_t xl = std::max(x - 1, 0), xr = std::min(x + 1, w - 1);
    const int32_t yu = std::max(y - 1, 0), yd = std::min(y + 1, h - 1);
    // gx is the right column minus the left column and gy is the bottom row minus the top row,
    // each weighted 1, 2, 1. A step from 0 to 255 therefore gives at most 4 × 255 = 1020 in
    // either.
    gx = float(at(xr, yu) + 2 * at(xr, y) + at(xr, yd) - at(xl, yu) - 2 * at(xl, y) - at(xl, yd));
    gy = float(at(xl, yd) + 2 * at(x, yd) + at(xr, yd) - at(xl, yu) - 2 * at(x, yu) - at(xr, yu));
}

}  // namespace

std::vector<uint8_t> greyOfView(const View8& v) {
    // Holds one byte per pixel with rows width bytes apart and no padding, which is the layout
    // reliefLight expects for its height plane.
    std::vector<uint8_t> g(static_cast<size_t>(v.width) * v.height);
    for (int32_t y = 0; y < v.height; ++y) {
        const uint8_t* p = v.row(y);
        uint8_t* d = &g[static_cast<size_t>(y) * v.width];
        for (int32_t x = 0; x < v.width; ++x, p += v.bytesPerPixel)
            d[x] = v.bytesPerPixel == 1 ? p[0] : greyOf(p[0], p[1], p[2]);
    }
    return g;
}

std::vector<float> reliefLight(const uint8_t* height, int32_t w, int32_t h, double azimuth, double elevation,
                               double depth) {
    std::vector<float> out(static_cast<size_t>(w) * h);
    // Image rows run down, so the light's y is negated to keep "up" on screen.
    const float lx = float(std::cos(azimuth) * std::cos(elevation)), ly = float(-std::sin(azimuth) * std::cos(elevation));
    const float lz = float(std::sin(elevation));
    // 1020 is the largest Sobel response of a byte plane, so d maps the steepest possible slope to
    // depth. For example, gx = 1020 with depth 2 gives an x component of -2 in the normal.
    const float d = float(depth) / 1020.f;
    auto at = [&](int32_t x, int32_t y) { return int(height[static_cast<size_t>(y) * w + x]); };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            float gx, gy;
            sobel(at, x, y, w, h, gx, gy);
            const float nx = -gx * d, ny = -gy * d;
            // Computes N·L divided by |N|. The light vector is already unit length, because lx² +
            // ly² = cos²(elevation).
            const float dot = (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.f);
            // Subtracting lz makes a flat pixel (gx = gy = 0, dot = lz) give exactly 0. Results
            // lie in [-1 - lz, 1 - lz].
            out[static_cast<size_t>(y) * w + x] = dot - lz;
        }
    return out;
}

bool embossColour(const View8& image, const uint8_t* height, double azimuth, double elevation, double depth) {
    if (!image.valid() || !height) return false;
    try {
        // height must hold image.width × image.height bytes, with rows image.width apart.
        const std::vector<float> light = reliefLight(height, image.width, image.height, azimuth, elevation, depth);
        // The alpha byte of 4-byte views is left alone. On 1- and 3-byte views every byte changes.
        const int32_t bpp = image.bytesPerPixel, colours = bpp == 4 ? 3 : bpp;
        for (int32_t y = 0; y < image.height; ++y) {
            uint8_t* p = image.row(y);
            const float* l = &light[static_cast<size_t>(y) * image.width];
            for (int32_t x = 0; x < image.width; ++x, p += bpp)
                for (int32_t c = 0; c < colours; ++c) p[c] = clampByte(p[c] * (1.f + l[x]));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool embossGrey(const View8& image, double azimuth, double elevation, double depth, int32_t keep) {
    if (!image.valid()) return false;
    // keep 0 gives the pure relief and keep 100 the untouched colour. Values outside 0..100 are
    // clamped.
    const float k = std::clamp(keep, 0, 100) / 100.f;
    try {
        const std::vector<uint8_t> grey = greyOfView(image);
        const std::vector<float> light = reliefLight(grey.data(), image.width, image.height, azimuth, elevation, depth);
        const int32_t bpp = image.bytesPerPixel, colours = bpp == 4 ? 3 : bpp;
        for (int32_t y = 0; y < image.height; ++y) {
            uint8_t* p = image.row(y);
            const float* l = &light[static_cast<size_t>(y) * image.width];
            for (int32_t x = 0; x < image.width; ++x, p += bpp) {
                // Light 0 gives mid-grey 128. Mixing relief + (p - relief) × k with keep 25 and p
                // = 200 gives 128 + 72 × 0.25 = 146.
                const float relief = 128.f + 127.f * l[x];
                for (int32_t c = 0; c < colours; ++c) p[c] = clampByte(relief + (p[c] - relief) * k);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool shadeBevel(const View8& image, int32_t width, double highlight, double shadow, double curve, double angle) {
    if (!image.valid()) return false;
    // A zero or negative band width leaves the view unchanged but still reports success.
    if (width <= 0) return true;
    const double a = angle * 3.14159265358979323846 / 180;
    const float lx = float(std::cos(a)), ly = float(std::sin(a));  // y up
    const float hi = float(std::clamp(highlight, 0.0, 255.0) / 255), lo = float(std::clamp(shadow, 0.0, 255.0) / 255);
    // curve 0 gives a linear fall-off (power 1). The clamp at 1000 caps power at 16.625.
    const float power = 1.f + float(std::clamp(curve, 0.0, 1000.0)) / 64.f;
    const int32_t bpp = image.bytesPerPixel, colours = bpp == 4 ? 3 : bpp;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, p += bpp) {
            // The nearest edge and the way its band faces: left (-1, 0), right (1, 0),
            // top (0, 1), bottom (0, -1).
            const int32_t dl = x, dr = image.width - 1 - x, dt = y, db = image.height - 1 - y;
            const int32_t d = std::min({dl, dr, dt, db});
            if (d >= width) continue;
            // Ties go to left, then right, then top, then bottom, so the corner pixel (0, 0)
            // belongs to the left band. ny = 1 for the top band matches the y-up light.
            const float nx = d == dl ? -1.f : d == dr ? 1.f : 0.f, ny = nx != 0.f ? 0.f : d == dt ? 1.f : -1.f;
            const float facing = nx * lx + ny * ly;
            // Example: width 10, curve 0, angle 0 and the right band (facing 1) give f = 1 at the
            // outer column and f = 0.5 five columns in. A negative f darkens the pixel by p ×
            // shadow/255 × |f|.
            const float f = std::pow(1.f - float(d) / float(width), power) * facing;
            for (int32_t c = 0; c < colours; ++c)
                p[c] = f > 0 ? clampByte(p[c] + (255 - p[c]) * hi * f) : clampByte(p[c] + p[c] * lo * f);
        }
    }
    return true;
}

bool edgeDetect(const View8& image, int32_t gain, int32_t threshold, int32_t keep) {
    if (!image.valid()) return false;
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel, colours = bpp == 4 ? 3 : bpp;
    const float k = std::clamp(keep, 0, 100) / 100.f, g = float(std::clamp(gain, 0, 100000)) / 64.f;
    try {
        // Both planes are reused for each channel. plane copies one channel, so Sobel reads never
        // see the values being written back to the view. edges holds that channel's result until
        // the whole channel is done.
        std::vector<uint8_t> plane(static_cast<size_t>(w) * h);
        std::vector<uint8_t> edges(static_cast<size_t>(w) * h);
        for (int32_t c = 0; c < colours; ++c) {
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) plane[static_cast<size_t>(y) * w + x] = image.pixel(x, y)[c];
            auto at = [&](int32_t x, int32_t y) { return int(plane[static_cast<size_t>(y) * w + x]); };
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    float gx, gy;
                    sobel(at, x, y, w, h, gx, gy);
                    const float m = std::sqrt(gx * gx + gy * gy) * g;
                    // threshold is compared in the same scaled units as m. gain 64 gives g = 1,
                    // which is the raw magnitude.
                    edges[static_cast<size_t>(y) * w + x] = m < float(threshold) ? 0 : clampByte(m);
                }
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    // The mix works as in embossGrey: keep 0 leaves only the edge map, and keep
                    // 100 leaves the original channel.
                    uint8_t* p = image.pixel(x, y) + c;
                    const float e = edges[static_cast<size_t>(y) * w + x];
                    *p = clampByte(e + (*p - e) * k);
                }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace orv
