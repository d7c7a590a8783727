#include "brush/page_buffers.h"

#include <algorithm>

#include "brush/settings.h"
#include "api/engine_record.h"
#include "core/error_texts.h"

namespace orv {

void allocateBrushBuffers(EngineState& s) {
    const long long b = s.page.maxBrushSize;
    for (auto& g : s.brush.gritMaps) g.allocate(checkedSize(b + 25, b + 25));
    s.brush.shapeBuffer.allocate(checkedSize(b, b));
    s.brush.blendBuffer.allocate(checkedSize(b, b, 4));
    s.brush.currentGrit = {};
}

void releaseBrushBuffers(EngineState& s) {
    s.brush.blendBuffer.release();
    s.brush.paintLayer.pixels.release();
    s.brush.shapeBuffer.release();
    s.brush.shapeSourceImage.release();
    for (auto& g : s.brush.gritMaps) g.release();
}

void makePageRandomArrays(EngineState& s, StepReport& report) {
    auto make = [&](RandomByteArray& a, int32_t modulus, uint32_t length) {
        tryStep(report, err::MakeRandArray, [&] { makeRandomByteArray(s, a, modulus, length); });
    };
    make(s.brush.gritCellBytes, 255, kRandomArrayLength);
    make(s.brush.gritValueBytes, 254, kRandomArrayLength);
    const uint32_t pixelLength = static_cast<uint32_t>(3 * std::max(0, s.page.maxBrushSize));
    const BrushSettings& b = s.brush.settings;
    if (b.pixelColorVary > 0 && s.brush.pixelColorVaryBytes.length < pixelLength)
        make(s.brush.pixelColorVaryBytes, 1000, pixelLength);
    if (b.pixelLumVary > 0 && s.brush.pixelLumVaryBytes.length < pixelLength)
        make(s.brush.pixelLumVaryBytes, 256, pixelLength);
}

}  // namespace orv
