// The AVX2 loop of imaging/region_fill.cpp (this file alone is compiled for AVX2; it runs
// only once cpuPath() has chosen that path).
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace orv {
namespace {

// Byte i of kSpread[k] is bit i of k.
constexpr struct Spread {
    uint64_t v[256];
    constexpr Spread() : v() {
        for (int k = 0; k < 256; ++k)
            for (int i = 0; i < 8; ++i) v[k] |= static_cast<uint64_t>(k >> i & 1) << (8 * i);
    }
} kSpread;

}  // namespace

// m[x] = 1 when the squared RGB distance of 4-byte pixel x of p to (r, g, b) is at most tol,
// else 0, for x in [0, w): the integer sums of the scalar loop, eight pixels at a time.
void markMatches4Avx2(const uint8_t* p, uint8_t* m, int32_t w, int32_t r, int32_t g, int32_t b, uint32_t tol) noexcept {
    // Distances never exceed 3 x 255^2, so a larger tolerance is that bound (a signed compare).
    const int32_t limit = tol > 195075u ? 195075 : static_cast<int32_t>(tol);
    const __m256i lo = _mm256_set1_epi32(0xFF), R = _mm256_set1_epi32(r), G = _mm256_set1_epi32(g);
    const __m256i B = _mm256_set1_epi32(b), L = _mm256_set1_epi32(limit);
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + static_cast<size_t>(x) * 4));
        const __m256i dr = _mm256_sub_epi32(_mm256_and_si256(v, lo), R);
        const __m256i dg = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 8), lo), G);
        const __m256i db = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 16), lo), B);
        const __m256i d = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(dr, dr), _mm256_mullo_epi32(dg, dg)),
                                           _mm256_mullo_epi32(db, db));
        const uint32_t far = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(d, L))));
        // One byte per pixel: bit i of ~far spread to byte i.
        std::memcpy(m + x, &kSpread.v[~far & 0xFFu], 8);
    }
    for (; x < w; ++x) {
        const uint8_t* q = p + static_cast<size_t>(x) * 4;
        const int32_t dr = q[0] - r, dg = q[1] - g, db = q[2] - b;
        m[x] = dr * dr + dg * dg + db * db <= limit ? 1 : 0;
    }
}

}  // namespace orv
