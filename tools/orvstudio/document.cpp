/*
 * Keeps the list of layers in step with the engine's numbered layer slots. Add, duplicate, delete
 * and move change the engine through slot calls and then call restack(), which pushes every
 * layer's options back to the engine, selects the current slot again and resets the undo history.
 * Insertions and deletions never renumber slots directly: they add or drop only the top slot and
 * move layers there with neighbour swaps. create() and adopt() start a page, and undo and redo
 * take the current layer back from the engine.
 */
#include "document.h"

#include <algorithm>

#include "brush_tool.h"
#include "orvcore.h"

namespace studio {

// Asks the engine once for the names of ids 0 to 40 and caches them. Ids without a name are
// skipped, so after such a gap each vector position runs one below its id.
const std::vector<std::string>& blendModeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int32_t id = 0; id <= 40; ++id)
            if (const char* n = ORV_GetBlendModeName(id)) v.emplace_back(n);
        return v;
    }();
    return names;
}

bool Document::create(int32_t width, int32_t height, const uint8_t bg[3], std::string& error) {
    if (width < 1 || height < 1 || width > 10000 || height > 10000) {
        error = "page size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1..10000";
        return false;
    }
    ORV_DeletePaintLayer();
    ORV_DeleteImage();
    ORV_CreateImage(nullptr, width, height, brushkit::kMaxBrush, 0);
    if (!ORV_CreateLayer(1, width, height) || !ORV_CreateLayer(2, width, height)) {
        error = std::string("not enough memory for the page: ") + ORV_GetLastError();
        return false;
    }
    // Slot 1 becomes the background, filled opaque with bg, and slot 2 stays empty; adopt then
    // names them and makes index 1 (slot 2) current.
    ORV_SetLayer(1);
    ORV_Clear(bg[0], bg[1], bg[2], 255);
    adopt(width, height, {{"Background"}, {"Layer 1"}});
    return true;
}

void Document::adopt(int32_t width, int32_t height, const std::vector<Layer>& layers) {
    width_ = width, height_ = height;
    layers_ = layers;
    // The top of the list becomes current, so three layers make index 2 (engine slot 3) current.
    current_ = static_cast<int>(layers_.size()) - 1;
    modified_ = false;
    path_.clear();
    ORV_SetUndoMB(0);
    restack();
}

bool Document::hasTracing() const {
    // Every slot from 1 up holds a layer of the list; one more holding pixels is the tracing slot.
    return ORV_GetLayerCount() > static_cast<int32_t>(layers_.size());
}

void Document::applyOptions(int index) const {
    const Layer& l = layers_[index];
    ORV_SetLayerOptions(slotOf(index), l.visible, l.alphaLock, l.opacity, l.mode.c_str());
}

void Document::restack() {
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) applyOptions(i);
    ORV_SetLayer(currentSlot());
    ORV_SetUndoLevels(kUndoLevels);  // forgets the history: its steps name slots
}

void Document::setCurrent(int index) {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return;
    current_ = index;
    ORV_SetLayer(currentSlot());
}

// Swaps both the engine slots and the list entries, so index i keeps matching slot i + 1; false
// for the top layer, which has nothing above it.
bool Document::swapWithAbove(int index) {
    if (index < 0 || index + 1 >= static_cast<int>(layers_.size())) return false;
    ORV_SwapLayers(slotOf(index), slotOf(index + 1));
    std::swap(layers_[index], layers_[index + 1]);
    return true;
}

bool Document::insertAboveCurrent(bool copy) {
    const int n = static_cast<int>(layers_.size());
    // The new layer is first created in the free slot above the top (slot n + 1) and is later
    // bubbled down.
    if (n >= kMaxLayers || !ORV_CreateLayer(slotOf(n), width_, height_)) return false;
    if (copy) {
        ORV_CopyLayerData(currentSlot(), slotOf(n));
        layers_.push_back(layers_[current_]);
        layers_.back().name += " copy";
    } else {
        layers_.push_back({"Layer " + std::to_string(n)});
    }
    // Bubbles the new top layer down until it sits just above the current one: with n = 3 and
    // current 0, swaps at 2 and 1 move it from index 3 to index 1, which then becomes current.
    for (int i = n - 1; i > current_; --i) swapWithAbove(i);
    current_ += 1;
    modified_ = true;
    restack();
    return true;
}

bool Document::addLayer() { return insertAboveCurrent(false); }
bool Document::duplicateLayer() { return insertAboveCurrent(true); }

bool Document::deleteLayer() {
    const int n = static_cast<int>(layers_.size());
    if (n <= 1) return false;
    // Bubbles the current layer to the top, so only the highest slot has to be deleted and every
    // layer that was above it moves down one.
    for (int i = current_; i + 1 < n; ++i) swapWithAbove(i);
    ORV_DeleteLayer(slotOf(n - 1));
    layers_.pop_back();
    // Current keeps its index, which now holds the layer that was above it, unless the top layer
    // was deleted: n = 3 with current 2 gives 1.
    current_ = std::min(current_, n - 2);
    modified_ = true;
    restack();
    return true;
}

bool Document::moveLayer(int delta) {
    const int to = current_ + delta;
    if (delta == 0 || to < 0 || to >= static_cast<int>(layers_.size())) return false;
    // Swapping at the lower index of the pair exchanges the current layer with the one above it
    // (delta +1) or below it (delta -1).
    swapWithAbove(std::min(current_, to));
    current_ = to;
    modified_ = true;
    restack();
    return true;
}

void Document::rename(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(layers_.size()) || name.empty()) return;
    layers_[index].name = name;
    modified_ = true;
}

void Document::setLayer(int index, const Layer& layer) {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return;
    layers_[index] = layer;
    // Opacity is held to 0..100 percent before it reaches the engine, so 140 is stored as 100.
    layers_[index].opacity = std::clamp(layer.opacity, 0, 100);
    applyOptions(index);
    modified_ = true;
}

bool Document::historyStep(bool back) {
    if (!(back ? ORV_CanUndo() : ORV_CanRedo())) return false;
    back ? ORV_Undo() : ORV_Redo();
    // The engine reports the layer of the step as a slot number; the slot minus one is the list
    // index, clamped into the list.
    current_ = std::clamp(ORV_GetLayerNum() - 1, 0, static_cast<int>(layers_.size()) - 1);
    modified_ = true;
    return true;
}

bool Document::undo() { return historyStep(true); }
bool Document::redo() { return historyStep(false); }

void Document::saved(const std::string& path) {
    path_ = path;
    modified_ = false;
}

std::vector<uint8_t> Document::flattened() const {
    const size_t n = static_cast<size_t>(width_) * height_;
    // Four channels a pixel, zeroed before the merge fills them.
    std::vector<uint16_t> page(n * 4, 0);
    ORV_Merge(page.data());
    std::vector<uint8_t> rgba(n * 4);
    // The merged page holds 16 bits per channel and the high byte gives the 8-bit value, so 0x80FF
    // becomes 0x80.
    for (size_t i = 0; i < n * 4; ++i) rgba[i] = static_cast<uint8_t>(page[i] >> 8);
    return rgba;
}

}  // namespace studio
