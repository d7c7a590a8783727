/*
 * Drives an AviFile through the movie steps. open creates the file; setUp derives the stream
 * format from the first frame and picks the codec; writeFrame copies or encodes each frame and
 * appends it; close completes the file. Errors about a frame or the recorder's state go through
 * fail(), which sets failed_, so every later step returns Error. A null frame or a repeated setUp
 * only returns a code.
 */
#include "media/avi_recorder.h"

#include <cstdlib>
#include <cstring>

#include "media/mjpeg_encoder.h"

namespace orv {

AviCodec aviCodecFromEnvironment() noexcept {
    const char* v = std::getenv("ORV_AVI_CODEC");
    // Only the exact value raw selects uncompressed frames; an unset variable or any other text
    // gives Motion-JPEG.
    return v && std::strcmp(v, "raw") == 0 ? AviCodec::Raw : AviCodec::Mjpeg;
}

AviRecorder::AviRecorder(const char* path, int32_t periodMs, uint64_t maxBytes)
    : file_(path, maxBytes), period_(periodMs) {}
AviRecorder::~AviRecorder() = default;

std::unique_ptr<AviRecorder> AviRecorder::open(const char* path, int32_t periodMs, uint64_t maxBytes) {
    // This is checked before construction, so no temporary file is created for a bad period. The
    // constructor is private, so plain new is used.
    if (periodMs < 1) return nullptr;
    std::unique_ptr<AviRecorder> r(new AviRecorder(path, periodMs, maxBytes));
    if (!r->file_.isOpen()) return nullptr;
    return r;
}

uint32_t AviRecorder::setUp(const DibFrame* frame, AviCodec codec) {
    if (!frame || !frame->bits) return averr::BadParam;
    if (failed_) return averr::Error;
    if (configured_) return averr::Compressor;
    if (frame->width > 65535 || frame->height > 65535) return fail(averr::BadFormat);
    codec_ = codec;
    AviStreamFormat fmt;
    // The time units are milliseconds, so the frame rate is 1000 / period: a 40 ms period plays at
    // 25 frames per second.
    fmt.scale = static_cast<uint32_t>(period_);
    fmt.rate = 1000;
    fmt.suggestedBuffer = static_cast<uint32_t>(frame->imageSize());
    fmt.width = frame->width;
    fmt.height = frame->height;
    fmt.bitCount = 24;
    if (codec == AviCodec::Raw) {
        fmt.compression = 0;
        // Raw frames are the bottom-up DIB rows with their padding. For Motion-JPEG, the format
        // records the unpadded size of the decoded picture, width x height x 3.
        fmt.imageSize = static_cast<uint32_t>(frame->imageSize());
        fmt.chunkId = fourcc("00db");
    } else {
        fmt.handler = fourcc("MJPG");
        fmt.compression = fourcc("MJPG");
        fmt.imageSize = static_cast<uint32_t>(size_t(frame->width) * frame->height * 3);
        fmt.chunkId = fourcc("00dc");
        encoder_ = std::make_unique<MjpegEncoder>();
    }
    if (!file_.startStream(fmt)) return fail(averr::FileWrite);
    configured_ = true;
    return averr::Ok;
}

uint32_t AviRecorder::writeFrame(const DibFrame* frame) {
    if (!frame || !frame->bits) return averr::BadParam;
    if (failed_) return averr::Error;
    if (!configured_) return fail(averr::Error);
    const AviStreamFormat& fmt = file_.format();
    if (frame->width != fmt.width || frame->height != fmt.height) return fail(averr::BadFormat);
    const uint8_t* bytes = frame->bits;
    size_t n = frame->imageSize();
    if (codec_ == AviCodec::Mjpeg) {
        // packet_ is reused for every frame, so its capacity carries over.
        if (!encoder_->encode(*frame, packet_)) return fail(averr::Error);
        bytes = packet_.data();
        n = packet_.size();
    }
    // Both TooLarge and WriteFailed are reported as FileWrite.
    if (file_.appendFrame(bytes, n) != AviFile::Append::Ok) return fail(averr::FileWrite);
    return averr::Ok;
}

AviFile::Close AviRecorder::close() { return file_.close(); }

}  // namespace orv
