#include "brush/image_brush.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/pixel_transfer.h"
#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"
#include "imaging/codecs/formats.h"
#include "imaging/resample.h"
#include "imaging/rotate.h"

namespace orv {

void Rgba64Picture::allocate(int32_t w, int32_t h) {
    release();
    px.allocate(checkedSize(w, h, 4));
    width = w;
    height = h;
}

void Rgba64Picture::release() noexcept {
    px.release();
    width = height = 0;
}

namespace {

// 2834 pixels per metre: the 72 dpi every saved brush picture states.
constexpr uint32_t kSavedPixelsPerMetre = 2834;

bool sideFits(int32_t side, const PageGeometry& page) noexcept { return side >= 1 && side <= page.maxBrushSize; }

// The brush size when it fits the page's brush buffers, else 0.
int32_t brushEdge(const PageGeometry& page, const BrushSettings& b) noexcept {
    return sideFits(b.brushSize, page) ? b.brushSize : 0;
}

// The pickup buffer's pixels when it holds B x B pixels and S fits it, else null.
template <class Pickup>
auto pickupFor(const PageGeometry& page, Pickup& blendBuffer, int32_t S) noexcept -> decltype(blendBuffer.data()) {
    if (S <= 0 || S > page.maxBrushSize) return nullptr;
    const size_t B = static_cast<size_t>(page.maxBrushSize);
    return blendBuffer.size() >= B * B * 4 ? blendBuffer.data() : nullptr;
}

// d = trunc(mix x 2.559); mix is limited to 0..100 so d stays within 0..255.
uint32_t mixWeight(int32_t mix) noexcept {
    return static_cast<uint32_t>(std::clamp(mix, 0, 100) * 2.559);
}

// The new picture replaces the old one; from here on nothing can fail.
void replacePicture(ImageBrushState& st, Rgba64Picture&& p) noexcept {
    st.image = std::move(p);
    ++st.imageVersion;
}

Rgba64Picture pictureFromRGBA32(const uint8_t* rgba, int32_t w, int32_t h) {
    Rgba64Picture p;
    p.allocate(w, h);
    expandRGBA32ToRGBA64(p.px.data(), rgba, w, h);
    return p;
}

void copyFrame(const Rgba64Picture& strip, int32_t frame, Rgba64Picture& out) noexcept {
    const int32_t e = strip.height;
    for (int32_t y = 0; y < e; ++y)
        std::memcpy(out.row(y), strip.row(y) + static_cast<size_t>(frame) * e * 4, static_cast<size_t>(e) * 8);
}

// Resamples an RGBA64 picture through the 8-bit resampler as two byte planes, high bytes and
// low bytes, recombined as hi x 256 + lo. The resampler is linear in its input, so each
// plane is the exact filter of its bytes before rounding: pictures of 8-bit values (v << 8,
// and v x 257) come out exactly as their 8-bit resampling, any other within half an
// 8-bit step.
void resample64(const Rgba64Picture& src, Rgba64Picture& dst) {
    const size_t n = static_cast<size_t>(src.width) * src.height * 4;
    const size_t m = static_cast<size_t>(dst.width) * dst.height * 4;
    RgbaImage hi, lo, hiOut, loOut;
    hi.resize(src.width, src.height);
    lo.resize(src.width, src.height);
    hiOut.resize(dst.width, dst.height);
    loOut.resize(dst.width, dst.height);
    const uint16_t* s = src.px.data();
    for (size_t i = 0; i < n; ++i) hi.rgba[i] = static_cast<uint8_t>(s[i] >> 8), lo.rgba[i] = static_cast<uint8_t>(s[i]);
    resampleImage(hi.view(), hiOut.view());
    resampleImage(lo.view(), loOut.view());
    uint16_t* d = dst.px.data();
    for (size_t i = 0; i < m; ++i) d[i] = static_cast<uint16_t>(hiOut.rgba[i] << 8 | loOut.rgba[i]);
}

}  // namespace

// ---- Making the picture -------------------------------------------------------------------

void loadImageBrushRGBA32(ImageBrushState& st, const PageGeometry& page, const uint8_t* rgba, int32_t width,
                          int32_t height) {
    if (!rgba || !sideFits(width, page) || !sideFits(height, page)) return;
    replacePicture(st, pictureFromRGBA32(rgba, width, height));
}

void loadImageBrush(ImageBrushState& st, const PageGeometry& page, const char* path) {
    RgbaImage img;
    if (!path || !readImageFile(path, kWhiteBackground, img) || img.empty()) return;
    loadImageBrushRGBA32(st, page, img.rgba.data(), img.width, img.height);
}

void loadImageBrushArray(ImageBrushState& st, const PageGeometry& page, const char* path) {
    RgbaImage img;
    if (!path || !readImageFile(path, kWhiteBackground, img) || img.empty()) return;
    const int32_t e = img.height;
    if (!sideFits(e, page) || img.width < e) return;
    Rgba64Picture strip = pictureFromRGBA32(img.rgba.data(), img.width, img.height);
    img = RgbaImage();
    // The frame picture starts as frame 0 rather than unset memory a dab could paint.
    Rgba64Picture frame;
    frame.allocate(e, e);
    copyFrame(strip, 0, frame);
    st.array = std::move(strip);
    replacePicture(st, std::move(frame));
}

void copyFromImageBrushArray(ImageBrushState& st, float position) {
    const Rgba64Picture& a = st.array;
    if (a.empty() || st.image.empty() || !(position >= 0.0f && position < 1.0f)) return;
    const int32_t e = a.height, frames = a.width / e;
    if (st.image.width != e || st.image.height != e) return;
    const int32_t k = static_cast<int32_t>(static_cast<float>(frames) * position);
    if (k < 0 || k >= frames) return;
    copyFrame(a, k, st.image);
    ++st.imageVersion;
}

void fillImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b, uint8_t r, uint8_t g,
                    uint8_t bl) {
    const int32_t S = brushEdge(page, b);
    if (!S) return;
    Rgba64Picture p;
    p.allocate(S, S);
    const uint16_t c[4] = {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(bl * 257),
                           65535};
    uint16_t* d = p.px.data();
    for (size_t i = 0, n = static_cast<size_t>(S) * S; i < n; ++i, d += 4) std::memcpy(d, c, sizeof c);
    replacePicture(st, std::move(p));
}

void colorImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b, uint8_t r, uint8_t g,
                     uint8_t bl) {
    if (st.image.empty()) {
        const int32_t S = brushEdge(page, b);
        if (!S) return;
        Rgba64Picture p;
        p.allocate(S, S);
        p.px.fillBytes(0xFF);
        replacePicture(st, std::move(p));
    }
    uint16_t* d = st.image.px.data();
    for (size_t i = 0, n = static_cast<size_t>(st.image.width) * st.image.height; i < n; ++i, d += 4) {
        d[0] = static_cast<uint16_t>(r * 257);
        d[1] = static_cast<uint16_t>(g * 257);
        d[2] = static_cast<uint16_t>(bl * 257);
    }
    ++st.imageVersion;
}

void copyToImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushState& brush) {
    const int32_t S = brushEdge(page, brush.settings);
    const uint16_t* pickup = pickupFor(page, brush.blendBuffer, S);
    if (!pickup) return;
    Rgba64Picture p;
    p.allocate(S, S);
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4;
    for (int32_t y = 0; y < S; ++y) std::memcpy(p.row(y), pickup + y * stride, static_cast<size_t>(S) * 8);
    replacePicture(st, std::move(p));
}

// ---- Using it -----------------------------------------------------------------------------

void sizeImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b) {
    const int32_t S = brushEdge(page, b);
    if (st.image.empty() || !S) return;
    st.rotationPrepared = false;
    // The sized picture is a pure function of the picture and S: made again only when either changed.
    if (!st.sized.empty() && st.sized.width == S && st.sizedFrom == st.imageVersion) return;
    if (st.sized.width != S || st.sized.empty()) st.sized.allocate(S, S);
    st.sizedFrom = 0;
    const Rgba64Picture& src = st.image;
    if (src.width == S && src.height == S)
        std::memcpy(st.sized.px.data(), src.px.data(), st.sized.px.bytes());
    else
        resample64(src, st.sized);
    st.sizedFrom = st.imageVersion;
}

void copyFromImageBrush(ImageBrushState& st, const PageGeometry& page, BrushState& brush, int32_t mix) {
    sizeImageBrush(st, page, brush.settings);
    const int32_t S = brushEdge(page, brush.settings);
    uint16_t* pickup = pickupFor(page, brush.blendBuffer, S);
    if (!pickup || st.sized.empty() || st.sized.width != S || st.sizedFrom != st.imageVersion) return;
    const uint32_t d = mixWeight(mix), dr = 255 - d;
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4, n = static_cast<size_t>(S) * 4;
    for (int32_t y = 0; y < S; ++y) {
        uint16_t* x = pickup + y * stride;
        const uint16_t* sp = st.sized.row(y);
        if (d == 0) {
            std::memcpy(x, sp, n * 2);
            continue;
        }
        for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint16_t>((d * x[i] + dr * sp[i]) >> 8);
    }
}

void rotateImageBrush(ImageBrushState& st, int32_t degrees) {
    if (st.sized.empty()) return;
    const int32_t e = st.sized.width;
    if (!st.rotationPrepared || st.rotated.empty() || st.rotationSource.empty() || st.turnSource.width != e) {
        st.rotationPrepared = false;
        if (st.rotationSource.width != e || st.rotationSource.empty()) st.rotationSource.resize(e, e);
        if (st.rotated.width != e || st.rotated.empty()) st.rotated.resize(e, e);
        narrowRGBA64ToRGBA32(st.rotationSource.rgba.data(), st.sized.px.data(), e, e);
        st.turnSource.prepare(st.rotationSource.view());
        st.rotationPrepared = true;
    }
    // A turn of -degrees in the clockwise sense of the imaging rotation, as 360 - degrees;
    // formed in double so no angle overflows.
    rotateImageFast(st.rotationSource.view(), st.turnSource, 360.0 - static_cast<double>(degrees), st.rotated.view());
}

void copyFromImageBrushRotate(ImageBrushState& st, const PageGeometry& page, BrushState& brush, int32_t mix) {
    const int32_t S = brushEdge(page, brush.settings);
    uint16_t* pickup = pickupFor(page, brush.blendBuffer, S);
    if (!pickup || !st.rotationPrepared || st.rotated.empty() || st.rotated.width != S || st.rotated.height != S)
        return;
    const uint32_t d = mixWeight(mix), dr = 255 - d;
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4, n = static_cast<size_t>(S) * 4;
    for (int32_t y = 0; y < S; ++y) {
        uint16_t* x = pickup + y * stride;
        const uint8_t* rp = st.rotated.row(y);
        if (d == 0)
            for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint16_t>(rp[i] << 8);
        else
            for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint16_t>(((rp[i] << 8) * dr + x[i] * d) >> 8);
    }
}

bool saveImageBrush(const ImageBrushState& st, const char* path) {
    const Rgba64Picture& p = st.image;
    if (p.empty() || !path || !*path) return false;
    RgbaImage rgba;
    rgba.resize(p.width, p.height);
    narrowRGBA64ToRGBA32(rgba.rgba.data(), p.px.data(), p.width, p.height);
    EncodeParams params;
    params.width = p.width;
    params.height = p.height;
    params.channels = 4;
    params.res = {kSavedPixelsPerMetre, kSavedPixelsPerMetre, ResolutionUnit::PerMetre};
    const ImageFormatRow& png = *formatRow(ImageFormat::Png);
    // The sink writes a temporary file and renames it over the path only when the whole
    // picture is written: a failed save leaves an existing file as it was.
    FileSink sink(path);
    if (!sink.isOpen()) return false;
    return encodeWithRows(png.rows, png.bottomUp, rgba.rgba.data(), params, sink) && sink.commit();
}

void dropSizedImageBrush(ImageBrushState& st) noexcept {
    st.sized.release();
    st.sizedFrom = 0;
    st.rotationSource = RgbaImage();
    st.rotated = RgbaImage();
    st.turnSource = TurnSource{};
    st.rotationPrepared = false;
}

}  // namespace orv
