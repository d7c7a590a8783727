/*
 * Adds zero-mean noise to 8-bit pixels in place. Each draw hashes the seed and a counter built
 * from the pixel's index and channel, so the result is fixed by position, not by visiting order.
 * draw turns one or two uniforms into a unit-spread sample of the chosen kind, and addNoise scales
 * it, rounds it and clamps it.
 */
#include "imaging/noise.h"

#include <cmath>

namespace orv {
namespace {

// A 64-bit mixer (splitmix finaliser): consecutive counters give unrelated values.
uint64_t mix64(uint64_t z) noexcept {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr double kPi = 3.14159265358979323846;

// One zero-mean draw of unit spread.
double draw(NoiseKind kind, uint32_t seed, uint64_t counter) noexcept {
    const double u = noiseUniform(seed, counter);
    switch (kind) {
        case NoiseKind::Gaussian: {
            // The same counter under a changed seed gives a second, independent uniform for the
            // Box–Muller transform.
            const double v = noiseUniform(seed ^ 0x5bd1e995u, counter);
            return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
        }
        case NoiseKind::NegativeExponential: return -std::log(u) - 1.0;  // mean 1, spread 1
        case NoiseKind::Rayleigh:  // mean sqrt(pi/2), spread sqrt(2 - pi/2)
            return (std::sqrt(-2.0 * std::log(u)) - std::sqrt(kPi / 2)) / std::sqrt(2.0 - kPi / 2);
        case NoiseKind::Uniform: return 2.0 * u - 1.0;
    }
    return 0;
}

}  // namespace

double noiseUniform(uint32_t seed, uint64_t counter) noexcept {
    const uint64_t z = mix64(counter * 0x9E3779B97F4A7C15ull + (static_cast<uint64_t>(seed) << 1 | 1));
    // The top 53 bits, offset by half a step and divided by 2^53, give a value strictly inside (0,
    // 1), so log(u) never sees zero.
    return (static_cast<double>(z >> 11) + 0.5) * (1.0 / 9007199254740992.0);
}

bool addNoise(const View8& image, NoiseKind kind, double amount, bool mono, uint32_t channels, uint32_t seed) {
    if (!image.valid()) return false;
    // For example, amount 2000 gives 12.8 levels. Zero or NaN fails the next test and returns with
    // the image untouched.
    const double spread = (amount < 0 ? 0 : amount > 20000 ? 20000 : amount) / 20000.0 * 128.0;
    if (!(spread > 0)) return true;
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.row(y);
        const uint64_t rowStart = static_cast<uint64_t>(y) * static_cast<uint64_t>(image.width);
        for (int32_t x = 0; x < image.width; ++x, p += bpp) {
            // The pixel index times 4 leaves one counter per channel offset (0..3), so no two
            // channels or pixels share a draw.
            const uint64_t at = (rowStart + static_cast<uint64_t>(x)) * 4;
            const double grain = mono ? spread * draw(kind, seed, at) : 0;
            for (int32_t c = 0; c < bpp; ++c) {
                if (!(channels >> c & 1u)) continue;
                const double n = mono ? grain : spread * draw(kind, seed, at + static_cast<uint64_t>(c));
                const long v = std::lround(p[c] + n);
                p[c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    return true;
}

}  // namespace orv
