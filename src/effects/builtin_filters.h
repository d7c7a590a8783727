// The engine's built-in pixel filters, run by name on the work buffers: each reads
// source32 (or destination32 when chaining) and writes destination32.
#pragma once
#include <cstdint>

namespace orv {
struct Page;

// The arguments every built-in filter receives. Sliders are in thousandths (1000 is 1.0);
// flags and readFromDest use their low byte; red, green, blue are 0..255.
struct BuiltinFilterArgs {
    int32_t readFromDest = 0;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
    int32_t red = 0, green = 0, blue = 0;
    // The brush colour (16-bit channels) some filters read.
    uint16_t currentColor[3] = {};
};

// Runs the named filter (whole, case-sensitive name). Returns 0 and does nothing when a
// 32-bit work buffer is missing or smaller than the page; otherwise copies source32 into
// destination32 unless readFromDest is set, runs the filter if the name is one of them, and
// returns 1. A null or unknown name runs nothing (the copy still happens).
//
// The filters: "Anti Alias", "Adaptive Blur", "Line Art Cleaner", "Basic Threshold",
// "Adjust Lab", "Detail Blur", "Value Blur", "Noise Reduction", "Noise Reduction RGB",
// "Hyper Contrast", "Bas Relief", "Grayscale", "Invert", "Vignette", "Channel",
// "Reflection", "Fader", "Borderize", "Clamp", "Mask Detail". All write destination32 only,
// except: "Line Art Cleaner" also loads its threshold result into the current layer (through
// the selection) and into source32; "Mask Detail" writes the selection mask and no pixel;
// "Fader" with flag1 = 1 reads the current layer's data extent. The parameters live for one
// call: nothing a filter changes in them carries over to the next.
int32_t runBuiltinFilter(Page& page, const char* name, const BuiltinFilterArgs& args);

}  // namespace orv
