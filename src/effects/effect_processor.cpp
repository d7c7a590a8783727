#include "effects/effect_processor.h"

#include "core/error_texts.h"
#include "core/last_error.h"
#include "core/page.h"
#include "core/work_buffers.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"

namespace orv {

void startImaging(EffectsState& state) noexcept { state.imagingStarted = true; }
void endImaging(EffectsState& state) noexcept { state.imagingStarted = false; }

EffectCall makeEffectCall(const char* name, int32_t rawValue, const int32_t sliders[6], int32_t style1, int32_t style2,
                          const int32_t flags[6], int32_t red, int32_t green, int32_t blue, const char* scriptPath) noexcept {
    EffectCall c;
    c.name = name;
    c.rawValue = rawValue;
    for (int i = 0; i < 6; ++i) c.sliders[i] = sliders[i], c.flags[i] = flags[i];
    c.style1 = style1, c.style2 = style2;
    c.red = red, c.green = green, c.blue = blue;
    c.scriptPath = scriptPath;
    c.derive();
    return c;
}

void runEffectEntry(Page& page, const EffectCall& call, const EffectEntry* entry, const uint16_t currentColor[3],
                    StepReport& report) noexcept {
    if (entry && entry->recipe) {
        EffectRun run{page, call, *entry, {}, {}};
        for (int i = 0; i < 3; ++i) run.currentColor[i] = currentColor ? currentColor[i] : 0;
        tryStep(report, err::IPLImageProcess, [&] { entry->recipe(run); });
        run.releaseScratch();
    }
    freeSrcBuffer24(page);
    freeDstBuffer24(page);
}

int32_t processEffect(Page& page, const EffectCall& call, const uint16_t currentColor[3], StepReport& report) noexcept {
    const size_t pageBytes = page.pixelCount() * 4;
    if (!page.work.src32 || !page.work.dst32) return 0;
    // A pair that does not cover the page would be read past its end: treat it as missing.
    if (page.work.src32.size() < pageBytes || page.work.dst32.size() < pageBytes) return 0;
    // Without a current layer (a new page keeps the old number but no layer behind it) no
    // recipe may run: the number alone would point a recipe at whatever slot now holds it.
    if (!page.currentLayerIfPresent()) return 0;

    runEffectEntry(page, call, findEffect(call.name), currentColor, report);
    return 1;
}

}  // namespace orv
