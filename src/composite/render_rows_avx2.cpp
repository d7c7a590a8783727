// AVX2 steps of the row renderer: the plain layer pass, the covering search and the output
// stage, 8 pixels per vector. Every lane does the scalar loop's operations in the same
// order (float division stays division; no contraction), so the bytes are the scalar
// path's. Entered only through avx2Steps() after the run-time check of cpuPath().
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "composite/blend_formulas.h"
#include "composite/render_rows.h"

namespace orv::render_rows {

namespace {

using F8 = float __attribute__((vector_size(32)));
using In8 = blend::InT<F8, F8>;
using Out8 = blend::OutT<F8, F8>;

inline F8 asF8(__m256 v) noexcept { return reinterpret_cast<F8&>(v); }
inline __m256 asPs(F8 v) noexcept { return reinterpret_cast<__m256&>(v); }

// Pixels 0-3 and 4-7 of a group, one 64-bit lane each (r, g, b, a little-endian).
struct Px8 {
    __m256i lo, hi;
};

// Contiguous columns only: with scattered columns gathers were measured no faster than the
// scalar loops, so those steps return 0 there (a reduced view comes as sampled rows).
inline Px8 load8(const Source& s, int i) noexcept {
    const uint16_t* p = s.row + static_cast<ptrdiff_t>(s.x0 + i) * 4;
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16))};
}

inline Px8 loadFixed(const uint64_t* f) noexcept {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(f)), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + 4))};
}

// The four 16-bit channels of 8 pixels as 32-bit lanes in pixel order: ch[0] red ... ch[3] alpha.
inline void split(const Px8& p, __m256i ch[4]) noexcept {
    const __m256i byChannel = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                               0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i pairs = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // a: r01 r23 g01 g23 | b01 b23 a01 a23 (two 16-bit values per 32 bits); b: pixels 4-7.
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p.lo, byChannel), pairs);
    const __m256i b = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p.hi, byChannel), pairs);
    const __m256i rb = _mm256_unpacklo_epi64(a, b), ga = _mm256_unpackhi_epi64(a, b);
    ch[0] = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(rb));
    ch[1] = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(ga));
    ch[2] = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(rb, 1));
    ch[3] = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(ga, 1));
}

// The alphas of 8 pixels as 32-bit lanes in pixel order.
inline __m256i alphas(const Px8& p) noexcept {
    const __m256i mixed = _mm256_or_si256(_mm256_srli_epi64(p.lo, 48), _mm256_slli_epi64(_mm256_srli_epi64(p.hi, 48), 32));
    return _mm256_permutevar8x32_epi32(mixed, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
}

inline __m256i loadBytes(const uint8_t* p) noexcept { return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
// Stores the low byte of each 32-bit lane (values 0..255).
inline void storeBytes(uint8_t* p, __m256i v) noexcept {
    const __m128i w = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
}
// A mask of 32-bit lanes widened to 64-bit lanes: pixels 0-3 and 4-7.
inline __m256i wideLo(__m256i m) noexcept { return _mm256_cvtepi32_epi64(_mm256_castsi256_si128(m)); }
inline __m256i wideHi(__m256i m) noexcept { return _mm256_cvtepi32_epi64(_mm256_extracti128_si256(m, 1)); }
inline bool none(__m256i m) noexcept { return _mm256_testz_si256(m, m); }

// (c / 65280, ..., a / 65535) of 16-bit channels, as blendAt converts them.
inline void units(const __m256i ch[4], F8 out[4]) noexcept {
    for (int c = 0; c < 3; ++c) out[c] = asF8(_mm256_cvtepi32_ps(ch[c])) / 65280.0f;
    out[3] = asF8(_mm256_cvtepi32_ps(ch[3])) / 65535.0f;
}

// Alpha 0xFFFF in each of four pixels. A function, not a namespace constant: an unoptimised
// build would compute such a constant at load time, with AVX2, on any processor.
inline __m256i opaqueBitsOf4() noexcept { return _mm256_set1_epi64x(static_cast<long long>(uint64_t{0xFFFF} << 48)); }

// The plain pass of render_rows.cpp (plainPass) over whole groups of 8 pixels. The pixels
// this entry covers (start == k, k != 0) were already set by the vector covering search,
// so a group covered by this entry or higher ones is not read again.
template <Out8 (*F)(const In8&) noexcept>
int plainPass(const Planes& pl, const PlainStep& s, int n) noexcept {
    const int full = n & ~7;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueBits = opaqueBitsOf4();
    const __m256i firstSkipped = _mm256_set1_epi32(s.k != 0 ? s.k - 1 : 0);  // start > this: not composited here
    for (int i = 0; i < full; i += 8) {
        const __m256i start = loadBytes(pl.start + i);
        const __m256i inactive = _mm256_cmpgt_epi32(start, firstSkipped);
        if (_mm256_movemask_epi8(inactive) == -1) continue;
        Px8 px = load8(s.src, i);
        if (s.opaqueSource) px.lo = _mm256_or_si256(px.lo, opaqueBits), px.hi = _mm256_or_si256(px.hi, opaqueBits);
        __m256i ch[4];
        split(px, ch);
        const __m256i state = loadBytes(pl.state + i);
        const __m256i clear = s.skipZero ? _mm256_cmpeq_epi32(ch[3], zero) : zero;
        const __m256i rest = _mm256_andnot_si256(_mm256_or_si256(inactive, clear), _mm256_set1_epi32(-1));
        const __m256i empty = _mm256_and_si256(rest, _mm256_cmpeq_epi32(state, zero));
        const __m256i opaque = s.opaqueReplaces
                                   ? _mm256_andnot_si256(empty, _mm256_and_si256(rest, _mm256_cmpgt_epi32(ch[3], _mm256_set1_epi32(0xFEFF))))
                                   : zero;
        const __m256i blendM = _mm256_andnot_si256(_mm256_or_si256(empty, opaque), rest);
        const __m256i replace = opaque;

        // Fixed values: opaque pixels take the source made opaque, empty ones the
        // source (or 0 when the mode leaves an empty destination empty).
        const __m256i write = _mm256_or_si256(replace, empty);
        if (!none(write)) {
            const __m256i wl = wideLo(write), wh = wideHi(write);
            __m256i vl = _mm256_or_si256(px.lo, _mm256_and_si256(wideLo(replace), opaqueBits));
            __m256i vh = _mm256_or_si256(px.hi, _mm256_and_si256(wideHi(replace), opaqueBits));
            if (s.emptyStaysEmpty) vl = _mm256_andnot_si256(wideLo(empty), vl), vh = _mm256_andnot_si256(wideHi(empty), vh);
            _mm256_maskstore_epi64(reinterpret_cast<long long*>(pl.fixed + i), wl, vl);
            _mm256_maskstore_epi64(reinterpret_cast<long long*>(pl.fixed + i + 4), wh, vh);
        }

        // State: replaced -> fixed, empty -> fixed when its alpha is not 0, blended -> blended.
        const __m256i one = _mm256_set1_epi32(kFixed);
        __m256i emptyState = s.emptyStaysEmpty ? zero : _mm256_andnot_si256(_mm256_cmpeq_epi32(ch[3], zero), one);
        __m256i next = _mm256_blendv_epi8(state, one, replace);
        next = _mm256_blendv_epi8(next, emptyState, empty);
        next = _mm256_blendv_epi8(next, _mm256_set1_epi32(kBlended), blendM);
        storeBytes(pl.state + i, next);

        if (none(blendM)) continue;
        // The floating-point blend (blendAt): d from the accumulator or the fixed value.
        F8 d[4];
        const __m256i blended = _mm256_cmpeq_epi32(state, _mm256_set1_epi32(kBlended));
        for (int c = 0; c < 4; ++c) d[c] = asF8(_mm256_loadu_ps(pl.acc[c] + i));
        if (!none(_mm256_andnot_si256(blended, blendM))) {
            __m256i fc[4];
            split(loadFixed(pl.fixed + i), fc);
            F8 f[4];
            units(fc, f);
            const __m256 useAcc = _mm256_castsi256_ps(blended);
            for (int c = 0; c < 4; ++c) d[c] = asF8(_mm256_blendv_ps(asPs(f[c]), asPs(d[c]), useAcc));
        }
        F8 cu[4];
        units(ch, cu);
        In8 in;
        in.sa = cu[3];
        in.da = d[3];
        in.Sa = in.sa;
        in.Da = in.da;
        in.L = F8{};
        F8 R[3], Ra = F8{};
        for (int c = 0; c < 3; ++c) {
            in.Sc = cu[c];
            in.S = in.Sc * in.Sa;
            in.d = d[c];
            in.D = in.d * in.Da;
            const Out8 o = F(in);
            R[c] = o.R;
            Ra = o.Ra;
        }
        const blend::ResultT<F8, F8> r0 = blend::finish(Out8{R[0], Ra});
        const F8 outs[4] = {r0.Dc, blend::finish(Out8{R[1], Ra}).Dc, blend::finish(Out8{R[2], Ra}).Dc, r0.Da};
        for (int c = 0; c < 4; ++c) _mm256_maskstore_ps(pl.acc[c] + i, blendM, asPs(outs[c]));
    }
    return full;
}

using PlainFn = int (*)(const Planes&, const PlainStep&, int) noexcept;
#define ORV_PASS(name) &plainPass<&blend::name<F8, F8>>,
constexpr PlainFn kPasses[] = {ORV_LANE_FORMULAS(ORV_PASS)};
#undef ORV_PASS

int plain(const Planes& pl, const PlainStep& s, int n) noexcept {
    if (s.src.gather || s.laneFormula < 0 || s.laneFormula >= static_cast<int>(sizeof kPasses / sizeof kPasses[0])) return 0;
    return kPasses[s.laneFormula](pl, s, n);
}

// Pixels [i0, i0 + n) rounded down to groups: start = k where start was 0 and the alpha is
// >= 0xFF00, and the pixel takes what the plain pass of entry k gives a covered pixel:
// fixed = the source made opaque, state fixed.
int coverGroups(const Planes& pl, const Source& s, uint8_t k, int i0, int n) noexcept {
    const int end = i0 + (n & ~7);
    const __m256i K = _mm256_set1_epi32(k), zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0xFEFF);
    for (int i = i0; i < end; i += 8) {
        const __m256i st = loadBytes(pl.start + i);
        const __m256i open = _mm256_cmpeq_epi32(st, zero);
        if (none(open)) continue;
        const Px8 px = load8(s, i);
        const __m256i hit = _mm256_and_si256(open, _mm256_cmpgt_epi32(alphas(px), low));
        if (none(hit)) continue;
        storeBytes(pl.start + i, _mm256_or_si256(st, _mm256_and_si256(hit, K)));
        _mm256_maskstore_epi64(reinterpret_cast<long long*>(pl.fixed + i), wideLo(hit), _mm256_or_si256(px.lo, opaqueBitsOf4()));
        _mm256_maskstore_epi64(reinterpret_cast<long long*>(pl.fixed + i + 4), wideHi(hit), _mm256_or_si256(px.hi, opaqueBitsOf4()));
        storeBytes(pl.state + i, _mm256_blendv_epi8(loadBytes(pl.state + i), _mm256_set1_epi32(kFixed), hit));
    }
    return n & ~7;
}

int cover(const Planes& pl, const Source& s, uint8_t k, int i0, int n) noexcept {
    return s.gather ? 0 : coverGroups(pl, s, k, i0, n);
}

// 4 float lanes times a unit in double, truncated: static_cast<uint32_t>(v x unit).
inline __m128i truncUnits(__m128 v, __m256d unit) noexcept { return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(v), unit)); }

// The output stage (outputPixel without tracing and overlay) over whole groups of 8 pixels;
// the page columns of a reduced view only place the checkerboard.
int outputGroups(const Planes& pl, const OutputStep& s, int n) noexcept {
    const int full = n & ~7;
    const __m256d u8 = _mm256_set1_pd(65280.0), ua = _mm256_set1_pd(65535.0);
    const __m256i max = _mm256_set1_epi32(0xFFFF), lowByte = _mm256_set1_epi32(0xFF);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i rowSquare = _mm256_set1_epi32(s.py >> 5);
    const __m256i bgr = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                         0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (int i = 0; i < full; i += 8) {
        __m256i c[4];
        split(loadFixed(pl.fixed + i), c);
        const __m256i blended = _mm256_cmpeq_epi32(loadBytes(pl.state + i), _mm256_set1_epi32(kBlended));
        if (!none(blended)) {
            for (int k = 0; k < 4; ++k) {
                const __m256 v = _mm256_loadu_ps(pl.acc[k] + i);
                const __m256d unit = k == 3 ? ua : u8;
                const __m256i t = _mm256_set_m128i(truncUnits(_mm256_extractf128_ps(v, 1), unit), truncUnits(_mm256_castps256_ps128(v), unit));
                c[k] = _mm256_blendv_epi8(c[k], t, blended);
            }
        }
        const __m256i a = c[3];
        const __m256i under = _mm256_cmpgt_epi32(max, a);
        if (!none(under)) {
            const __m256i px = s.gather ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.cols + i)) : _mm256_add_epi32(_mm256_set1_epi32(s.x0 + i), lanes);
            const __m256i odd = _mm256_and_si256(_mm256_add_epi32(_mm256_srai_epi32(px, 5), rowSquare), _mm256_set1_epi32(1));
            const __m256i g = _mm256_blendv_epi8(max, _mm256_set1_epi32(0x9FFF), _mm256_cmpeq_epi32(odd, _mm256_set1_epi32(1)));
            const __m256i back = _mm256_srli_epi32(_mm256_mullo_epi32(g, _mm256_sub_epi32(max, a)), 8);
            for (int k = 0; k < 3; ++k) {
                const __m256i mixed = _mm256_srli_epi32(_mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(a, c[k]), 8), back), 8);
                c[k] = _mm256_blendv_epi8(c[k], mixed, under);
            }
        }
        const __m256i b = _mm256_and_si256(_mm256_srli_epi32(c[2], 8), lowByte);
        const __m256i gr = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(c[1], 8), lowByte), 8);
        const __m256i r = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(c[0], 8), lowByte), 16);
        const __m256i packed = _mm256_shuffle_epi8(_mm256_or_si256(b, _mm256_or_si256(gr, r)), bgr);
        uint8_t* out = pl.bytes + static_cast<size_t>(i) * 3;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(packed, 1));
    }
    return full;
}

constexpr VectorSteps kSteps{&plain, &cover, &outputGroups};

}  // namespace

const VectorSteps* avx2Steps() noexcept { return &kSteps; }

}  // namespace orv::render_rows
