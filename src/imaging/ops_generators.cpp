// Registry rows of the generator, pattern and texture operations.
#include "imaging/op_families.h"

namespace orv {

// No rows yet: std::span of an empty family.
std::span<const ImageOp> generatorPatternTextureOps() noexcept { return {}; }

}  // namespace orv
