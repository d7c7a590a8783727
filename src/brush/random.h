// The engine's one pseudo-random sequence (the formula is in core/random.h). Dab variation,
// grit and the random byte arrays draw from it, so results repeat for a given seed and call
// sequence.
#pragma once
#include "core/random.h"

namespace orv {

using EngineRandom = RandomSequence;

}  // namespace orv
