// A small built-in bitmap font (5 x 8 cells, one pixel between letters) for labels the host
// draws into pictures, such as the names on the gallery sheet. No font files are needed.
#pragma once
#include <cstdint>
#include <string>

namespace orvpaint {

inline constexpr int kGlyphWidth = 5, kGlyphHeight = 8, kGlyphAdvance = 6;

// Width in pixels of text at scale 1.
inline int textWidth(const std::string& text) { return static_cast<int>(text.size()) * kGlyphAdvance; }

// Draws text with its top-left corner at (x, y) into a packed RGBA32 image of width x height,
// in the colour rgb (opaque); pixels outside the image are skipped. Characters the font lacks
// are drawn as '?'.
void drawText(uint8_t* rgba, int width, int height, int x, int y, const std::string& text, const uint8_t rgb[3]);

}  // namespace orvpaint
