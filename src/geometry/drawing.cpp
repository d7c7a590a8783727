/*
 * Carries out the drawing steps on the current layer through the page's work buffers. Fills make
 * source32, change it according to the mode and load it back with selection weighting through
 * loadSource. Shapes and gradients make destination32, draw into it and merge it through
 * mergeDestination. A Release guard frees its buffer on every exit after the guard is declared,
 * including early returns and exceptions; checks made before the guard return without touching any
 * buffer. shapeExtent, ellipseGeometry and gradientStops are pure helpers that the draw steps call
 * for their geometry.
 */
#include "geometry/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "brush/alpha_ops.h"
#include "composite/merge.h"
#include "composite/sampling.h"
#include "core/page_view.h"
#include "core/pixel_transfer.h"
#include "core/work_buffers.h"
#include "imaging/gradient.h"
#include "imaging/region_fill.h"
#include "imaging/shapes.h"
#include "imaging/unused_color.h"
#include "mask/selection_apply.h"

namespace orv {

namespace {

// Releases a work buffer however the operation ends.
struct ReleaseSrc32 {
    Page& page;
    ~ReleaseSrc32() { freeSrcBuffer32(page); }
};
struct ReleaseDst32 {
    Page& page;
    ~ReleaseDst32() { freeDstBuffer32(page); }
};

// source32 back into the current layer, weighted by the selection.
void loadSource(Page& page) {
    LayerRecord* l = page.currentLayerIfPresent();
    if (l) loadRGBA32(page, l, {page.work.src32.data(), page.pageWidth * 4, 0, 0, l->width, l->height, true});
}

// kFillModes maps the exact host names to these modes, case included: only the last name spells
// "Non-Connected" with a capital C.
enum class FillMode { PaintNonConnected, EraseNonConnected, PaintConnected, EraseConnected, PaintAlphaConnected, PaintAlphaNonConnected };
struct FillModeName {
    const char* name;
    FillMode mode;
};
constexpr FillModeName kFillModes[] = {
    {"Paint Non-connected", FillMode::PaintNonConnected},
    {"Erase Non-connected", FillMode::EraseNonConnected},
    {"Paint Connected", FillMode::PaintConnected},
    {"Erase Connected", FillMode::EraseConnected},
    {"Paint Alpha Connected", FillMode::PaintAlphaConnected},
    {"Paint Alpha Non-Connected", FillMode::PaintAlphaNonConnected},
};

// A linear search with strcmp. A null or unknown name gives null, which floodFillLayer treats as
// nothing to do.
const FillMode* findFillMode(const char* name) noexcept {
    if (!name) return nullptr;
    for (const auto& m : kFillModes)
        if (std::strcmp(m.name, name) == 0) return &m.mode;
    return nullptr;
}

// Merges destination32 over the current layer after weighting it by selection and texture.
void mergeDestination(Page& page, uint32_t opacity) {
    // The whole page buffer is weighted before the merge, so the merge sees alpha that is already
    // masked. Without a current layer the buffer is weighted but not merged.
    adjustByMaskAndTexture(page, page.work.dst32.data(), page.pageWidth, page.pageHeight);
    if (LayerRecord* l = page.currentLayerIfPresent())
        mergeBufferIntoLayer(page, page.work.dst32.data(), *l, 0, opacity, l->lockAlpha != 0);
}

// A page with a current layer to draw on; without one a drawing step does nothing at all,
// not even release a work buffer.
bool canDraw(Page& page) noexcept { return page.pixelCount() != 0 && page.currentLayerIfPresent(); }

// destination32 made and cleared to (r, g, b, 0), or null.
uint8_t* clearedDestination(Page& page, Color8 c) {
    // Clearing to the shape's own RGB with alpha 0 means every pixel carries the shape colour and
    // only alpha varies, also on the smooth ellipse edge.
    uint8_t* d = allocDstBuffer32(page);
    if (d) clearRGBA32(d, page.pageWidth * 4, page.pageWidth, page.pageHeight, {c.r, c.g, c.b, 0});
    return d;
}

uint32_t mergeOpacity(int32_t percent) noexcept {
    // Maps 0..100 onto 0..255 by truncation: 100 gives 255 (from 255.9), 50 gives 127 (from
    // 127.95), and anything below 0 gives 0.
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(percent, 0, 100) * 2.559));
}

}  // namespace

void floodFillLayer(Page& page, const FloodFillParams& p) {
    const int32_t W = page.pageWidth, H = page.pageHeight;
    // These checks come before the guard, so a failure here neither makes nor releases source32.
    if (p.x < 0 || p.y < 0 || p.x >= W || p.y >= H || !canDraw(page)) return;
    // From here on source32 is made afresh and released at the end whatever the mode does,
    // also when the mode is unknown or does not apply to this layer.
    ReleaseSrc32 release{page};
    uint8_t* buf = allocSrcBuffer32(page);
    const FillMode* found = findFillMode(p.mode);
    // A failed allocation or an unknown mode returns through the guard. The layer stays unchanged
    // because loadSource is never reached.
    if (!buf || !found) return;
    FillMode mode = *found;
    // On the background layer each erase mode becomes its paint counterpart. The connected alpha
    // mode needs a layer numbered above 1 and otherwise returns.
    const bool background = page.layers.currentLayerNumber == kBackgroundLayer;
    if (background && mode == FillMode::EraseNonConnected) mode = FillMode::PaintNonConnected;
    if (background && mode == FillMode::EraseConnected) mode = FillMode::PaintConnected;
    if (mode == FillMode::PaintAlphaConnected && page.layers.currentLayerNumber <= 1) return;

    // A squared RGB distance; tolerances outside 0 .. 50000 are limited to it.
    const uint32_t T = static_cast<uint32_t>(std::clamp(p.tolerance, 0, 50000) * 0.00002 * 195075);
    const View8 img = View8::packed(buf, W, H, 4);
    const Color8 paint{p.r, p.g, p.b, 255};
    // The seed colour as the colour sampler reports it: white for a transparent pixel.
    const uint32_t packed = static_cast<uint32_t>(colourAt(page, pageView(page, page.currentLayerIfPresent()).pixels, p.x, p.y));
    // The sampler's word holds red in bits 16..23, green in 8..15 and blue in 0..7. Alpha is set
    // to 255 here.
    const Color8 seed{static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed), 255};

    switch (mode) {
        case FillMode::PaintNonConnected:
            replaceColor(img, seed, paint, T, false);
            break;
        case FillMode::EraseNonConnected: {
            // Matching pixels are tagged with a colour no pixel uses, then made transparent.
            const auto marker = findUnusedColor(img);
            // With no unused colour the mode returns without loading, so the layer is unchanged
            // while source32 is still released.
            if (!marker) return;
            const Color8 m = Color8::fromWord(*marker);
            replaceColor(img, seed, m, T, false);
            // Every pixel now in the marker colour gets alpha 0, which erases exactly the pixels
            // that matched.
            setAlphaFromRGBAImageColor(page, buf, m.r, m.g, m.b);
            break;
        }
        case FillMode::PaintConnected:
            // The region is found before anything is painted, so no marker colour is needed.
            floodFill(img, p.x, p.y, paint, T);
            break;
        case FillMode::EraseConnected: {
            const auto marker = findUnusedColor(img);
            if (!marker) return;
            Color8 m = Color8::fromWord(*marker);
            // The marker's alpha of 0 makes the filled region transparent directly, so no second
            // pass is needed as in the non-connected erase.
            m.a = 0;
            floodFill(img, p.x, p.y, m, T);
            break;
        }
        case FillMode::PaintAlphaConnected: {
            // The match runs on the layer's alpha written as a 3-byte grey image, not on its
            // colour.
            std::vector<uint8_t> grey(checkedSize(W, H, 3)), map(checkedSize(W, H));
            getGrayFromAlpha(page, page.currentLayerIfPresent(), grey.data(), W * 3);
            // The map marks the matching pixels connected to the seed with 1, and
            // colorFromFloodMap paints those pixels in the fill colour.
            colorMatchMap(View8::packed(grey.data(), W, H, 3), p.x, p.y, T, ByteMap{map.data(), W}, 1);
            const uint8_t colour[4] = {p.r, p.g, p.b, 255};
            colorFromFloodMap(page, buf, map.data(), colour);
            break;
        }
        case FillMode::PaintAlphaNonConnected: {
            // The channel read is 16-bit, so >> 8 gives an 8-bit alpha. The tolerance / 500 gives
            // a width of 0..100 for the alpha range.
            const int32_t a = currentLayerChannel(page, p.x, p.y, 3) >> 8;
            const uint8_t colour[4] = {p.r, p.g, p.b, 255};
            replaceFromAlphaRange(page, buf, a, std::clamp(p.tolerance, 0, 50000) / 500, colour);
            break;
        }
    }
    // Reached only by modes that ran to the end; the early returns above skip the load.
    loadSource(page);
}

ShapeExtent shapeExtent(const ShapeBox& b) noexcept {
    ShapeExtent e;
    // With x1 < x2, for example 10 and 15, the columns are 10..14. Reversed, 15 and 10, they are
    // 11..15: still 5 columns. The min with INT32_MAX keeps x2 + 1 from overflowing.
    if (b.x1 < b.x2) e.left = b.x1, e.right = b.x2 - 1;
    else e.left = static_cast<int32_t>(std::min<int64_t>(int64_t{b.x2} + 1, INT32_MAX)), e.right = b.x1;
    e.top = std::min(b.y1, b.y2);
    e.bottom = std::max(b.y1, b.y2);
    return e;
}

EllipseGeometry ellipseGeometry(const ShapeBox& box) noexcept {
    const ShapeExtent e = shapeExtent(box);
    // The difference is taken in 64 bits. Example: a box from 10 to 30 has right 29, so rx = (29 -
    // 10) / 2 = 9 and cx = 19. Very narrow boxes still get a radius of 2.
    const int64_t rx = std::max<int64_t>((int64_t{e.right} - e.left) / 2, 2);
    const int64_t ry = std::max<int64_t>((int64_t{e.bottom} - e.top) / 2, 2);
    return {static_cast<int32_t>(std::clamp<int64_t>(e.left + rx, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(e.top + ry, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(rx, INT32_MAX)), static_cast<int32_t>(std::min<int64_t>(ry, INT32_MAX))};
}

void drawRectangle(Page& page, Color8 c, const ShapeBox& box, int32_t opacity) {
    if (!canDraw(page)) return;
    // The guard comes after canDraw, so a page without a current layer keeps destination32 as it
    // was.
    ReleaseDst32 release{page};
    uint8_t* d = clearedDestination(page, c);
    if (!d) return;
    const ShapeExtent e = shapeExtent(box);
    fillRectangle(View8::packed(d, page.pageWidth, page.pageHeight, 4), e.left, e.top, e.right, e.bottom, {c.r, c.g, c.b, 255});
    mergeDestination(page, mergeOpacity(opacity));
}

void drawEllipse(Page& page, Color8 c, const ShapeBox& box, int32_t opacity) {
    if (!canDraw(page)) return;
    ReleaseDst32 release{page};
    uint8_t* d = clearedDestination(page, c);
    if (!d) return;
    const EllipseGeometry g = ellipseGeometry(box);
    fillEllipseSmooth(View8::packed(d, page.pageWidth, page.pageHeight, 4), g.cx, g.cy, g.rx, g.ry, {c.r, c.g, c.b, 255});
    mergeDestination(page, mergeOpacity(opacity));
}

GradientStops gradientStops(const GradientParams& p) noexcept {
    GradientStops s{};
    const int32_t n = std::clamp(p.count, 0, 4);
    if (n <= 1) {
        // One colour fading: alpha 255 then 0 for count 0, the reverse for 1 (before the
        // inversion that follows the fill).
        s.count = 2;
        s.positions[0] = 0, s.positions[1] = 100;
        s.colours[0] = s.colours[1] = p.colours[0];
        s.colours[0].a = n == 0 ? 255 : 0;
        s.colours[1].a = n == 0 ? 0 : 255;
        return s;
    }
    // The step is a whole number. Count 3 gives 50, so the stops sit at 0, 50 and 100. Count 4
    // gives 33, so they sit at 0, 33, 66 and 99, and the last stop never reaches 100.
    const int32_t step = 100 / (n - 1);
    s.count = n;
    for (int32_t i = 0; i < n; ++i) {
        s.positions[i] = static_cast<double>(i * step);
        s.colours[i] = p.colours[i];
        // Alpha 0 here becomes opaque once drawGradient inverts the alpha after the fill.
        s.colours[i].a = 0;
    }
    return s;
}

void drawGradient(Page& page, const GradientParams& p) {
    if (!canDraw(page)) return;
    ReleaseDst32 release{page};
    uint8_t* d = allocDstBuffer32(page);
    if (!d) return;
    const GradientStops s = gradientStops(p);
    GradientStop stops[4];
    // Only the first count stops are filled, and the span limits the fill to exactly those.
    for (int32_t i = 0; i < s.count; ++i) stops[i] = {s.positions[i], s.colours[i]};
    const std::span<const GradientStop> used(stops, static_cast<size_t>(s.count));
    const View8 img = View8::packed(d, page.pageWidth, page.pageHeight, 4);
    // A null kind or any name other than "Linear" falls through to the radial fill.
    if (p.kind && std::strcmp(p.kind, "Linear") == 0) {
        fillLinearGradient(img, p.x1, p.y1, p.x2, p.y2, used);
    } else {
        const double dx = double(p.x2) - p.x1, dy = double(p.y2) - p.y1;
        // Example: from (0, 0) to (3, 4) gives a radius of 5. trunc drops any fraction of the
        // length.
        const double radius = std::fabs(std::trunc(std::sqrt(dy * dy + dx * dx)));
        fillRadialGradient(img, radius, p.x1, p.y1, used);
    }
    // The stop alphas are written as the opposites of the final ones and inverted here. The
    // gradient is then merged at full opacity, weighted by mergeDestination.
    invertAlphaRGBA32(page, d);
    mergeDestination(page, 255);
}

}  // namespace orv
