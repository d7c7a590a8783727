/*
 * Fills the pickup (blend) buffer around a dab centre from a page-sized RGBA64 source or from the
 * selection mask, mixed with the current colour, and filters or zeroes it. Buffer rows are
 * maxBrushSize x 4 values apart whatever the brush size. windowAt clips the brushSize square to
 * the page and gives where the clipped window starts in the buffer. A clipped window has its whole
 * square prefilled first, so cells off the page hold a defined value before the on-page pixels are
 * copied over them.
 */
#include "brush/pickup.h"

#include <algorithm>
#include <utility>


namespace orv {

namespace {

// The page window under the brush, clipped to the page, and where it lands in the buffer.
struct PickupWindow {
    int32_t x0, y0, x1, y1;  // inclusive page coordinates
    int32_t bx0, by0;        // buffer position of (x0, y0)
    bool clipped;
};

PickupWindow windowAt(const PageGeometry& page, const BrushSettings& b, int32_t x, int32_t y) {
    const int32_t S = b.brushSize, h = S / 2;
    // The square starts at centre minus brushSize / 2: size 5 at x = 1 spans -1..3, which clips to
    // x0 = 0 with bx0 = 1; an even size 4 spans x - 2..x + 1.
    PickupWindow w{x - h, y - h, x - h + S - 1, y - h + S - 1, 0, 0, false};
    if (w.x0 < 0) w.bx0 = -w.x0, w.x0 = 0, w.clipped = true;
    if (w.y0 < 0) w.by0 = -w.y0, w.y0 = 0, w.clipped = true;
    if (w.x1 >= page.pageWidth) w.x1 = page.pageWidth - 1, w.clipped = true;
    if (w.y1 >= page.pageHeight) w.y1 = page.pageHeight - 1, w.clipped = true;
    return w;
}

// Pickup loads need blending on and a brush that fits the buffer.
bool pickupReady(const PageGeometry& page, const BrushState& brush) {
    const BrushSettings& b = brush.settings;
    return b.blendStrength != 0 && brush.blendBuffer && b.brushSize > 0 && b.brushSize <= page.maxBrushSize;
}

// m' x (1/65535) x As truncated; a fully selected pixel passes As unchanged (the product
// of 65535 and the constant falls just below 1 and would lose one step).
uint32_t maskedAlpha(uint32_t m, uint32_t as) {
    // The mask is first scaled by 65535 / 65536: 32768 gives 32767, while a full 65535 is kept as
    // it is.
    const uint32_t mm = m < 65535 ? (m * 65535u) >> 16 : 65535u;
    if (mm == 65535) return as;
    // Source alpha is then scaled by mm / 65535 in long double and truncated.
    return static_cast<uint32_t>(mm * static_cast<long double>(1.5259021896696422e-05) * as);
}

const uint16_t* pageSized(const PageGeometry& page, const Buffer<uint16_t>& b) {
    // A buffer smaller than the page gives null, which copyBlendBuffer treats as nothing to load.
    return b.size() >= page.pixelCount() * 4 ? b.data() : nullptr;
}

}  // namespace

void copyBlendBuffer(Page& page, BrushState& brush, int32_t x, int32_t y, const uint16_t* src, int32_t c, int32_t d) {
    if (!pickupReady(page, brush) || !src) return;
    const BrushSettings& b = brush.settings;
    const int32_t S = b.brushSize;
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4;
    c = std::clamp(c, 0, 256);
    const uint32_t cw = static_cast<uint32_t>(c), cr = 256 - cw;
    const uint32_t R = b.currentColor[0], G = b.currentColor[1], Bl = b.currentColor[2], A = b.currentColor[3];
    // The alpha shares as 16-bit values: c = 64 gives ownAlpha 16384 and pageAlpha 49152.
    const uint16_t ownAlpha = static_cast<uint16_t>((cw % 256) * 256), pageAlpha = static_cast<uint16_t>((cr % 256) * 256);
    uint16_t* buf = brush.blendBuffer.data();
    const PickupWindow w = windowAt(page, b, x, y);
    if (w.clipped)
        for (int32_t r = 0; r < S; ++r)
            for (int32_t col = 0; col < S; ++col) {
                uint16_t* p = buf + r * stride + static_cast<size_t>(col) * 4;
                // With d set, off-page cells only become opaque and keep their old colour;
                // otherwise they take the current colour at ownAlpha.
                if (d) {
                    p[3] = 65535;
                } else {
                    p[0] = static_cast<uint16_t>(R), p[1] = static_cast<uint16_t>(G), p[2] = static_cast<uint16_t>(Bl);
                    p[3] = ownAlpha;
                }
            }
    const uint16_t* mask = page.activeMask();
    const size_t pageStride = static_cast<size_t>(page.pageStride);
    for (int32_t py = w.y0; py <= w.y1; ++py) {
        // by0 and bx0 shift the copy down and right past the cells that fall off the page at the
        // top and left.
        uint16_t* p = buf + static_cast<size_t>(w.by0 + py - w.y0) * stride + static_cast<size_t>(w.bx0) * 4;
        const uint16_t* sp = src + py * pageStride + static_cast<size_t>(w.x0) * 4;
        for (int32_t px = w.x0; px <= w.x1; ++px, p += 4, sp += 4) {
            uint32_t as = sp[3];
            if (mask) as = maskedAlpha(mask[static_cast<size_t>(py) * page.pageWidth + px], as);
            // A source pixel left transparent, on its own or after masking, takes the current
            // colour instead of mixing.
            if (as == 0) {
                p[0] = static_cast<uint16_t>(R), p[1] = static_cast<uint16_t>(G), p[2] = static_cast<uint16_t>(Bl);
                p[3] = d ? pageAlpha : ownAlpha;
                continue;
            }
            const uint32_t own[3] = {R, G, Bl};
            // With c = 64 (cr = 192), source 40000 and own 0 give (192 x 40000) >> 8 = 30000, plus
            // 1 = 30001; results are capped at 65280.
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint16_t>(std::min(((cr * sp[i] + cw * own[i]) >> 8) + 1, 65280u));
            // Alpha mixes the masked source alpha with the colour's alpha, with no +1 and no cap.
            p[3] = static_cast<uint16_t>((cr * as + cw * A) >> 8);
        }
    }
}

void copyBlendBufferSurface(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c, int32_t d) {
    // Only the current-layer source passes d through; the other sources load with d = 0.
    if (LayerRecord* l = page.currentLayerIfPresent()) copyBlendBuffer(page, brush, x, y, pageSized(page, l->pixels), c, d);
}

void copyBlendBufferLayer(Page& page, BrushState& brush, int32_t layer, int32_t x, int32_t y, int32_t c) {
    if (LayerRecord* l = page.layers.presentLayer(layer)) copyBlendBuffer(page, brush, x, y, pageSized(page, l->pixels), c, 0);
}

void copyBlendBufferHistory(Page& page, BrushState& brush, const Buffer<uint16_t>& history, int32_t x, int32_t y, int32_t c) {
    copyBlendBuffer(page, brush, x, y, pageSized(page, history), c, 0);
}

void copyBlendBufferTrace(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c) {
    if (LayerRecord* l = page.layers.presentLayer(kTracingLayer)) copyBlendBuffer(page, brush, x, y, pageSized(page, l->pixels), c, 0);
}

void copyBlendBufferMask(Page& page, BrushState& brush, int32_t x, int32_t y, int32_t c) {
    if (!pickupReady(page, brush) || page.mask.size() < page.pixelCount()) return;
    const BrushSettings& b = brush.settings;
    const int32_t S = b.brushSize;
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4;
    c = std::clamp(c, 0, 256);
    const uint32_t L = (static_cast<uint32_t>(b.currentColor[0]) + b.currentColor[1] + b.currentColor[2]) / 3;
    // The same grey-to-mask level the mask dab paints with: L = 1000 gives 64280, L up to 255
    // gives 65535, above 65280 gives 0.
    const uint32_t M0 = L <= 255 ? 65535 : L > 65280 ? 0 : 65280 - L;
    uint16_t* buf = brush.blendBuffer.data();
    const PickupWindow w = windowAt(page, b, x, y);
    if (w.clipped)
        for (int32_t r = 0; r < S; ++r)
            for (int32_t col = 0; col < S; ++col) buf[r * stride + col] = static_cast<uint16_t>(M0);
    const uint16_t* mask = std::as_const(page.mask).data();
    for (int32_t py = w.y0; py <= w.y1; ++py)
        for (int32_t px = w.x0; px <= w.x1; ++px) {
            const uint32_t m = mask[static_cast<size_t>(py) * page.pageWidth + px];
            // m = 0, M0 = 65535 and c = 128 give (65535 x 128) >> 8 = 32767, plus 1 = 32768; the
            // cap below is 65280.
            const uint32_t v = ((m * (256 - c) + M0 * c) >> 8) + 1;
            buf[static_cast<size_t>(w.by0 + py - w.y0) * stride + (w.bx0 + px - w.x0)] = static_cast<uint16_t>(std::min(v, 65280u));
        }
}

void filterBlendBuffer(const PageGeometry& page, BrushState& brush, int32_t kind, int32_t percent) {
    const BrushSettings& b = brush.settings;
    if (!brush.blendBuffer || b.brushSize <= 0 || b.brushSize > page.maxBrushSize) return;
    // The threshold truncates percent x 655.35: 50 gives 32767.
    const uint32_t T = static_cast<uint32_t>(static_cast<long long>(percent * static_cast<long double>(655.35)));
    const size_t stride = static_cast<size_t>(page.maxBrushSize) * 4;
    for (int32_t r = 0; r < b.brushSize; ++r) {
        uint16_t* p = brush.blendBuffer.data() + r * stride;
        for (int32_t col = 0; col < b.brushSize; ++col, p += 4) {
            // Only colour channels change and alpha is untouched; any other kind leaves the buffer
            // as it is.
            switch (kind) {
                case 289: p[0] = p[1] = p[2] = static_cast<uint16_t>((static_cast<uint32_t>(p[0]) + p[1] + p[2]) / 3); break;
                case 290: for (int i = 0; i < 3; ++i) p[i] = static_cast<uint16_t>(65535 - p[i]); break;
                case 291: for (int i = 0; i < 3; ++i) if (p[i] < T) p[i] = 0; break;
                case 292: for (int i = 0; i < 3; ++i) if (p[i] > T) p[i] = 65280; break;
                default: break;
            }
        }
    }
}

void clearBlendBuffer(const PageGeometry& page, BrushState& brush) noexcept {
    Buffer<uint16_t>& b = brush.blendBuffer;
    // A negative maxBrushSize counts as 0, and the count never passes the buffer's size.
    const size_t B = static_cast<size_t>(std::max(0, page.maxBrushSize));
    const size_t n = std::min(b.size(), B * B);
    for (size_t i = 0; i < n; ++i) b[i] = 0;
}

}  // namespace orv
