// Anti-aliased text on RGBA images through FreeType.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/pixel_views.h"

namespace orv {

struct TextStyle {
    const char* fontFile = nullptr;
    int32_t faceIndex = 0;
    int32_t pixelSize = 16;     // the em height in pixels, 1 .. 2000
    Color8 colour;
    bool premultiplied = false; // the image holds premultiplied colour
};

// Draws UTF-8 text (malformed bytes are skipped) with the top of its first line at y and
// its pen starting at x; "\n" starts a new line at x. Glyph coverage blends the colour over
// each pixel (source over); pixels outside the image or above or left of (x, y) are left
// alone. Returns false, the image unchanged, when the font cannot be opened.
bool drawText(const View8& rgba, int32_t x, int32_t y, std::string_view utf8, const TextStyle& style);

// The code points of UTF-8 text; malformed or overlong sequences are dropped.
template <class F>
void forEachCodePoint(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const uint8_t b = static_cast<uint8_t>(s[i + k]);
            ok &= (b >> 6) == 2;
            cp = cp << 6 | (b & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && cp >= least[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) f(cp);
        i += ok ? n : 1;
    }
}

}  // namespace orv
