/*
 * Moves images between files and memory. Reads decode a file into an RgbaImage, then either take
 * over the loaded-image buffer or copy into a caller's buffer of the same size. Writes pick a
 * format row by extension and encode into a FileSink, which is committed only after the encoder
 * succeeds. Thumbnails and web pictures share writeScaled, which reads, drops alpha, resamples to
 * the size thumbnailSize or webPicSize computes and row-encodes. The resolution helpers turn a
 * decoded header's resolution into dots per inch and snap it to a short list of common values.
 */
#include "media/image_files.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/pixel_transfer.h"
#include "imaging/codecs/formats.h"
#include "imaging/resample.h"
#include "media/new_rgba.h"

namespace orv {

uint32_t dpiOfResolution(const Resolution& r) noexcept {
    switch (r.unit) {
        case ResolutionUnit::PerInch: return r.x;
        // Dots per centimetre times 2.54 centimetres per inch, truncated: 118 per cm gives 299,
        // which snapDpi then turns into 300.
        case ResolutionUnit::PerCm: return static_cast<uint32_t>(r.x * 2.5400000025908);
        // Dots per metre are scaled the same way: 11811 per metre gives 299.99, truncated to 299.
        case ResolutionUnit::PerMetre: return static_cast<uint32_t>(r.x * 0.025400000025908);
        default: return 0;
    }
}

int32_t snapDpi(uint32_t dpi) noexcept {
    static constexpr int32_t kSteps[] = {72, 96, 150, 200, 300, 450, 600};
    for (int32_t s : kSteps)
        if (dpi + 1 >= uint32_t(s) && dpi <= uint32_t(s) + 1) return s;
    return 72;
}

int32_t dpiFromFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return 72;
    const ByteSpan span{bytes.data(), bytes.size()};
    const ImageFormatRow* f = sniffFormat(span);
    ImageHeader h;
    // Formats whose row states no resolution are never decoded; of the decode, only the header h
    // is used here.
    if (!f || !f->statesResolution || !f->decode || !f->decode(span, nullptr, h)) return 72;
    return snapDpi(dpiOfResolution(h.res));
}

bool readIntoNewRGBA(MediaState& m, const char* path, uint32_t metafileBackground) {
    RgbaImage img;
    if (!readImageFile(path, metafileBackground, img)) return false;
    replaceNewRGBA(m, std::move(img));
    return true;
}

bool readIntoBuffer(const char* path, uint8_t* dst, int32_t width, int32_t height, int channels,
                    uint32_t metafileBackground) {
    if (!dst) return false;
    RgbaImage img;
    // The size check comes after decoding, so dst is never written with a differently sized image;
    // dst must hold width x height x channels bytes.
    if (!readImageFile(path, metafileBackground, img) || img.width != width || img.height != height) return false;
    if (channels == 4)
        std::memcpy(dst, img.rgba.data(), img.rgba.size());
    else
        rgba32ToRGB24(dst, img.rgba.data(), width, height);
    return true;
}

FileWrite writeImageBuffer(const uint8_t* pixels, int32_t width, int32_t height, int channels, const char* path,
                           const char* extension, int32_t dpi) {
    const ImageFormatRow* f = formatForExtension(extension);
    // Every refusal here happens before the FileSink is made, so nothing at the destination is
    // touched.
    if (!f || !f->buffer.has(channels) || !pixels || width <= 0 || height <= 0) return FileWrite::NotOffered;
    FileSink sink(path);
    if (!sink.isOpen()) return FileWrite::Failed;
    const bool good = writeBufferAs(*f, pixels, width, height, channels, dpi, sink);
    // commit is reached only when the encoder succeeded, because && stops at a false good.
    return good && sink.commit() ? FileWrite::Written : FileWrite::Failed;
}

namespace {

// A side of at least one pixel: a very long, thin image would otherwise give a side of 0.
int32_t side(float v) noexcept { return v >= 1.0f ? static_cast<int32_t>(v) : 1; }

// Reads the source, scales its colour to the size sizeOf gives and writes it through the
// format's row encoder without a resolution record.
template <class SizeFn>
FileWrite writeScaled(const char* source, const char* destination, SizeFn sizeOf, ImageFormat format, int quality) {
    const ImageFormatRow& f = *formatRow(format);
    RgbaImage img;
    if (!readImageFile(source, kWhiteBackground, img)) return FileWrite::NotOffered;
    const int32_t w = img.width, h = img.height;
    const PictureSize size = sizeOf(w, h);
    std::vector<uint8_t> rgb(checkedSize(w, h, 3));
    rgba32ToRGB24(rgb.data(), img.rgba.data(), w, h);
    // Releases the RGBA pixels so they are not held alongside the scaled copy.
    img = RgbaImage();
    std::vector<uint8_t> scaled(checkedSize(size.width, size.height, 3));
    // A failed resample leaves this function as an exception, not as a FileWrite.
    if (!resampleImage(View8::reading(rgb.data(), w, h, 3), View8::packed(scaled.data(), size.width, size.height, 3)))
        throw std::bad_alloc();
    EncodeParams p;
    p.width = size.width;
    p.height = size.height;
    p.channels = 3;
    p.quality = quality;
    FileSink sink(destination);
    if (!sink.isOpen()) return FileWrite::Failed;
    const bool good = encodeWithRows(f.rows, f.bottomUp, scaled.data(), p, sink);
    return good && sink.commit() ? FileWrite::Written : FileWrite::Failed;
}

}  // namespace

PictureSize thumbnailSize(int32_t width, int32_t height) noexcept {
    // 400 x 300 gives 100 x 75, and 300 x 400 gives 75 x 100; a square image takes the second
    // branch, so 200 x 200 gives 100 x 100.
    if (height < width) return {100, side(100.0f / float(width) * float(height))};
    return {side(100.0f / float(height) * float(width)), 100};
}

PictureSize webPicSize(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight) noexcept {
    const float w = float(width), h = float(height), mw = float(maxWidth), mh = float(maxHeight);
    PictureSize s{width, height};
    // A picture relatively taller than the box is bound by its height: 1000 x 2000 in 800 x 600
    // gives 300 x 600. A wider one is bound by its width: 3000 x 1000 gives 800 x 266. A binding
    // side already within its limit leaves the size unchanged.
    if (w / h < mw / mh) {
        if (uint32_t(height) > uint32_t(maxHeight)) s = {side(mh / h * w), side(mh)};
    } else if (uint32_t(width) > uint32_t(maxWidth)) {
        s = {side(mw), side(mw / w * h)};
    }
    return s;
}

FileWrite makeThumbnail(const char* source, const char* destination) {
    return writeScaled(source, destination, thumbnailSize, ImageFormat::Bmp, 0);
}

FileWrite makeWebPic(const char* source, const char* destination, int32_t maxWidth, int32_t maxHeight) {
    auto size = [&](int32_t w, int32_t h) { return webPicSize(w, h, maxWidth, maxHeight); };
    return writeScaled(source, destination, size, ImageFormat::Jpeg, 75);
}

}  // namespace orv
