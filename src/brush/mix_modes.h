// The dab painter's mix formulas, one tiny function each, named after the modes.
//
// Values are unsigned 32-bit; Cb is the backdrop channel, Cp the working (paint) channel
// C'. Modes 34..48 give a per-channel f that is then lerped with the mix amount; the bank
// and special modes pick what to lerp. The integer order of operations is part of the
// result: products are shifted before they are added, exactly as written.
//
// The formulas the vector rows share are templates over the lane type U: uint32_t for the
// scalar loops, a GCC vector of uint32_t in dab_fast_avx2.cpp. Each lane does the scalar's
// operations: products wrap, shifts are logical, comparisons are unsigned, and a signed
// step is written in unsigned arithmetic that gives the same bits. Constants that stand
// alone are written U{} + c so that they fill every lane.
#pragma once
#include <cmath>
#include <cstdint>

#include "brush/mix_mode_table.h"
#include "core/fixed_point.h"
#include "core/lanes.h"

namespace orv::mix {

// Lerp X: ((a x X) >> 4 + (a' x C') >> 4) >> 4 with a = mixAmount, a' = 256 - a.
template <class U>
inline U lerp(U a, U ar, U x, U cp) noexcept {
    return (((a * x) >> 4) + ((ar * cp) >> 4)) >> 4;
}

template <class U>
inline U screen(U cb, U cp) noexcept { return 65535 - (((65535 - cb) * (65535 - cp)) >> 16); }
template <class U>
inline U darken(U cb, U cp) noexcept { return minOf(cb, cp); }
template <class U>
inline U lighten(U cb, U cp) noexcept { return maxOf(cb, cp); }
// |Cb - C'| as the larger less the smaller.
template <class U>
inline U difference(U cb, U cp) noexcept { return maxOf(cb, cp) - minOf(cb, cp); }
// 65535 - |65535 - Cb - C'| with the difference taken as a signed 32-bit value: its
// magnitude is the smaller of it and its negation, compared unsigned.
template <class U>
inline U negation(U cb, U cp) noexcept {
    const U d = 65535 - cb - cp;
    return 65535 - minOf(d, 0 - d);
}
template <class U>
inline U exclusion(U cb, U cp) noexcept { return cb + cp - ((cb * cp) >> 15); }
template <class U>
inline U overlay(U cb, U cp) noexcept {
    return sel(cb < 32767, (cb * cp) >> 15, 65535 - (((65535 - cb) * (65535 - cp)) >> 15));
}
template <class U>
inline U hardLight(U cb, U cp) noexcept {
    return sel(cp < 32767, (cb * cp) >> 15, 65535 - (((65535 - cb) * (65535 - cp)) >> 15));
}

// s from C' in extended precision, d from Cb rounded to a 32-bit float.
inline uint32_t softLight(uint32_t cb, uint32_t cp) noexcept {
    const long double s = cp * static_cast<long double>(1.5259021896696422e-05);
    const long double d = static_cast<float>(cb * static_cast<long double>(1.5259021896696422e-05));
    const long double r = s < 0.5L ? d * (2 * s + (1 - 2 * s) * d) : std::sqrt(d) * (2 * s - 1) + 2 * d * (1 - s);
    return static_cast<uint32_t>(static_cast<long long>(r * 65535.0L));
}
inline uint32_t dodge(uint32_t cb, uint32_t cp) noexcept {
    if (cp >= 65535) return 65535;
    const uint32_t v = (cb * 65536u) / (65535 - cp);
    return v < 65535 ? v : 65535;
}
inline uint32_t burn(uint32_t cb, uint32_t cp) noexcept {
    if (cp == 0) return 0;
    const long long v = 65535 - static_cast<long long>((65535 - cb) * 65536u) / cp;
    return v < 0 ? 0 : static_cast<uint32_t>(v);
}
inline uint32_t reflect(uint32_t cb, uint32_t cp) noexcept {
    if (cp >= 65535) return 65535;
    const uint32_t v = cb * cb / (65535 - cp);
    return v < 65535 ? v : 65535;
}
inline uint32_t glow(uint32_t cb, uint32_t cp) noexcept {
    if (cb >= 65535) return 65535;
    const uint32_t v = cp * cp / (65535 - cb);
    return v < 65535 ? v : 65535;
}
// min(Cb + C', 65535) and max(Cb + C' - 65535, 0).
template <class U>
inline U add(U cb, U cp) noexcept { return minOf(cb + cp, U{} + 65535); }
template <class U>
inline U subtract(U cb, U cp) noexcept { return maxOf(cb + cp, U{} + 65535) - 65535; }

// The per-channel formulas that have an eight-pixel form, by their VectorMix: the mode
// table binds each row to its formula through this, and the vector rows instantiate it.
template <VectorMix M, class U>
inline U channel(U cb, U cp) noexcept {
    static_assert(M != VectorMix::none);
    if constexpr (M == VectorMix::screen) return screen(cb, cp);
    if constexpr (M == VectorMix::darken) return darken(cb, cp);
    if constexpr (M == VectorMix::lighten) return lighten(cb, cp);
    if constexpr (M == VectorMix::difference) return difference(cb, cp);
    if constexpr (M == VectorMix::negation) return negation(cb, cp);
    if constexpr (M == VectorMix::exclusion) return exclusion(cb, cp);
    if constexpr (M == VectorMix::overlay) return overlay(cb, cp);
    if constexpr (M == VectorMix::hardLight) return hardLight(cb, cp);
    if constexpr (M == VectorMix::add) return add(cb, cp);
    if constexpr (M == VectorMix::subtract) return subtract(cb, cp);
}

inline uint32_t quantize4(uint32_t c) noexcept {
    return c < 0x2AAA ? 0 : c < 0x7FFF ? 0x5555 : c < 0xD555 ? 0xAAAA : 0xFFFF;
}
inline uint32_t quantize3(uint32_t c) noexcept { return c < 0x5555 ? 0 : c < 0xAAAA ? 0x7FFF : 0xFFFF; }

// Final step of the modes above 33: full coverage takes the mix as it is; otherwise
// Cout = min((((V Cm) >> 8 + ((65536 - V) Cb) >> 8) >> 8) + 1, 65535).
template <class U>
inline U finalColour(U v, U cm, U cb) noexcept {
    return minOf(((((v * cm) >> 8) + (((65536 - v) * cb) >> 8)) >> 8) + 1, U{} + 65535);
}
template <class U>
inline U finalAlpha(U v, U amix, U ad) noexcept {
    return (((v * amix) >> 8) + (((65536 - v) * ad) >> 8)) >> 8;
}

// Backdrop of the modes above 33 over a partly transparent destination:
// k = min(3 (((65535 - Ad) V) >> 16), 65535), Cb = (((65535 - k) Cd) >> 8 + (k C') >> 8) >> 8.
template <class U>
inline U backdropShare(U ad, U v) noexcept { return minOf(3 * (((65535 - ad) * v) >> 16), U{} + 65535); }
template <class U>
inline U partialBackdrop(U k, U cd, U cp) noexcept {
    return ((((65535 - k) * cd) >> 8) + ((k * cp) >> 8)) >> 8;
}

// Onto a transparent pixel the working colour comes with alpha (V A') >> 16.
template <class U>
inline U transparentAlpha(U v, U wa) noexcept { return (v * wa) >> 16; }

// The over rule of "Normal": t = V A' / 65535, Aout = Ad + (65535 - Ad) t / 65535, and the
// colour before its last step (x 65535 / Aout, the identity over an opaque pixel)
// (((Cd Ad) >> 16) (65535 - t)) / 65535 + (t C') >> 16. Every x / 65535 divides a product
// of two 16-bit values, so div65535 gives the exact quotient.
template <class U>
inline U overShare(U v, U wa) noexcept { return div65535(v * wa); }
template <class U>
inline U overAlpha(U ad, U t) noexcept { return ad + div65535((65535 - ad) * t); }
template <class U>
inline U overColour(U cd, U ad, U t, U cp) noexcept {
    return div65535(((cd * ad) >> 16) * (65535 - t)) + ((t * cp) >> 16);
}

}  // namespace orv::mix
