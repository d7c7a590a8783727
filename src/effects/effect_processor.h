// The effect processor: runs the one catalogue recipe whose name matches a call, on the
// page's work buffers and current layer.
#pragma once
#include <cstdint>

#include "effects/effect_call.h"
#include "effects/effects_state.h"

namespace orv {

struct Page;
struct StepReport;

void startImaging(EffectsState& state) noexcept;
void endImaging(EffectsState& state) noexcept;

// The raw parameters of the host's call, in its order, turned into an EffectCall with pct
// and effectColor derived.
EffectCall makeEffectCall(const char* name, int32_t rawValue, const int32_t sliders[6], int32_t style1, int32_t style2,
                          const int32_t flags[6], int32_t red, int32_t green, int32_t blue, const char* scriptPath) noexcept;

// Returns 0, touching nothing, when source32 or destination32 is missing (or smaller than
// the page) or when there is no current layer holding pixels. Otherwise runs the recipe of the catalogue row named call.name (whole,
// case-sensitive; no row or a row without a recipe runs nothing), then releases the
// recipe's scratch blocks and source24 and destination24, and returns 1. A fault inside
// the recipe is noted in report as "IPLImageProc Excpt" and the releases still happen.
// currentColor is the brush colour (16-bit R, G, B) handed to built-in filters.
int32_t processEffect(Page& page, const EffectCall& call, const uint16_t currentColor[3], StepReport& report) noexcept;

struct EffectEntry;
// Steps 3 and 4 for one row: runs its recipe (if any) under the fault guard, then releases
// the scratch blocks and the 24-bit pair. The work buffers must cover the page.
void runEffectEntry(Page& page, const EffectCall& call, const EffectEntry* entry, const uint16_t currentColor[3],
                    StepReport& report) noexcept;

}  // namespace orv
