/*
 * Keeps the list of brushes, the current tool settings and at most one stroke in progress, and
 * drives the engine's drawing calls. `begin` configures the engine tool and, for qualifying
 * brushes, creates and clears the paint layer. Each `point` walks from the previous position in
 * steps of the brush's spacing, stamping one pressure-scaled dab per step, and returns the changed
 * rectangle clipped to the page. `end` merges and deletes the paint layer and saves one undo step.
 * Calls run `begin`, then any number of `point`, then `end`, and `begin` finishes any open stroke
 * first.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "brush_tool.h"
#include "orvcore.h"

namespace studio {

using brushkit::BrushPreset;

// Built-in presets come first. File presets are all inserted into `fileBrushes_` before any
// pointer to them is taken, because `insert` may reallocate the vector.
Painter::Painter(const std::string& dataDir) {
    for (int i = 0; i < brushkit::brushCount(); ++i) brushes_.push_back(brushkit::brushPreset(i));
    if (!dataDir.empty()) {
        std::error_code ec;
        std::vector<std::string> files;
        // With an `error_code`, a missing brushes folder just yields no files. Files are sorted so
        // brush order is the same on every run, and unreadable files are skipped.
        for (const auto& e : std::filesystem::directory_iterator(dataDir + "/brushes", ec))
            if (e.path().extension() == ".brushes" && e.path().filename() != "builtin.brushes") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::vector<BrushPreset> got;
            std::string error;
            if (brushkit::readBrushFile(f, got, error)) fileBrushes_.insert(fileBrushes_.end(), got.begin(), got.end());
        }
        for (const BrushPreset& b : fileBrushes_) brushes_.push_back(&b);
    }
    selectBrush(0);
}

int Painter::findBrush(const std::string& name) const {
    for (int i = 0; i < brushCount(); ++i)
        if (brushes_[i]->name == name) return i;
    return -1;
}

void Painter::selectBrush(int index) {
    // For example, index 99 with 20 brushes selects brush 19.
    brush_ = std::clamp(index, 0, brushCount() - 1);
    size_ = brush(brush_).size;
    opacity_ = brush(brush_).opacity;
    eraser_ = brush(brush_).erase;
}

void Painter::setSize(int32_t size) {
    const BrushPreset& b = brush(brush_);
    // The lower bound is never below 1, even for a brush whose `minSize` is 0.
    size_ = std::clamp(size, std::max(1, b.minSize), std::min(brushkit::kMaxBrush, b.maxSize));
}
// Opacity is kept within 1..100 percent, so a stroke is never fully transparent.
void Painter::setOpacity(int32_t percent) { opacity_ = std::clamp(percent, 1, 100); }
void Painter::setColour(uint8_t r, uint8_t g, uint8_t b) { fg_[0] = r, fg_[1] = g, fg_[2] = b; }
void Painter::swapColours() { std::swap(fg_, bg_); }
void Painter::setEraser(bool on) { eraser_ = on; }

bool Painter::usesPaintLayer() const {
    const BrushPreset& b = brush(brush_);
    // The paint layer is used only by brushes that ask for it, and never for the eraser or
    // blending brushes.
    return b.usePaintLayer && !eraser_ && b.blendStrength == 0;
}

void Painter::apply() {
    const BrushPreset& b = brush(brush_);
    // `edge_` records the softness currently set in the engine, so `dab` reconfigures the tool
    // only when pressure changes it.
    edge_ = brushkit::dabSoftness(b, size_, size_);
    brushkit::applyTool(b, size_, opacity_, 256, edge_);
    ORV_SetColor(fg_[0], fg_[1], fg_[2]);
}

void Painter::begin(int32_t layer, int32_t pageW, int32_t pageH) {
    // Starting a stroke while one is open first finishes it, with its merge and undo step.
    if (inStroke_) end();
    layer_ = layer, pageW_ = pageW, pageH_ = pageH;
    inStroke_ = true;
    // Resetting the walk keeps the first point from joining the previous stroke.
    walk_.reset();
    strokeRect_ = {};
    apply();
    if (usesPaintLayer()) {
        ORV_CreatePaintLayer(opacity_, "Normal");
        ORV_ClearPaintLayer();
    }
}

Rect Painter::dab(double x, double y, double pressure) {
    const BrushPreset& b = brush(brush_);
    const brushkit::DabSetting d = brushkit::dabSetting(b, size_, opacity_, pressure);
    const uint8_t edge = brushkit::dabSoftness(b, size_, d.size);
    // The tool is reapplied at full size, and only when the scaled dab's softness differs from the
    // last one set.
    if (edge != edge_) {
        edge_ = edge;
        brushkit::applyTool(b, size_, opacity_, 256, edge);
    }
    ORV_SetScaleSize(d.size);
    ORV_SetAlpha(d.opacity);
    // `floor` rather than truncation maps -0.5 to -1, not 0.
    const int32_t ix = static_cast<int32_t>(std::floor(x)), iy = static_cast<int32_t>(std::floor(y));
    // A blending brush first loads the colours under the dab, either from the picture or into the
    // engine's blend buffer.
    if (b.blendStrength > 0 && b.pickupPicture) pickup_.load(ix, iy, size_, pageW_, pageH_);
    else if (b.blendStrength > 0) ORV_CopyBlendBufferSurface(ix, iy, 40, 0);
    if (eraser_) ORV_SetEraseModeOn();
    // Each 0..255 channel is shifted onto a 16-bit scale, so 255 becomes 65280.
    ORV_DrawDabGrit(ix, iy, int32_t{fg_[0]} << 8, int32_t{fg_[1]} << 8, int32_t{fg_[2]} << 8);
    ORV_DecDrawingLength();
    // The dab covers d.size pixels from its centre less half its size; one more pixel each way
    // for the anti-aliased rim.
    const int32_t half = d.size / 2 + 1;
    // For example, `d.size` 10 at (50, 50) gives `half` 6 and the rectangle (44, 44, 12, 12).
    return {ix - half, iy - half, d.size + 2, d.size + 2};
}

Rect Painter::point(double x, double y, double pressure) {
    if (!inStroke_) return {};
    Rect changed;
    // `moveTo` calls the lambda once for each dab position along the step, and each dab's
    // rectangle is united into `changed`.
    walk_.moveTo(x, y, brushkit::dabStep(brush(brush_), size_),
                 [&](double px, double py) { changed = unite(changed, dab(px, py, pressure)); });
    // Clipping keeps dabs near the edge from reporting off-page pixels. `strokeRect_` collects the
    // clipped rectangles.
    changed = intersect(changed, {0, 0, pageW_, pageH_});
    strokeRect_ = unite(strokeRect_, changed);
    return changed;
}

Rect Painter::end() {
    if (!inStroke_) return {};
    inStroke_ = false;
    walk_.reset();
    if (usesPaintLayer()) {
        ORV_MergePaintLayer(layer_);
        ORV_DeletePaintLayer();
    }
    // The undo step is saved after the merge, so it holds the whole stroke.
    ORV_SaveUndoBuffer(1, 0);
    return strokeRect_;
}

}  // namespace studio
