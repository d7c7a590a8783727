// The blend modes: one row per id 0..40 holding everything the compositor, the merge and
// the name lookup know of a mode (its exact name, kind, colour formula, the id it blends
// as, its alpha-only transform, its same-mode rule, and the flags the pixel loops test).
// The arithmetic itself is in blend_formulas.h. No other file tests a mode id: a loop asks
// the row.
#pragma once
#include <array>
#include <cstdint>

#include "composite/blend_formulas.h"
#include "core/blend_ids.h"

namespace orv {

enum class BlendKind : uint8_t {
    Blend,                // blends with its own formula
    BlendAsNormal,        // named, blends as Normal
    Texturize,            // onto an empty destination it leaves it empty
    TextureSource,        // the layer is the paper texture's source, not composited
    Unnamed,              // the unnamed id 20: Normal
    AlphaOnly,            // transforms the layer's colour and alpha, then blends as Normal
    AlphaThenTexturize2,  // transforms, then blends as Texturize2 (as Normal where alpha is 0)
    LayerMask,            // scales the alpha of the layer below; hides itself
};

// How a merge treats a source whose alpha-only mode equals the destination's.
enum class SameMode : uint8_t {
    None,           // not an alpha-only mode
    ReplaceNonZero, // a != 0: replace
    Replace1FFF,    // a >= 0x1FFF: replace, else a = 0
    Ramp,           // a < 0x1FFF: a = 0; below 0x23FF blend as Multiply; else replace
    Replace7F00,    // a > 0x7F00: replace, else a = 0
    Hide,           // a = 0
    Transform,      // apply the ordinary transform
};

struct BlendModeRow {
    int32_t id;
    const char* name;            // null for the unnamed id 20
    BlendKind kind;
    blend::Formula formula;      // the colour formula of this id when it blends as itself
    int32_t blendsAs;            // id whose formula and shortcuts apply after any transform
    blend::Transform transform;  // alpha-only transform, or null
    SameMode sameMode;

    // The flags the loops test, all following from the kind.
    bool skipsClearSource;    // a source pixel of alpha 0 (before mask and opacity) changes nothing
    bool alphaOnly;           // the transform and the same-mode rule apply
    bool clearBlendsAsNormal; // after the transform, an alpha of 0 blends as Normal
    bool textureSource;       // not composited as a layer; its paint layer over its own layer
                              // shows the paint colour
    bool masksLayerBelow;     // the layer-mask partner of the layer below it
    // Read on the id a pixel blends as:
    bool emptyStaysEmpty;     // onto a destination of alpha 0 the result is transparent black
    bool opaqueReplaces;      // a source alpha >= 0xFF00 replaces the destination outright
};

namespace blend_table_detail {

constexpr BlendModeRow row(int32_t id, const char* name, BlendKind kind, blend::Formula formula, int32_t blendsAs,
                           blend::Transform transform = nullptr, SameMode same = SameMode::None) {
    using enum BlendKind;
    const bool alphaOnly = kind == AlphaOnly || kind == AlphaThenTexturize2 || kind == LayerMask;
    return {id,
            name,
            kind,
            formula,
            blendsAs,
            transform,
            same,
            !alphaOnly,
            alphaOnly,
            kind == AlphaThenTexturize2,
            kind == TextureSource,
            kind == LayerMask,
            kind == Texturize || kind == TextureSource,
            id == kBlendNormal};
}

constexpr std::array<BlendModeRow, kBlendModeCount> makeTable() {
    using enum BlendKind;
    using enum SameMode;
    using namespace blend;
    return {{
        row(kBlendNormal, "Normal", Blend, normal, kBlendNormal),
        row(kBlendMultiply, "Multiply", Blend, multiply, kBlendMultiply),
        row(kBlendScreen, "Screen", Blend, screen, kBlendScreen),
        row(kBlendDarken, "Darken", Blend, darken, kBlendDarken),
        row(kBlendLighten, "Lighten", Blend, lighten, kBlendLighten),
        row(kBlendDifference, "Difference", Blend, difference, kBlendDifference),
        row(kBlendNegation, "Negation", Blend, negation, kBlendNegation),
        row(kBlendExclusion, "Exclusion", Blend, negation, kBlendExclusion),
        row(kBlendOverlay, "Overlay", Blend, overlay, kBlendOverlay),
        row(kBlendHardLight, "Hard Light", Blend, hardLight, kBlendHardLight),
        row(kBlendSoftLight, "Soft Light", Blend, softLight, kBlendSoftLight),
        row(kBlendDodge, "Dodge", Blend, dodge, kBlendDodge),
        row(kBlendBurn, "Burn", Blend, burn, kBlendBurn),
        row(kBlendReflect, "Reflect", BlendAsNormal, normal, kBlendNormal),
        row(kBlendGlow, "Glow", BlendAsNormal, normal, kBlendNormal),
        row(kBlendAdd, "Add", Blend, add, kBlendAdd),
        row(kBlendSubtract, "Subtract", Blend, subtract, kBlendSubtract),
        row(kBlendTexturize, "Texturize", Texturize, texturize, kBlendTexturize),
        row(kBlendTexturize2, "Texturize2", Texturize, texturize2, kBlendTexturize2),
        row(kBlendTexturize3, "Texturize3", TextureSource, keepDestination, kBlendTexturize3),
        row(kBlendUnnamed20, nullptr, Unnamed, normal, kBlendNormal),
        row(kBlendAlphaFilter, "Alpha Filter", AlphaOnly, normal, kBlendNormal, alphaFilter, ReplaceNonZero),
        row(kBlendAlphaBlackOutline, "Alpha Black Outline", AlphaOnly, normal, kBlendNormal, blackOutline, ReplaceNonZero),
        row(kBlendAlphaOutlineTint1, "Alpha Outline Tint 1", AlphaOnly, normal, kBlendNormal, outlineTint<0x2FFF>, ReplaceNonZero),
        row(kBlendAlphaOutlineTint2, "Alpha Outline Tint 2", AlphaOnly, normal, kBlendNormal, outlineTint<0x7FFF>, ReplaceNonZero),
        row(kBlendAlphaInvert, "Alpha Invert", AlphaOnly, normal, kBlendNormal, alphaInvert, ReplaceNonZero),
        row(kBlendAlphaShader, "Alpha Shader", AlphaOnly, normal, kBlendNormal, alphaShader, ReplaceNonZero),
        row(kBlendAlphaShaderColor, "Alpha Shader Color", AlphaOnly, normal, kBlendNormal, shaderColour, ReplaceNonZero),
        row(kBlendAlphaShaderTexture2, "Alpha Shader Texture2", AlphaThenTexturize2, normal, kBlendTexturize2, shaderColour,
            ReplaceNonZero),
        row(kBlendAlphaHighlightTexture2, "Alpha Highlight Texture2", AlphaThenTexturize2, normal, kBlendTexturize2,
            highlightTexture2, ReplaceNonZero),
        row(kBlendAlphaSmooth, "Alpha Smooth", AlphaOnly, normal, kBlendNormal, alphaSmooth, ReplaceNonZero),
        row(kBlendAlphaSmoothLum, "Alpha Smooth Lum", AlphaOnly, normal, kBlendNormal, smoothLum<0x7FFF, 32767, 32767, false>,
            Replace1FFF),
        row(kBlendAlphaSmoothLum2, "Alpha Smooth Lum2", AlphaOnly, normal, kBlendNormal, smoothLum<0x7FFF, 65535, 32767, false>,
            Replace1FFF),
        row(kBlendAlphaSmoothLum3, "Alpha Smooth Lum3", AlphaOnly, normal, kBlendNormal, smoothLum<0x8FFE, 30000, 28672, false>,
            Replace1FFF),
        row(kBlendAlphaSmoothLum4, "Alpha Smooth Lum4", AlphaOnly, normal, kBlendNormal, smoothLum<0x8FFE, 30000, 28672, true>, Ramp),
        row(kBlendAlphaSmoothLum5, "Alpha Smooth Lum5", AlphaOnly, normal, kBlendNormal, smoothLum<0x7FFF, 32767, 32767, true>, Ramp),
        row(kBlendAlphaOverlayOutline, "Alpha Overlay Outline", AlphaOnly, normal, kBlendNormal, blackOutline, ReplaceNonZero),
        row(kBlendAlphaHighlight, "Alpha Highlight", AlphaOnly, normal, kBlendNormal, alphaHighlight, Replace7F00),
        row(kBlendLayerMask, "Layer Mask", LayerMask, normal, kBlendNormal, layerMaskSelf, Hide),
        row(kBlendLuminanceAlpha, "Luminance Alpha", AlphaOnly, normal, kBlendNormal, luminanceAlpha, Transform),
        row(kBlendLuminanceAlphaInvert, "Luminance Alpha Invert", AlphaOnly, normal, kBlendNormal, luminanceAlphaInvert, Transform),
    }};
}

constexpr bool rowsMatchIds(const std::array<BlendModeRow, kBlendModeCount>& t) {
    for (int i = 0; i < kBlendModeCount; ++i) {
        const BlendModeRow& r = t[i];
        if (r.id != i || (r.sameMode != SameMode::None) != r.alphaOnly) return false;
    }
    return true;
}

}  // namespace blend_table_detail

inline constexpr std::array<BlendModeRow, kBlendModeCount> kBlendModes = blend_table_detail::makeTable();
static_assert(blend_table_detail::rowsMatchIds(kBlendModes), "row i has id i; alpha-only rows, and only they, carry a same-mode rule");

// The row of an id; an id outside 0..40 gets the Normal row, every flag included.
inline const BlendModeRow& blendRow(int32_t id) noexcept {
    return kBlendModes[(id >= 0 && id < kBlendModeCount) ? id : kBlendNormal];
}

// The id a pixel of mode id blends as once its alpha a is final: Reflect, Glow, id 20 and
// the alpha-only ids are Normal for every later test, the opaque shortcut included; the
// two "... Texture2" modes are Texturize2 while a is not 0 and Normal when it is.
inline int32_t blendsAs(const BlendModeRow& r, uint32_t a) noexcept { return (r.clearBlendsAsNormal && a == 0) ? kBlendNormal : r.blendsAs; }
inline int32_t blendsAs(int32_t id, uint32_t a) noexcept { return blendsAs(blendRow(id), a); }

// Exact, case-sensitive, whole-text match; an unknown or null name gives 0 ("Normal").
int32_t blendModeFromName(const char* name) noexcept;

// The name of an id, or null for id 20 and ids outside 0..40.
const char* blendModeName(int32_t id) noexcept;

}  // namespace orv
