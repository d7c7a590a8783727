#include "imaging/image_ops.h"

#include "imaging/levels.h"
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

// One row per operation, grouped by family; an operation's kernel lives in its own file.
constexpr ImageOp kOps[] = {
    // name      family      script id  forms    run
    {"Levels", Tone, 0, kRgba32, levelsOp},
    {"Rotate", Distortion, 51, kRgba32, rotateOp},
};

}  // namespace

std::span<const ImageOp> imageOps() noexcept { return kOps; }

const ImageOp* findImageOp(std::string_view name) noexcept {
    for (const ImageOp& op : kOps)
        if (name == op.name) return &op;
    return nullptr;
}

const ImageOp* findScriptOp(int32_t scriptId) noexcept {
    if (scriptId == 0) return nullptr;
    for (const ImageOp& op : kOps)
        if (op.scriptId == scriptId) return &op;
    return nullptr;
}

bool runImageOp(const ImageOp& op, const View8& image, const OpValues& values) {
    if (!image.valid() || !takesForm(op.forms, image.bytesPerPixel)) return false;
    return op.run(image, values);
}

}  // namespace orv
