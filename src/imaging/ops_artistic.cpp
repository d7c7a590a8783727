// Registry rows of the artistic, edge and relief operations.
#include "imaging/op_families.h"

namespace orv {

// No rows yet: std::span of an empty family.
std::span<const ImageOp> artisticEdgeReliefOps() noexcept { return {}; }

}  // namespace orv
