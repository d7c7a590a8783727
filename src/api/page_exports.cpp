// Page, view and error-text entry points.
#include <cstring>

#include "api/guard.h"
#include "core/page_lifecycle.h"
#include "platform/display_watch.h"

using namespace orv;

extern "C" {

ORV_API void ORV_CALL ORV_CreateImage(void* owner, int32_t w, int32_t h, int32_t b, int32_t r) {
    guarded(err::CreateImage, [&](StepReport& report) {
        EngineState& e = engine();
        // owner, w, h, b and r go to createImage as one aggregate, and the report is handed on so
        // createImage can record failures under the CreateImage error text.
        createImage(e.page, e.view, e.pageResources, {owner, w, h, b, r}, report);
    });
}
ORV_API void ORV_CALL ORV_NewSize(void* owner, int32_t w, int32_t h, int32_t b, int32_t r) {
    guarded(err::NewSize, [&](StepReport& report) {
        EngineState& e = engine();
        // Same packing as ORV_CreateImage, resizing the existing page instead of creating one.
        newSize(e.page, e.view, e.pageResources, {owner, w, h, b, r}, report);
    });
}
ORV_API void ORV_CALL ORV_DeleteImage(void) {
    guarded(err::DeleteImage, [&] { deleteImage(engine().page, engine().pageResources); });
}
ORV_API void ORV_CALL ORV_SetScale(int32_t scale, float zoom) {
    guarded(nullptr, [&] {
        // Only stores the values; nothing is redrawn here, and the view fields are read by the
        // next ORV_Render call.
        engine().view.viewScale = scale;
        engine().view.viewZoom = zoom;
    });
}
ORV_API void ORV_CALL ORV_SetOffset(int32_t x, int32_t y) {
    guarded(nullptr, [&] {
        engine().view.viewOffsetX = x;
        engine().view.viewOffsetY = y;
    });
}
ORV_API void ORV_CALL ORV_SetViewSize(int32_t w, int32_t h) {
    guarded(nullptr, [&] {
        engine().view.viewWidth = w;
        engine().view.viewHeight = h;
    });
}
ORV_API void ORV_CALL ORV_SetTracingMode(uint8_t on) {
    guarded(nullptr, [&] { engine().view.tracingMode = on; });
}
ORV_API void ORV_CALL ORV_SetStartDir(const char* path) {
    guarded(nullptr, [&] {
        // A null path or one that does not fit with its terminator is ignored and the old
        // directory kept; a buffer of N bytes accepts at most N-1 characters.
        if (path && std::strlen(path) < sizeof(engine().settings.startDirectory))
            std::strcpy(engine().settings.startDirectory, path);
    });
}
ORV_API void ORV_CALL ORV_SetRandomSeed(uint32_t seed) {
    guarded(nullptr, [&] {
        // The seed is both stored in settings and used to reseed the brush's random generator, so
        // brush randomness repeats for the same seed.
        engine().settings.randomSeed = seed;
        engine().brush.random.seed(seed);
    });
}
// Both grid setters accept their argument and do nothing, not even through guarded.
ORV_API void ORV_CALL ORV_SetGrid(int32_t) {}
ORV_API void ORV_CALL ORV_SetGridSpacing(int32_t) {}
ORV_API void ORV_CALL ORV_SetLastError(const char* text) {
    guarded(nullptr, [&] { setLastErrorFromHost(text); });
}
ORV_API const char* ORV_CALL ORV_GetLastError(void) {
    // The returned pointer refers to text held in the engine's lastError, not to a copy.
    return guarded(nullptr, static_cast<const char*>(nullptr), [&] { return engine().lastError.text; });
}
ORV_API int32_t ORV_CALL ORV_IsDisplayChanged(void) {
    return guarded(nullptr, int32_t{}, [&] {
        // watchDisplay runs before takeDisplayChanged, so a change it detects is reported by this
        // same call.
        watchDisplay();
        return takeDisplayChanged() ? 1 : 0;
    });
}

}  // extern "C"
