/*
 * Picks a face through the platform font matcher into a FontRecord, then draws text in that face
 * into source32 and loads the result into the current layer. drawTextOnLayer builds its match
 * pattern from the record, so it relies on chooseFont having filled the record first.
 */
#include "geometry/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brush/alpha_ops.h"
#include "core/pixel_transfer.h"
#include "core/premultiply.h"
#include "core/work_buffers.h"
#include "imaging/text_draw.h"
#include "platform/fonts.h"

namespace orv {

namespace {

constexpr int32_t kDefaultPixelSize = 16;

void fillRecord(FontRecord& r, const FontMatch& m) {
    r = FontRecord{};
    // A negative height means the character height in pixels. A match with no usable size gets 16.
    r.height = -(m.pixelSize > 0 ? m.pixelSize : kDefaultPixelSize);
    r.weight = m.weight;
    r.italic = m.italic ? 1 : 0;
    r.quality = 4;  // anti-aliased
    // The record was zeroed and at most 31 bytes are copied, so the name always ends in a zero
    // byte.
    std::strncpy(r.faceName, m.family.c_str(), sizeof r.faceName - 1);
}

}  // namespace

int32_t chooseFont(TextState& t, StepReport& report) {
    // When ORV_FONT is unset the empty pattern asks for the configured default.
    const char* env = std::getenv("ORV_FONT");
    if (auto m = matchFont(env ? env : "")) {
        fillRecord(t.font, *m);
        return 1;
    }
    // Clearing first means a failed retry leaves an all-zero record.
    t.font = FontRecord{};
    if (auto m = matchFont("")) {
        fillRecord(t.font, *m);
        return 1;
    }
    report.fail(kNoFonts);
    return 0;
}

void drawTextOnLayer(Page& page, const TextState& t, const TextParams& p) {
    LayerRecord* layer = page.currentLayerIfPresent();
    if (!page.work.src32 || !layer) return;
    uint8_t* buf = updateSrcBuffer32(page);
    if (!buf) return;
    const int32_t W = page.pageWidth, H = page.pageHeight;
    const FontRecord& f = t.font;
    // strnlen reads at most 32 bytes, so a name that fills the whole field needs no terminator.
    const std::string family(f.faceName, strnlen(f.faceName, sizeof f.faceName));
    // Examples: -24 gives 24 and 0 gives 16. INT32_MIN is taken as 2000 because std::abs cannot
    // represent its magnitude. Every size is capped at 2000.
    const int32_t size = f.height == 0 ? kDefaultPixelSize : std::min(std::abs(f.height == INT32_MIN ? 2000 : f.height), 2000);
    const auto match = matchFont(fontPattern(family, f.weight, f.italic != 0, size));
    if (p.text && *p.text && match) {
        const View8 img = View8::packed(buf, W, H, 4);
        TextStyle style{match->file.c_str(), match->faceIndex, size, p.colour, p.premultiply};
        if (p.premultiply) {
            setColorAlphaRGBABuf(buf, W, H, 0, 0, 0);
            premultiplyRGBA32(buf, page.pixelCount());
            drawText(img, p.x, p.y, p.text, style);
            unpremultiplyRGBA32(buf, page.pixelCount());
        } else {
            drawText(img, p.x, p.y, p.text, style);
        }
    }
    // The layer is loaded even when nothing was drawn, as with empty text or no matching face.
    loadRGBA32(page, layer, {buf, W * 4, 0, 0, layer->width, layer->height, true});
}

}  // namespace orv
