/*
 * Copies layer pixels to the clipboard as PNG and pastes clipboard pictures back into the page. A
 * copy takes source32 through SourceWork, scales its alpha by the selection, and encodes it; the
 * destructor frees source32 on every return path. A paste decodes the clipboard into the
 * loaded-image buffer of MediaState, and NewRgbaRelease frees that buffer when the placing
 * function returns. The picture is then optionally resized and rotated, and laid over a page-sized
 * copy or merged into the current layer.
 */
#include "desktop/clipboard.h"

#include <algorithm>
#include <cmath>

#include "brush/alpha_ops.h"
#include "composite/merge.h"
#include "core/pixel_transfer.h"
#include "core/work_buffers.h"
#include "imaging/codecs/codec.h"
#include "imaging/paste_transforms.h"
#include "mask/selection_apply.h"
#include "media/new_rgba.h"
#include "platform/clipboard_service.h"

namespace orv {

namespace {

// These format names are both requested from the clipboard and compared with the returned block's
// type to choose the decoder.
constexpr const char kPng[] = "image/png";
constexpr const char kBmp[] = "image/bmp";
// Degrees to radians as the paste functions compute it, kept in single precision.
constexpr float kRadiansPerDegree = 0.0174532925f;

// The picture is always encoded as four channels and put as the only clipboard format; a null
// buffer, a non-positive size or a failed encode leaves the clipboard untouched.
void putPicture(const uint8_t* rgba, int32_t w, int32_t h) {
    if (!rgba || w <= 0 || h <= 0) return;
    VectorSink png;
    EncodeParams p;
    p.width = w;
    p.height = h;
    p.channels = 4;
    if (!encodeWithRows(startPngRows, false, rgba, p, png)) return;
    putClipboard({{kPng, std::move(png.bytes)}});
}

// Frees source32 however the copy ends.
struct SourceWork {
    Page& page;
    uint8_t* px;
    explicit SourceWork(Page& p) : page(p), px(allocSrcBuffer32(p)) {}
    ~SourceWork() { freeSrcBuffer32(page); }
};
struct DestinationWork {
    Page& page;
    uint8_t* px;
    explicit DestinationWork(Page& p) : page(p), px(allocDstBuffer32(p)) {}
    ~DestinationWork() { freeDstBuffer32(page); }
};
// Frees the loaded-image buffer however the placing ends.
struct NewRgbaRelease {
    MediaState& m;
    ~NewRgbaRelease() { deleteNewRGBA(m); }
};

// The product is taken in 64 bits: sides capped at 2e9 give at most 4e18, which is below the int64
// limit.
bool tooLarge(int64_t w, int64_t h) { return w * h > int64_t(kMaxImagePixels); }

// Replaces the picture by itself resampled to w x h; smooth premultiplies around a bicubic
// resampling when premultiplied, else runs it alone; not smooth takes the nearest pixels.
void resizePicture(RgbaImage& img, int64_t w, int64_t h, bool smooth, bool premultiplied) {
    // Sides that pass this check are narrowed to int32; the 2e9 cap in the side lambdas keeps them
    // in range.
    if (tooLarge(w, h)) return;  // a buffer that cannot be had skips the step
    RgbaImage out;
    if (!smooth) {
        if (resizeNearest(img, int32_t(w), int32_t(h), out)) img = std::move(out);
        return;
    }
    // If the resampling fails, the original image is un-premultiplied back, so img is returned in
    // straight colour either way.
    if (premultiplied) premultiplyHostRGBA32(img.rgba.data(), img.width, img.height);
    bool ok = resizeBicubic(img, int32_t(w), int32_t(h), out);
    if (premultiplied) {
        RgbaImage& done = ok ? out : img;
        unpremultiplyHostRGBA32(done.rgba.data(), done.width, done.height);
    }
    if (ok) img = std::move(out);
}

void rotatePicture(RgbaImage& img, int32_t angle, int quality, bool premultiplied) {
    float radians = static_cast<float>(angle * kRadiansPerDegree);
    PixelSize size = rotatedPixelSize(img.width, img.height, radians);
    // A zero-sized or oversized rotated canvas skips the turn and leaves img as it was.
    if (size.width == 0 || size.height == 0 || tooLarge(size.width, size.height)) return;
    if (premultiplied) premultiplyHostRGBA32(img.rgba.data(), img.width, img.height);
    RgbaImage out;
    bool ok = rotateIntoCanvas(img, radians, size, quality, out);
    if (premultiplied) {
        RgbaImage& done = ok ? out : img;
        unpremultiplyHostRGBA32(done.rgba.data(), done.width, done.height);
    }
    if (ok) img = std::move(out);
}

}  // namespace

void copyLayerToClipboard(Page& page) {
    SourceWork src(page);
    if (!src.px) return;
    // Only the source32 copy has its alpha scaled, never the layer itself.
    if (page.maskActive) applyMaskToAlpha(page, src.px);
    putPicture(src.px, page.pageWidth, page.pageHeight);
}

void copyLayerRectToClipboard(Page& page, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    RgbaImage crop;
    {
        // This inner block frees source32 before encoding, so only the crop is held while
        // putPicture runs.
        SourceWork src(page);
        if (!src.px) return;
        if (page.maskActive) applyMaskToAlpha(page, src.px);
        // Example: x0 = 10 and x1 = 4 give left 4 and w 6. The differences are taken in 64 bits so
        // that extreme corners cannot overflow, and a rectangle partly off the page is rejected,
        // not clipped.
        int64_t left = std::min(x0, x1), top = std::min(y0, y1);
        int64_t w = std::abs(int64_t(x0) - x1), h = std::abs(int64_t(y0) - y1);
        if (w == 0 || h == 0 || left < 0 || top < 0 || left + w > page.pageWidth || top + h > page.pageHeight) return;
        crop.resize(int32_t(w), int32_t(h));
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(crop.row(int32_t(y)), src.px + ((top + y) * page.pageWidth + left) * 4, size_t(w) * 4);
    }
    putPicture(crop.rgba.data(), crop.width, crop.height);
}

void copyRgbaToClipboard(Page& page, uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return;
    if (page.maskActive)
        applyMaskToAlphaRect(page, pixels, ptrdiff_t(width) * 4, x, y, x + width - 1, y + height - 1);
    putPicture(pixels, width, height);
}

bool pasteToNewRGBA(MediaState& m) {
    ClipboardBlock block;
    if (!getClipboard({kPng, kBmp}, block)) return false;
    RgbaImage img;
    ImageHeader header;
    ByteSpan bytes{block.bytes.data(), block.bytes.size()};
    // Any returned type other than PNG is decoded as BMP.
    bool ok = block.type == kPng ? decodePng(bytes, &img, header) : decodeBmp(bytes, &img, header);
    if (!ok || img.empty()) return false;
    // The buffer is replaced only after a successful, non-empty decode.
    replaceNewRGBA(m, std::move(img));
    return true;
}

bool pasteInto(Page& page, MediaState& m, int32_t x, int32_t y, bool centred) {
    // The result is ignored on purpose: a failed read still places whatever the loaded-image
    // buffer already holds.
    pasteToNewRGBA(m);
    // This is constructed before the first return so that the buffer is freed on every path.
    NewRgbaRelease release{m};
    RgbaImage& img = m.newRGBA.image;
    if (!m.newRGBA.present()) return false;
    SourceWork src(page);
    LayerRecord* layer = page.currentLayerIfPresent();
    if (!src.px || !layer) return false;
    if (centred) {
        // Integer halving: a picture 5 pixels wide centred at x = 100 starts at x = 98.
        x -= img.width / 2;
        y -= img.height / 2;
    }
    if (!overlayRgba(src.px, page.pageWidth, page.pageHeight, img.rgba.data(), img.width, img.height, x, y, true)) return false;
    loadRGBA32(page, layer, {src.px, page.pageWidth * 4, 0, 0, layer->width, layer->height, true});
    return true;
}

void pasteScaled(Page& page, MediaState& m, const PastePlacement& at, float scale) {
    pasteToNewRGBA(m);
    NewRgbaRelease release{m};
    RgbaImage& img = m.newRGBA.image;
    if (!m.newRGBA.present()) return;
    if (scale != 1.0f) {
        // Each side is truncate(scale x side), at least 1; NaN and negative scales give 1.
        auto side = [&](int32_t s) {
            float v = scale * float(s);
            return v >= 1.0f ? int64_t(std::min(v, 2.0e9f)) : int64_t(1);
        };
        resizePicture(img, side(img.width), side(img.height), at.smooth, false);
    }
    // Here both the resize and the rotation work in straight colour, with no premultiplying.
    if (at.angle != 0) rotatePicture(img, at.angle, at.smooth ? 2 : 0, false);
    DestinationWork dst(page);
    LayerRecord* layer = page.currentLayerIfPresent();
    if (!dst.px || !layer) return;
    std::memset(dst.px, 0, size_t(page.pageWidth) * page.pageHeight * 4);
    int32_t x = at.x, y = at.y;
    if (at.centred) {
        x -= img.width / 2;
        y -= img.height / 2;
    }
    if (!overlayRgba(dst.px, page.pageWidth, page.pageHeight, img.rgba.data(), img.width, img.height, x, y, true)) return;
    adjustByMaskAndTexture(page, dst.px, page.pageWidth, page.pageHeight);
    // The last argument keeps the layer's alpha when alpha lock is set.
    mergeBufferIntoLayer(page, dst.px, *layer, 0, 255, layer->lockAlpha != 0);
}

void pasteSized(Page& page, MediaState& m, const PastePlacement& at, int32_t size, bool secondRotation) {
    pasteToNewRGBA(m);
    NewRgbaRelease release{m};
    RgbaImage& img = m.newRGBA.image;
    if (!m.newRGBA.present()) return;
    // The longer side; the height when both are equal.
    float factor = float(size) / float(img.width > img.height ? img.width : img.height);
    if (factor != 1.0f) {
        auto side = [&](int32_t s) {
            float v = factor * float(s);
            return v >= 1.0f ? int64_t(std::min(v, 2.0e9f)) : int64_t(1);
        };
        int64_t nh = side(img.height), nw = side(img.width);
        // The resize is told the picture is premultiplied, but only the smooth path uses that
        // flag.
        resizePicture(img, nw, nh, at.smooth, true);
    }
    if (at.angle != 0 && at.angle != 360)
        rotatePicture(img, at.angle, at.smooth ? (secondRotation ? 1 : 2) : 0, at.smooth);

    int32_t x = at.x, y = at.y;
    if (at.centred) {
        x -= img.width / 2;
        y -= img.height / 2;
    }
    // The visible part is clipped by hand. Example: a picture 100 wide at x = -30 gets sx = -30,
    // vw = 70 and x = 0, so its columns 30..99 are kept. At x = 950 on a page 1000 wide, vw drops
    // to 50.
    int64_t vw = img.width, vh = img.height;
    int32_t sx = 0, sy = 0;
    bool clipped = false;
    if (x < 0) {
        sx = x;
        vw += x;
        x = 0;
        clipped = true;
    }
    if (y < 0) {
        sy = y;
        vh += y;
        y = 0;
        clipped = true;
    }
    if (int64_t(x) + vw > page.pageWidth) {
        vw = int64_t(page.pageWidth) - x;
        clipped = true;
    }
    if (int64_t(y) + vh > page.pageHeight) {
        vh = int64_t(page.pageHeight) - y;
        clipped = true;
    }
    // A picture wholly off the page merges nothing; the loaded-image buffer is still freed.
    if (vw <= 0 || vh <= 0) return;
    LayerRecord* layer = page.currentLayerIfPresent();
    if (!layer) return;
    if (clipped) {
        RgbaImage part;
        part.resize(int32_t(vw), int32_t(vh));
        overlayRgba(part.rgba.data(), part.width, part.height, img.rgba.data(), img.width, img.height, sx, sy, false);
        img = std::move(part);
    }
    adjustRectByMaskAndTexture(page, img.rgba.data(), x, y, img.width, img.height);
    std::vector<uint16_t> wide(img.rgba.size());
    // The shift scales each 8-bit channel to 16 bits by its high byte: 255 becomes 65280.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint16_t(img.rgba[i] << 8);
    MergeParams p;
    p.src = wide.data();
    p.width = img.width;
    p.height = img.height;
    // The strides and lengths are counted in 16-bit values: four per pixel.
    p.srcStride = size_t(img.width) * 4;
    p.srcLength = wide.size();
    p.dst = layer->pixels.data();
    p.dstX = x;
    p.dstY = y;
    p.dstStride = size_t(layer->stride);
    p.dstLength = layer->pixels.size();
    p.mode = 0;
    p.opacity = 255;
    p.keepAlpha = layer->lockAlpha != 0;
    mergeBuffer(p);
}

}  // namespace orv
