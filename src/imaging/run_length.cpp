#include "imaging/run_length.h"

#include <algorithm>
#include <cstring>

#include "core/fixed_point.h"

namespace orv {

namespace {

// K channels per value: 4 for RGBA64 pixels, 1 for mask values. A run holds values whose
// high bytes agree in every channel.
template <int K>
uint64_t runKey(const uint16_t* p) noexcept {
    uint64_t v = 0;
    std::memcpy(&v, p, K * sizeof(uint16_t));
    return v & 0xFF00FF00FF00FF00ull;
}

template <int K>
uint8_t* putRecord(uint8_t* d, size_t n, const uint16_t* first) noexcept {
    d[0] = static_cast<uint8_t>(n);
    for (int k = 0; k < K; ++k) d[1 + k] = hi8(first[k]);
    return d + 1 + K;
}

template <int K>
size_t rleEncode(const uint16_t* src, uint8_t* dst, size_t count) noexcept {
    if (!src || !dst || count == 0) return 0;
    uint8_t* d = dst;
    size_t start = 0;
    while (start < count) {
        // A run starts at `start` and takes every following value with the same high
        // bytes, up to 255 values.
        const uint64_t key = runKey<K>(src + start * K);
        const size_t limit = std::min(count, start + 255);
        size_t end = start + 1;
        while (end < limit && runKey<K>(src + end * K) == key) ++end;
        d = putRecord<K>(d, end - start, src + start * K);
        start = end;
    }
    return static_cast<size_t>(d - dst);
}

// The records within srcBytes cover the whole line: count values, each record cut at the
// line's end, records of count 0 adding nothing.
template <int K>
bool coversLine(const uint8_t* src, size_t srcBytes, size_t count) noexcept {
    size_t covered = 0;
    for (size_t at = 0; covered < count && srcBytes - at >= 1 + K; at += 1 + K) covered += src[at];
    return covered >= count;
}

template <int K>
size_t rleDecode(const uint8_t* src, size_t srcBytes, uint16_t* dst, size_t count) noexcept {
    if (!src || !dst || !coversLine<K>(src, srcBytes, count)) return 0;
    size_t written = 0;
    for (size_t at = 0; written < count && srcBytes - at >= 1 + K; at += 1 + K) {
        const size_t n = std::min<size_t>(src[at], count - written);
        uint16_t v[K];
        for (int k = 0; k < K; ++k) v[k] = to16(src[at + 1 + k]);
        uint16_t* d = dst + written * K;
        for (size_t i = 0; i < n; ++i, d += K) std::memcpy(d, v, sizeof v);
        written += n;
    }
    return written;
}

}  // namespace

size_t rleEncodeRGBA(const uint16_t* src, uint8_t* dst, size_t count) noexcept { return rleEncode<4>(src, dst, count); }
size_t rleEncodeGray(const uint16_t* src, uint8_t* dst, size_t count) noexcept { return rleEncode<1>(src, dst, count); }
size_t rleDecodeRGBA(const uint8_t* src, size_t srcBytes, uint16_t* dst, size_t count) noexcept {
    return rleDecode<4>(src, srcBytes, dst, count);
}
size_t rleDecodeGray(const uint8_t* src, size_t srcBytes, uint16_t* dst, size_t count) noexcept {
    return rleDecode<1>(src, srcBytes, dst, count);
}

}  // namespace orv
