#include "imaging/text_draw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace orv {

namespace {

// FreeType library and face, released however drawing ends.
struct FontFace {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~FontFace() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// Source-over of colour c at coverage k (0..255) onto one pixel.
void blend(uint8_t* p, const Color8& c, uint32_t k, bool premultiplied) noexcept {
    const uint32_t ka = k * c.a / 255;  // effective coverage
    if (ka == 0) return;
    if (premultiplied) {
        // Premultiplied: P = C ka + P (1 - ka) on every channel, the colour premultiplied by ka.
        const uint8_t src[4] = {c.r, c.g, c.b, 255};
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((src[i] * ka + p[i] * (255 - ka) + 127) / 255);
        return;
    }
    // Straight alpha: A = ka + a (1 - ka); C = (c ka + C a (1 - ka)) / A.
    const uint32_t a = p[3];
    const uint32_t under = a * (255 - ka);  // 0 .. 255^2
    const uint32_t outA255 = ka * 255 + under;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((src[i] * ka * 255 + p[i] * under + outA255 / 2) / outA255);
    p[3] = static_cast<uint8_t>((outA255 + 127) / 255);
}

}  // namespace

bool drawText(const View8& img, int32_t x, int32_t y, std::string_view utf8, const TextStyle& style) {
    if (!img.valid() || img.bytesPerPixel != 4 || !style.fontFile) return false;
    FontFace f;
    if (FT_Init_FreeType(&f.lib) != 0) return false;
    if (FT_New_Face(f.lib, style.fontFile, style.faceIndex, &f.face) != 0) return false;
    const int32_t size = std::clamp(style.pixelSize, 1, 2000);
    if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    const int64_t ascender = f.face->size->metrics.ascender >> 6;
    const int64_t lineHeight = std::max<int64_t>(f.face->size->metrics.height >> 6, 1);
    int64_t penX = x, baseline = int64_t{y} + ascender;
    FT_UInt previous = 0;
    const bool kerning = FT_HAS_KERNING(f.face);
    forEachCodePoint(utf8, [&](uint32_t cp) {
        if (cp == '\n') {
            penX = x, baseline += lineHeight, previous = 0;
            return;
        }
        // Stop walking once the pen is far beyond the image: nothing more can land on it.
        if (penX > img.width + int64_t{size} * 4 || baseline - ascender > img.height) return;
        const FT_UInt glyph = FT_Get_Char_Index(f.face, cp);
        if (kerning && previous && glyph) {
            FT_Vector k;
            if (FT_Get_Kerning(f.face, previous, glyph, FT_KERNING_DEFAULT, &k) == 0) penX += k.x >> 6;
        }
        previous = glyph;
        if (FT_Load_Glyph(f.face, glyph, FT_LOAD_RENDER) != 0) return;
        const FT_GlyphSlot g = f.face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int64_t left = penX + g->bitmap_left, top = baseline - g->bitmap_top;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned r = 0; r < bm.rows; ++r) {
                const int64_t py = top + r;
                if (py < y || py < 0 || py >= img.height) continue;
                const uint8_t* cov = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c) {
                    const int64_t px = left + c;
                    if (px < x || px < 0 || px >= img.width || cov[c] == 0) continue;
                    blend(img.pixel(static_cast<int32_t>(px), static_cast<int32_t>(py)), style.colour, cov[c], style.premultiplied);
                }
            }
        }
        penX += g->advance.x >> 6;
    });
    return true;
}

}  // namespace orv
