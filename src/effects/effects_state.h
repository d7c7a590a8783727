// The effect subsystem's own state. The work buffers it operates on are page planes.
#pragma once
#include <cstdint>

namespace orv {

struct EffectsState {};

}  // namespace orv
