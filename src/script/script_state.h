// Scripted filters: the state of a filter run and the paint-script recorder.
#pragma once
#include <cstddef>
#include <cstdint>

#include "script/paint_recorder.h"

namespace orv {

// What the host allows every filter run (see lua_safety.h); kept until changed.
struct LuaLimits {
    static constexpr size_t kDefaultMemoryBytes = size_t(1024) << 20;  // 1 GiB
    size_t memoryBytes = kDefaultMemoryBytes;  // what the interpreter may hold
    bool untrusted = false;                    // io, os.execute and the like removed
};

struct ScriptState {
    LuaLimits limits;
    bool singleBuffer = false;  // reads come from destination32 while set; off at each run's start
    PaintRecorder recorder;     // closed between runs
};

}  // namespace orv
