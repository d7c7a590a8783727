// Registry rows of the tone, colour, histogram, channel and mask operations.
#include "imaging/op_families.h"

#include "imaging/levels.h"

namespace orv {
namespace {

using enum OpFamily;

// Value 3: input low, 4: input high (bytes); 5: output low (byte), 6: output high (any
// integer: the output span is taken modulo 256); 7: channels, bit 0 red .. bit 3 alpha.
// The input table is applied, then the output table.
bool levelsOp(const View8& image, const OpValues& v) {
    const uint32_t channels = static_cast<uint32_t>(v.value(7, 0));
    applyLut(image, levelsInputTable(static_cast<uint8_t>(v.value(3, 0)), static_cast<uint8_t>(v.value(4, 255))),
             channels);
    applyLut(image, levelsOutputTable(static_cast<uint8_t>(v.value(5, 0)), v.value(6, 255)), channels);
    return true;
}

// name, family, script id (0: not offered to scripts), forms, run
constexpr ImageOp kRows[] = {
    {"Levels", Tone, 0, kRgba32, levelsOp},
};

}  // namespace

std::span<const ImageOp> toneColourOps() noexcept { return kRows; }

}  // namespace orv
