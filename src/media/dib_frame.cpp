/*
 * Loads a bitmap file into a DibFrame in one of two ways. The fast path reads the whole file into
 * one block. When the header describes an uncompressed 24-bit bottom-up picture whose rows fit in
 * the file, bits points into that block, and fileBytes keeps the block alive. Otherwise the file
 * is read again and decoded to RGBA by the BMP decoder, then repacked into storage as padded blue,
 * green, red rows, bottom row first. out is replaced only on success.
 */
#include "media/dib_frame.h"

#include <new>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imaging/codecs/codec.h"

namespace orv {

namespace {

// Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15, which rounds to 16.
size_t dibStride(int32_t width) noexcept { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

// An uncompressed 24-bit bottom-up file whose pixels lie wholly inside the n bytes at p.
bool usePlain24(DibFrame& f, const uint8_t* p, size_t n) {
    ByteReader r(p, n);
    if (r.u8() != 'B' || r.u8() != 'M') return false;
    // Skips the file size and the reserved fields, so the pixel offset is read from byte 10 and
    // the info header size from byte 14.
    r.skip(8);
    uint32_t offBits = r.le32();
    uint32_t infoSize = r.le32();
    if (!r.ok() || infoSize < 40) return false;
    int32_t w = static_cast<int32_t>(r.le32());
    int32_t h = static_cast<int32_t>(r.le32());
    uint16_t planes = r.le16();
    uint16_t bits = r.le16();
    uint32_t compression = r.le32();
    // A negative height marks a top-down file; such files, like other depths and compressions, are
    // left to the decoder path.
    if (!r.ok() || planes != 1 || bits != 24 || compression != 0 || w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
    size_t stride = dibStride(w);
    // offBits is checked first so that n - offBits cannot wrap. For example, width 5 and height 2
    // need 2 x 16 = 32 bytes after the offset.
    if (offBits > n || stride * static_cast<size_t>(h) > n - offBits) return false;
    f.width = w;
    f.height = h;
    f.stride = stride;
    f.bits = p + offBits;
    return true;
}

// Reads the file into an uninitialised block (no zero fill) and uses it in place. A read
// copy, not a mapping: a file cut short by another program while we read it fails the
// read instead of faulting.
bool readPlain24(const char* path, DibFrame& f) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A file no larger than the two headers (14 + 40 bytes) cannot hold a pixel, so it goes to the
    // decoder path. Files of 2 GiB or more are also refused here.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 54 && uint64_t(st.st_size) < (uint64_t(1) << 31);
    std::shared_ptr<uint8_t[]> block;
    size_t n = ok ? size_t(st.st_size) : 0;
    if (ok) {
        block.reset(new (std::nothrow) uint8_t[n]);
        ok = block != nullptr;
    }
    for (size_t got = 0; ok && got < n;) {
        // Reads until all n bytes arrive. An interrupted read is retried, and reaching the end of
        // the file early fails, which falls back to the decoder path.
        ssize_t r = read(fd, block.get() + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) ok = false;
        else got += size_t(r);
    }
    close(fd);
    if (!ok || !usePlain24(f, block.get(), n)) return false;
    // bits points into the block, which fileBytes now owns.
    f.fileBytes = std::move(block);
    return true;
}

}  // namespace

bool loadDibFrame(const char* path, DibFrame& out) {
    if (!path || !*path) return false;
    DibFrame f;
    if (readPlain24(path, f)) {
        out = std::move(f);
        return true;
    }
    if (!readWholeFile(path, f.storage)) return false;
    {
        RgbaImage img;
        ImageHeader header;
        if (!decodeBmp({f.storage.data(), f.storage.size()}, &img, header) || img.empty()) return false;
        f.width = img.width;
        f.height = img.height;
        f.stride = dibStride(img.width);
        // assign fills with zeros, so the row padding bytes are zero.
        f.storage.assign(f.imageSize(), 0);
        for (int32_t y = 0; y < img.height; ++y) {
            const uint8_t* s = img.row(y);
            // Decoded row y, counted from the top, goes to stored row height - 1 - y, and each
            // RGBA pixel is reordered to blue, green, red.
            uint8_t* d = f.storage.data() + f.stride * static_cast<size_t>(img.height - 1 - y);
            for (int32_t x = 0; x < img.width; ++x, s += 4, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        f.bits = f.storage.data();
    }
    // Moving the vector transfers its buffer, so bits stays valid in out.
    out = std::move(f);
    return true;
}

}  // namespace orv
