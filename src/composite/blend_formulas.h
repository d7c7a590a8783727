// The arithmetic of every blend mode, written once and shared by the compositor and the merge.
//
// Colour formulas work on four float lanes (red, green, blue, unused) so one formula serves
// every channel; each lane is plain IEEE single-precision arithmetic in the written order, so
// the result does not depend on how many lanes run at once. S and D are premultiplied
// (colour x alpha), Sa and Da the alphas 0..1 broadcast over the lanes. The result alpha Ra
// is Sa + Da - Sa x Da unless the mode sets it itself.
//
// Alpha-only modes first transform the layer's 16-bit colour and alpha; the transforms are
// integer functions here too. Which mode uses which function is the table of
// blend_modes.h: adding a mode means adding its functions here and its row there.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/lanes.h"

namespace orv {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

// One 16-bit pixel (or a 16-bit accumulator value) in 32-bit fields.
struct Px {
    uint32_t r, g, b, a;
};

namespace blend {

// The colour formulas are written once over a lane type V and an alpha type A: the scalar
// loops use V = F4 (red, green, blue, unused of one pixel) with A = float; a vector path uses
// one channel of eight pixels per V with A = V. Each lane runs the same IEEE operations in
// the same order either way; sel (core/lanes.h) picks lane by lane.
inline F4 splat(float v) noexcept { return F4{v, v, v, v}; }
// Clamp to [0, 1]; a NaN (0/0 in Dodge or Burn at the edges) becomes 0.
template <class V>
inline V clamp01(V v) noexcept { return sel(v > 0.0f, sel(v < 1.0f, v, V{} + 1.0f), V{}); }
inline float clamp01(float v) noexcept { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
template <class V>
inline V vsqrt(V v) noexcept {
    V r{};
    for (size_t k = 0; k < sizeof(V) / sizeof(float); ++k) r[k] = __builtin_sqrtf(v[k]);  // the builtin: no out-of-line copy per instruction set
    return r;
}

// Inputs of one floating-point blend step.
template <class V, class A>
struct InT {
    V S, D;    // premultiplied source and destination colour
    V Sa, Da;  // alphas, broadcast over the channel lanes
    V d;       // destination colour, not premultiplied (texturize)
    V Sc;      // source colour, not premultiplied
    A sa, da;
    A L;       // source mean colour, (r + g + b) x (1/195840) (texturize)
};
template <class V, class A>
struct OutT {
    V R;
    A Ra;
};
using In = InT<F4, float>;
using Out = OutT<F4, float>;
using Formula = Out (*)(const In&) noexcept;

template <class V, class A>
inline A unionAlpha(const InT<V, A>& i) noexcept { return i.sa + i.da - i.sa * i.da; }
// S x (1 - Da) + D x (1 - Sa) added to x, the tail most formulas share.
template <class V, class A>
inline V plusTails(V x, const InT<V, A>& i) noexcept { return x + i.S * (1.0f - i.Da) + i.D * (1.0f - i.Sa); }

#define ORV_LANE_FORMULA(name) \
    template <class V, class A> \
    inline OutT<V, A> name(const InT<V, A>& i) noexcept

ORV_LANE_FORMULA(normal) { return {i.S + i.D * (1.0f - i.Sa), unionAlpha(i)}; }
ORV_LANE_FORMULA(multiply) { return {i.S * (1.0f - i.Da) + i.D * (1.0f - i.Sa) + i.S * i.D, unionAlpha(i)}; }
ORV_LANE_FORMULA(screen) { return {i.S + i.D - i.S * i.D, unionAlpha(i)}; }
ORV_LANE_FORMULA(darken) {
    return {sel(i.D * i.Sa <= i.S * i.Da, i.S * (1.0f - i.Da) + i.D, i.D * (1.0f - i.Sa) + i.S), unionAlpha(i)};
}
ORV_LANE_FORMULA(lighten) {
    return {sel(i.D * i.Sa < i.S * i.Da, i.D * (1.0f - i.Sa) + i.S, i.S * (1.0f - i.Da) + i.D), unionAlpha(i)};
}
ORV_LANE_FORMULA(difference) {
    const V x = i.S * i.Da, y = i.D * i.Sa;
    return {i.S + i.D - 2.0f * sel(y < x, y, x), unionAlpha(i)};
}
// Negation and Exclusion: S x Da + D x Sa - 2 x S x D + tails.
ORV_LANE_FORMULA(negation) { return {plusTails(i.S * i.Da + i.D * i.Sa - 2.0f * i.S * i.D, i), unionAlpha(i)}; }
template <class M, class V, class A>
inline V overlayWith(M low, const InT<V, A>& i) noexcept {
    const V lo = 2.0f * i.S * i.D;
    const V hi = i.Sa * i.Da - 2.0f * (i.Da - i.D) * (i.Sa - i.S);
    return plusTails(sel(low, lo, hi), i);
}
ORV_LANE_FORMULA(overlay) { return {overlayWith(2.0f * i.D < i.Da, i), unionAlpha(i)}; }
ORV_LANE_FORMULA(hardLight) { return {overlayWith(2.0f * i.S < i.Sa, i), unionAlpha(i)}; }
ORV_LANE_FORMULA(softLight) {
    const V m = i.D / i.Da;
    const V k = 2.0f * i.S - i.Sa;
    const V a = i.D * (i.Sa + k * (1.0f - m));
    const V b = i.D * (i.Sa + k * (1.0f - m) * (3.0f - 8.0f * m));
    const V c = i.D * i.Sa + (vsqrt(m) * i.Da - i.D) * k;
    return {plusTails(sel(2.0f * i.S < i.Sa, a, sel(8.0f * i.D <= i.Da, b, c)), i), unionAlpha(i)};
}
ORV_LANE_FORMULA(dodge) {
    const V sum = i.S * i.Da + i.D * i.Sa;
    const V full = i.Sa * i.Da;
    return {plusTails(sel(sum >= full, full, i.D * i.Sa / (1.0f - i.S / i.Sa)), i), unionAlpha(i)};
}
ORV_LANE_FORMULA(burn) {
    const V sum = i.S * i.Da + i.D * i.Sa;
    const V full = i.Sa * i.Da;
    return {plusTails(sel(sum <= full, V{}, i.Sa * (sum - full) / i.S), i), unionAlpha(i)};
}
ORV_LANE_FORMULA(add) { return {i.S + i.D, i.sa + i.da}; }
ORV_LANE_FORMULA(subtract) { return {i.S + i.D - i.Sa * i.Da, i.sa + i.da}; }
#undef ORV_LANE_FORMULA

// The formulas above, each channel on its own: a vector path instantiates them all, in
// this order, and a blend mode row records its formula's place here (-1: not listed).
#define ORV_LANE_FORMULAS(X) \
    X(normal) X(multiply) X(screen) X(darken) X(lighten) X(difference) X(negation) X(overlay) X(hardLight) X(softLight) \
        X(dodge) X(burn) X(add) X(subtract)

// Texturize: A = mean(d) + Sa x (L - 0.5); R = d + 1.75 x Sa x (A - 0.5); Ra = Da.
inline Out texturize(const In& i) noexcept {
    const float A = (i.d[0] + i.d[1] + i.d[2]) / 3.0f + i.sa * (i.L - 0.5f);
    return {i.d + 1.75f * i.sa * (A - 0.5f), i.da};
}
// Texturize2: R = d + 1.75 x Sa x (L - 0.5); Ra = Da.
inline Out texturize2(const In& i) noexcept { return {i.d + 1.75f * i.sa * (i.L - 0.5f), i.da}; }
// Texturize3 as a blend leaves the destination as it was: R = D, Ra = Da.
inline Out keepDestination(const In& i) noexcept { return {i.D, i.da}; }
// The compositor's Texturize3 paint layer shown over its own layer: the paint colour, opaque.
inline Out replaceWithSource(const In& i) noexcept { return {i.Sc, 1.0f}; }

// Common last step: Ra clamped to [0, 1], the new colour R / Ra clamped to [0, 1].
template <class V, class A>
struct ResultT {
    V Dc;
    A Da;
};
using Result = ResultT<F4, float>;
template <class V, class A>
inline ResultT<V, A> finish(const OutT<V, A>& o) noexcept {
    const A Ra = clamp01(o.Ra);
    return {clamp01(o.R / Ra), Ra};
}

// ---- Alpha-only transforms (16-bit colour and alpha) ----------------------------------
using Transform = void (*)(Px&) noexcept;

inline void setColour(Px& p, uint32_t v) noexcept { p.r = p.g = p.b = v; }
inline uint32_t lumMean(const Px& p) noexcept { return (p.r + p.g + p.b) / 3; }

inline void alphaFilter(Px& p) noexcept { setColour(p, 0xFFFF); p.a = 0xFFFF - p.a; }
inline void blackOutline(Px& p) noexcept {
    if (p.a > 0 && p.a < 0xFF00) { setColour(p, 0); p.a = 0xFFFF; }
}
template <uint32_t Cap>
inline void outlineTint(Px& p) noexcept {
    if (p.a) p.a = p.a < 0x2FFF ? 0xFFFF - p.a : Cap;
}
inline void alphaInvert(Px& p) noexcept { if (p.a) p.a = 0xFFFF - p.a; }
inline void alphaShader(Px& p) noexcept {
    if (p.a) { setColour(p, p.a); p.a = 0xFFFF; }
}
inline void shaderColour(Px& p) noexcept {
    if (!p.a) return;
    auto shift = [&](uint32_t& c) {
        if (p.a < 0x7FFF) {
            const uint32_t t = 2 * (0x7FFF - p.a);
            c = c < t ? 0 : c - t;
        } else {
            c = std::min<uint32_t>(c + 2 * p.a - 0xFFFE, 0xFFFF);
        }
    };
    shift(p.r), shift(p.g), shift(p.b);
    p.a = 0xFFFF;
}
inline void highlightTexture2(Px& p) noexcept {
    if (!p.a) return;
    if (p.a >= 0x7FFF) {
        const uint32_t t = 2 * p.a - 0xFFFE;
        p.r = std::min<uint32_t>(p.r + t, 0xFFFF), p.g = std::min<uint32_t>(p.g + t, 0xFFFF), p.b = std::min<uint32_t>(p.b + t, 0xFFFF);
        p.a = 0xFFFF;
    } else {
        const uint32_t t = 2 * (0x7FFF - p.a);
        p.a = p.a < t ? 0 : p.a - t;
    }
}
inline void alphaSmooth(Px& p) noexcept {
    if (!p.a) return;
    if (p.a >= 0x7FFF) {
        p.a = 0xFFFF;
    } else {
        const uint32_t t = 4 * (0x7FFF - p.a);
        p.a = p.a < t ? 0 : p.a - t;
    }
}
// Colour shift of the smooth-luminance modes, in double precision: below the pivot P the
// colour darkens by (P - a) x darken, above it lightens by (a - P) x lighten. Results are
// kept within 0..0xFFFF (a factor above 1 would otherwise wrap the channel).
template <uint32_t P, int DarkDiv, int LightDiv, bool Ramp>
inline void smoothLum(Px& p) noexcept {
    constexpr double darken = 1.0 / DarkDiv, lighten = 1.0 / LightDiv;
    auto shift = [&](uint32_t& c) {
        double v;
        if (p.a <= P) {
            const double k = (P - p.a) * darken;
            v = std::trunc(c - c * k);
        } else {
            const double k = (p.a - P) * lighten;
            v = std::trunc(c + (0xFFFF - c) * k);
        }
        c = static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0));
    };
    shift(p.r), shift(p.g), shift(p.b);
    if (!p.a) return;
    if (p.a < 0x1FFF) p.a = 0;
    else if (!Ramp || p.a >= 0x23FF) p.a = 0xFFFF;
    else p.a = 0xFFFF - std::min<uint32_t>((0x23FF - p.a) * 64, 0xFFFF);
}
inline void alphaHighlight(Px& p) noexcept { if (p.a > 0x7F00) p.a = 0; }
inline void layerMaskSelf(Px& p) noexcept { p.a = 0; }
inline void luminanceAlpha(Px& p) noexcept { p.a = lumMean(p); setColour(p, 0xFFFF); }
inline void luminanceAlphaInvert(Px& p) noexcept { p.a = 0xFFFF - lumMean(p); setColour(p, 0); }

// Source mean colour of the texturize modes: the 16-bit sum times 1/195840.
inline float meanColour(const Px& c) noexcept { return static_cast<float>(c.r + c.g + c.b) * (1.0f / 195840.0f); }

}  // namespace blend
}  // namespace orv
