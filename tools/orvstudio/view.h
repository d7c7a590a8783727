// The window's view of the page: a zoom from the engine's view mappings (reductions by 2, 4
// and 8, whole-number magnifications up to 16), a pan, and the window's pixels. The page is
// composited by the engine (ORV_Render, its checkerboard under transparency included) into
// a blue-green-red scratch buffer, one changed rectangle at a time, and copied into `pixels`,
// 32-bit 0x00RRGGBB words the window shows as they are. Outside the page the window is grey.
#pragma once
#include <cstdint>
#include <vector>

#include "rect.h"

namespace studio {

// The zoom steps, smallest first: a reduction is 1/n of the page, a magnification n times.
struct Zoom {
    int32_t reduce = 1;   // 1, 2, 4 or 8
    int32_t magnify = 1;  // 1..16
    double factor() const { return static_cast<double>(magnify) / reduce; }
};
int zoomStepCount();
Zoom zoomStep(int index);
int oneToOneStep();

class View {
public:
    // The window size; the pixels are re-made and everything is redrawn.
    void resize(int32_t width, int32_t height);
    void setPage(int32_t width, int32_t height);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    int zoomIndex() const { return zoom_; }
    Zoom zoom() const { return zoomStep(zoom_); }
    // Sets the zoom step, keeping the page point under window point (wx, wy) in place.
    void setZoom(int index, double wx, double wy);
    // The largest step that shows the whole page, centred.
    void fit();
    // Moves the page by (dx, dy) window pixels.
    void panBy(int32_t dx, int32_t dy);
    // Where page (0, 0) lies in the window.
    int32_t originX() const { return originX_; }
    int32_t originY() const { return originY_; }

    // Window position to page position (fractional) and back.
    void toPage(double wx, double wy, double& px, double& py) const;
    // The window rectangle a page rectangle covers.
    Rect toWindow(const Rect& page) const;
    // The page rectangle the window shows, clipped to the page.
    Rect visiblePage() const;

    // Re-composites the page rectangle (clipped to what the window shows) and returns the
    // window rectangle that changed.
    Rect renderPage(const Rect& page);
    // Redraws the whole window.
    void renderAll();

    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& pixels() { return pixels_; }

private:
    void clampPan();
    void fillOutside();
    // The page rectangle widened to whole reduction cells, so partial renders land on the
    // same page pixels a full render samples.
    Rect alignToCells(const Rect& page) const;

    int32_t width_ = 0, height_ = 0, pageW_ = 0, pageH_ = 0;
    int zoom_ = 0;
    int32_t originX_ = 0, originY_ = 0;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> scratch_;
};

}  // namespace studio
