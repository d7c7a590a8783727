/*
 * Sizes every brush buffer from page.maxBrushSize, frees them again, and builds the random byte
 * arrays the brush draws from. allocateBrushBuffers zeroes the blend buffer only for a new page,
 * so a re-size keeps nothing promised about its contents. makePageRandomArrays builds each array
 * through tryStep under err::MakeRandArray.
 */
#include "brush/page_buffers.h"

#include "brush/pickup.h"
#include "brush/settings.h"
#include "core/error_texts.h"

namespace orv {

void allocateBrushBuffers(const PageGeometry& page, BrushState& brush, PageEvent event) {
    const long long b = page.maxBrushSize;
    // Each grit map is (B + 25) x (B + 25), larger than the brush square by 25 on each side.
    for (auto& g : brush.gritMaps) g.allocate(checkedSize(b + 25, b + 25));
    brush.shapeBuffer.allocate(checkedSize(b, b));
    // Four 16-bit channels per pixel, so a row holds B x 4 values; the pickup loaders step rows by
    // that stride.
    brush.blendBuffer.allocate(checkedSize(b, b, 4));
    brush.currentGrit = {};
    if (event == PageEvent::Create) clearBlendBuffer(page, brush);
}

void releaseBrushBuffers(BrushState& brush) noexcept {
    brush.blendBuffer.release();
    brush.paintLayer.pixels.release();
    brush.shapeBuffer.release();
    brush.shapeSourceImage.release();
    for (auto& g : brush.gritMaps) g.release();
}

void makePageRandomArrays(const PageGeometry& page, BrushState& brush, const EngineSettings& es, StepReport& report) {
    auto make = [&](RandomByteArray& a, int32_t modulus, uint32_t length) {
        tryStep(report, err::MakeRandArray, [&] { makeRandomByteArray(brush, es, a, modulus, length); });
    };
    make(brush.gritCellBytes, 255, kRandomArrayLength);
    make(brush.gritValueBytes, 254, kRandomArrayLength);
    const uint32_t pixelLength = pixelVaryLength(page);
    const BrushSettings& b = brush.settings;
    // Rebuilt only while the variation is switched on and the array is shorter than the page
    // needs; a long enough array is kept as it is.
    if (b.pixelColorVary > 0 && brush.pixelColorVaryBytes.length < pixelLength)
        make(brush.pixelColorVaryBytes, kColorVaryModulus, pixelLength);
    if (b.pixelLumVary > 0 && brush.pixelLumVaryBytes.length < pixelLength)
        make(brush.pixelLumVaryBytes, kLumVaryModulus, pixelLength);
}

}  // namespace orv
