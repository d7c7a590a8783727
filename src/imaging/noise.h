// Additive noise of 8-bit images, in place, drawn from a counter-based generator: the value
// at a pixel depends only on the seed and the pixel's position, so a seed always gives the
// same image, whatever the order the rows are visited in.
#pragma once
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

enum class NoiseKind : uint8_t { Gaussian, NegativeExponential, Rayleigh, Uniform };

// Adds noise of the kind with strength amount (0 .. 20000: hundredths of a percent) to the
// chosen channels (imaging/blur.h), clamping to 0..255. The noise is zero-mean with a
// spread of amount / 20000 x 128 levels (standard deviation; the uniform kind's half-width);
// mono adds one draw per pixel to every channel (grey grain) instead of one per channel.
// False for an invalid view.
bool addNoise(const View8& image, NoiseKind kind, double amount, bool mono, uint32_t channels, uint32_t seed);

// The generator: a uniform value in (0, 1) for (seed, counter).
double noiseUniform(uint32_t seed, uint64_t counter) noexcept;

}  // namespace orv
