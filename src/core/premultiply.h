// Straight colour to premultiplied colour and back, for 8-bit RGBA (RGBA32) and 16-bit RGBA
// (RGBA64) pixels. The arithmetic is extended precision with the doubles nearest 1/255 and
// 1/65535 as the constants; results are truncated.
//
//   premultiply, 8-bit:    X = trunc(A x (1/255) x (X + 1))
//   premultiply, 16-bit:   X = trunc(A x (1/65535) x X)
//   un-premultiply:        X = min(trunc(X x (1 / (A x (1/top)))), top), top 255 or 65535
//
// The run functions work on `count` packed pixels (red, green, blue, alpha) and never touch
// alpha; a null px does nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv {

inline constexpr long double kInv255 = static_cast<long double>(0.00392156862745098);       // nearest double to 1/255
inline constexpr long double kInv65535 = static_cast<long double>(1.5259021896696422e-05);  // nearest double to 1/65535

// One channel; a must not be 0 for the un-premultiply.
inline uint8_t premultiplied8(uint32_t x, uint32_t a) noexcept {
    return static_cast<uint8_t>(static_cast<uint32_t>(a * kInv255 * (x + 1)));
}
inline uint16_t premultiplied16(uint32_t x, uint32_t a) noexcept {
    return static_cast<uint16_t>(static_cast<uint32_t>(a * kInv65535 * x));
}
inline uint32_t unpremultipliedChannel(uint32_t x, uint32_t a, long double invTop, uint32_t top) noexcept {
    const long double v = x * (1.0L / (a * invTop));
    return v > top ? top : static_cast<uint32_t>(v);
}
inline uint8_t unpremultiplied8(uint32_t x, uint32_t a) noexcept {
    return static_cast<uint8_t>(unpremultipliedChannel(x, a, kInv255, 255));
}
inline uint16_t unpremultiplied16(uint32_t x, uint32_t a) noexcept {
    return static_cast<uint16_t>(unpremultipliedChannel(x, a, kInv65535, 65535));
}

// Pixels of alpha 0 or full alpha (255, 65535) pass unchanged. For the 16-bit premultiply
// that is the rule: 65535 times the constant falls just below 1 and would lower every colour
// by one step. Elsewhere it is a shortcut only: at full alpha the formulas return every
// channel value as it is.
void premultiplyRGBA32(uint8_t* px, size_t count) noexcept;
void unpremultiplyRGBA32(uint8_t* px, size_t count) noexcept;
void premultiplyRGBA64(uint16_t* px, size_t count) noexcept;
void unpremultiplyRGBA64(uint16_t* px, size_t count) noexcept;

}  // namespace orv
