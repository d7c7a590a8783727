// Display rendering entry point.
#include "composite/render.h"
#include "api/guard.h"

using namespace orv;

namespace {
// The selection overlay as the mask settings ask for it: shown while displayed and active.
SelectionOverlay selectionOverlay(const MaskState& m, const Page& page) noexcept {
    SelectionOverlay o;
    o.shown = m.maskDisplayed && page.maskActive;
    for (int c = 0; c < 3; ++c) o.colour1[c] = m.maskOverlayColor1[c], o.colour2[c] = m.maskOverlayColor2[c];
    o.mode = m.maskOverlayMode;
    return o;
}
}  // namespace

extern "C" {

ORV_API void ORV_CALL ORV_Render(void* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width, int32_t height) {
    guarded(nullptr, [&] {
        render(engine().page, engine().view, &engine().brush.paintLayer, selectionOverlay(engine().mask, engine().page),
               {static_cast<uint8_t*>(dst), dstStride, x, y, width, height});
    });
}

}  // extern "C"
