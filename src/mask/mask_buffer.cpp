/*
 * Reads and writes the page's 16-bit selection mask, one value per page pixel in rows of pageWidth
 * values. Each function that touches the mask fetches it through pageMask first, so a missing or
 * short mask makes that call do nothing. The grey RGB24 exchange converts through greyFromMask and
 * maskFromGrey8, raw copies move pixelCount two-byte values, and the layer conversions walk the
 * current layer's four-channel 16-bit pixels beside the mask through forLayerAndMask.
 */
#include "mask/mask_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/layer_table.h"
#include "core/page.h"
#include "core/page_view.h"
#include "mask/mask_grey.h"
#include "mask/mask_state.h"

namespace orv {

uint16_t* pageMask(Page& page) noexcept {
    const size_t n = page.pixelCount();
    // An empty page also gives null, so callers never index a zero-length mask.
    if (n == 0 || page.mask.size() < n) return nullptr;
    return page.mask.data();
}

const uint16_t* pageMask(const Page& page) noexcept {
    const size_t n = page.pixelCount();
    if (n == 0 || page.mask.size() < n) return nullptr;
    return page.mask.data();
}

void setMaskOptions(MaskState& m, const MaskOverlayOptions& o) noexcept {
    const int32_t c1[3] = {o.r1, o.g1, o.b1}, c2[3] = {o.r2, o.g2, o.b2};
    for (int i = 0; i < 3; ++i) {
        // Each channel keeps only its low byte and is then scaled to 16 bits: 300 becomes 44 and
        // then 11264, -1 becomes 255 and then 65280.
        m.maskOverlayColor1[i] = static_cast<uint32_t>(static_cast<uint8_t>(c1[i])) * 256;
        m.maskOverlayColor2[i] = static_cast<uint32_t>(static_cast<uint8_t>(c2[i])) * 256;
    }
    m.maskOverlayMode = o.fullStrength;
}

void invertMask(Page& page) noexcept {
    uint16_t* m = pageMask(page);
    if (!m) return;
    // 0 and 65535 swap, and applying it twice restores the mask.
    for (size_t i = 0, n = page.pixelCount(); i < n; ++i) m[i] = static_cast<uint16_t>(0xFFFF - m[i]);
}

void clearMask(Page& page, int32_t r, int32_t g, int32_t b) noexcept {
    uint16_t* m = pageMask(page);
    if (!m) return;
    // The sum is taken in 64 bits so three large int32 values cannot overflow before the division.
    const uint16_t v = maskFromGrey16((int64_t(r) + g + b) / 3);
    if (v == 0xFFFF) return page.mask.fillBytes(0xFF);  // the same values, known as fully selected
    std::fill_n(m, page.pixelCount(), v);
}

void saveMask(Page& page, uint8_t* rgb, ptrdiff_t stride) noexcept {
    const uint16_t* m = pageMask(std::as_const(page));
    const int32_t W = page.pageWidth, H = page.pageHeight;
    if (!m || !rgb || stride < ptrdiff_t(W) * 3) return;
    for (int32_t y = 0; y < H; ++y) {
        const uint16_t* src = m + size_t(y) * W;
        uint8_t* d = rgb + y * stride;
        for (int32_t x = 0; x < W; ++x, d += 3) d[0] = d[1] = d[2] = greyFromMask(src[x]);
    }
}

void loadMask(Page& page, const uint8_t* rgb, ptrdiff_t stride, int32_t width, int32_t height) noexcept {
    uint16_t* m = pageMask(page);
    if (!m || !rgb) return;
    const int32_t W = page.pageWidth;
    // A larger image would write outside the mask: only the part over the page is read.
    width = std::min(width, W);
    height = std::min(height, page.pageHeight);
    // Mask rows below height and columns right of width keep their values: a 100 x 50 image over
    // an 80 x 60 page fills 80 x 50 and leaves rows 50..59 as they were.
    if (width <= 0 || height <= 0 || stride < ptrdiff_t(width) * 3) return;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = rgb + y * stride;
        uint16_t* dst = m + size_t(y) * W;
        for (int32_t x = 0; x < width; ++x, p += 3) dst[x] = maskFromGrey8((uint32_t(p[0]) + p[1] + p[2]) / 3);
    }
}

void getMaskData16(Page& page, void* dst) noexcept {
    if (const uint16_t* m = pageMask(std::as_const(page)); m && dst) std::memcpy(dst, m, page.pixelCount() * 2);
}

void setMaskData16(Page& page, const void* src) noexcept {
    if (uint16_t* m = pageMask(page); m && src) std::memcpy(m, src, page.pixelCount() * 2);
}

int32_t maskProtectionAt(Page& page, int32_t x, int32_t y) noexcept {
    const uint16_t* m = pageMask(std::as_const(page));
    if (!m || !page.currentLayerIfPresent() || !page.maskActive) return 0;
    if (x < 0 || y < 0 || x >= page.pageWidth || y >= page.pageHeight) return 0;
    // A mask value of 0 gives the most protection, 65535; a value of 65535 gives none.
    return 0xFFFF - m[size_t(y) * page.pageWidth + x];
}

namespace {

// Runs f(layerPixel, maskValue&) over every page pixel of the current layer; nothing for a
// layer that does not cover the page.
template <class F>
void forLayerAndMask(Page& page, F&& f) noexcept {
    uint16_t* m = pageMask(page);
    const View16 l = pageView(page, page.currentLayerIfPresent());
    if (!m || !l) return;
    for (int32_t y = 0; y < l.height; ++y) {
        uint16_t* px = l.row(y);
        // Mask rows are offset by the view's width, so the view has to be as wide as the page's
        // mask rows for pixels to line up.
        uint16_t* mk = m + size_t(y) * l.width;
        for (int32_t x = 0; x < l.width; ++x, px += 4) f(px, mk[x]);
    }
}

}  // namespace

void createImageFromMask(Page& page) noexcept {
    forLayerAndMask(page, [](uint16_t* p, uint16_t& m) {
        // Values up to 254 map to 65280 rather than rising toward 65535, so the grey tops out at
        // 65280, the value m = 255 also gives.
        const uint16_t g = m > 254 ? static_cast<uint16_t>(0xFFFF - m) : uint16_t(65280);
        p[0] = p[1] = p[2] = g;
        p[3] = 0xFFFF;
    });
}

void createAlphaFromMask(Page& page) noexcept {
    forLayerAndMask(page, [](uint16_t* p, uint16_t& m) { p[3] = m; });
}

void createMaskFromAlpha(Page& page) noexcept {
    forLayerAndMask(page, [](uint16_t* p, uint16_t& m) { m = p[3]; });
}

void createMaskFromImage(Page& page) noexcept {
    // Three 16-bit channels sum to at most 196605, which fits uint32 before the division.
    forLayerAndMask(page, [](uint16_t* p, uint16_t& m) { m = maskFromGrey16((uint32_t(p[0]) + p[1] + p[2]) / 3); });
}

}  // namespace orv
