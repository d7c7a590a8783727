// Registry rows of the blur, sharpen and noise operations.
#include "imaging/op_families.h"

namespace orv {

// No rows yet: std::span of an empty family.
std::span<const ImageOp> blurSharpenNoiseOps() noexcept { return {}; }

}  // namespace orv
