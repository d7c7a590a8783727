// The page the window edits: its size, its layers (bottom first; layer i lives in engine slot
// i + 1, so the engine's stacking order is the list order), the current layer, whether it
// changed since it was last saved, and its file. Structural layer changes (add, delete,
// duplicate, move) move layers between slots, so they forget the undo history, whose steps
// name slots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rect.h"

namespace studio {

struct Layer {
    std::string name;
    bool visible = true;
    int32_t opacity = 100;  // percent
    std::string mode = "Normal";
    bool alphaLock = false;
};

// The blend-mode names the engine knows, by id (id 20 has none and is left out).
const std::vector<std::string>& blendModeNames();

inline constexpr int kMaxLayers = 63;  // slots 1..63; slot 0 is the tracing image
inline constexpr int kUndoLevels = 100;

class Document {
public:
    // A new page of width x height with an opaque background of the colour and one empty layer
    // above it, which becomes current. False with the reason for a size outside 1..10000.
    bool create(int32_t width, int32_t height, const uint8_t background[3], std::string& error);
    // A page made from layers already loaded into the engine's slots 1..n by the caller
    // (a file reader): records them and makes the top one current.
    void adopt(int32_t width, int32_t height, const std::vector<Layer>& layers);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Rect pageRect() const { return {0, 0, width_, height_}; }
    const std::vector<Layer>& layers() const { return layers_; }
    int current() const { return current_; }
    static int32_t slotOf(int index) { return index + 1; }
    int32_t currentSlot() const { return slotOf(current_); }
    // Whether the tracing slot holds an image.
    bool hasTracing() const;

    void setCurrent(int index);
    // A new empty layer above the current one, which becomes current. False when all slots are used.
    bool addLayer();
    bool duplicateLayer();
    // Deletes the current layer; the last layer cannot be deleted.
    bool deleteLayer();
    // Moves the current layer up (+1) or down (-1) the stack.
    bool moveLayer(int delta);
    void rename(int index, const std::string& name);
    void setLayer(int index, const Layer& layer);

    // One step back or forward; the current layer follows the step's layer.
    bool undo();
    bool redo();
    // Call after a change recorded as an undo step.
    void changed() { modified_ = true; }
    bool modified() const { return modified_; }
    void saved(const std::string& path);
    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // The flattened visible page as packed RGBA32.
    std::vector<uint8_t> flattened() const;

private:
    void applyOptions(int index) const;
    void restack();  // after slots moved: options of every layer, current layer, history forgotten
    bool swapWithAbove(int index);
    bool insertAboveCurrent(bool copy);
    bool historyStep(bool back);

    int32_t width_ = 0, height_ = 0;
    std::vector<Layer> layers_;
    int current_ = 0;
    bool modified_ = false;
    std::string path_;
};

}  // namespace studio
