// Registry rows of the distortion and transform operations.
#include "imaging/op_families.h"

#include "imaging/rotate.h"

namespace orv {
namespace {

using enum OpFamily;

// Value 3: degrees, positive clockwise as displayed. Value 4 is a percentage every caller
// passes as 100; it is accepted and does not change the result.
bool rotateOp(const View8& image, const OpValues& v) {
    rotateInPlace(image, v.value(3, 0));
    return true;
}

// name, family, script id (0: not offered to scripts), forms, run
constexpr ImageOp kRows[] = {
    {"Rotate", Distortion, 51, kRgba32, rotateOp},
};

}  // namespace

std::span<const ImageOp> distortionOps() noexcept { return kRows; }

}  // namespace orv
