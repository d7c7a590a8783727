#include "api/engine_record.h"

#include "api/script_host.h"
#include "brush/image_brush.h"
#include "brush/page_buffers.h"
#include "effects/script_filter.h"
#include "undo/undo.h"

namespace orv {

namespace {

// The page-sized resources of the subsystems, in the order a new page makes them: the brush
// buffers, the image brush's sized pictures (dropped, made again for the new brush limit),
// the selection plane, the undo back buffers, then the page random arrays.
void registerPageResources(EngineState& e) {
    e.pageResources.add({"brush buffers",
                         [&e](Page& page, PageEvent ev, StepReport&) { allocateBrushBuffers(page, e.brush, ev); },
                         [&e](Page&) { releaseBrushBuffers(e.brush); }});
    e.pageResources.add({"image brush sizes",
                         [&e](Page&, PageEvent, StepReport&) { dropSizedImageBrush(e.imageBrush); },
                         [&e](Page&) { dropSizedImageBrush(e.imageBrush); }});
    e.pageResources.add({"selection",
                         [&e](Page& page, PageEvent, StepReport&) {
                             allocateSelectionPlane(page);
                             e.mask.maskStride = page.pageWidth * 2;
                             e.view.tracingMode = 0;
                         },
                         nullptr});
    e.pageResources.add({"undo history",
                         [&e](Page& page, PageEvent, StepReport&) { allocateUndoHistory(page, e.undo); },
                         [&e](Page& page) { releaseUndoHistory(page, e.undo); }});
    e.pageResources.add({"page random arrays",
                         [&e](Page& page, PageEvent, StepReport& report) {
                             makePageRandomArrays(page, e.brush, e.settings, report);
                         },
                         nullptr});
}

}  // namespace

EngineState& engine() noexcept {
    static EngineState& state = *[] {
        static EngineState s;
        registerPageResources(s);
        // The "Lua Filter" effect runs the script host with the engine's colours and state.
        setScriptFilterRunner([](Page& page, const char* path, const int32_t sliders[6], int32_t style1, int32_t style2,
                                 const int32_t flags[6]) {
            LuaFilterArgs a{path, {}, style1, style2, {}};
            for (int i = 0; i < 6; ++i) a.sliders[i] = sliders[i], a.flags[i] = flags[i];
            runEngineLuaFilter(page, a);
        });
        return &s;
    }();
    return state;
}

}  // namespace orv
