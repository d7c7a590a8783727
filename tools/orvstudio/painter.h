// The brush the window paints with and the stroke it is painting. A stroke collects on the
// engine's paint layer when its brush asks for one (its opacity then applies once to the whole
// stroke), otherwise the dabs go straight into the current layer; each input point places
// dabs along the path at the brush's spacing; the stroke's end merges the paint layer into the
// layer and records one undo step. No window code: the benchmark and tests drive it directly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "brush_file.h"
#include "brush_tool.h"
#include "brushes.h"
#include "picture_pickup.h"
#include "rect.h"

namespace studio {

class Painter {
public:
    // The built-in brushes, then those of the brush files in dataDir/brushes (when given).
    explicit Painter(const std::string& dataDir = {});

    int brushCount() const { return static_cast<int>(brushes_.size()); }
    const brushkit::BrushPreset& brush(int index) const { return *brushes_[index]; }
    int brushIndex() const { return brush_; }
    // The first brush of a name, or -1.
    int findBrush(const std::string& name) const;

    void selectBrush(int index);    // also takes the brush's own size and opacity
    void setSize(int32_t size);     // kept within the brush's limits
    void setOpacity(int32_t percent);
    void setColour(uint8_t r, uint8_t g, uint8_t b);
    void swapColours();             // the foreground and background colours trade places
    void setEraser(bool on);
    int32_t size() const { return size_; }
    int32_t opacity() const { return opacity_; }
    bool eraser() const { return eraser_; }
    const uint8_t* colour() const { return fg_; }
    const uint8_t* backColour() const { return bg_; }

    // Configures the engine's tool from the brush; needed again after a new page.
    void apply();

    // A stroke on the page of pageW x pageH, on layer. Each point returns the page rectangle
    // its dabs changed; the end returns the rectangle the merge changed.
    void begin(int32_t layer, int32_t pageW, int32_t pageH);
    Rect point(double x, double y, double pressure);
    Rect end();
    bool inStroke() const { return inStroke_; }

private:
    bool usesPaintLayer() const;
    Rect dab(double x, double y, double pressure);

    std::vector<brushkit::BrushPreset> fileBrushes_;
    std::vector<const brushkit::BrushPreset*> brushes_;
    int brush_ = 0;
    int32_t size_ = 12, opacity_ = 100;
    uint8_t fg_[3] = {0, 0, 0}, bg_[3] = {255, 255, 255};
    bool eraser_ = false;
    uint8_t edge_ = 0;

    bool inStroke_ = false;
    int32_t layer_ = 0, pageW_ = 0, pageH_ = 0;
    brushkit::DabWalk walk_;
    brushkit::PicturePickup pickup_;
    Rect strokeRect_;
};

}  // namespace studio
