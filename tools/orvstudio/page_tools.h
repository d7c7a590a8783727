// The one-click tools on the current layer and the selection: colour picker, fill, magic
// wand, rectangle selection. Each change is one undo step.
#pragma once
#include <cstdint>

#include "rect.h"

namespace studio {

// The flattened visible colour at a page pixel; false off the page or where it is transparent.
bool pickColour(int32_t x, int32_t y, uint8_t rgb[3]);
// Fills the region of similar colour connected to (x, y); tolerance 0..100 percent.
void fillAt(int32_t x, int32_t y, const uint8_t rgb[3], int32_t tolerance);
// Selects the region of similar colour connected to (x, y), replacing the selection.
void selectWand(int32_t x, int32_t y, int32_t tolerance);
// Selects the rectangle, replacing the selection; an empty rectangle selects everything.
void selectRectangle(const Rect& r);
void selectAll();
// Whether part of the page is protected by the selection.
bool hasSelection();

}  // namespace studio
