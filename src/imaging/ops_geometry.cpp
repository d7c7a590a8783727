// Registry rows of the geometry and drawing operations.
#include "imaging/op_families.h"

namespace orv {

// No rows yet: std::span of an empty family.
std::span<const ImageOp> geometryDrawingOps() noexcept { return {}; }

}  // namespace orv
