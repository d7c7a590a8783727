/*
 * Turns the bitmaps that metafile records carry into RGBA images. decodePackedDib finds where the
 * palette ends in a packed bitmap and splits it into the info header with palette and the bits.
 * dibLooksSound then checks that header against the bytes actually present. Finally decodeDib
 * rebuilds a BMP file from the two parts and lets decodeBmp read it.
 */
#include "imaging/codecs/metafile_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/codecs/codec.h"

namespace orv {

// A file header is put in front and the whole handed to the BMP reader.
bool decodeDib(ByteSpan bmi, ByteSpan bits, RgbaImage& out) {
    // These limits keep 14 + bmi + bits below 2^32, so the uint32 size and offset fields below
    // cannot wrap.
    if (bmi.size < 12 || bmi.size > (1u << 20) || bits.size > (size_t(1) << 31)) return false;
    std::vector<uint8_t> file(14 + bmi.size + bits.size);
    const uint32_t total = uint32_t(file.size()), offset = uint32_t(14 + bmi.size);
    // BMP file header: "BM", the total file size, four reserved zero bytes, then the offset of the
    // bits. With a 40-byte header and a 256-entry palette (bmi 1064 bytes), the offset is 1078.
    const uint8_t head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24),
                              0, 0, 0, 0, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24)};
    std::memcpy(file.data(), head, 14);
    std::memcpy(file.data() + 14, bmi.data, bmi.size);
    // Skipped when there are no bits, so an empty span's pointer is never handed to memcpy.
    if (bits.size) std::memcpy(file.data() + offset, bits.data, bits.size);
    ImageHeader h;
    return decodeBmp({file.data(), file.size()}, &out, h);
}

bool dibLooksSound(ByteSpan info, size_t bitsAvailable) {
    ByteReader h(info);
    const uint32_t hsize = h.le32();
    int64_t w = 0, ht = 0;
    uint32_t planes = 0, bpp = 0, compression = 0, used = 0;
    if (hsize == 12) {
        // The 12-byte core header holds 16-bit unsigned width and height and has no compression or
        // palette count.
        w = h.le16(), ht = h.le16(), planes = h.le16(), bpp = h.le16();
    } else if (hsize == 40 || hsize == 52 || hsize == 56 || hsize == 64 || hsize == 108 || hsize == 124) {
        w = int32_t(h.le32()), ht = int32_t(h.le32()), planes = h.le16(), bpp = h.le16();
        compression = h.le32();
        // Skips the image size and the two resolutions to reach the count of colours used.
        h.skip(12);
        used = h.le32();
    } else {
        return false;
    }
    // A negative height marks top-down rows; INT32_MIN is refused because std::abs of it
    // overflows.
    if (!h.ok() || hsize > info.size || planes != 1 || w <= 0 || ht == 0 || ht == INT32_MIN) return false;
    ht = std::abs(ht);
    if (used > 256 || used > info.size / 4) return false;
    if (bpp != 0 && bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (uint64_t(w) * uint64_t(ht) > kMaxImagePixels) return false;
    if (compression == 0 || compression == 3) {
        if (bpp == 0) return false;
        // Rows are padded to 4 bytes: w = 10 at 24 bpp gives (240 + 31) / 32 * 4 = 32 bytes per
        // row.
        const uint64_t rowBytes = (uint64_t(w) * bpp + 31) / 32 * 4;
        return rowBytes * uint64_t(ht) <= bitsAvailable;
    }
    return plausibleImageSize(w, ht, bitsAvailable, 4096.0);
}

bool decodePackedDib(ByteSpan dib, RgbaImage& out) {
    // The info header's size, bit count, compression and colours used tell where the palette
    // ends and the bits start.
    ByteReader d(dib);
    const uint32_t hsize = d.le32();
    if (!d.ok() || hsize < 12 || hsize > dib.size) return false;
    uint32_t bmiSize = hsize;
    if (hsize >= 40) {
        ByteReader h(dib);
        // Skips size, width, height and planes to reach the bit count.
        h.skip(14);
        const uint16_t bpp = h.le16();
        const uint32_t compression = h.le32();
        h.skip(12);
        const uint32_t used = h.le32();
        // For 8 bpp with colours used 0, 256 entries of 4 bytes follow, so a 40-byte header gives
        // a bmiSize of 1064.
        if (bpp <= 8) bmiSize += 4 * (used ? std::min(used, 256u) : (1u << bpp));
        // Bit-field compression after a 40-byte header is followed by three 4-byte colour masks.
        if (compression == 3 && hsize == 40) bmiSize += 12;
    }
    if (bmiSize > dib.size) return false;
    const ByteSpan bmi{dib.data, bmiSize}, bits{dib.data + bmiSize, dib.size - bmiSize};
    return dibLooksSound(bmi, bits.size) && decodeDib(bmi, bits, out);
}

}  // namespace orv
