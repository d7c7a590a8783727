#include "page_tools.h"

#include <algorithm>

#include "orvcore.h"

namespace studio {

namespace {

// The engine's tolerances run 0..50000; the tools offer percent.
int32_t engineTolerance(int32_t percent) { return std::clamp(percent, 0, 100) * 500; }

bool selectionShown = false;

// The mask is set from a grey where black selects: white protects everything.
constexpr int32_t kGreySelected = 0, kGreyProtected = 65535;

// A new selection starts with everything protected; the makers select their pixels.
void startSelection() {
    ORV_ClearMask(kGreyProtected, kGreyProtected, kGreyProtected);
    ORV_EnableMask(1);
    // Protected parts shown under a light tint (full strength: not the default half).
    ORV_SetMaskOptions(96, 128, 255, 96, 128, 255, 0);
    ORV_DisplayMask(1);
    selectionShown = true;
}

}  // namespace

bool pickColour(int32_t x, int32_t y, uint8_t rgb[3]) {
    const int32_t c = ORV_GetColorAtMerged(x, y);
    if (c < 0) return false;
    rgb[0] = static_cast<uint8_t>(c >> 16), rgb[1] = static_cast<uint8_t>(c >> 8), rgb[2] = static_cast<uint8_t>(c);
    return true;
}

void fillAt(int32_t x, int32_t y, const uint8_t rgb[3], int32_t tolerance) {
    ORV_IPLFloodFill(rgb[0], rgb[1], rgb[2], x, y, engineTolerance(tolerance), "Paint Connected");
    ORV_SaveUndoBuffer(1, 0);
}

void selectWand(int32_t x, int32_t y, int32_t tolerance) {
    startSelection();
    ORV_IPLMaskWand(x, y, engineTolerance(tolerance), 0, "Connected");
    ORV_SaveUndoBuffer(0, 1);
}

void selectRectangle(const Rect& r) {
    if (r.empty()) return selectAll();
    startSelection();
    ORV_IPLMaskRectangle(r.x, r.y, r.right() - 1, r.bottom() - 1, 0);
    ORV_SaveUndoBuffer(0, 1);
}

void selectAll() {
    ORV_ClearMask(kGreySelected, kGreySelected, kGreySelected);
    ORV_DisplayMask(0);
    selectionShown = false;
    ORV_SaveUndoBuffer(0, 1);
}

bool hasSelection() { return selectionShown; }

}  // namespace studio
