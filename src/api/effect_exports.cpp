// Effect entry points: start and end the imaging layer, list the catalogue, and run one
// named effect on the current layer through the work buffers.
#include "api/guard.h"
#include "effects/catalogue.h"
#include "effects/catalogue_text.h"
#include "effects/effect_processor.h"
#include "effects/page_effects.h"

using namespace orv;

extern "C" {

// The integer argument is ignored.
ORV_API void ORV_CALL ORV_IPLInit(int32_t) {
    guarded(nullptr, [&] { startImaging(engine().effects); });
}
ORV_API void ORV_CALL ORV_IPLExit(void) {
    guarded(nullptr, [&] { endImaging(engine().effects); });
}
// Returns null for a negative index or one at or past the catalogue size. hasRecipe is optional,
// and when given it is set to whether that entry has a recipe.
ORV_API const char* ORV_CALL ORV_IPLEffectName(int32_t index, int32_t* hasRecipe) {
    return guarded(nullptr, static_cast<const char*>(nullptr), [&]() -> const char* {
        const auto cat = effectCatalogue();
        if (index < 0 || static_cast<size_t>(index) >= cat.size()) return nullptr;
        if (hasRecipe) *hasRecipe = cat[static_cast<size_t>(index)].recipe != nullptr;
        // The returned pointer is the entry's own name, not a copy.
        return cat[static_cast<size_t>(index)].name;
    });
}
ORV_API const char* ORV_CALL ORV_IPLEffectCatalogue(void) {
    // Hands out the character data of the string catalogueText returns; a failure returns null.
    return guarded(nullptr, static_cast<const char*>(nullptr), [&]() -> const char* { return catalogueText().c_str(); });
}
ORV_API int32_t ORV_CALL ORV_IPLImageProcess(int32_t, const char* effectName, int32_t rawValue, int32_t slider1,
                                             int32_t slider2, int32_t slider3, int32_t slider4, int32_t slider5,
                                             int32_t slider6, int32_t style1, int32_t style2, int32_t flag1, int32_t flag2,
                                             int32_t flag3, int32_t flag4, int32_t flag5, int32_t flag6, int32_t red,
                                             int32_t green, int32_t blue, const char* scriptPath) {
    // The fallback is 1, so a failure returns 1 and sets the IPLImageProcess text or the failing
    // step's text.
    return guarded(err::IPLImageProcess, int32_t{1}, [&](StepReport& report) {
        // The six sliders and six flags are gathered into arrays in argument order for
        // makeEffectCall.
        const int32_t sliders[6] = {slider1, slider2, slider3, slider4, slider5, slider6};
        const int32_t flags[6] = {flag1, flag2, flag3, flag4, flag5, flag6};
        EffectCall call =
            makeEffectCall(effectName, rawValue, sliders, style1, style2, flags, red, green, blue, scriptPath);
        // The effect draws its random numbers from the brush's random state, so it advances that
        // shared state.
        call.random = &engine().brush.random;
        // The current brush colour and the report go along with the call, and steps noted in the
        // report become the last-error text.
        return processEffect(engine().page, call, engine().brush.settings.currentColor, report);
    });
}

ORV_API void ORV_CALL ORV_IPLPhotoPop(int32_t contrast, double saturation, int32_t flag) {
    // Uses the current brush colour and reports nothing on failure.
    guarded(nullptr, [&] { photoPopOnPage(engine().page, contrast, saturation, flag, engine().brush.settings.currentColor); });
}
ORV_API void ORV_CALL ORV_IPLDisplacementBummp(const char* scriptPath, double amount, int32_t colour) {
    // The colour's bits are reinterpreted as unsigned, so -1 becomes 0xFFFFFFFF.
    guarded(err::IPLDisplacementBump,
            [&] { displacementBumpOnPage(engine().page, scriptPath, amount, static_cast<uint32_t>(colour)); });
}

}  // extern "C"
