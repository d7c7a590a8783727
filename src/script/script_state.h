// Scripted filters: the state of a filter run and the paint-script recorder.
#pragma once
#include <cstdint>

#include "script/paint_recorder.h"

namespace orv {

struct ScriptState {
    bool singleBuffer = false;  // reads come from destination32 while set; off at each run's start
    PaintRecorder recorder;     // closed between runs
};

}  // namespace orv
