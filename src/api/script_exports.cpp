// Lua filter entry points: run a script over the work buffers, and the platform pieces a
// host connects to its own window system (messages and the Escape key).
#include "api/guard.h"
#include "api/script_host.h"
#include "platform/escape_key.h"
#include "platform/message_box.h"
#include "script/lua_filter.h"

using namespace orv;

namespace orv {

void runEngineLuaFilter(Page& page, const LuaFilterArgs& args) {
    // Builds the script's view of the engine: the current RGB colour, the colour banks, and the
    // start directory.
    EngineState& e = engine();
    ScriptEnv env;
    const BrushSettings& b = e.brush.settings;
    for (int c = 0; c < 3; ++c) {
        env.currentColor[c] = b.currentColor[c];
        // The settings store the banks channel by channel, four entries per channel, and the
        // script gets them per bank: bank k of channel c is at c * 4 + k, so bank 2's green (c =
        // 1) comes from index 6.
        for (int k = 0; k < 4; ++k) env.colorBanks[k][c] = b.colorBanks[c * 4 + k];
    }
    env.startDirectory = e.settings.startDirectory;
    // A failed run becomes a StepFailure with the Lua error text, which reaches the guarded
    // caller; a script run that does not fail returns normally.
    if (runLuaFilter(page, e.script, env, args) == LuaRunResult::Failed) throw StepFailure(err::LuaScript);
}

}  // namespace orv

extern "C" {

ORV_API void ORV_CALL ORV_LuaFilterRun(const char* scriptPath, int32_t slider1, int32_t slider2, int32_t slider3,
                                       int32_t slider4, int32_t slider5, int32_t slider6, int32_t style1, int32_t style2,
                                       int32_t flag1, int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5,
                                       int32_t flag6) {
    guarded(err::LuaScript, [&] {
        // The fifteen integers are grouped into six sliders, two styles and six flags, in
        // parameter order.
        LuaFilterArgs a{scriptPath, {slider1, slider2, slider3, slider4, slider5, slider6}, style1, style2,
                        {flag1, flag2, flag3, flag4, flag5, flag6}};
        runEngineLuaFilter(engine().page, a);
    });
}
ORV_API void ORV_CALL ORV_SetLuaMemoryMB(int32_t megabytes) {
    guarded(nullptr, [&] { setLuaMemoryLimit(engine().script, megabytes); });
}
ORV_API void ORV_CALL ORV_SetLuaUntrusted(int32_t on) {
    // Any nonzero value turns the setting on.
    guarded(nullptr, [&] { setLuaUntrusted(engine().script, on != 0); });
}
ORV_API void ORV_CALL ORV_SetMessageHandler(ORV_MessageHandler handler) {
    guarded(nullptr, [&] { setMessageHandler(handler); });
}
ORV_API const char* ORV_CALL ORV_GetLastMessage(void) {
    // Falls back on an empty string rather than null, unlike ORV_GetLastError.
    return guarded(nullptr, "", [&] { return lastMessageText(); });
}
ORV_API const char* ORV_CALL ORV_GetLastMessageCaption(void) {
    return guarded(nullptr, "", [&] { return lastMessageCaption(); });
}
ORV_API void ORV_CALL ORV_RequestEscape(void) {
    guarded(nullptr, [&] { requestEscape(); });
}

}  // extern "C"
