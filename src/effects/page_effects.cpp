/*
 * Runs effect steps straight on a page, outside a catalogue call, and holds the texture
 * displacement that the catalogue recipe shares. onPage checks the page, builds a run with an
 * empty catalogue row and a call carrying only the script path, hands that run to the steps, then
 * releases its scratch. displacementBumpSteps takes the grey of a tiled script image as a height
 * map and remaps source32 along its gradient.
 */
#include "effects/page_effects.h"

#include <algorithm>
#include <vector>

#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "imaging/relief.h"
#include "imaging/transform.h"

namespace orv {
namespace {

// The run of a direct call: no catalogue row, no sliders; the processor's own releases
// (scratch and the 24-bit pair) happen when it ends.
template <class F>
void onPage(Page& page, const char* scriptPath, const uint16_t currentColor[3], const F& steps) {
    const size_t pageBytes = page.pixelCount() * 4;
    // Returns quietly unless both 32-bit work buffers hold at least W x H x 4 bytes.
    if (!page.work.src32 || !page.work.dst32 || page.work.src32.size() < pageBytes || page.work.dst32.size() < pageBytes)
        return;
    if (!page.currentLayerIfPresent()) return;
    static constexpr EffectEntry kDirect{"", EffectFamily::ToneColourMask, EffectForm::Steps, nullptr, nullptr, false,
                                         kNoMerge, 0, 0};
    EffectCall call;
    call.scriptPath = scriptPath;
    call.derive();
    EffectRun run{page, call, kDirect, {}, {}};
    // A null currentColor makes the run's colour black.
    for (int i = 0; i < 3; ++i) run.currentColor[i] = currentColor ? currentColor[i] : 0;
    steps(run);
    run.releaseScratch();
}

}  // namespace

void photoPopOnPage(Page& page, int32_t contrast, double saturation, int32_t flag, const uint16_t currentColor[3]) {
    onPage(page, nullptr, currentColor, [&](EffectRun& run) { photoPopSteps(run, contrast, saturation, flag); });
}

void displacementBumpSteps(EffectRun& run, const char* path, double amount, uint32_t colour) {
    const int32_t W = run.W(), H = run.H();
    const size_t n = run.page.pixelCount();
    run.call.scriptPath = path;
    uint8_t* P = run.scratchBlock(5, n * 4);
    if (!P || !tileForm(run, P) || !run.S() || !run.D()) return;
    const std::vector<uint8_t> height = greyOfView(View8::packed(P, W, H, 4));
    const float a = static_cast<float>(amount);
    auto h = [&](int32_t x, int32_t y) {
        // Coordinates are clamped, so at x = 0 the left neighbour is column 0 itself and the edge
        // difference spans one pixel instead of two.
        return static_cast<double>(height[static_cast<size_t>(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)]);
    };
    const CoordMap map = CoordMap::build(W, H, [&](int32_t x, int32_t y, double& sx, double& sy) {
        // Example: amount 51, right height 200, left 100 gives an x offset of 51 x 100 / 255 = 20
        // pixels.
        sx += a * (h(x + 1, y) - h(x - 1, y)) / 255.0;
        sy += a * (h(x, y + 1) - h(x, y - 1)) / 255.0;
    });
    if (!map.xy) return;
    if (!remapImage(View8::packed(run.S(), W, H, 4), View8::packed(run.D(), W, H, 4), map, EdgeMode::Wrap, colour))
        return;
    // source32 came in premultiplied, so the result is turned back to straight colour before
    // loading.
    unpremultiplyPage(run, run.D());
    loadLayer32(run, run.D());
}

void displacementBumpOnPage(Page& page, const char* path, double amount, uint32_t colour) {
    onPage(page, path, nullptr, [&](EffectRun& run) { displacementBumpSteps(run, path, amount, colour); });
}

}  // namespace orv
