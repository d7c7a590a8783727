/*
 * Maps between window and page pixels at fixed zoom steps and keeps a window-sized 32-bit pixel
 * buffer. `originX_` and `originY_` are the window position of the page's top-left corner, and
 * `zoom_` indexes `kSteps`. `renderPage` has the engine render the visible part of a page
 * rectangle into an RGB scratch buffer and copies it into `pixels_`. Window pixels outside the
 * page keep `kOutside`. Each resize, page change, zoom or pan clamps the pan and then redraws the
 * whole window through `renderAll`.
 */
#include "view.h"

#include <cmath>

#include "orvcore.h"

namespace studio {

namespace {

constexpr uint32_t kOutside = 0x00505050;  // the window around the page
constexpr int32_t kKeepVisible = 32;       // window pixels of page a pan always leaves in view

// Reductions are powers of two so a cell's page columns are whole numbers at every offset.
constexpr Zoom kSteps[] = {{8, 1}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {1, 12}, {1, 16}};

// Division that rounds toward minus infinity for positive `b`. For example, `floorDiv(-5, 4)` is
// -2, where plain `/` gives -1.
int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int zoomStepCount() { return static_cast<int>(std::size(kSteps)); }
// An out-of-range index is clamped to the nearest step.
Zoom zoomStep(int index) { return kSteps[std::clamp(index, 0, zoomStepCount() - 1)]; }
// Index 3 is the `{1, 1}` entry of `kSteps`.
int oneToOneStep() { return 3; }

void View::resize(int32_t width, int32_t height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The buffer is reallocated at the new size and filled with `kOutside` before rendering.
    pixels_.assign(static_cast<size_t>(width_) * height_, kOutside);
    clampPan();
    renderAll();
}

void View::setPage(int32_t width, int32_t height) {
    pageW_ = width;
    pageH_ = height;
    zoom_ = oneToOneStep();
    fit();
}

void View::toPage(double wx, double wy, double& px, double& py) const {
    const Zoom z = zoom();
    // For example, at `{1, 4}` with origin 100, window x 140 maps to page x 160.
    px = (wx - originX_) * z.reduce / z.magnify;
    py = (wy - originY_) * z.reduce / z.magnify;
}

Rect View::toWindow(const Rect& page) const {
    const Zoom z = zoom();
    if (z.reduce > 1) {
        // The page rectangle is rounded outward to whole cells. With `reduce` 4, page x 5..13
        // covers cells 1..3, so `x0` is 1 and `x1` is 4.
        const int32_t x0 = floorDiv(page.x, z.reduce), y0 = floorDiv(page.y, z.reduce);
        const int32_t x1 = floorDiv(page.right() + z.reduce - 1, z.reduce), y1 = floorDiv(page.bottom() + z.reduce - 1, z.reduce);
        return {originX_ + x0, originY_ + y0, x1 - x0, y1 - y0};
    }
    // When magnified, each page pixel spans `magnify` window pixels.
    return {originX_ + page.x * z.magnify, originY_ + page.y * z.magnify, page.w * z.magnify, page.h * z.magnify};
}

Rect View::visiblePage() const {
    const Zoom z = zoom();
    Rect r;
    if (z.reduce > 1) {
        // Only whole cells are shown: the engine's reduced mapping drops a last partial one.
        const Rect cells = intersect({-originX_, -originY_, width_, height_}, {0, 0, pageW_ / z.reduce, pageH_ / z.reduce});
        // For example, a page 1001 pixels wide at `reduce` 4 shows 250 cells, which is 1000 page
        // pixels.
        return {cells.x * z.reduce, cells.y * z.reduce, cells.w * z.reduce, cells.h * z.reduce};
    }
    // Partly visible page pixels at either window edge are counted, by rounding outward.
    const int32_t x0 = floorDiv(-originX_, z.magnify), y0 = floorDiv(-originY_, z.magnify);
    const int32_t x1 = floorDiv(width_ - originX_ + z.magnify - 1, z.magnify);
    const int32_t y1 = floorDiv(height_ - originY_ + z.magnify - 1, z.magnify);
    r = {x0, y0, x1 - x0, y1 - y0};
    return intersect(r, {0, 0, pageW_, pageH_});
}

Rect View::alignToCells(const Rect& page) const {
    const int32_t c = zoom().reduce;
    if (c == 1) return page;
    // The rectangle is widened to cell multiples. With `c` 4, x 5 and width 3 become x 4 and width
    // 4.
    const int32_t x0 = floorDiv(page.x, c) * c, y0 = floorDiv(page.y, c) * c;
    const int32_t x1 = floorDiv(page.right() + c - 1, c) * c, y1 = floorDiv(page.bottom() + c - 1, c) * c;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::renderPage(const Rect& page) {
    // Both rectangles are whole-cell aligned, so `r` divides evenly by `reduce`.
    const Rect r = intersect(alignToCells(page), visiblePage());
    if (r.empty() || width_ == 0 || height_ == 0) return {};
    const Zoom z = zoom();
    // Output size of the engine's mapping for this rectangle: whole cells when reduced, each
    // page pixel as an n x n block when magnified.
    const int32_t outW = z.reduce > 1 ? r.w / z.reduce : r.w * z.magnify;
    const int32_t outH = z.reduce > 1 ? r.h / z.reduce : r.h * z.magnify;
    const int32_t stride = outW * 3;
    // The scratch buffer is reused between calls and resized to the rows this render needs.
    scratch_.resize(static_cast<size_t>(stride) * outH);
    // Scale and view size are set before every render because they stay set in the engine between
    // calls.
    ORV_SetScale(z.magnify, static_cast<float>(z.reduce));
    ORV_SetViewSize(outW, outH);
    ORV_Render(scratch_.data(), stride, r.x, r.y, r.w, r.h);

    const Rect win = toWindow(r);
    const Rect shown = intersect(win, {0, 0, width_, height_});
    for (int32_t wy = shown.y; wy < shown.bottom(); ++wy) {
        // The source row is the window row minus the rectangle's top, and any columns left of the
        // window are skipped.
        const uint8_t* s = scratch_.data() + static_cast<size_t>(wy - win.y) * stride + static_cast<size_t>(shown.x - win.x) * 3;
        uint32_t* d = pixels_.data() + static_cast<size_t>(wy) * width_ + shown.x;
        // Each scratch byte triple is packed with its third byte in bits 16–23 and its first in
        // bits 0–7.
        for (int32_t i = 0; i < shown.w; ++i, s += 3) d[i] = (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | s[0];
    }
    return shown;
}

void View::renderAll() {
    std::fill(pixels_.begin(), pixels_.end(), kOutside);
    renderPage({0, 0, pageW_, pageH_});
}

void View::setZoom(int index, double wx, double wy) {
    index = std::clamp(index, 0, zoomStepCount() - 1);
    double px, py;
    toPage(wx, wy, px, py);
    zoom_ = index;
    const Zoom z = zoom();
    // The page point under (`wx`, `wy`) stays under it. For example, going to a zoom with
    // `magnify` 2, page x 100 at window x 300 gives origin 100.
    originX_ = static_cast<int32_t>(std::lround(wx - px * z.magnify / z.reduce));
    originY_ = static_cast<int32_t>(std::lround(wy - py * z.magnify / z.reduce));
    clampPan();
    renderAll();
}

void View::fit() {
    int best = 0;
    for (int i = 0; i < zoomStepCount(); ++i) {
        const double f = zoomStep(i).factor();
        if (pageW_ * f <= width_ && pageH_ * f <= height_) best = i;
    }
    zoom_ = std::min(best, oneToOneStep() + 4);
    const Zoom z = zoom();
    // The page is centred, and a page larger than the window gets a negative origin.
    originX_ = (width_ - static_cast<int32_t>(pageW_ * z.factor())) / 2;
    originY_ = (height_ - static_cast<int32_t>(pageH_ * z.factor())) / 2;
    clampPan();
    renderAll();
}

void View::panBy(int32_t dx, int32_t dy) {
    originX_ += dx;
    originY_ += dy;
    clampPan();
    renderAll();
}

void View::clampPan() {
    const double f = zoom().factor();
    const int32_t shownW = static_cast<int32_t>(pageW_ * f), shownH = static_cast<int32_t>(pageH_ * f);
    const int32_t keepX = std::min(kKeepVisible, shownW), keepY = std::min(kKeepVisible, shownH);
    // At least `kKeepVisible` window pixels of page stay in view, or the whole page if it is
    // narrower than that. For example, with the page shown 1000 wide in an 800-wide window,
    // `originX_` stays within -968..768. The `max` keeps the upper bound at or above the lower
    // one.
    originX_ = std::clamp(originX_, keepX - shownW, std::max(keepX - shownW, width_ - keepX));
    originY_ = std::clamp(originY_, keepY - shownH, std::max(keepY - shownH, height_ - keepY));
}

}  // namespace studio
