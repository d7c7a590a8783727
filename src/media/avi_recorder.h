// Movie recording: one file, frames handed in as bitmap files, all of the first frame's size.
//
// The recorder follows the movie service's sequence. The first frame sets up the stream and
// the compressor (no dialog: Motion-JPEG, or uncompressed bottom-up DIB frames when the
// environment variable ORV_AVI_CODEC is "raw"); every frame is then written as a key frame.
// Any error makes the recorder failed, and a failed recorder writes nothing more. Closing it
// puts a complete file holding the frames written before in place, unless a write to the
// file failed or no frame was written: then no file is made and an older one stays.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "media/avi_file.h"
#include "media/dib_frame.h"

namespace orv {

class MjpegEncoder;

// Results of the movie steps (the movie service's codes).
namespace averr {
inline constexpr uint32_t Ok = 0;
inline constexpr uint32_t BadFormat = 0x80044066;
inline constexpr uint32_t BadParam = 0x8004406A;
inline constexpr uint32_t BadHandle = 0x8004406C;
inline constexpr uint32_t FileWrite = 0x8004406D;
inline constexpr uint32_t Compressor = 0x80044070;
inline constexpr uint32_t UserAbort = 0x800440C6;
inline constexpr uint32_t Error = 0x800440C7;
}  // namespace averr

enum class AviCodec : uint8_t { Mjpeg, Raw };
// Motion-JPEG unless ORV_AVI_CODEC is "raw".
AviCodec aviCodecFromEnvironment() noexcept;

class AviRecorder {
public:
    // Null, with nothing touched, for a period below 1 ms (no frame rate); null when the file
    // cannot be created. maxBytes bounds the file.
    static std::unique_ptr<AviRecorder> open(const char* path, int32_t periodMs, uint64_t maxBytes = kAviMaxFileBytes);
    ~AviRecorder();

    // The set-up step: creates the stream and the compressor on the first frame.
    // BadParam for no frame, Error once failed, Compressor when already set up; BadFormat
    // (recorder failed) for a frame wider or taller than 65535.
    uint32_t setUp(const DibFrame* frame, AviCodec codec);
    // The frame step: compresses and appends the frame. BadFormat when its size differs from
    // the first frame's, FileWrite when the file fails or would pass 1 GiB; both fail the
    // recorder.
    uint32_t writeFrame(const DibFrame* frame);
    // Completes the file (see AviFile::close).
    AviFile::Close close();

    bool failed() const noexcept { return failed_; }
    uint32_t frames() const noexcept { return file_.frames(); }

private:
    AviRecorder(const char* path, int32_t periodMs, uint64_t maxBytes);
    AviFile file_;
    int32_t period_;
    bool configured_ = false;
    bool failed_ = false;
    AviCodec codec_ = AviCodec::Mjpeg;
    std::unique_ptr<MjpegEncoder> encoder_;
    std::vector<uint8_t> packet_;

    uint32_t fail(uint32_t code) noexcept {
        failed_ = true;
        return code;
    }
};

}  // namespace orv
