// The blend-mode ids a layer record carries (LayerRecord::blendMode). The names, kinds and
// formulas of the modes live with the compositor, in one table keyed by these ids.
#pragma once
#include <cstdint>

namespace orv {

enum BlendId : int32_t {
    kBlendNormal = 0, kBlendMultiply, kBlendScreen, kBlendDarken, kBlendLighten, kBlendDifference,
    kBlendNegation, kBlendExclusion, kBlendOverlay, kBlendHardLight, kBlendSoftLight, kBlendDodge,
    kBlendBurn, kBlendReflect, kBlendGlow, kBlendAdd, kBlendSubtract, kBlendTexturize, kBlendTexturize2,
    kBlendTexturize3, kBlendUnnamed20, kBlendAlphaFilter, kBlendAlphaBlackOutline, kBlendAlphaOutlineTint1,
    kBlendAlphaOutlineTint2, kBlendAlphaInvert, kBlendAlphaShader, kBlendAlphaShaderColor,
    kBlendAlphaShaderTexture2, kBlendAlphaHighlightTexture2, kBlendAlphaSmooth, kBlendAlphaSmoothLum,
    kBlendAlphaSmoothLum2, kBlendAlphaSmoothLum3, kBlendAlphaSmoothLum4, kBlendAlphaSmoothLum5,
    kBlendAlphaOverlayOutline, kBlendAlphaHighlight, kBlendLayerMask, kBlendLuminanceAlpha,
    kBlendLuminanceAlphaInvert,
    kBlendModeCount
};

}  // namespace orv
