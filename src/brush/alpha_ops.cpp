/*
 * Rewrites the alpha, and for the colour-keyed calls the colour, of either a page layer's 16-bit
 * RGBA64 pixels or a caller's packed 8-bit RGBA32 buffer. Layer operations go through
 * eachLayerPixel, which looks the slot up, does nothing for a null result and otherwise visits
 * every four-channel group of the pixels vector. Host-buffer operations size themselves either
 * from w x h through hostPixels or from the page's pixelCount, so those buffers must hold that
 * many 4-byte pixels. The premultiply wrappers only turn a w x h size into a pixel count for
 * core/premultiply.h.
 */
#include "brush/alpha_ops.h"

#include "core/layer_table.h"
#include "core/premultiply.h"

namespace orv {

namespace {

// A width or height of 0 or less gives 0 pixels, so the loops and premultiply calls that use it do
// nothing; for example w = -5, h = 10 gives 0 and checkedSize is never reached.
size_t hostPixels(int32_t w, int32_t h) { return w > 0 && h > 0 ? checkedSize(w, h) : 0; }

template <class F>
void eachLayerPixel(LayerRecord* l, F&& f) {
    if (!l) return;
    // The count comes from the vector size, not from width and stride, so any row padding is
    // visited too, and a trailing group of fewer than four channels is skipped.
    const size_t n = l->pixels.size() / 4;
    uint16_t* p = l->pixels.data();
    for (size_t i = 0; i < n; ++i, p += 4) f(p);
}

}  // namespace

void invertLayerAlpha(Page& page, int layer) {
    // For example, alpha 1000 becomes 64535; colour channels are not touched.
    eachLayerPixel(page.layers.presentLayer(layer), [](uint16_t* p) { p[3] = static_cast<uint16_t>(65535 - p[3]); });
}

void invertAlphaRGBA32(const PageGeometry& page, uint8_t* buf) {
    if (!buf) return;
    const size_t n = page.pixelCount();
    // The count comes from the page, not from the buffer, so buf must span pixelCount x 4 bytes.
    for (size_t i = 0; i < n; ++i) buf[i * 4 + 3] = static_cast<uint8_t>(255 - buf[i * 4 + 3]);
}

void setLayerAlpha(Page& page, int layer, int32_t value) {
    // The value is cut to its low 16 bits once, before the loop: 70000 stores 4464 and 65536
    // stores 0.
    eachLayerPixel(page.layers.presentLayer(layer), [v = static_cast<uint16_t>(value)](uint16_t* p) { p[3] = v; });
}

void normalizeLayerAlpha(Page& page, int layer) {
    LayerRecord* l = page.layers.presentLayer(layer);
    if (!l) return;
    // Opacity is read before the loop and set to 256 after it, and 256 is the factor that leaves
    // alpha as it is, so a second call changes nothing; for example opacity 128 and alpha 65535
    // give (128 x 65535) >> 8 = 32767.
    const uint32_t o = l->opacity;
    eachLayerPixel(l, [o](uint16_t* p) { p[3] = static_cast<uint16_t>((o * p[3]) >> 8); });
    l->opacity = 256;
}

void setColorAlpha(Page& page, int32_t r, int32_t g, int32_t b) {
    // Multiplying by 257 spreads an 8-bit value over the 16-bit range: 255 becomes 65535 and 128
    // becomes 32896.
    const uint16_t c[3] = {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257)};
    eachLayerPixel(page.currentLayerIfPresent(), [&](uint16_t* p) {
        // Only pixels whose alpha is below 256 take the colour, and their alpha is forced to
        // exactly 0; all others keep colour and alpha.
        if (p[3] >= 256) return;
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 0;
    });
}

void setColorAlphaRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
    if (!buf) return;
    const size_t n = hostPixels(w, h);
    // Only pixels with alpha exactly 0 take the colour; alpha is never written, and r, g and b
    // keep only their low byte.
    for (uint8_t* p = buf; p < buf + n * 4; p += 4)
        if (p[3] == 0) p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
}

void setColorRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
    if (!buf) return;
    const size_t n = hostPixels(w, h);
    // Every pixel takes the colour while its alpha stays as it was.
    for (uint8_t* p = buf; p < buf + n * 4; p += 4) p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
}

void setAlphaFromRGBAImageColor(const PageGeometry& page, uint8_t* buf, int32_t r, int32_t g, int32_t b) {
    if (!buf) return;
    const size_t n = page.pixelCount();
    // All three channels must match exactly; the comparison is against int32_t, so a value outside
    // 0 to 255 never matches and the buffer is left unchanged.
    for (uint8_t* p = buf; p < buf + n * 4; p += 4)
        if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
}

void premultiplyHostRGBA32(uint8_t* buf, int32_t w, int32_t h) { premultiplyRGBA32(buf, hostPixels(w, h)); }
void unpremultiplyHostRGBA32(uint8_t* buf, int32_t w, int32_t h) { unpremultiplyRGBA32(buf, hostPixels(w, h)); }
void premultiplyHostRGBA64(uint16_t* px, int32_t w, int32_t h) { premultiplyRGBA64(px, hostPixels(w, h)); }
void unpremultiplyHostRGBA64(uint16_t* px, int32_t w, int32_t h) { unpremultiplyRGBA64(px, hostPixels(w, h)); }

void unpremultiplyRGBA32ForAlphaComp(const PageGeometry& page, int32_t flag, uint8_t* buf) {
    // A zero flag leaves the buffer untouched.
    if (flag) unpremultiplyRGBA32(buf, page.pixelCount());
}

}  // namespace orv
