#include "imaging/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sampler {
    const uint8_t* data;
    int32_t w, h, bpp;
    size_t rb;
    // Adds the bilinear sample at (x, y), edges repeated, into acc.
    void add(double x, double y, float* acc) const noexcept {
        x = std::clamp(x, 0.0, double(w - 1));
        y = std::clamp(y, 0.0, double(h - 1));
        const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
        const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        const uint8_t *a = data + rb * y0 + size_t(x0) * bpp, *b = data + rb * y0 + size_t(x1) * bpp;
        const uint8_t *c = data + rb * y1 + size_t(x0) * bpp, *d = data + rb * y1 + size_t(x1) * bpp;
        for (int32_t k = 0; k < bpp; ++k) {
            const float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
            acc[k] += top + (bottom - top) * fy;
        }
    }
};

int32_t sampleCount(double pathPixels, int32_t density, double most) noexcept {
    const double d = 1.0 + std::clamp(density, 0, 100) / 100.0;
    const double n = std::ceil(std::max(pathPixels, 0.0) * d) + 1;
    return static_cast<int32_t>(std::min(n, most));
}

// Spins and zooms sweep long paths far from the centre; 64 bilinear samples keep those
// smooth at a quarter of the cost of one per pixel.
constexpr double kMostLinear = 256, kMostSwept = 64;

}  // namespace

bool streakBlur(const View8& image, StreakKind kind, double angle, double length, int32_t density) {
    if (!image.valid()) return false;
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(angle)) return true;
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    const size_t rb = static_cast<size_t>(w) * bpp;
    std::vector<uint8_t> src;
    try {
        src.resize(rb * h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < h; ++y) std::memcpy(&src[rb * y], image.row(y), rb);
    const Sampler s{src.data(), w, h, bpp, rb};
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    const double len = std::min(length, 4.0 * std::max(w, h));
    const double ux = std::cos(angle * kPi / 180), uy = -std::sin(angle * kPi / 180);
    const int32_t linearN = sampleCount(len, density, kMostLinear);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < w; ++x) {
            float acc[4] = {};
            int32_t n = linearN;
            const double dx = x - cx, dy = y - cy;
            if (kind == StreakKind::Linear) {
                for (int32_t i = 0; i < n; ++i) {
                    const double t = n == 1 ? 0 : (double(i) / (n - 1) - 0.5) * len;
                    s.add(x + ux * t, y + uy * t, acc);
                }
            } else if (kind == StreakKind::Radial) {
                const double r = std::hypot(dx, dy), a0 = std::atan2(dy, dx);
                const double arc = std::min(len, 360.0) * kPi / 180;
                n = sampleCount(r * arc, density, kMostSwept);
                for (int32_t i = 0; i < n; ++i) {
                    const double a = a0 + (n == 1 ? 0 : (double(i) / (n - 1) - 0.5) * arc);
                    s.add(cx + r * std::cos(a), cy + r * std::sin(a), acc);
                }
            } else {
                const double f = std::min(len, 100.0) / 100;
                n = sampleCount(std::hypot(dx, dy) * f, density, kMostSwept);
                for (int32_t i = 0; i < n; ++i) {
                    const double k = 1 - (n == 1 ? 0 : f * i / (n - 1));
                    s.add(cx + dx * k, cy + dy * k, acc);
                }
            }
            for (int32_t k = 0; k < bpp; ++k) out[x * bpp + k] = static_cast<uint8_t>(acc[k] / n + 0.5f);
        }
    }
    return true;
}

}  // namespace orv
