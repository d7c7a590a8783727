// AVX2 rows of the specialised dab loop: eight footprint columns per step. The coverage
// steps and the mixing formulas are the scalar rows' own (CoverageSteps in dab_internal.h,
// mix_modes.h), instantiated over a vector of eight unsigned 32-bit lanes, so every lane
// does the scalar operations (products wrap, shifts are logical); the over rule's last
// division runs in double precision like the scalar divExact. Intrinsics remain for loads,
// stores, shuffles, gathers and that division. Only templates over the vector type and the
// plain data of the Dab record are used here, so no scalar inline function is compiled for
// AVX2 in this file.
#include <immintrin.h>

#include "brush/dab_internal.h"
#include "brush/dab_vector.h"

namespace orv::dab::avx2 {

namespace {

using V = __m256i;
// The lanes of the shared formulas, and their masks (a comparison's result).
using U8 = uint32_t __attribute__((vector_size(32)));
using M8 = int32_t __attribute__((vector_size(32)));
inline U8 lanes(V x) { return reinterpret_cast<U8>(x); }
inline V bits(U8 x) { return reinterpret_cast<V>(x); }
inline V bits(M8 x) { return reinterpret_cast<V>(x); }
inline bool none(M8 m) { return _mm256_testz_si256(bits(m), bits(m)); }

// Columns of the block starting at column j of count (1..8). Written here rather than taken
// from the standard library, so that no shared inline function is compiled for AVX2.
inline int blockWidth(int32_t count, int32_t j) { return count - j < 8 ? count - j : 8; }

inline V splat(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
inline V add(V a, V b) { return _mm256_add_epi32(a, b); }
// Lane-wise c ? a : b for an all-ones/all-zeros mask c.
inline V pick(V c, V a, V b) { return _mm256_blendv_epi8(b, a, c); }
inline V eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
inline V ltS(V a, V b) { return _mm256_cmpgt_epi32(b, a); }        // a < b, both below 2^31
inline V iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
// Lanes below n (0..8) set.
inline V lanesBelow(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), iota()); }

// n / d truncated for unsigned n and 0 < d < 2^16, through doubles as the scalar does:
// the conversions are exact and the division is the same IEEE operation.
inline __m128i divHalf(__m128i n, __m128i d) {
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m256d two31 = _mm256_set1_pd(2147483648.0);
    const __m256d nd = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_xor_si128(n, sign)), two31);
    const __m256d q = _mm256_round_pd(_mm256_div_pd(nd, _mm256_cvtepi32_pd(d)), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm_xor_si128(_mm256_cvttpd_epi32(_mm256_sub_pd(q, two31)), sign);
}
inline V divExact(V n, V d) {
    return _mm256_set_m128i(divHalf(_mm256_extracti128_si256(n, 1), _mm256_extracti128_si256(d, 1)),
                            divHalf(_mm256_castsi256_si128(n), _mm256_castsi256_si128(d)));
}

// ---- Coverage ----------------------------------------------------------------------------

// Eight values of an array at the lanes' indices; lanes outside `use` read nothing and hold 0.
template <class T>
inline V gatherLanes(const T* base, V index, V use) {
    alignas(32) int32_t i[8], u[8], out[8];
    _mm256_store_si256(reinterpret_cast<V*>(i), index);
    _mm256_store_si256(reinterpret_cast<V*>(u), use);
    for (int k = 0; k < 8; ++k) out[k] = u[k] ? static_cast<int32_t>(base[i[k]]) : 0;
    return _mm256_load_si256(reinterpret_cast<const V*>(out));
}
inline V load8x16(const uint16_t* p) { return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
inline V load8x8(const uint8_t* p) { return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }

// Coverage of every footprint column: grit test, shape value, opacity, texture, mask, solid,
// by the scalar's steps (CoverageSteps); 0 marks a skipped column. A block of eight columns
// reads the shape, grit, texture and mask with one load each when its shape columns are
// consecutive and it lies inside the row; otherwise value by value, only where the scalar
// row reads.
template <bool Grit, bool Texture, bool Mask>
void coverage(const Dab& d, int32_t py, int32_t sr, uint32_t* vOut, int32_t* idxOut) {
    const int32_t count = d.pxEnd - d.pxBegin;
    const size_t pix0 = static_cast<size_t>(py) * d.W + d.pxBegin;
    const uint8_t* tex = Texture ? d.texture + pix0 : nullptr;
    const uint16_t* mask = Mask ? d.mask + pix0 : nullptr;
    const int32_t rowBase = sr * d.B;
    const V bc0 = splat(static_cast<uint32_t>(d.bc0)), B = splat(static_cast<uint32_t>(d.B));
    const CoverageSteps<U8, M8> steps(d);
    for (int32_t j = 0; j < count; j += 8) {
        const int32_t n = blockWidth(count, j);
        const V inRow = lanesBelow(n);
        const V scale = n == 8 ? _mm256_loadu_si256(reinterpret_cast<const V*>(d.scale + j))
                               : gatherLanes(d.scale + j, iota(), inRow);
        const V col = add(scale, bc0);
        const V valid = _mm256_and_si256(inRow, ltS(col, B));
        const V idx = pick(valid, add(splat(static_cast<uint32_t>(rowBase)), col), splat(0xFFFFFFFFu));
        _mm256_storeu_si256(reinterpret_cast<V*>(idxOut + j), idx);
        const int32_t i0 = _mm256_extract_epi32(idx, 0);
        // One load per plane when all eight columns are valid and consecutive.
        const bool run = n == 8 && _mm256_movemask_epi8(valid) == -1 &&
                         _mm256_movemask_epi8(eq(idx, add(splat(static_cast<uint32_t>(i0)), iota()))) == -1;
        V use = valid;
        if (Grit) {
            const V g = run ? load8x8(d.grit + i0) : gatherLanes(d.grit, idx, valid);
            use = _mm256_and_si256(bits(steps.painted(lanes(g))), use);
        }
        const V shape = run ? load8x16(d.shape + i0) : gatherLanes(d.shape, idx, use);
        V t{}, m{};
        if (Texture) t = n == 8 ? load8x8(tex + j) : gatherLanes(tex + j, iota(), inRow);
        if (Mask) m = n == 8 ? load8x16(mask + j) : gatherLanes(mask + j, iota(), inRow);
        const V c = bits(steps.value(lanes(shape), Texture, lanes(t), Mask, lanes(m)));
        _mm256_storeu_si256(reinterpret_cast<V*>(vOut + j), _mm256_and_si256(c, use));
    }
}

// ---- Pixels ------------------------------------------------------------------------------

// Eight RGBA16 pixels as four planes of 32-bit lanes.
struct Pixels {
    U8 r, g, b, a;
};

// Loads the pixels of the lanes below n (the others read nothing).
inline void loadPixels(const uint16_t* p, int n, V raw[2]) {
    if (n == 8) {
        raw[0] = _mm256_loadu_si256(reinterpret_cast<const V*>(p));
        raw[1] = _mm256_loadu_si256(reinterpret_cast<const V*>(p + 16));
        return;
    }
    const __m256i first = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
    const __m256i second = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(4, 5, 6, 7));
    raw[0] = _mm256_maskload_epi64(reinterpret_cast<const long long*>(p), first);
    raw[1] = _mm256_maskload_epi64(reinterpret_cast<const long long*>(p + 16), second);
}
inline void storePixels(uint16_t* p, int n, const V raw[2]) {
    if (n == 8) {
        _mm256_storeu_si256(reinterpret_cast<V*>(p), raw[0]);
        _mm256_storeu_si256(reinterpret_cast<V*>(p + 16), raw[1]);
        return;
    }
    const __m256i first = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
    const __m256i second = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(4, 5, 6, 7));
    _mm256_maskstore_epi64(reinterpret_cast<long long*>(p), first, raw[0]);
    _mm256_maskstore_epi64(reinterpret_cast<long long*>(p + 16), second, raw[1]);
}

// [RG0 BA0 RG1 BA1 ...] (32-bit halves of each pixel) to planes and back.
inline Pixels unpack(const V raw[2]) {
    const V byHalf = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const V x = _mm256_permutevar8x32_epi32(raw[0], byHalf), y = _mm256_permutevar8x32_epi32(raw[1], byHalf);
    const U8 rg = lanes(_mm256_permute2x128_si256(x, y, 0x20)), ba = lanes(_mm256_permute2x128_si256(x, y, 0x31));
    return {rg & 0xFFFF, rg >> 16, ba & 0xFFFF, ba >> 16};
}
inline void pack(const Pixels& q, V raw[2]) {
    const V rg = bits(q.r | (q.g << 16)), ba = bits(q.b | (q.a << 16));
    const V byPixel = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    raw[0] = _mm256_permutevar8x32_epi32(_mm256_permute2x128_si256(rg, ba, 0x20), byPixel);
    raw[1] = _mm256_permutevar8x32_epi32(_mm256_permute2x128_si256(rg, ba, 0x31), byPixel);
}

// The row frame: blocks of eight columns; blocks without coverage are not read; lanes without
// coverage keep their pixel. Mix(v, in) returns the mixed pixels of every lane (low 16 bits
// of each plane are written, as the scalar row's casts do).
template <class Mix>
inline void eachBlock(const Dab& d, uint16_t* row, const uint32_t* v, Mix&& mixBlock) {
    const int32_t count = d.pxEnd - d.pxBegin;
    uint16_t* p = row + static_cast<size_t>(d.pxBegin) * 4;
    for (int32_t j = 0; j < count; j += 8, p += 32) {
        const int n = blockWidth(count, j);
        const V vv = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const V*>(v + j)), lanesBelow(n));
        if (_mm256_testz_si256(vv, vv)) continue;
        V raw[2];
        loadPixels(p, n, raw);
        const Pixels in = unpack(raw);
        const U8 cover = lanes(vv);
        Pixels out = mixBlock(cover, in);
        const M8 skip = cover == 0;
        out.r = sel(skip, in.r, out.r & 0xFFFF);
        out.g = sel(skip, in.g, out.g & 0xFFFF);
        out.b = sel(skip, in.b, out.b & 0xFFFF);
        out.a = sel(skip, in.a, out.a & 0xFFFF);
        pack(out, raw);
        storePixels(p, n, raw);
    }
}

// ---- The over rule ---------------------------------------------------------------------

// Over a transparent pixel the working colour with alpha (V A') >> 16; else the over rule
// of mix_modes.h, with the last multiply-divide (x 65535 / Aout) only where some lane's
// backdrop is partly transparent (over an opaque one it returns the sum itself).
struct OverMix {
    U8 w[3], wa;
    explicit OverMix(const Dab& d) : w{U8{} + d.c0[0], U8{} + d.c0[1], U8{} + d.c0[2]}, wa(U8{} + d.c0[3]) {}

    Pixels operator()(U8 v, const Pixels& in) const {
        const U8 ad = in.a;
        const U8 t = mix::overShare(v, wa);
        const M8 transparent = ad == 0, opaque = ad == 65535;
        const U8 aOut = mix::overAlpha(ad, t);
        const U8 cd[3] = {in.r, in.g, in.b};
        U8 sum[3];
        for (int i = 0; i < 3; ++i) sum[i] = mix::overColour(cd[i], ad, t, w[i]);
        const M8 partial = ~(transparent | opaque);
        if (!none(partial)) {
            const V divisor = bits(sel(partial, aOut, U8{} + 1));
            for (int i = 0; i < 3; ++i) sum[i] = sel(partial, lanes(divExact(bits(sum[i] * 65535), divisor)), sum[i]);
        }
        return {sel(transparent, w[0], sum[0]), sel(transparent, w[1], sum[1]), sel(transparent, w[2], sum[2]),
                sel(transparent, mix::transparentAlpha(v, wa), aOut)};
    }
};

// ---- The modes above 33 with a per-channel formula -------------------------------------

// The frame of High (dab_internal.h) for one working colour: the backdrop (the working colour
// over a transparent pixel, mix::partialBackdrop over a partly transparent one), the mode's
// lerp with the mix amount, then the coverage mix: full coverage takes the mix colour and
// A', otherwise mix::finalColour and mix::finalAlpha.
template <VectorMix M>
struct ChannelFrame {
    U8 w[3], wa, a, ar;
    explicit ChannelFrame(const Dab& d)
        : w{U8{} + d.c0[0], U8{} + d.c0[1], U8{} + d.c0[2]}, wa(U8{} + d.c0[3]), a(U8{} + d.a), ar(U8{} + d.ar) {}

    Pixels operator()(U8 v, const Pixels& in) const {
        const U8 ad = in.a;
        const M8 transparent = ad == 0, opaque = ad == 65535, whole = v >= 65535;
        const U8 k = mix::backdropShare(ad, v);
        const U8 cd[3] = {in.r, in.g, in.b};
        U8 c[3];
        for (int i = 0; i < 3; ++i) {
            const U8 cb = sel(transparent, w[i], sel(opaque, cd[i], mix::partialBackdrop(k, cd[i], w[i])));
            const U8 cm = mix::lerp(a, ar, mix::channel<M>(cb, w[i]), w[i]);
            c[i] = sel(whole, cm, mix::finalColour(v, cm, cb));
        }
        return {c[0], c[1], c[2], sel(whole, wa, mix::finalAlpha(v, wa, ad))};
    }
};

template <VectorMix M>
void channelRow(Dab& d, uint16_t* row, const uint32_t* v, const int32_t*) {
    eachBlock(d, row, v, ChannelFrame<M>(d));
}

template <bool G, bool T>
CoverageFn coverage2(bool mask) {
    return mask ? coverage<G, T, true> : coverage<G, T, false>;
}

}  // namespace

CoverageFn coverageRow(bool grit, bool texture, bool mask) noexcept {
    if (grit) return texture ? coverage2<true, true>(mask) : coverage2<true, false>(mask);
    return texture ? coverage2<false, true>(mask) : coverage2<false, false>(mask);
}

void overRow(Dab& d, uint16_t* row, const uint32_t* v, const int32_t*) { eachBlock(d, row, v, OverMix(d)); }

MixRowFn channelMixRow(VectorMix m) noexcept {
    switch (m) {
        case VectorMix::screen: return channelRow<VectorMix::screen>;
        case VectorMix::darken: return channelRow<VectorMix::darken>;
        case VectorMix::lighten: return channelRow<VectorMix::lighten>;
        case VectorMix::difference: return channelRow<VectorMix::difference>;
        case VectorMix::negation: return channelRow<VectorMix::negation>;
        case VectorMix::exclusion: return channelRow<VectorMix::exclusion>;
        case VectorMix::overlay: return channelRow<VectorMix::overlay>;
        case VectorMix::hardLight: return channelRow<VectorMix::hardLight>;
        case VectorMix::add: return channelRow<VectorMix::add>;
        case VectorMix::subtract: return channelRow<VectorMix::subtract>;
        case VectorMix::none: break;
    }
    return nullptr;
}

}  // namespace orv::dab::avx2
