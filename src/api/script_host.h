// The Lua filter run with the engine's own colours, start directory and script state, as
// the exported entry point and the "Lua Filter" effect both use it.
#pragma once
#include "script/lua_filter.h"

namespace orv {

struct Page;

// Raises StepFailure("Lua Script Error") when the script could not be loaded or failed; the
// message has been shown by then.
void runEngineLuaFilter(Page& page, const LuaFilterArgs& args);

}  // namespace orv
