// The effect subsystem's own state. The work buffers it operates on are page planes.
#pragma once
#include <cstdint>

namespace orv {

struct EffectsState {
    // Set by the start of the imaging layer, cleared by its end. The engine's own imaging
    // needs no start; effects run either way.
    bool imagingStarted = false;
};

}  // namespace orv
