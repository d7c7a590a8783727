// The Lua filter run and its buffer modes (flush, merge, single_buffer).
#include "script/lua_filter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "composite/merge.h"
#include "core/error_texts.h"
#include "core/page.h"
#include "core/pixel_transfer.h"
#include "mask/selection_apply.h"
#include "platform/escape_key.h"
#include "platform/message_box.h"
#include "script/lua_run.h"
#include "script/lua_safety.h"
#include "script/script_state.h"

namespace orv {
namespace {

// ---- Commits into the current layer ------------------------------------------------------

// destination32 into the current layer through the selection (a weighted load). The buffer
// holds one page, so a larger layer is loaded only where the page lies.
void loadDestination(LuaRun& r) noexcept {
    LayerRecord* l = r.page.currentLayerIfPresent();
    if (!l) return;
    const int32_t w = l->width < r.width ? l->width : r.width;
    const int32_t h = l->height < r.height ? l->height : r.height;
    loadRGBA32(r.page, l, {r.dst, r.width * 4, 0, 0, w, h, true});
}

size_t pageBytes(const LuaRun& r) noexcept { return static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4; }

// flush(): destination32 into the layer, then into source32, so reads in either mode see it.
int flush(lua_State* L) {
    LuaRun& r = runOf(L);
    loadDestination(r);
    std::memcpy(r.src, r.dst, pageBytes(r));
    return 0;
}

// merge(mode, opacity): destination32's alpha scaled by the selection and the texture, the
// buffer blended into the current layer (alpha kept when the layer locks it), and the layer
// read back into source32. The opacity is truncate(opacity x 255), held to 0..255.
int merge(lua_State* L) {
    LuaRun& r = runOf(L);
    const int32_t mode = truncSat(lua_tonumber(L, 1));
    int32_t opacity = truncSat(lua_tonumber(L, 2) * 255.0);
    opacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
    adjustByMaskAndTexture(r.page, r.dst, r.width, r.height);
    if (LayerRecord* l = r.page.currentLayerIfPresent()) {
        mergeBufferIntoLayer(r.page, r.dst, *l, mode, static_cast<uint32_t>(opacity), l->lockAlpha != 0);
        getRGBA32(r.page, l, r.src, r.width * 4);
    }
    return 0;
}

// single_buffer(on): on by Lua's truth (nil and false turn it off).
int singleBuffer(lua_State* L) {
    runOf(L).state.singleBuffer = lua_toboolean(L, 1) != 0;
    return 0;
}

constexpr LuaFunction kBufferFunctions[] = {{"flush", flush}, {"merge", merge}, {"single_buffer", singleBuffer}};

// ---- Globals ------------------------------------------------------------------------------

void setNumber(lua_State* L, const char* name, double v) {
    lua_pushnumber(L, v);
    lua_setglobal(L, name);
}

constexpr const char* kMergeNames[] = {
    "MERGE_NORMAL",    "MERGE_MULTIPLY",   "MERGE_SCREEN",     "MERGE_DARKEN",     "MERGE_LIGHTEN",
    "MERGE_DIFFERENCE", "MERGE_NEGATION",  "MERGE_EXCLUSIO",   "MERGE_OVERLAY",    "MERGE_HARD_LIGHT",
    "MERGE_SOFT_LIGHT", "MERGE_DODGE",     "MERGE_BURN",       "MERGE_REFLECT",    "MERGE_GLOW",
    "MERGE_ADD",       "MERGE_SUBTRACT",   "MERGE_TEXTURIZE",  "MERGE_TEXTURIZE2", "MERGE_TEXTURIZE3",
};

void setGlobals(lua_State* L, const LuaRun& r, const LuaFilterArgs& a) {
    setNumber(L, "width", r.width);
    setNumber(L, "height", r.height);
    setNumber(L, "bound_x0", 0);
    setNumber(L, "bound_y0", 0);
    setNumber(L, "bound_x1", r.width - 1);
    setNumber(L, "bound_y1", r.height - 1);
    char name[16];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "sliderVal%d", i + 1);
        setNumber(L, name, a.sliders[i] * 0.001);
    }
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "flagVal%d", i + 1);
        lua_pushboolean(L, (a.flags[i] & 0xFF) != 0);
        lua_setglobal(L, name);
    }
    setNumber(L, "styleVal1", static_cast<double>(a.style1) + 1);
    setNumber(L, "styleVal2", static_cast<double>(a.style2) + 1);
    for (int id = 0; id < 20; ++id) setNumber(L, kMergeNames[id], id);
}

// ---- Escape -------------------------------------------------------------------------------

// A script that polls is_escape takes a press itself. One that never polls is stopped by
// the count hook once a press has stayed untaken for kGraceTicks hook calls (about a million
// instructions); from then on every instruction raises the error again, so a pcall inside
// the script cannot swallow it.
constexpr int kHookInstructions = 1000;
constexpr int kGraceTicks = 1000;
int pendingTicks = 0;
bool stopping = false;

void escapeHook(lua_State* L, lua_Debug*) {
    if (!stopping) {
        if (!escapePending()) {
            pendingTicks = 0;
            return;
        }
        if (++pendingTicks < kGraceTicks) return;
        clearEscape();
        stopping = true;
        lua_sethook(L, escapeHook, LUA_MASKCOUNT, 1);  // the next instruction outside any pcall fails too
    }
    luaL_error(L, "stopped by Escape");
}

// ---- Loading ------------------------------------------------------------------------------

struct Setup {
    LuaRun* run;
    const LuaFilterArgs* args;
    bool untrusted;
};

// Everything from opening the libraries to the end of the script, under one protection: a
// failure anywhere (memory included) leaves its text on the stack for the caller.
int runProtected(lua_State* L) {
    const Setup& s = *static_cast<const Setup*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    luaL_openlibs(L);
    guardLibraries(L, s.untrusted);
    registerPixelFunctions(L, *s.run);
    registerAll(L, *s.run, kBufferFunctions);
    registerServiceFunctions(L, *s.run);
    registerRecorderFunctions(L, *s.run);
    registerDebugFunction(L, *s.run);
    setGlobals(L, *s.run, *s.args);

    const char* path = s.args->scriptPath;
    if (!path) {
        lua_pushliteral(L, "cannot open the script: no path given");
        return lua_error(L);
    }
    if (loadSourceFile(L, path) != 0) return lua_error(L);
    lua_sethook(L, escapeHook, LUA_MASKCOUNT, kHookInstructions);
    lua_call(L, 0, 1);
    return 0;
}

// The interpreter's error text, at most kMessageBytes - 1 characters of it.
std::string errorText(lua_State* L) {
    const char* t = lua_tostring(L, -1);
    std::string s = t ? t : "(error object is not a string)";
    if (s.size() >= static_cast<size_t>(kMessageBytes)) s.resize(kMessageBytes - 1);
    return s;
}

// Said after the error text of a run that went past its memory budget.
std::string budgetNote(size_t bytes) {
    return " (the filter's memory budget is " + std::to_string(bytes >> 20) + " MiB)";
}

bool running = false;  // a run is under way (a host's handler must not start another)

}  // namespace

bool LuaRun::buffersIntact() const noexcept {
    const size_t bytes = page.pixelCount() * 4;
    return page.pageWidth == width && page.pageHeight == height && page.work.src32.data() == src &&
           page.work.dst32.data() == dst && page.work.src32.size() >= bytes && page.work.dst32.size() >= bytes;
}

LuaRunResult runLuaFilter(Page& page, ScriptState& state, const ScriptEnv& env, const LuaFilterArgs& args) noexcept {
    const size_t bytes = page.pixelCount() * 4;
    if (!page.work.src32 || !page.work.dst32 || bytes == 0) return LuaRunResult::NoBuffers;
    if (page.work.src32.size() < bytes || page.work.dst32.size() < bytes) return LuaRunResult::NoBuffers;

    if (running) {
        showMessage("a Lua filter is already running", err::LuaScript);
        return LuaRunResult::Failed;
    }
    running = true;

    LuaRun run{page, state, env, page.work.src32.data(), page.work.dst32.data(), page.pageWidth, page.pageHeight, {}};
    std::memcpy(run.dst, run.src, bytes);
    state.singleBuffer = false;
    clearEscape();
    pendingTicks = 0;
    stopping = false;

    LuaRunResult result = LuaRunResult::Failed;
    std::string failure;
    try {
        run.paintPath = paintScriptPath(env.startDirectory);
    } catch (...) {
        failure = "not enough memory";
    }
    LuaBudget budget{state.limits.memoryBytes};
    lua_State* L = failure.empty() ? newBudgetedState(budget) : nullptr;
    if (L) {
        Setup setup{&run, &args, state.limits.untrusted};
        const int status = lua_cpcall(L, runProtected, &setup);
        // The script is over: what the engine does with the state now is not held to its
        // budget (reading the error text may allocate).
        budget.limit = SIZE_MAX;
        if (status == 0) {
            if (run.buffersIntact()) loadDestination(run);
            result = LuaRunResult::Finished;
        } else {
            try {
                failure = errorText(L);
                if (budget.exceeded) failure += budgetNote(state.limits.memoryBytes);
            } catch (...) {
                failure = "not enough memory";
            }
        }
    } else if (failure.empty()) {
        failure = "not enough memory";
    }
    if (result == LuaRunResult::Failed) showMessage(failure.c_str(), err::LuaScript);

    if (state.singleBuffer && run.buffersIntact()) std::memcpy(run.src, run.dst, bytes);
    closePaintScript(state.recorder, false);
    if (L) lua_close(L);
    clearEscape();
    running = false;
    return result;
}

}  // namespace orv
