/*
 * Builds the registry once by appending each family's rows in a fixed family order, then answers
 * name and script-id lookups with a linear scan that returns the first match. runImageOp checks
 * the view and its pixel form before calling the row's function.
 */
#include "imaging/image_ops.h"

#include <vector>

#include "imaging/op_families.h"

namespace orv {
namespace {

// The families in registry order.
const std::vector<ImageOp>& registry() {
    // A function-local static is initialised once, even with concurrent first callers, so every
    // span and pointer handed out stays valid.
    static const std::vector<ImageOp> all = [] {
        std::vector<ImageOp> ops;
        for (auto family : {toneColourOps, artisticEdgeReliefOps, blurSharpenNoiseOps, distortionOps,
                            generatorPatternTextureOps, geometryDrawingOps})
            for (const ImageOp& op : family()) ops.push_back(op);
        return ops;
    }();
    return all;
}

}  // namespace

std::span<const ImageOp> imageOps() noexcept { return registry(); }

const ImageOp* findImageOp(std::string_view name) noexcept {
    for (const ImageOp& op : registry())
        if (name == op.name) return &op;
    return nullptr;
}

const ImageOp* findScriptOp(int32_t scriptId) noexcept {
    // Rows not offered to scripts carry id 0, so without this check id 0 would find one of them.
    if (scriptId == 0) return nullptr;
    for (const ImageOp& op : registry())
        if (op.scriptId == scriptId) return &op;
    return nullptr;
}

bool runImageOp(const ImageOp& op, const View8& image, const OpValues& values) {
    if (!image.valid() || !takesForm(op.forms, image.bytesPerPixel)) return false;
    return op.run(image, values);
}

}  // namespace orv
