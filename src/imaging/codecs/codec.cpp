/*
 * Codec helpers shared across formats: a size check that decoders run before allocating, and a
 * driver that feeds a whole pixel buffer to a row encoder.
 */
#include "imaging/codecs/codec.h"

namespace orv {

bool plausibleImageSize(int64_t width, int64_t height, size_t available, double maxPixelsPerByte) noexcept {
    if (width <= 0 || height <= 0) return false;
    // Capping each side at 2^30 keeps the product inside 64 bits.
    if (width > (int64_t(1) << 30) || height > (int64_t(1) << 30)) return false;
    uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > kMaxImagePixels) return false;
    // A small allowance covers formats whose smallest valid stream is a few bytes.
    return static_cast<double>(pixels) <= (static_cast<double>(available) + 64.0) * maxPixelsPerByte;
}

bool encodeWithRows(StartRowsFn start, bool bottomUp, const uint8_t* pixels, const EncodeParams& p, ByteSink& sink) {
    if (!pixels || p.width <= 0 || p.height <= 0) return false;
    std::unique_ptr<RowEncoder> enc = start(sink, p);
    if (!enc) return false;
    const size_t stride = checkedSize(p.width, p.channels);
    bool good = true;
    // Stops at the first failed row. finish still runs so the encoder can release what it holds.
    for (int32_t i = 0; i < p.height && good; ++i) {
        int32_t y = bottomUp ? p.height - 1 - i : i;
        good = enc->writeRow(pixels + static_cast<size_t>(y) * stride);
    }
    return enc->finish() && good;
}

}  // namespace orv
