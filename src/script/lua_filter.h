// The Lua filter host: runs a Lua 5.1 script once, top to bottom, over the page's work
// buffers. The script reads source32 (or destination32 in single-buffer mode), writes
// destination32, and at a successful end destination32 is loaded into the current layer
// through the selection. A fresh interpreter per run: nothing survives from one run to the
// next.
#pragma once
#include <cstdint>

namespace orv {

struct Page;
struct ScriptState;

// The host's filter settings: sliders in thousandths, 0-based styles, flags in the low byte.
struct LuaFilterArgs {
    const char* scriptPath = nullptr;
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
};

// What a script sees of the engine besides the page: the brush colour and the four colour
// banks (16-bit red, green, blue) and the start directory the recorder writes under.
struct ScriptEnv {
    uint16_t currentColor[3] = {};
    uint16_t colorBanks[4][3] = {};
    const char* startDirectory = "";
};

enum class LuaRunResult : uint8_t {
    NoBuffers,  // source32 or destination32 missing: nothing changed, nothing shown
    Finished,   // the script ran to its end; destination32 is in the layer
    Failed,     // not loaded or raised an error: shown captioned "Lua Script Error"
};

// The whole run. What flush and merge committed before a failure stays. In single-buffer
// mode destination32 is copied into source32 at the end, whatever the outcome; the
// recorder is left closed (an open recording stays unfinished).
LuaRunResult runLuaFilter(Page& page, ScriptState& state, const ScriptEnv& env, const LuaFilterArgs& args) noexcept;

// The memory a run's interpreter may hold, in MiB; 0 or less restores the default (1024).
void setLuaMemoryLimit(ScriptState& state, int32_t megabytes) noexcept;
// Untrusted mode: later runs get no io, os.execute, os.remove, os.rename, package.loadlib
// and the like (the list is in lua_safety.h).
void setLuaUntrusted(ScriptState& state, bool on) noexcept;

}  // namespace orv
