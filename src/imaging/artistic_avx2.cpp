// The AVX2 loops of imaging/artistic.cpp (this file alone is compiled for AVX2; it runs only
// once cpuPath() has chosen that path).
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace orv {

// The largest of key[0 .. n), n >= 1: integer maxima, so exactly the scalar loop's value.
int32_t maxKeyAvx2(const int32_t* key, int32_t n) noexcept {
    int32_t i = 0, top = key[0];
    if (n >= 8) {
        __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key));
        for (i = 8; i + 8 <= n; i += 8) m = _mm256_max_epi32(m, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + i)));
        __m128i h = _mm_max_epi32(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
        h = _mm_max_epi32(h, _mm_shuffle_epi32(h, 0x4E));
        h = _mm_max_epi32(h, _mm_shuffle_epi32(h, 0xB1));
        top = _mm_cvtsi128_si32(h);
    }
    for (; i < n; ++i) top = key[i] > top ? key[i] : top;
    return top;
}

}  // namespace orv
