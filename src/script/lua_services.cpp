// The service functions of a Lua filter: messages, the Escape key, 32-bit bit arithmetic,
// the progress stub and the debug output. None raises a Lua error.
extern "C" {
#include <lauxlib.h>
}

#include "platform/escape_key.h"
#include "platform/message_box.h"
#include "script/lua_run.h"

namespace orv {
namespace {

int progress(lua_State*) { return 0; }

// Text and caption converted by Lua's rules; a missing caption gives the default caption
// and a text that is neither a string nor a number shows as empty.
int messageBox(lua_State* L) {
    const char* text = lua_tostring(L, 1);
    const char* caption = lua_tostring(L, 2);
    showMessage(text ? text : "", caption);
    if (!runOf(L).buffersIntact()) return luaL_error(L, "the page or its work buffers changed while a message was shown");
    return 0;
}

// 1 when Escape was pressed since the previous query, else 0.
int isEscape(lua_State* L) {
    lua_pushnumber(L, takeEscape() ? 1 : 0);
    return 1;
}

inline int32_t bitArg(lua_State* L, int i) noexcept { return truncWrap32(lua_tonumber(L, i)); }
inline int pushInt(lua_State* L, int32_t v) noexcept {
    lua_pushnumber(L, v);
    return 1;
}
int bitNot(lua_State* L) { return pushInt(L, ~bitArg(L, 1)); }
int bitAnd(lua_State* L) { return pushInt(L, bitArg(L, 1) & bitArg(L, 2)); }
int bitOr(lua_State* L) { return pushInt(L, bitArg(L, 1) | bitArg(L, 2)); }
int bitXor(lua_State* L) { return pushInt(L, bitArg(L, 1) ^ bitArg(L, 2)); }
// Arithmetic shift right (the sign bit copied in) by n modulo 32.
int bitShiftRight(lua_State* L) { return pushInt(L, bitArg(L, 1) >> (bitArg(L, 2) & 31)); }
// Shift left by n modulo 32; bits past bit 31 are lost and the result reads as signed.
int bitShiftLeft(lua_State* L) {
    return pushInt(L, static_cast<int32_t>(static_cast<uint32_t>(bitArg(L, 1)) << (bitArg(L, 2) & 31)));
}

int outputDebugString(lua_State* L) {
    const char* text = lua_tostring(L, 1);
    debugOutput(text ? text : "");
    return 0;
}

constexpr LuaFunction kServices[] = {
    {"progress", progress}, {"message_box", messageBox}, {"is_escape", isEscape},
    {"bit_not", bitNot},     {"bit_and", bitAnd},         {"bit_or", bitOr},
    {"bit_xor", bitXor},     {"bit_shfr", bitShiftRight}, {"bit_shfl", bitShiftLeft},
};
constexpr LuaFunction kDebug[] = {{"output_debug_string", outputDebugString}};

}  // namespace

void registerServiceFunctions(lua_State* L, LuaRun& run) { registerAll(L, run, kServices); }
void registerDebugFunction(lua_State* L, LuaRun& run) { registerAll(L, run, kDebug); }

}  // namespace orv
