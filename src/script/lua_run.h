// Inside a Lua filter run: the context every engine function reaches through its first
// upvalue, and the argument readers they share. Internal to the script folder.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "script/script_state.h"

extern "C" {
#include <lua.h>
}

namespace orv {

struct Page;
struct ScriptEnv;

struct LuaRun {
    Page& page;
    ScriptState& state;
    const ScriptEnv& env;
    uint8_t* src;  // source32
    uint8_t* dst;  // destination32
    int32_t width, height;
    std::string paintPath;

    // False when the page or its work buffers are no longer those the run started with (a
    // host's message handler may change them while a message is up).
    bool buffersIntact() const noexcept;

    // Single-buffer mode reads the script's own writes.
    const uint8_t* readBuffer() const noexcept { return state.singleBuffer ? dst : src; }
};

// The run of the function being called (its first upvalue).
inline LuaRun& runOf(lua_State* L) noexcept { return *static_cast<LuaRun*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Argument i by Lua's number conversion: numbers as they are, numeric strings converted,
// anything else 0.
inline double numArg(lua_State* L, int i) noexcept { return lua_tonumber(L, i); }

// truncate(v) toward zero as a 32-bit integer; values an integer cannot hold saturate and
// NaN gives 0.
inline int32_t truncSat(double v) noexcept {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// truncate(v) toward zero reduced to its low 32 bits, read as signed (2^32 + 5 gives 5,
// -1 gives -1). Infinities and NaN give 0.
inline int32_t truncWrap32(double v) noexcept {
    if (!std::isfinite(v)) return 0;
    double m = std::fmod(std::trunc(v), 4294967296.0);  // exact for every double
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Registers the engine's functions as globals, in the host's order, each with the run as
// its upvalue.
void registerPixelFunctions(lua_State* L, LuaRun& run);       // get_value .. get_color4
void registerBufferFunctions(lua_State* L, LuaRun& run);      // flush, merge, single_buffer
void registerServiceFunctions(lua_State* L, LuaRun& run);     // progress .. bit_shfl
void registerRecorderFunctions(lua_State* L, LuaRun& run);    // paint_open .. paint_filter
void registerDebugFunction(lua_State* L, LuaRun& run);        // output_debug_string

struct LuaFunction {
    const char* name;
    lua_CFunction fn;
};
template <size_t N>
void registerAll(lua_State* L, LuaRun& run, const LuaFunction (&fns)[N]) {
    for (const LuaFunction& f : fns) {
        lua_pushlightuserdata(L, &run);
        lua_pushcclosure(L, f.fn, 1);
        lua_setglobal(L, f.name);
    }
}

}  // namespace orv
