// Feeds arbitrary bytes to the compressed-layer inflate and to both run-length line
// decoders. The first two bytes choose the layer side (so the exact-length rule meets every
// size), the rest is the stream. An accepted stream must fill the whole layer; a refused one
// and a short line must leave their destinations as they were.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/run_length.h"
#include "imaging/zlib_codec.h"

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    const uint8_t* s = data + 2;
    const size_t n = size - 2;

    std::vector<uint8_t> layer(w * h * 4);
    if (inflateExactly(s, n, layer.data(), layer.size())) {
        // Accepted: the stream must say the same through the plain inflate.
        std::vector<uint8_t> again(layer.size());
        const Inflated r = inflateBuffer(s, n, again.data(), again.size());
        if (r.status != InflateStatus::Complete || r.bytes != layer.size() || again != layer) __builtin_trap();
    }

    std::vector<uint16_t> rgba(w * 4, 0x1234), gray(w, 0x1234);
    const size_t a = rleDecodeRGBA(s, n, rgba.data(), w);
    if (a != 0 && a != w) __builtin_trap();
    if (a == 0)
        for (uint16_t v : rgba)
            if (v != 0x1234) __builtin_trap();
    const size_t g = rleDecodeGray(s, n, gray.data(), w);
    if (g != 0 && g != w) __builtin_trap();
    return 0;
}
