// Text on the current layer and the process-wide font description it uses.
#pragma once
#include <cstdint>

#include "core/last_error.h"
#include "core/page.h"
#include "core/pixel_views.h"

namespace orv {

// The font description: the 60-byte record hosts know (height, width, escapement,
// orientation, weight, then italic, underline, strike-out, character set, output, clip and
// quality precision, pitch and family bytes, and a 32-byte face name). A height below 0 is
// the character height in pixels, above 0 the cell height; 0 asks for the default size.
struct FontRecord {
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(FontRecord) == 60);

struct TextState {
    FontRecord font;  // all zero until a font is chosen
};

// "Font Err: CFERR_NOFONTS": the system offers no usable font.
inline constexpr const char kNoFonts[] = "Font Err: CFERR_NOFONTS";

// Chooses the font the environment variable ORV_FONT names (a font-configuration pattern
// such as "DejaVu Serif:bold:size=32"), or the configured default when it is unset or
// empty, and fills the record from the face found (an unknown family falls back as the
// configuration does). Returns 1. When no font is found the record is cleared, the default
// is tried once more, and 0 is returned (with kNoFonts noted) if that fails too.
int32_t chooseFont(TextState& t, StepReport& report);

// Draws UTF-8 text in colour (r, g, b) into source32 (refreshed from the current layer
// first) from (x, y) to the page's edge in the chosen font, then loads source32 into the
// current layer with selection weighting. With premultiply set, transparent pixels turn
// black and the drawing happens on premultiplied colour. Nothing happens without source32;
// empty text or a font that cannot be opened loads the unchanged copy.
struct TextParams {
    Color8 colour;
    int32_t x, y;
    const char* text;
    bool premultiply;
};
void drawTextOnLayer(Page& page, const TextState& t, const TextParams& p);

}  // namespace orv
