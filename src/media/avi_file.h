// A RIFF AVI file with one video stream: the header lists (hdrl: avih, strl with strh and
// strf), the frame chunks in the movi list and the idx1 index. The headers are written
// with the first frame's format and patched with the frame count when the file is closed.
// Files stay below 1 GiB, the limit of a plain (not extended) AVI file.
//
// The movie is written to a temporary file beside the destination and renamed over it when
// it is closed with at least one frame; until then an older file at the path is untouched,
// and a movie that cannot be completed (a failed write, a full disk, no frames) leaves no
// file behind.
#pragma once
#include <cstdint>
#include <vector>

#include "imaging/codecs/byte_io.h"

namespace orv {

inline constexpr uint64_t kAviMaxFileBytes = uint64_t(1) << 30;

struct AviStreamFormat {
    uint32_t handler = 0;         // fourcc of the compressor (0: none)
    uint32_t scale = 1;           // time units per frame: the period in milliseconds
    uint32_t rate = 1000;         // time units per second
    uint32_t suggestedBuffer = 0; // the bitmap's image size
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;     // biCompression: 0 (BI_RGB) or a fourcc
    uint32_t imageSize = 0;       // biSizeImage
    uint32_t chunkId = 0;         // fourcc of each frame chunk ("00db" or "00dc")
};

class AviFile {
public:
    // Opens the temporary file; isOpen() tells whether that worked. The file never grows past
    // maxBytes (at most kAviMaxFileBytes).
    explicit AviFile(const char* path, uint64_t maxBytes = kAviMaxFileBytes);
    // Completes the file as close() does.
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    bool isOpen() const noexcept { return open_; }
    // False once a write has failed: the file can no longer be completed.
    bool writable() const noexcept { return open_ && sink_.ok(); }
    bool hasStream() const noexcept { return started_; }
    const AviStreamFormat& format() const noexcept { return fmt_; }
    uint32_t frames() const noexcept { return static_cast<uint32_t>(index_.size()); }

    // Writes the headers for the stream; false when the file fails or a stream exists.
    bool startStream(const AviStreamFormat& fmt);
    enum class Append { Ok, TooLarge, WriteFailed };
    // Appends one key frame. TooLarge when the file with this frame and the index would pass
    // the limit (nothing written).
    Append appendFrame(const uint8_t* bytes, size_t n);
    enum class Close { Written, Empty, Failed };
    // With frames: writes the index and the final sizes and puts the file in place (Written),
    // or drops it when a write, the sync or the rename failed (Failed). Without frames the
    // file is dropped (Empty). An older file at the path is replaced only on Written. Empty
    // also once closed.
    Close close();

private:
    struct IndexEntry {
        uint32_t offset, size;
    };
    FileSink sink_;
    bool open_ = false;
    bool started_ = false;
    AviStreamFormat fmt_{};
    uint64_t end_ = 0;  // bytes written so far
    uint64_t maxBytes_;
    std::vector<IndexEntry> index_;

    void put(const void* p, size_t n);
    void put32(uint32_t v);
    void put16(uint16_t v);
    void putAt(uint64_t at, uint32_t v);
};

constexpr uint32_t fourcc(const char (&s)[5]) noexcept {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

}  // namespace orv
