#include "media/dib_frame.h"

#include "imaging/codecs/codec.h"

namespace orv {

namespace {

size_t dibStride(int32_t width) noexcept { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

// An uncompressed 24-bit bottom-up file whose pixels lie wholly inside the bytes.
bool usePlain24(DibFrame& f) {
    ByteReader r(f.storage.data(), f.storage.size());
    if (r.u8() != 'B' || r.u8() != 'M') return false;
    r.skip(8);
    uint32_t offBits = r.le32();
    uint32_t infoSize = r.le32();
    if (!r.ok() || infoSize < 40) return false;
    int32_t w = static_cast<int32_t>(r.le32());
    int32_t h = static_cast<int32_t>(r.le32());
    uint16_t planes = r.le16();
    uint16_t bits = r.le16();
    uint32_t compression = r.le32();
    if (!r.ok() || planes != 1 || bits != 24 || compression != 0 || w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
    size_t stride = dibStride(w);
    if (offBits > f.storage.size() || stride * static_cast<size_t>(h) > f.storage.size() - offBits) return false;
    f.width = w;
    f.height = h;
    f.stride = stride;
    f.bits = f.storage.data() + offBits;
    return true;
}

}  // namespace

bool loadDibFrame(const char* path, DibFrame& out) {
    DibFrame f;
    if (!path || !*path || !readWholeFile(path, f.storage)) return false;
    if (!usePlain24(f)) {
        RgbaImage img;
        ImageHeader header;
        if (!decodeBmp({f.storage.data(), f.storage.size()}, &img, header) || img.empty()) return false;
        f.width = img.width;
        f.height = img.height;
        f.stride = dibStride(img.width);
        f.storage.assign(f.imageSize(), 0);
        for (int32_t y = 0; y < img.height; ++y) {
            const uint8_t* s = img.row(y);
            uint8_t* d = f.storage.data() + f.stride * static_cast<size_t>(img.height - 1 - y);
            for (int32_t x = 0; x < img.width; ++x, s += 4, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        f.bits = f.storage.data();
    }
    out = std::move(f);
    return true;
}

}  // namespace orv
