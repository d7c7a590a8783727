/*
 * Writes a RIFF AVI file in order through a FileSink, counting every byte in end_ so that index
 * offsets and the size limit come from that count, not from a file position. startStream must run
 * once before appendFrame; it writes every header with zeros where later values belong.
 * appendFrame writes the frame chunks and records each one's offset. close appends idx1, seeks
 * back to fill the sizes and frame counts at fixed offsets, then commits the file or abandons it.
 */
#include "media/avi_file.h"

namespace orv {

namespace {
// Byte offsets of the fields patched at close (see startStream for the layout).
constexpr uint64_t kRiffSize = 4;
// The layout fixes these offsets. The RIFF header (12), the hdrl LIST header (12) and the avih
// header (8) put the avih data at 32, so its fifth field, the total frames, lies at 48. The strh
// data starts at 108, so its ninth field, the length, lies at 140. The movi LIST header starts at
// 212, so its size lies at 216 and its fourcc at 220.
constexpr uint64_t kAvihTotalFrames = 48;
constexpr uint64_t kStrhLength = 140;
constexpr uint64_t kMoviSize = 216;
constexpr uint64_t kMoviFourcc = 220;  // idx1 offsets count from here
constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAviifKeyframe = 0x10;
}  // namespace

// The limit is capped, so a caller cannot raise it above the plain AVI limit.
AviFile::AviFile(const char* path, uint64_t maxBytes)
    : sink_(path), open_(sink_.isOpen()), maxBytes_(maxBytes < kAviMaxFileBytes ? maxBytes : kAviMaxFileBytes) {}

AviFile::~AviFile() { close(); }

void AviFile::put(const void* p, size_t n) {
    sink_.write(p, n);
    end_ += n;
}
void AviFile::put32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
}
void AviFile::put16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(b, 2);
}
// Overwrites four little-endian bytes in place. end_ is not changed, because those bytes were
// counted when first written.
void AviFile::putAt(uint64_t at, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (sink_.seek(at)) sink_.write(b, 4);
}

// Layout: RIFF(12) LIST hdrl(12) avih(8+56) LIST strl(12) strh(8+56) strf(8+40) LIST movi(12)
bool AviFile::startStream(const AviStreamFormat& fmt) {
    if (!writable() || started_) return false;
    fmt_ = fmt;
    started_ = true;
    // With scale as the period in milliseconds and rate 1000, a 40 ms period gives 40 x 1000000 /
    // 1000 = 40000 microseconds per frame. The product is taken in 64 bits.
    uint32_t usPerFrame = static_cast<uint32_t>(uint64_t(fmt.scale) * 1000000u / fmt.rate);
    put32(fourcc("RIFF"));
    put32(0);
    put32(fourcc("AVI "));
    put32(fourcc("LIST"));
    // The hdrl size counts its fourcc (4), avih (8 + 56), the strl LIST header (12), strh (8 + 56)
    // and strf (8 + 40), giving 192.
    put32(4 + 64 + 12 + 64 + 48);
    put32(fourcc("hdrl"));
    put32(fourcc("avih"));
    put32(56);
    put32(usPerFrame);
    put32(0);  // max bytes per second
    put32(0);  // padding granularity
    put32(kAvifHasIndex);
    put32(0);  // total frames, patched
    put32(0);  // initial frames
    put32(1);  // streams
    put32(fmt.suggestedBuffer);
    put32(static_cast<uint32_t>(fmt.width));
    put32(static_cast<uint32_t>(fmt.height));
    for (int i = 0; i < 4; ++i) put32(0);
    put32(fourcc("LIST"));
    put32(4 + 64 + 48);
    put32(fourcc("strl"));
    put32(fourcc("strh"));
    put32(56);
    put32(fourcc("vids"));
    put32(fmt.handler);
    put32(0);  // flags
    put16(0);  // priority
    put16(0);  // language
    put32(0);  // initial frames
    put32(fmt.scale);
    put32(fmt.rate);
    put32(0);  // start
    put32(0);  // length, patched
    put32(fmt.suggestedBuffer);
    put32(0);  // quality
    put32(0);  // sample size
    put16(0);
    put16(0);
    put16(static_cast<uint16_t>(fmt.width));
    put16(static_cast<uint16_t>(fmt.height));
    put32(fourcc("strf"));
    put32(40);
    put32(40);
    put32(static_cast<uint32_t>(fmt.width));
    put32(static_cast<uint32_t>(fmt.height));  // positive: bottom row first for DIB frames
    put16(1);
    put16(fmt.bitCount);
    put32(fmt.compression);
    put32(fmt.imageSize);
    for (int i = 0; i < 4; ++i) put32(0);
    put32(fourcc("LIST"));
    put32(0);  // movi size, patched
    put32(fourcc("movi"));
    return sink_.ok();
}

AviFile::Append AviFile::appendFrame(const uint8_t* bytes, size_t n) {
    if (!writable() || !started_) return Append::WriteFailed;
    // Each chunk is padded to an even length, but its header keeps the unpadded n. The check also
    // reserves the idx1 header and one 16-byte entry for every frame, this one included, so the
    // index that close writes always fits. For example, end_ 1000, n 101 and no earlier frames
    // need 1000 + 8 + 102 + 24 = 1134 bytes.
    uint64_t padded = n + (n & 1);
    uint64_t indexBytes = 8 + 16 * (uint64_t(index_.size()) + 1);
    if (end_ + 8 + padded + indexBytes > maxBytes_) return Append::TooLarge;
    // The offset is that of the chunk header, counted from the movi fourcc at 220.
    index_.push_back({static_cast<uint32_t>(end_ - kMoviFourcc), static_cast<uint32_t>(n)});
    put32(fmt_.chunkId);
    put32(static_cast<uint32_t>(n));
    put(bytes, n);
    // The pad byte is the terminating zero of the string literal.
    if (n & 1) put("", 1);
    return sink_.ok() ? Append::Ok : Append::WriteFailed;
}

AviFile::Close AviFile::close() {
    if (!open_) return Close::Empty;
    // open_ is cleared first, so a second close, including the destructor's, returns Empty and
    // writes nothing.
    open_ = false;
    if (frames() == 0) {
        sink_.abandon();
        return Close::Empty;
    }
    // moviEnd is taken before idx1 is written. The movi size counts from the movi fourcc, and the
    // RIFF size counts from byte 8.
    uint64_t moviEnd = end_;
    put32(fourcc("idx1"));
    put32(static_cast<uint32_t>(16 * index_.size()));
    for (const IndexEntry& e : index_) {
        put32(fmt_.chunkId);
        put32(kAviifKeyframe);
        put32(e.offset);
        put32(e.size);
    }
    uint64_t fileEnd = end_;
    putAt(kRiffSize, static_cast<uint32_t>(fileEnd - 8));
    putAt(kAvihTotalFrames, frames());
    putAt(kStrhLength, frames());
    putAt(kMoviSize, static_cast<uint32_t>(moviEnd - kMoviFourcc));
    return sink_.commit() ? Close::Written : Close::Failed;
}

}  // namespace orv
