// The engine's pseudo-random formula, the one definition of it:
//   state = state * 214013 + 2531011 (mod 2^32), result = (state >> 16) & 32767.
// The brush's random sequence (brush/random.h) and the generators' seeded sequences
// (imaging/generators.h) are this type, so a given seed gives the same draws everywhere.
#pragma once
#include <cstdint>

namespace orv {

struct RandomSequence {
    uint32_t state = 0;

    constexpr RandomSequence() noexcept = default;
    constexpr explicit RandomSequence(uint32_t seed) noexcept : state(seed) {}

    constexpr void seed(uint32_t s) noexcept { state = s; }
    // The next draw, 0..32767.
    constexpr int32_t next() noexcept {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 32767u);
    }
    // The next draw as a fraction 0 .. < 1 (draw / 32768).
    constexpr double unit() noexcept { return next() * (1.0 / 32768.0); }
    // t(unit() x n), 0 .. n - 1; 0 (no draw taken) when n <= 0.
    constexpr int32_t below(int32_t n) noexcept { return n > 0 ? static_cast<int32_t>(unit() * n) : 0; }
};

}  // namespace orv
