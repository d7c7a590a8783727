// The per-pixel reference of the display render: every step as stated, one output pixel at
// a time, with the float accumulator kept in full after every step.
#include <cstddef>

#include "composite/blend_modes.h"
#include "composite/render.h"
#include "composite/render_pixel.h"

namespace orv {

namespace {

// Per-pixel state while the layers are stacked: accAlpha runs 0 to 1, fixed holds the exact 16-bit
// result until a floating-point blend happens, and blended records whether that happened.
struct Accumulator {
    float accAlpha = 0.0f;
    F4 acc = {0.0f, 0.0f, 0.0f, 0.0f};  // red, green, blue in units of 0xFF00
    Px fixed{};
    bool blended = false;
};

// Colour channels scaled so 0xFF00 maps to 1.0 (for example 0x7F80 gives 0.5); the fourth lane is
// 0, so alpha must be set separately.
F4 colourUnits(const Px& c) noexcept {
    return F4{c.r / 65280.0f, c.g / 65280.0f, c.b / 65280.0f, 0.0f};
}

}  // namespace

namespace {

// Stacks the plan's entries lowest first at offset py x pageStride + px x 4, the same offset into
// every entry's pixels.
Accumulator composite(const RenderPlan& p, int32_t px, int32_t py) {
    Accumulator A;
    const size_t at = static_cast<size_t>(py) * p.pageStride + static_cast<size_t>(px) * 4;
    const int last = p.count - 1;
    for (int k = 0; k < p.count; ++k) {
        const ListEntry& L = p.entries[k];
        const BlendModeRow& mode = blendRow(L.blendMode);
        Px c = readPx(L.pixels + at);
        const bool isBackground = k == 0 && p.background;
        if (isBackground) c.a = 0xFFFF;
        else if (c.a == 0 && mode.skipsClearSource) continue;
        if (L.maskPixels) c.a = applyLayerMask(c.a, L.maskPixels + at);
        // The background is forced opaque again after the layer mask, so a mask never thins it;
        // only its opacity can.
        if (isBackground) c.a = 0xFFFF;
        c.a = applyOpacity(c.a, L.opacity);
        if (mode.alphaOnly) mode.transform(c);
        const BlendModeRow& as = kBlendModes[static_cast<size_t>(blendsAs(mode, c.a))];

        // An empty accumulator takes the source as it is, unless the mode keeps empty pixels
        // empty. The float fields are skipped on the top entry, because blended stays false and
        // the output reads fixed.
        if (A.accAlpha == 0.0f) {
            if (as.emptyStaysEmpty) {
                A = Accumulator{};
            } else {
                if (k != last) {
                    A.acc = colourUnits(c);
                    A.accAlpha = c.a / 65535.0f;
                }
                A.fixed = c;
                A.blended = false;
            }
        } else if (c.a >= 0xFF00 && as.opaqueReplaces) {
            if (k != last) {
                A.acc = colourUnits(c);
                A.accAlpha = 1.0f;
            }
            A.fixed = {c.r, c.g, c.b, 0xFFFF};
            A.blended = false;
        } else {
            // The float blend: S and D are the colours premultiplied by their alphas.
            blend::In in;
            in.sa = c.a / 65535.0f;
            in.da = A.accAlpha;
            in.Sa = blend::splat(in.sa);
            in.Da = blend::splat(in.da);
            in.Sc = colourUnits(c);
            in.S = in.Sc * in.Sa;
            in.d = A.acc;
            in.D = A.acc * in.Da;
            in.L = blend::meanColour(c);
            blend::Formula f = as.formula;
            if (as.textureSource && L.paint && p.currentLayerNumber == k) f = blend::replaceWithSource;
            const blend::Result r = blend::finish(f(in));
            A.acc = r.Dc;
            A.accAlpha = r.Da;
            A.blended = true;
        }
    }
    return A;
}

}  // namespace

AccumulatorState compositeReferenceState(const RenderPlan& p, int32_t px, int32_t py) {
    const Accumulator A = composite(p, px, py);
    return {A.blended, A.fixed, {A.acc[0], A.acc[1], A.acc[2], A.accAlpha}};
}

Px compositeReference(const RenderPlan& p, int32_t px, int32_t py) {
    const Accumulator A = composite(p, px, py);
    if (!A.blended) return A.fixed;
    // Converts back by truncation: acc 0.5 gives 32640 and accAlpha 1.0 gives 65535.
    return {static_cast<uint32_t>(A.acc[0] * 65280.0), static_cast<uint32_t>(A.acc[1] * 65280.0),
            static_cast<uint32_t>(A.acc[2] * 65280.0), static_cast<uint32_t>(A.accAlpha * 65535.0)};
}

void renderReference(const RenderPlan& p) {
    for (int32_t j = 0; j < p.outRows; ++j) {
        const int32_t py = p.pageRowOf(j);
        uint8_t* row = p.dst + static_cast<ptrdiff_t>(j) * p.dstStride;
        for (int32_t i = 0; i < p.outCols; ++i) {
            // Magnified output columns share a page pixel: with scale 3, column 7 reads
            // pageCols[2].
            const int32_t px = p.mapping == ViewMapping::Magnify ? p.pageCols[i / p.scale] : p.pageCols[i];
            const Px c = compositeReference(p, px, py);
            const uint16_t* m = p.mask ? p.mask + static_cast<size_t>(p.maskRowOf(j)) * p.maskStride + px : nullptr;
            // Three bytes per output pixel.
            outputPixel(p, c, px, py, m, p.mapping == ViewMapping::OneToOne, row + static_cast<size_t>(i) * 3);
        }
    }
}

}  // namespace orv
