// The settings of every catalogue row, one list per recipe (rows sharing a recipe share its
// list). Read only by the catalogue table. Slider ranges are the sliders' 0..1000 unless a
// formula wants otherwise; the shown value is slider x scale + offset, so a twirl's
// t(pct1 x 7.2 - 360) shows as degrees with scale 0.72 and offset -360.
#pragma once
#include "effects/effect_settings.h"

namespace orv::settings {

using enum SettingSlot;
// Short alias for kNoNeutral, passed as the neutral argument wherever a setting has no neutral
// slider position; Colour and Seed always pass it.
inline constexpr int32_t none = kNoNeutral;

// A slider shown in per cent (tenths of the slider).
constexpr EffectSetting P(const char* id, SettingSlot slot, const char* label, int32_t neutral, int32_t showcase,
                          const char* description) {
    // Always range 0..1000 with scale 0.1 and offset 0, so slider 250 shows as 25 %; the last
    // field, where C keeps its choice string, stays null.
    return {id, slot, SettingKind::range, label, "%", 0.1, 0, 0, 1000, neutral, showcase, description, nullptr};
}
// A slider shown in unit as slider x scale + offset.
constexpr EffectSetting R(const char* id, SettingSlot slot, const char* label, const char* unit, double scale, double offset,
                          int32_t neutral, int32_t showcase, const char* description) {
    // Same 0..1000 range as P, but unit, scale and offset come from the caller; a negative scale,
    // as in kDustAndScratches, makes the shown value fall as the slider rises.
    return {id, slot, SettingKind::range, label, unit, scale, offset, 0, 1000, neutral, showcase, description, nullptr};
}
// A two-state setting: the range is only 0..1, so showcase must be 0 or 1.
constexpr EffectSetting F(const char* id, SettingSlot slot, const char* label, int32_t showcase, const char* description) {
    // Neutral is fixed at 0 here rather than taken from the caller; scale 1 and offset 0 make the
    // shown value the stored 0 or 1.
    return {id, slot, SettingKind::flag, label, "", 1, 0, 0, 1, 0, showcase, description, nullptr};
}
// The choice string is kept whole in the last field, and the neutral and showcase values are
// choice positions, not slider positions.
constexpr EffectSetting C(const char* id, SettingSlot slot, const char* label, const char* choices, int32_t neutral,
                          int32_t showcase, const char* description) {
    // The top of the range is choiceCount of the string minus one, so positions start at 0 and
    // kBasRelief's neutral 3 picks the fourth option, "none".
    return {id, slot, SettingKind::choice, label, "", 1, 0, 0, choiceCount(choices) - 1, neutral, showcase, description, choices};
}
// The 0..0xFFFFFF range covers 24 bits, room for three 8-bit channels in one int32; showcase is
// such a value, as 0x2878DC in kGenColour.
constexpr EffectSetting Colour(const char* label, int32_t showcase, const char* description) {
    // Id and slot are fixed, so every colour setting in these lists has the id "colour" and the
    // colour slot, and none has a neutral.
    return {"colour", colour, SettingKind::colour, label, "", 1, 0, 0, 0xFFFFFF, none, showcase, description, nullptr};
}
// A plain integer in the raw slot, range 0..32767 with showcase 1234; scale 1 makes the shown
// number the stored one.
constexpr EffectSetting Seed(const char* description) {
    // Kind is range, so a seed is edited like a slider, but without the 0..1000 limit of P and R.
    return {"seed", raw, SettingKind::range, "Seed", "", 1, 0, 0, 32767, none, 1234, description, nullptr};
}

// Settings of the built-in filters, shared by the effects that run one with all their
// settings and by recipes that pass a slider on.
inline constexpr const char* kHoldLight =
    "Smoothing where a pixel is lighter than the next along the passes: 100 % keeps the edge, 0 % smears it";
// Shared with kHoldLight by kCharcoal and kValueBlur, whose entries differ only in neutral: none
// in kCharcoal, 1000 in kValueBlur.
inline constexpr const char* kHoldDark =
    "Smoothing where a pixel is darker than the next along the passes: 100 % keeps the edge, 0 % smears it";

// ---- Artistic media -----------------------------------------------------------------------
inline constexpr EffectSetting kCharcoal[] = {
    P("hold_light", slider1, "Light edges kept", none, 200, kHoldLight),
    P("hold_dark", slider2, "Dark edges kept", none, 200, kHoldDark),
};
// kCrayon copies these three entries by index and kPointillism copies kCrayon, so editing or
// reordering them changes all three lists. Saturation showcase 700 shows 0.1 x 700 = 70 %.
inline constexpr EffectSetting kColorPencil[] = {
    C("relief", style1, "Relief direction", "left|above|above left|none", none, 0, "Which neighbour the paper relief compares each pixel with"),
    P("contrast", slider1, "Contrast", none, 500, "Hard contrast of the pencil strokes: 0 % gentle, 100 % black and white"),
    R("saturation", slider2, "Saturation", "%", 0.1, 0, 500, 700, "Colour strength: 50 % keeps it, 100 % triples it, below 33 % turns colours to their complements"),
};
// Offset 1 makes the depth run 1..256: showcase 400 shows 0.255 x 400 + 1 = 103.
inline constexpr EffectSetting kColorPencil2[] = {
    R("depth", slider1, "Relief depth", "", 0.255, 1, none, 400, "Depth of the embossed pencil lines"),
};
// The three copied entries keep their slots style1, slider1 and slider2, so the added edge setting
// takes slider3; its neutral 1000 is the top of the range.
inline constexpr EffectSetting kCrayon[] = {
    kColorPencil[0], kColorPencil[1], kColorPencil[2],
    P("hold", slider3, "Edges kept", 1000, 400, "Smoothing of the wax: 100 % keeps every edge, lower smears colours along the strokes"),
};
// Copies kCrayon in order and extends it with slider4 and flag1; dot strength showcase 400 shows
// 40 %.
inline constexpr EffectSetting kPointillism[] = {
    kCrayon[0], kCrayon[1], kCrayon[2], kCrayon[3],
    R("noise", slider4, "Dots", "%", 0.1, 0, 0, 400, "Strength of the scattered dots (noise spread in per cent of half the tonal range)"),
    F("grey_dots", flag1, "Grey dots", 0, "Dots of one grain for all channels instead of coloured ones"),
};
// Radius runs 2..12 px: showcase 300 shows 0.01 x 300 + 2 = 5 px. Levels run 0..255, showcase 200
// shows 51 classes.
inline constexpr EffectSetting kOilPaint[] = {
    R("radius", slider1, "Brush radius", "px", 0.01, 2, none, 300, "Radius of the brush each pixel is painted with"),
    R("levels", slider2, "Brightness classes", "", 0.255, 0, none, 200, "How many brightness classes the brush tells apart: fewer gives flatter strokes"),
    F("round", flag1, "Round brush", 0, "A round brush instead of a square one"),
    F("soft", flag2, "Soft strokes", 0, "Softer strokes: a class mixes with its two neighbours"),
};
// Density showcase 700 shows 70 %; the dot radius showcase 1 is choice position 1, the entry "1".
inline constexpr EffectSetting kStipple[] = {
    R("density", slider1, "Density", "%", 0.1, 0, none, 700, "How many dots the dark parts get"),
    C("ink", style1, "Ink", "black|colour", none, 0, "Black dots, or dots of the picture's colour"),
    C("dot_size", style2, "Dot radius", "0|1|2|3", none, 1, "Radius of each dot in pixels"),
};
// kWatercolorAndInk and kOutliner2 copy these three entries by index, so their slots slider1,
// slider2 and flag1 stay taken in those lists. Saturation neutral 500 shows 50 %.
inline constexpr EffectSetting kPhotoPop[] = {
    P("contrast", slider1, "Contrast", none, 300, "Hard contrast after sharpening: 0 % gentle, 100 % black and white"),
    R("saturation", slider2, "Saturation", "%", 0.1, 0, 500, 650, "Colour strength: 50 % keeps it, 100 % triples it"),
    F("extra_contrast", flag1, "Extra contrast", 0, "A first, full-strength contrast pass"),
};
// After the three copied kPhotoPop entries the new settings take the next free slots, flag2 and
// slider3.
inline constexpr EffectSetting kWatercolorAndInk[] = {
    kPhotoPop[0], kPhotoPop[1], kPhotoPop[2],
    F("coloured_ink", flag2, "Coloured ink", 0, "Hatching in the picture's colours instead of black"),
    P("softness", slider3, "Wash softness", 0, 500, "How far the washes spread from the ink lines"),
};
// Strength neutral 0 shows 0 %; showcase 800 shows 80 %.
inline constexpr EffectSetting kWatercolorTint[] = {
    P("strength", slider1, "Strength", 0, 800, "How much of the flattened, lightened washes is mixed in"),
    F("dark_edges", flag1, "Dark edges", 0, "Darkens the washes' edges"),
    F("grain", flag2, "Paper grain", 0, "Adds paper grain"),
};
// Cell size runs 8..58 px: showcase 300 shows 0.05 x 300 + 8 = 23 px. Crack width showcase 1 is
// position 1, the entry "2".
inline constexpr EffectSetting kCrackle[] = {
    C("width", style1, "Crack width", "1|2|3|4|5", none, 1, "Width of the cracks in pixels"),
    R("size", slider1, "Cell size", "px", 0.05, 8, none, 300, "Size of the crackle cells"),
    F("raised", flag1, "Raised tiles", 0, "Shades each cell toward its edges"),
};
// Showcase 1 is position 1 of the hatching choices, "cross-hatched"; density showcase 700 shows 70
// %.
inline constexpr EffectSetting kScribble[] = {
    C("hatching", style1, "Hatching", "diagonal|cross-hatched|horizontal|vertical", none, 1, "Direction of the pen lines"),
    F("coloured_ink", flag1, "Coloured ink", 0, "Ink of the picture's colour instead of black"),
    R("density", slider1, "Density", "%", 0.1, 0, none, 700, "How close the hatching lines lie"),
};
// Softness has no neutral while strength and brightening have neutral 0; combine showcase 0 is the
// first choice, "screen".
inline constexpr EffectSetting kGausy[] = {
    P("softness", slider1, "Softness", none, 500, "Width of the glow's blur"),
    P("strength", slider2, "Strength", 0, 600, "How much of the glow is mixed in"),
    P("glow", slider3, "Brightening", 0, 300, "Extra brightness of the glow"),
    C("combine", style1, "Combine", "screen|lighten|average", none, 0, "How the glow meets the picture"),
};
// With scale 0.05 the cell runs 0..50 px, reaching 1 px at slider 20; showcase 160 shows 8 px.
inline constexpr EffectSetting kHalftone[] = {
    R("cell", slider1, "Cell size", "px", 0.05, 0, none, 160, "Size of each halftone cell (1 below 20)"),
    F("coloured", flag1, "Coloured dots", 1, "Dots of each cell's colour instead of black"),
};
// Neutral 0 shows 0 px; slider 40 shows 2 px and showcase 100 shows 5 px.
inline constexpr EffectSetting kMosaic[] = {
    R("cell", slider1, "Tile size", "px", 0.05, 0, 0, 100, "Size of each mosaic tile (1, no change, below 40)"),
};
// Warp showcase 300 shows 30; period showcase 300 shows 3, so by the description the ridges lie 3
// + 3 = 6 pixels apart.
inline constexpr EffectSetting kFingerprint[] = {
    R("warp", slider1, "Warp", "", 0.1, 0, none, 300, "How far the picture bends the ridges"),
    R("period", slider2, "Ridge spacing", "", 0.01, 0, none, 300, "Spacing of the ridges (3 + this many pixels)"),
    F("invert", flag1, "Invert", 0, "Swaps ridges and valleys"),
};

// Uses the same choice string as kColorPencil's relief, but neutral 3 points at "none" where
// kColorPencil has no neutral.
inline constexpr EffectSetting kBasRelief[] = {
    P("relief", slider1, "Relief", 0, 500, "How far lightness and saturation move away from the neighbour's"),
    C("direction", style1, "Direction", "left|above|above left|none", 3, 0, "Which neighbour each pixel is compared with"),
};

// ---- Light, glow and shadow ---------------------------------------------------------------
inline constexpr EffectSetting kRadiant[] = {
    R("radius", slider1, "Glow radius", "px", 0.04, 0.6, none, 300, "Blur radius of the glow"),
    R("opacity", slider2, "Opacity", "%", 0.25 / 2.55, 0, 0, 800, "Strength of the overlaid glow"),
};
// Scale 0.2559 / 2.55 is about 0.10035, so the slider top shows about 100.35 % and showcase 600
// about 60.2 %.
inline constexpr EffectSetting kRadiant2[] = {
    R("opacity", slider1, "Opacity", "%", 0.2559 / 2.55, 0, 0, 600, "Strength of the glow texture"),
};
// One per-cent slider; showcase 500 shows 50 %.
inline constexpr EffectSetting kGlow[] = {
    P("softness", slider1, "Glow spread", none, 500, "How far the glow spreads from light parts"),
};
// Offsets run -100..100 of a page dimension and slider 500 shows 0: showcase 540 shows 0.2 x 540 -
// 100 = 8 %. Blur showcase 100 shows 0.04 x 100 + 0.6 = 4.6 px.
inline constexpr EffectSetting kDropShadow[] = {
    R("x", slider1, "Shadow x", "% of width", 0.2, -100, none, 540, "Horizontal shadow offset: 50 % (of the slider) none, ends one page width either way"),
    R("y", slider2, "Shadow y", "% of height", 0.2, -100, none, 540, "Vertical shadow offset: 50 % none, ends one page height either way"),
    R("blur", slider3, "Blur radius", "px", 0.04, 0.6, none, 100, "Softness of the shadow's edge"),
    R("opacity", slider4, "Opacity", "%", 0.2559 / 2.55, 0, 0, 800, "Darkness of the shadow"),
};

// ---- Edges and relief ---------------------------------------------------------------------
inline constexpr EffectSetting kEdge[] = {
    R("gain", slider1, "Gain", "", 0.2559, 0, none, 300, "Strength of the edges (64 is 1x)"),
    R("threshold", slider2, "Threshold", "levels", 0.1, 0, none, 100, "Edges weaker than this are dropped"),
    R("keep", slider3, "Picture kept", "%", 0.1, 0, 1000, 300, "How much of the original picture stays under the edges"),
};
// Each threshold has its own scale: high runs 0.2..0.5 and low 0..0.18, so low always shows below
// the lowest high. Showcase 300 shows smoothing 1.14, high 0.29 and low 0.054.
inline constexpr EffectSetting kEdge2[] = {
    R("smoothing", slider1, "Smoothing", "", 0.0018, 0.6, none, 300, "Blur before the edges are traced"),
    R("high", slider2, "High threshold", "", 0.0003, 0.2, none, 300, "Edges at least this strong start a line"),
    R("low", slider3, "Low threshold", "", 0.00018, 0, none, 300, "Edges at least this strong continue a line"),
};
// Opposite sense to kCharcoal's hold sliders: neutral 0 here keeps outlines, and the labels say
// smeared rather than kept.
inline constexpr EffectSetting kEdge3[] = {
    P("hold_light", slider1, "Light edges smeared", 0, 700, "Smoothing where a pixel is lighter than the next: 0 % keeps the outlines, 100 % smears them"),
    P("hold_dark", slider2, "Dark edges smeared", 0, 700, "Smoothing where a pixel is darker than the next: 0 % keeps the outlines, 100 % smears them"),
};
// Neutral 0; showcase 600 shows 60 %.
inline constexpr EffectSetting kOutliner1[] = {
    P("softness", slider1, "Line softness", 0, 600, "How far the outlines spread"),
};
// Copies kPhotoPop's three entries, then a softness defined like kOutliner1's but on slider3,
// since slider1 is taken.
inline constexpr EffectSetting kOutliner2[] = {
    kPhotoPop[0], kPhotoPop[1], kPhotoPop[2],
    P("softness", slider3, "Line softness", 0, 600, "How far the outlines spread"),
};
// Brightness runs -25..25 and neutral 500 shows 0: showcase 550 shows 2.5 half-levels. Softness
// showcase 100 shows 0.05 x 100 + 1 = 6 px.
inline constexpr EffectSetting kBump[] = {
    R("depth", slider1, "Depth", "", 0.2559, 1, none, 500, "Height of the relief"),
    R("softness", slider2, "Softness", "px", 0.05, 1, none, 100, "Blur radius that softens the relief (plus one)"),
    R("brightness", slider3, "Brightness", "half-levels", 0.05, -25, 500, 550, "Brightness offset of the lit picture"),
};
// Azimuth covers 0..360 and elevation 0..180: showcase 375 shows 135 degrees, showcase 250 shows
// 45 degrees. Depth neutral 0 shows 0.
inline constexpr EffectSetting kEmboss[] = {
    R("azimuth", slider1, "Light direction", "degrees", 0.36, 0, none, 375, "Direction the light comes from, counter-clockwise from the right"),
    R("elevation", slider2, "Light height", "degrees", 0.18, 0, none, 250, "Height of the light above the picture"),
    R("depth", slider3, "Depth", "", 0.05, 0, 0, 200, "Height of the relief"),
};
// Depth runs 1..256.9: showcase 300 shows 0.2559 x 300 + 1 = 77.77. The light sliders match
// kEmboss but sit in slider2 and slider3.
inline constexpr EffectSetting kEmboss2[] = {
    R("depth", slider1, "Depth", "", 0.2559, 1, none, 300, "Height of the relief"),
    R("azimuth", slider2, "Light direction", "degrees", 0.36, 0, none, 375, "Direction the light comes from"),
    R("elevation", slider3, "Light height", "degrees", 0.18, 0, none, 250, "Height of the light above the picture"),
    P("keep", slider4, "Colour kept", 1000, 300, "How much of the picture's colour stays in the grey relief"),
};
// Same depth and azimuth definitions as kEmboss2 in the same slots, without elevation or colour.
inline constexpr EffectSetting kEmboss3[] = {
    R("depth", slider1, "Depth", "", 0.2559, 1, none, 300, "Height of the relief lines"),
    R("azimuth", slider2, "Light direction", "degrees", 0.36, 0, none, 375, "Direction the light comes from"),
};
// Curve showcase 300 shows 76.77, a power of about 1 + 76.77 / 64 = 2.2 by the description; angle
// runs 0..500 degrees, showcase 270 shows 135.
inline constexpr EffectSetting kBevel[] = {
    R("width", slider1, "Width", "px", 0.1, 0, 0, 100, "Width of the bevel (with 'relative' on: per cent of half the shorter side)"),
    R("highlight", slider2, "Highlight", "", 0.2559, 0, 0, 700, "How far lit edges move toward white (0..255)"),
    R("shadow", slider3, "Shadow", "", 0.2559, 0, 0, 700, "How far shaded edges move toward black (0..255)"),
    R("curve", slider4, "Curve", "", 0.2559, 0, none, 300, "How fast the bevel falls off inward (power 1 + curve / 64)"),
    R("angle", slider6, "Light angle", "degrees", 0.5, 0, none, 270, "Direction of the light"),
    F("relative", flag1, "Relative width", 0, "Width in per cent of half the shorter page side"),
};

// ---- Blurs --------------------------------------------------------------------------------
inline constexpr EffectSetting kBlur[] = {
    R("radius", slider1, "Radius", "px", 0.1, 0, 0, 30, "Radius of the box each pixel is averaged over"),
};
// Radius runs 0..20 px: showcase 150 shows 3 px.
inline constexpr EffectSetting kBlurMore[] = {
    R("radius", slider1, "Radius", "px", 0.02, 0, none, 150, "Radius of the blur (at least 1)"),
    P("strength", slider2, "Strength", none, 500, "How much of the blur is mixed in over half"),
};
// Offset 0.6 keeps the radius at least 0.6 px; showcase 100 shows 4.6 px.
inline constexpr EffectSetting kGaussianBlur[] = {
    R("radius", slider1, "Radius", "px", 0.04, 0.6, none, 100, "Radius of the blur (with 'relative' on: per cent of a twentieth of the longer side)"),
    F("relative", flag1, "Relative radius", 0, "Radius scaled to the page: 100 % is 5 % of its longer side"),
};
// Angle runs -180..180: showcase 625 shows 0.36 x 625 - 180 = 45 degrees. Length showcase 300
// shows 6 px.
inline constexpr EffectSetting kMotionBlur[] = {
    R("angle", slider1, "Angle", "degrees", 0.36, -180, none, 625, "Direction of the motion"),
    R("length", slider2, "Length", "px", 0.02, 0, 0, 300, "Length of the streak"),
    P("density", slider3, "Samples", none, 500, "Extra samples along the streak (smoother, slower)"),
};
// Amount showcase 300 shows 6: degrees of spin or per cent of zoom, by the description.
inline constexpr EffectSetting kRadialBlur[] = {
    R("length", slider1, "Amount", "", 0.02, 0, 0, 300, "Length of the streak: degrees of spin, or per cent of zoom"),
    P("density", slider2, "Samples", none, 500, "Extra samples along the streak (smoother, slower)"),
};
// Radius runs 0..20 px; showcase 100 shows 2 px.
inline constexpr EffectSetting kSquareFilter[] = {
    R("radius", slider1, "Radius", "px", 0.02, 0, 0, 100, "Radius of the square each pixel looks at"),
};
// Threshold runs 0..25: showcase 700 shows 17.5; radius showcase 150 shows 3 px.
inline constexpr EffectSetting kSurfaceBlur[] = {
    R("radius", slider1, "Radius", "px", 0.02, 0, 0, 150, "Radius of the blur"),
    R("threshold", slider2, "Threshold", "", 0.025, 0, none, 700, "Differences up to about this are smoothed; edges beyond it kept (at least 0.1)"),
};
// Offset 1 makes the radius run 1..26 px; showcase 100 shows 3.5 px.
inline constexpr EffectSetting kMaxMin[] = {
    R("radius", slider1, "Radius", "px", 0.025, 1, none, 100, "Radius of the neighbourhood"),
};
// Blend sliders have neutral 1000 and sensitivity sliders neutral 0, so at their neutrals all four
// leave the picture unchanged by their descriptions.
inline constexpr EffectSetting kAntiAlias[] = {
    P("blend_light", slider1, "Lighter side kept", 1000, 300, "Weight kept on a step down in brightness: 100 % leaves it"),
    P("blend_dark", slider2, "Darker side kept", 1000, 300, "Weight kept on a step up in brightness: 100 % leaves it"),
    P("edge_light", slider3, "Step down sensitivity", 0, 900, "How small a step down counts as an edge: 0 % none, 100 % every step"),
    P("edge_dark", slider4, "Step up sensitivity", 0, 900, "How small a step up counts as an edge: 0 % none, 100 % every step"),
};
// Same ids, slots and descriptions as kCharcoal, but with neutral 1000 on both sliders.
inline constexpr EffectSetting kValueBlur[] = {
    P("hold_light", slider1, "Light edges kept", 1000, 200, kHoldLight),
    P("hold_dark", slider2, "Dark edges kept", 1000, 200, kHoldDark),
};
// All three sliders have neutral 0 and showcase 800, shown as 80 %.
inline constexpr EffectSetting kAdaptiveBlur[] = {
    P("sensitivity", slider1, "Edge sensitivity", 0, 800, "How small a step to a neighbour counts: 0 % none, 100 % every step"),
    P("darker", slider2, "Blend on a darker pixel", 0, 800, "How far a pixel darker than its neighbour moves to their mean"),
    P("lighter", slider3, "Blend on a lighter pixel", 0, 800, "How far a pixel lighter than its neighbour moves to their mean"),
};
// Neutral 1000 is the top of the range; showcase 50 shows 5 %.
inline constexpr EffectSetting kDetailBlur[] = {
    P("threshold", slider1, "Threshold", 1000, 50, "Pixels that stand out from their 3 x 3 surroundings by more than this become the local mean"),
};
// Strength showcase 1000 shows 100 %, halfway by the description; threshold showcase 200 shows 20
// %.
inline constexpr EffectSetting kNoiseReduction[] = {
    P("strength", slider1, "Strength", 0, 1000, "How far a neighbour moves toward the pixel (100 % halfway)"),
    P("threshold", slider2, "Threshold", 0, 200, "Only steps in brightness below this are smoothed"),
};
// Fills all six slider slots, a strength and threshold pair per channel, each with the ranges of
// kNoiseReduction.
inline constexpr EffectSetting kNoiseReductionRgb[] = {
    P("red_strength", slider1, "Red strength", 0, 1000, "How far a neighbour's red moves toward the pixel's (100 % halfway)"),
    P("red_threshold", slider2, "Red threshold", 0, 200, "Only red steps below this are smoothed"),
    P("green_strength", slider3, "Green strength", 0, 1000, "The same for green"),
    P("green_threshold", slider4, "Green threshold", 0, 200, "Only green steps below this are smoothed"),
    P("blue_strength", slider5, "Blue strength", 0, 1000, "The same for blue"),
    P("blue_threshold", slider6, "Blue threshold", 0, 200, "Only blue steps below this are smoothed"),
};

// ---- Cleaning, sharpening and noise -------------------------------------------------------
inline constexpr EffectSetting kDeinterlace[] = {
    F("odd", flag1, "Rebuild odd rows", 0, "Rebuild the odd rows (copies of the row above) instead of interpolating the even ones"),
};
// The threshold's negative scale reverses it: slider 0 shows 255 and slider 1000 about -0.9, so
// showcase 800 shows 255 - 0.2559 x 800 = 50.28 levels. Radius showcase 30 shows 3 px.
inline constexpr EffectSetting kDustAndScratches[] = {
    R("radius", slider1, "Radius", "px", 0.1, 0, none, 30, "Radius of the median each speck is compared with (2 below 20)"),
    R("threshold", slider2, "Threshold", "levels", -0.2559, 255, none, 800, "Specks differing from the median by more than this are cleaned"),
    P("amount", slider3, "Amount", 0, 1000, "How far a speck moves toward the median"),
};
// Showcase 800 shows 80, a factor of 80 / 25 = 3.2 in the description's formula.
inline constexpr EffectSetting kSharpen[] = {
    R("strength", slider1, "Strength", "", 0.1, 0, 0, 800, "v + strength / 25 x (v - the 3 x 3 mean)"),
};
// Radius showcase 200 shows 2 px; strength showcase 600 shows 60 %.
inline constexpr EffectSetting kSharpenMore[] = {
    R("radius", slider1, "Radius", "px", 0.01, 0, none, 200, "Radius of the mean the picture is sharpened against (at least 1)"),
    P("strength", slider2, "Strength", none, 600, "Sharpening: v + (1 + 3 x strength)(v - mean)"),
};
inline constexpr EffectSetting kUnsharpMask[] = {
    R("amount", slider1, "Amount", "%", 0.2559, 0, 0, 600, "How much of the difference from the blur is added"),
    R("radius", slider2, "Radius", "", 0.001, 0, none, 300, "Blur width 0..1 (sigma 0.5 + 9.5 x radius pixels)"),
    R("threshold", slider3, "Threshold", "levels", 0.004, 0.2, none, 0, "Differences below this are left"),
    R("passes", slider4, "Passes", "", 0.01, 0, none, 0, "How many times it runs (at least 1)"),
};
// Amount showcase 250 shows 25 %; the grey flag is off in the showcase.
inline constexpr EffectSetting kNoise[] = {
    R("amount", slider1, "Amount", "%", 0.1, 0, 0, 250, "Spread of the noise in per cent of half the tonal range"),
    F("grey", flag1, "Grey grain", 0, "One grain for all channels instead of coloured noise"),
};

// ---- Tone ---------------------------------------------------------------------------------
inline constexpr EffectSetting kBrightnessContrast[] = {
    R("brightness", slider1, "Brightness", "", 0.002, -1, 500, 600, "-1 black .. 0 none .. 1 white"),
    R("contrast", slider2, "Contrast", "", 0.002, -1, 500, 700, "-1 flat grey .. 0 none .. 1 a threshold at the middle"),
};
// The levels run 0..255.9 with scale 0.2559: showcase 150 shows 38.4 and 900 shows 230.3. The
// channel flags start with red, green and blue on and alpha off.
inline constexpr EffectSetting kLevels[] = {
    R("in_low", slider1, "Input black", "levels", 0.2559, 0, 0, 150, "Input level that becomes black"),
    R("in_high", slider2, "Input white", "levels", 0.2559, 0, none, 900, "Input level that becomes white"),
    R("out_low", slider3, "Output black", "levels", 0.2559, 0, 0, 0, "Darkest output level"),
    R("out_high", slider4, "Output white", "levels", 0.2559, 0, none, 1000, "Lightest output level"),
    F("red", flag1, "Red", 1, "Apply to red"),
    F("green", flag2, "Green", 1, "Apply to green"),
    F("blue", flag3, "Blue", 1, "Apply to blue"),
    F("alpha", flag4, "Alpha", 0, "Apply to alpha"),
};
// Method showcase 0 is the first choice, "library"; radius showcase 300 shows 12.6 px.
inline constexpr EffectSetting kContrastMask[] = {
    R("radius", slider1, "Radius", "px", 0.04, 0.6, none, 300, "Blur radius of the mask"),
    C("method", style1, "Method", "library|blurred negative", none, 0, "How the mask is made and laid over"),
    F("strong", flag1, "Strong", 0, "Overlay instead of soft light (first method)"),
};
// Radius and method repeat kContrastMask's definitions with new labels; the following sliders fill
// slider2 to slider4.
inline constexpr EffectSetting kPhotoDetailer[] = {
    R("radius", slider1, "Mask radius", "px", 0.04, 0.6, none, 300, "Blur radius of the contrast mask"),
    C("method", style1, "Method", "library|blurred negative", none, 0, "How the contrast mask is made and laid over"),
    P("contrast", slider2, "Contrast", none, 300, "Hard contrast of the detail layer"),
    R("saturation", slider3, "Saturation", "%", 0.1, 0, 500, 600, "Colour strength: 50 % keeps it"),
    P("softness", slider4, "Detail softness", 0, 500, "How far the detail lines spread"),
};
// Gamma runs 0..2 and neutral 500 shows 1: showcase 700 shows 1.4.
inline constexpr EffectSetting kGamma[] = {
    R("gamma", slider1, "Gamma", "", 0.002, 0, 500, 700, "Above 1 lightens the mid-tones, below 1 darkens them"),
};
// Both ends run 0..255.9 levels; the showcase keeps the full range, 0 to 1000.
inline constexpr EffectSetting kHistogramEqualize[] = {
    R("low", slider1, "Output black", "levels", 0.2559, 0, none, 0, "Lowest output level"),
    R("high", slider2, "Output white", "levels", 0.2559, 0, none, 1000, "Highest output level"),
};
// Showcase 20 shows 2 % on each tail.
inline constexpr EffectSetting kHistogramStretch[] = {
    P("low_tail", slider1, "Dark tail", none, 20, "Per cent of the darkest pixels clipped to black"),
    P("high_tail", slider2, "Light tail", none, 20, "Per cent of the lightest pixels clipped to white"),
};
// Scale 0.255 makes slider 1000 show exactly 255; showcase 500 shows 127.5.
inline constexpr EffectSetting kThreshold[] = {
    R("low", slider1, "Low", "levels", 0.255, 0, none, 500, "Pixels at least this bright..."),
    R("high", slider2, "High", "levels", 0.255, 0, none, 1000, "...and at most this bright become white, the rest black"),
};
// Showcase 500 shows 50 %.
inline constexpr EffectSetting kHyperContrast[] = {
    P("strength", slider1, "Strength", none, 500, "0 % gentle, 100 % black and white"),
};
// The hue scale 0.2559 x 360 / 255 is about 0.3613, so showcase 600 shows about 216.8 degrees;
// saturation and lightness show 0..255.9 levels.
inline constexpr EffectSetting kColorize[] = {
    R("hue", slider1, "Hue", "degrees", 0.2559 * 360 / 255, 0, none, 600, "Hue every pixel takes"),
    R("saturation", slider2, "Saturation", "levels", 0.2559, 0, none, 600, "Saturation every pixel takes (0..255)"),
    R("lightness", slider3, "Lightness", "levels", 0.2559, 0, 500, 500, "128 keeps, 0 black, 255 white"),
};
// Each shift runs -50..50 % and neutral 500 shows 0: showcase 650 shows 15 % red and 350 shows -15
// % blue.
inline constexpr EffectSetting kColourBalance[] = {
    R("red", slider1, "Red", "%", 0.1, -50, 500, 650, "Shift of red, -50 .. 50 % of the range"),
    R("green", slider2, "Green", "%", 0.1, -50, 500, 500, "Shift of green"),
    R("blue", slider3, "Blue", "%", 0.1, -50, 500, 350, "Shift of blue"),
    R("lightness", slider4, "Lightness", "%", 0.1, -50, 500, 500, "Shift of every channel"),
    F("shadows", flag1, "Shadows", 1, "Shift the shadows"),
    F("midtones", flag2, "Midtones", 1, "Shift the midtones"),
    F("highlights", flag3, "Highlights", 0, "Shift the highlights"),
};
// Neutral 500 shows 0 for all three: hue showcase 600 shows 36 degrees, saturation 650 shows 30 %,
// lightness 550 shows 10 %.
inline constexpr EffectSetting kAdjustHsl[] = {
    R("hue", slider1, "Hue shift", "degrees", 0.36, -180, 500, 600, "Rotation of every hue"),
    R("saturation", slider2, "Saturation", "%", 0.2, -100, 500, 650, "Change of saturation"),
    R("lightness", slider3, "Lightness", "%", 0.2, -100, 500, 550, "Change of lightness (value for HSV)"),
};
// Each shift runs -100..100 and neutral 500 shows 0: a showcase 560 shows 12, b 440 shows -12.
inline constexpr EffectSetting kAdjustLab[] = {
    R("l", slider1, "Lightness", "", 0.2, -100, 500, 550, "Shift of L"),
    R("a", slider2, "Green-red", "", 0.2, -100, 500, 560, "Shift of a"),
    R("b", slider3, "Blue-yellow", "", 0.2, -100, 500, 440, "Shift of b"),
};
// Three flags with only red on in the showcase.
inline constexpr EffectSetting kChannel[] = {
    F("red", flag1, "Red", 1, "Keep red only, as opacity of pure red"),
    F("green", flag2, "Green", 0, "Keep green only"),
    F("blue", flag3, "Blue", 0, "Keep blue only"),
};
// Each factor runs 0..2 and neutral 500 shows 1: top showcase 200 shows 0.4, bottom 800 shows 1.6.
inline constexpr EffectSetting kFader[] = {
    R("top", slider1, "Top", "x", 0.002, 0, 500, 200, "Factor at the top"),
    R("bottom", slider2, "Bottom", "x", 0.002, 0, 500, 800, "Factor at the bottom"),
    R("left", slider3, "Left", "x", 0.002, 0, 500, 500, "Factor at the left"),
    R("right", slider4, "Right", "x", 0.002, 0, 500, 500, "Factor at the right"),
    F("extent", flag1, "Layer extent", 0, "Fade over the layer's content instead of the page"),
    F("saturation", flag2, "Saturation", 1, "Fade the saturation"),
    F("lightness", flag3, "Lightness", 1, "Fade the lightness"),
    F("alpha", flag4, "Opacity", 0, "Fade the opacity"),
};
// Each channel runs 0..100: showcase values 900, 500 and 200 show 90, 50 and 20.
inline constexpr EffectSetting kDuotone[] = {
    R("red", slider1, "Mid-tone red", "", 0.1, 0, none, 900, "Red of the mid-tone colour (0..100)"),
    R("green", slider2, "Mid-tone green", "", 0.1, 0, none, 500, "Green of the mid-tone colour"),
    R("blue", slider3, "Mid-tone blue", "", 0.1, 0, none, 200, "Blue of the mid-tone colour"),
};
// Neutral 500 shows 50 %, which the description calls unchanged; showcase 650 shows 65 %.
inline constexpr EffectSetting kHyperSaturation[] = {
    R("saturation", slider1, "Saturation", "%", 0.1, 0, 500, 650, "50 % keeps; 100 % ten times; 0 % inverted ten times"),
};
// Showcase 500 shows 50 %.
inline constexpr EffectSetting kBasicThreshold[] = {
    P("threshold", slider1, "Threshold", none, 500, "Grey levels below this become black, the rest white"),
};
// Speck showcase 100 shows 10 %.
inline constexpr EffectSetting kLineArtCleaner[] = {
    P("threshold", slider1, "Threshold", none, 500, "Grey levels below this become black ink, the rest white"),
    P("speck", slider2, "Speck contrast", none, 100, "Ink darker than its surroundings by more than this is erased"),
};
// Low neutral 0 and high neutral 1000 sit at the range ends; the 'becomes' sliders have no neutral
// and showcase their ends, 0 and 1000.
inline constexpr EffectSetting kClamp[] = {
    P("low", slider1, "Low", 0, 300, "Channels below this..."),
    P("low_to", slider2, "Low becomes", none, 0, "...become this"),
    P("high", slider3, "High", 1000, 700, "Channels above this..."),
    P("high_to", slider4, "High becomes", none, 1000, "...become this"),
    F("red", flag1, "Red", 1, "Clamp red"),
    F("green", flag2, "Green", 1, "Clamp green"),
    F("blue", flag3, "Blue", 1, "Clamp blue"),
    F("alpha", flag4, "Alpha", 0, "Clamp alpha"),
};
// Hue runs -180..180 and neutral 500 shows 0: showcase 650 shows 54 degrees.
inline constexpr EffectSetting kTint[] = {
    R("hue", slider1, "Hue shift", "degrees", 0.36, -180, 500, 650, "Rotation of every hue, brightness kept"),
};
// Uses every slider slot and all six flag slots; the colour sliders showcase 0 %, a black vignette
// colour.
inline constexpr EffectSetting kVignette[] = {
    P("red", slider1, "Colour red", none, 0, "Red of the vignette colour"),
    P("green", slider2, "Colour green", none, 0, "Green of the vignette colour"),
    P("blue", slider3, "Colour blue", none, 0, "Blue of the vignette colour"),
    P("blur", slider4, "Softness", none, 500, "Blur of the shape's edge in tenths of the longer side"),
    P("size", slider5, "Size", none, 400, "Size of the shape in per cent of the page"),
    P("background", slider6, "Strength", 0, 1000, "How strongly the outside is faded"),
    F("coloured", flag1, "Colour", 1, "Fade toward the vignette colour"),
    F("clear", flag2, "Transparent", 0, "Fade the outside to transparent instead of opaque"),
    F("inside_out", flag3, "Inside out", 0, "Fade the inside instead"),
    F("rectangle", flag4, "Rectangle", 0, "A rectangle instead of an ellipse"),
    F("square", flag5, "Same margins", 0, "Both margins from the longer side"),
    F("brush_colour", flag6, "Brush colour", 0, "The brush colour instead of the sliders' colour"),
};
// Stride runs 0..4 rows: showcase 250 shows 1 row.
inline constexpr EffectSetting kReflection[] = {
    P("line", slider1, "Mirror line", none, 400, "Height of the mirror line from the bottom"),
    P("opacity", slider2, "Opacity", none, 700, "Opacity of the reflection at the line"),
    P("fade", slider3, "Fade", none, 500, "How fast the reflection fades"),
    R("stretch", slider4, "Stride", "rows", 0.004, 0, none, 250, "Source rows per reflected row"),
    F("opaque_line", flag1, "Line at the content", 0, "The lowest opaque row is the line"),
    F("fixed_line", flag2, "Fixed line", 1, "The slider's line in every column"),
};
// Width neutral 0 shows 0 %; showcase 150 shows 15 %.
inline constexpr EffectSetting kBorderize[] = {
    P("sample", slider1, "Sample point", none, 300, "Where on the edge each ring's colour is read: round the page from the top left"),
    P("width", slider2, "Width", 0, 150, "Width of the border in per cent of half the shorter side"),
};
// Hue runs 0..360 degrees: showcase 600 shows 216. The mode choice takes style1, as no other style
// setting is in the list.
inline constexpr EffectSetting kMaskGenerateHsl[] = {
    R("hue", slider1, "Hue", "degrees", 0.36, 0, none, 600, "Hue of the colour to select"),
    P("hue_range", slider2, "Hue range", none, 300, "How far from that hue still selects"),
    P("saturation", slider3, "Saturation", none, 500, "Saturation of the colour to select"),
    P("saturation_range", slider4, "Saturation range", none, 500, "How far from it still selects"),
    P("lightness", slider5, "Lightness", none, 500, "Lightness of the colour to select"),
    P("lightness_range", slider6, "Lightness range", none, 500, "How far from it still selects"),
    F("clear", flag1, "Start empty", 1, "Clear the selection first"),
    C("mode", style1, "Mode", "select|deselect", none, 0, "Select or deselect the matching pixels"),
};
// Difference showcase 100 shows 10 %; protection showcase 1000 shows 100 %.
inline constexpr EffectSetting kMaskDetail[] = {
    P("difference", slider1, "Difference", none, 100, "Pixels differing from both neighbours of a pair by more than this are detail"),
    P("protect", slider2, "Protection", none, 1000, "Detail becomes this far deselected"),
    F("clear", flag1, "Start empty", 0, "Clear the selection first"),
};

// ---- Distortion ---------------------------------------------------------------------------
// What is uncovered takes the background colour with no opacity: it shows only where edge
// pixels are sampled together with it.
inline constexpr EffectSetting kBackground =
    Colour("Background", 0, "Colour of the uncovered area; it stays clear, but tints the edge pixels blended with it");
// Ends with the shared kBackground, like most distortions below; its showcase 0 is the colour
// value 0.
inline constexpr EffectSetting kElliptical[] = {
    P("x_radius", slider1, "Width", none, 800, "Horizontal radius in per cent of the width"),
    P("y_radius", slider2, "Height", none, 800, "Vertical radius in per cent of the height"),
    C("style", style1, "Style", "bulge|pinch", none, 0, "Bulge out or pinch in"),
    kBackground,
};
// Radius neutral 0; showcase 600 shows 60 %.
inline constexpr EffectSetting kLens[] = {
    P("radius", slider1, "Radius", 0, 600, "Radius of the lens in per cent of the longer side"),
    kBackground,
};
// Scale runs 0.5..5.5: showcase 500 shows 3. Each turbulence runs 3..83: showcase 300 shows 27.
inline constexpr EffectSetting kMarble[] = {
    R("scale", slider1, "Scale", "", 0.005, 0.5, none, 500, "Size of the marble veins"),
    R("x_turbulence", slider2, "Turbulence x", "", 0.08, 3, none, 300, "Horizontal turbulence"),
    R("y_turbulence", slider3, "Turbulence y", "", 0.08, 3, none, 300, "Vertical turbulence"),
    kBackground,
};
// Shifts run -100..100 % and neutral 500 shows 0: x showcase 650 shows 30 %, y 600 shows 20 %.
inline constexpr EffectSetting kOffset[] = {
    R("x", slider1, "Shift x", "% of width", 0.2, -100, 500, 650, "Horizontal shift"),
    R("y", slider2, "Shift y", "% of height", 0.2, -100, 500, 600, "Vertical shift"),
    C("style", style1, "Edges", "wrap|background", none, 0, "Wrap the picture round or leave the background"),
    kBackground,
};
// Centre offsets run -100..100 % with neutral 500 at 0; the showcase keeps the centre there.
inline constexpr EffectSetting kPinch[] = {
    P("radius", slider1, "Radius", 0, 600, "Radius in per cent of the longer side"),
    P("amount", slider2, "Amount", 0, 800, "Strength of the pinch"),
    R("x", slider3, "Centre x", "% of width", 0.2, -100, 500, 500, "Centre offset"),
    R("y", slider4, "Centre y", "% of height", 0.2, -100, 500, 500, "Centre offset"),
    kBackground,
};
// Wavelength showcase 100 shows 10 px, amplitude showcase 60 shows 6 px.
inline constexpr EffectSetting kRipple[] = {
    P("radius", slider1, "Radius", 0, 800, "Radius in per cent of the longer side"),
    R("wavelength", slider2, "Wavelength", "px", 0.1, 0, none, 100, "Distance between ripples"),
    R("amplitude", slider3, "Amplitude", "px", 0.1, 0, 0, 60, "Height of the ripples"),
    R("x", slider4, "Centre x", "% of width", 0.2, -100, 500, 500, "Centre offset"),
    R("y", slider5, "Centre y", "% of height", 0.2, -100, 500, 500, "Centre offset"),
    C("style", style1, "Style", "circular|other", none, 0, "Shape of the ripples"),
    kBackground,
};
// Angle runs -180..180 and neutral 500 shows 0: showcase 700 shows 72 degrees.
inline constexpr EffectSetting kSpin[] = {
    P("radius", slider1, "Radius", 0, 700, "Radius in per cent of the longer side"),
    R("angle", slider2, "Angle", "degrees", 0.36, -180, 500, 700, "Turn at the centre"),
    R("x", slider3, "Centre x", "% of width", 0.2, -100, 500, 500, "Centre offset"),
    R("y", slider4, "Centre y", "% of height", 0.2, -100, 500, 500, "Centre offset"),
    kBackground,
};
// Waves showcase 40 shows 4; angle showcase 650 shows 54 degrees.
inline constexpr EffectSetting kSpinWave[] = {
    P("radius", slider1, "Radius", 0, 700, "Radius in per cent of the longer side"),
    R("angle", slider2, "Angle", "degrees", 0.36, -180, 500, 650, "Largest turn"),
    R("waves", slider3, "Waves", "", 0.1, 0, none, 40, "Number of waves"),
    R("x", slider4, "Centre x", "% of width", 0.2, -100, 500, 500, "Centre offset"),
    R("y", slider5, "Centre y", "% of height", 0.2, -100, 500, 500, "Centre offset"),
    kBackground,
};
// Amplitude runs 0..20: showcase 300 shows 6. Wavelength showcase 150 shows 15 px.
inline constexpr EffectSetting kWave[] = {
    R("amplitude", slider1, "Amplitude", "", 0.02, 0, 0, 300, "Height of the waves"),
    R("wavelength", slider2, "Wavelength", "px", 0.1, 0, none, 150, "Distance between waves"),
    C("style", style1, "Style", "horizontal|vertical|both", none, 0, "Direction of the waves"),
    kBackground,
};
// Radius showcase 600 shows 60 %; style showcase 0 is the first entry, "0".
inline constexpr EffectSetting kWow[] = {
    P("radius", slider1, "Radius", 0, 600, "Radius in per cent of the longer side"),
    C("style", style1, "Style", "0|1|2", none, 0, "Kind of swirl"),
    kBackground,
};
// Ridges showcase 60 shows 6; amplitude showcase 300 shows 6.
inline constexpr EffectSetting kZigZag[] = {
    R("amplitude", slider1, "Amplitude", "", 0.02, 0, 0, 300, "Height of the zig-zags"),
    R("ridges", slider2, "Ridges", "", 0.1, 0, none, 60, "Number of ridges"),
    C("style", style1, "Style", "0|1|2", none, 0, "Kind of zig-zag"),
    kBackground,
};
// Scatter runs 0..50 px: showcase 60 shows 3 px.
inline constexpr EffectSetting kFrostedGlass[] = {
    R("reach", slider1, "Scatter", "px", 0.05, 0, 0, 60, "How far each pixel may be taken from"),
    kBackground,
};
// One description shared by all four corner sliders of kWarp.
inline constexpr const char* kWarpCorner = "How far the corner moves inward (50 % none)";
// Shared by the warps below and fixed to flag1, so a list that includes it puts its own flags in
// flag2 and up, as kWarp3Point does.
inline constexpr EffectSetting kExtent =
    F("layer_extent", flag1, "Layer extent", 0, "Warp the layer's content rectangle instead of the page");
// Every squeeze has neutral 500, shown as 50 %; showcase 650 on left and top gives 65 %.
inline constexpr EffectSetting kPerspective[] = {
    P("left_y", slider1, "Left squeeze", 500, 650, "How far the left edge shortens (50 % none)"),
    P("top_x", slider2, "Top squeeze", 500, 650, "How far the top edge shortens"),
    P("right_y", slider3, "Right squeeze", 500, 500, "How far the right edge shortens"),
    P("bottom_x", slider4, "Bottom squeeze", 500, 500, "How far the bottom edge shortens"),
    kExtent,
    kBackground,
};
// All four corners have neutral 500 (50 %); the showcase alternates 650 and 400 between corners.
inline constexpr EffectSetting kWarp[] = {
    P("bottom_left", slider1, "Bottom left", 500, 650, kWarpCorner),
    P("top_left", slider2, "Top left", 500, 400, kWarpCorner),
    P("top_right", slider3, "Top right", 500, 650, kWarpCorner),
    P("bottom_right", slider4, "Bottom right", 500, 400, kWarpCorner),
    kExtent,
    kBackground,
};
// Each value runs -2..38 with scale 0.04: neutral 500 shows 18 and showcase 600 shows 22.
inline constexpr EffectSetting kWarpEdge[] = {
    R("slide", slider1, "Slide", "", 0.04, -2, 500, 600, "Slide along the edge"),
    R("push", slider2, "Push", "", 0.04, -2, 500, 650, "Push across the edge"),
    R("tilt", slider3, "Tilt", "", 0.04, -2, 500, 500, "Shift of both ends"),
    C("edge", style1, "Edge", "left|top|right|bottom", none, 0, "The edge that moves"),
    kExtent,
    kBackground,
};
// Six moves of the kWarpEdge form; the corner flags start at flag2 because kExtent holds flag1.
// The showcase picks bottom left and top right.
inline constexpr EffectSetting kWarp3Point[] = {
    R("x1", slider1, "First x", "", 0.04, -2, 500, 600, "Horizontal move of the first chosen corner"),
    R("y1", slider2, "First y", "", 0.04, -2, 500, 600, "Vertical move of the first chosen corner"),
    R("x2", slider3, "Second x", "", 0.04, -2, 500, 450, "Horizontal move of the second"),
    R("y2", slider4, "Second y", "", 0.04, -2, 500, 450, "Vertical move of the second"),
    R("x3", slider5, "Third x", "", 0.04, -2, 500, 500, "Horizontal move of the third"),
    R("y3", slider6, "Third y", "", 0.04, -2, 500, 500, "Vertical move of the third"),
    kExtent,
    F("bottom_left", flag2, "Bottom left", 1, "Move the bottom-left corner"),
    F("top_left", flag3, "Top left", 0, "Move the top-left corner"),
    F("top_right", flag4, "Top right", 1, "Move the top-right corner"),
    F("bottom_right", flag5, "Bottom right", 0, "Move the bottom-right corner (only when fewer than three others are chosen)"),
    kBackground,
};
// Both neutrals are 500 (50 %); showcase 600 and 400 move the sides and the top and bottom in
// opposite directions from the neutral.
inline constexpr EffectSetting kStretch[] = {
    P("x", slider1, "Horizontal", 500, 600, "How far the sides move inward (50 % none)"),
    P("y", slider2, "Vertical", 500, 400, "How far the top and bottom move inward"),
    kExtent,
    kBackground,
};
// Four neutral-500 sliders; the showcase moves top and bottom to 60 % and the sides to 40 %.
inline constexpr EffectSetting kStretchEdge[] = {
    P("top", slider1, "Top", 500, 600, "How far the top moves inward (50 % none)"),
    P("bottom", slider2, "Bottom", 500, 600, "How far the bottom moves inward"),
    P("left", slider3, "Left", 500, 400, "How far the left side moves inward"),
    P("right", slider4, "Right", 500, 400, "How far the right side moves inward"),
    kExtent,
    kBackground,
};
// Start neutral 0 and end neutral 1000 sit at the range ends, while the squeezes have neutral 500;
// showcase 150 and 850 show 15 % and 85 %.
inline constexpr EffectSetting kPivot[] = {
    P("squeeze_a", slider1, "First squeeze", 500, 650, "How far the first pivoting edge shortens (50 % none)"),
    P("start", slider2, "Start", 0, 150, "Where the picture starts across the page (0 % none)"),
    P("squeeze_b", slider3, "Second squeeze", 500, 500, "How far the second edge shortens"),
    P("end", slider4, "End", 1000, 850, "Where the picture ends across the page (100 % none)"),
    kExtent,
    kBackground,
};
// Four neutral-500 shears; the showcase moves left, top and bottom and leaves right at 50 %.
inline constexpr EffectSetting kSkew[] = {
    P("left_y", slider1, "Left shear", 500, 600, "Vertical shear of the left side (50 % none)"),
    P("top_x", slider2, "Top shear", 500, 600, "Horizontal shear of the top"),
    P("right_y", slider3, "Right shear", 500, 500, "Vertical shear of the right side"),
    P("bottom_x", slider4, "Bottom shear", 500, 400, "Horizontal shear of the bottom"),
    kExtent,
    kBackground,
};
// Angle showcase 625 shows 0.72 x 625 - 360 = 90 degrees. This list has a wrap flag instead of
// kBackground; the radii run 0..100 % with showcase 800 at 80 %.
inline constexpr EffectSetting kTwirl[] = {
    R("angle", slider1, "Angle", "degrees", 0.72, -360, 500, 625, "Turn at the centre, positive clockwise"),
    R("x_radius", slider2, "Width", "%", 0.1, 0, none, 800, "Horizontal radius in per cent of half the width (at least 1)"),
    R("y_radius", slider3, "Height", "%", 0.1, 0, none, 800, "Vertical radius in per cent of half the height (at least 1)"),
    F("wrap", flag1, "Wrap", 0, "Read beyond the edges from the picture repeated"),
};
// Waves run 0..about 33.3: showcase 100 shows about 3.33. Amplitude showcase 50 shows 5 %, phase
// showcase 500 shows 50 %.
inline constexpr EffectSetting kSineDistortion[] = {
    R("x_amplitude", slider1, "Amplitude x", "% of width", 0.1, 0, 0, 50, "Horizontal swing"),
    R("y_amplitude", slider2, "Amplitude y", "% of height", 0.1, 0, 0, 50, "Vertical swing"),
    R("x_waves", slider3, "Waves across", "", 0.0333333, 0, none, 100, "Waves across the width"),
    R("y_waves", slider4, "Waves down", "", 0.0333333, 0, none, 100, "Waves down the height"),
    R("x_phase", slider5, "Phase x", "% of width", 0.1, 0, none, 500, "Horizontal phase"),
    R("y_phase", slider6, "Phase y", "% of height", 0.1, 0, none, 500, "Vertical phase"),
    F("wrap", flag1, "Wrap", 0, "Read beyond the edges from the picture repeated"),
};
// Centre runs 0..100 % with showcase 500 at 50 %; segments showcase 200 shows about 6.67.
inline constexpr EffectSetting kKaleidoscope[] = {
    R("x", slider1, "Centre x", "% of width", 0.1, 0, none, 500, "Centre of the mirrors"),
    R("y", slider2, "Centre y", "% of height", 0.1, 0, none, 500, "Centre of the mirrors"),
    R("segments", slider3, "Segments", "", 0.0333333, 0, none, 200, "Number of mirrored segments (1 or less rolls the picture)"),
    C("style", style1, "Style", "0|1|2", none, 0, "Kind of mirroring"),
};
// Wavelength scale 1 shows the raw slider, so 0..1000 with showcase 150; amplitude showcase 400
// shows 20 px, direction 250 shows 90 degrees.
inline constexpr EffectSetting kWaves[] = {
    R("wavelength", slider1, "Wavelength", "", 1, 0, none, 150, "Distance between waves"),
    R("amplitude", slider2, "Amplitude", "px", 0.05, 0, 0, 400, "Height of the waves"),
    R("angle", slider3, "Direction", "degrees", 0.36, 0, none, 250, "Direction of the waves"),
    F("wrap", flag1, "Wrap", 0, "Read beyond the edges from the picture repeated"),
};
// Factor runs 1..1001: neutral 499 shows 500, the 1:1 of the description, and showcase 700 shows
// 701. Centre runs -1000..1000: showcase 600 shows 200.
inline constexpr EffectSetting kZoom[] = {
    R("factor", slider1, "Zoom", "", 1, 1, 499, 700, "Zoom factor (500 is 1:1)"),
    R("x", slider2, "Centre x", "", 2, -1000, 500, 600, "Centre in thousandths of the half width"),
    R("y", slider3, "Centre y", "", 2, -1000, 500, 500, "Centre in thousandths of the half height"),
    F("wrap", flag1, "Wrap", 0, "Read beyond the edges from the picture repeated"),
};
// Neutral 500 shows 0 degrees; showcase 560 shows 0.72 x 560 - 360 = 43.2.
inline constexpr EffectSetting kRotate[] = {
    R("angle", slider1, "Angle", "degrees", 0.72, -360, 500, 560, "Turn, positive clockwise"),
};
// Each shift runs -1000..1000 with neutral 500 at 0; showcase 600 shows 200.
inline constexpr EffectSetting kTilt[] = {
    R("x", slider1, "Bottom shift", "", 2, -1000, 500, 600, "Shift of the bottom row"),
    R("y", slider2, "Right shift", "", 2, -1000, 500, 600, "Shift of the right column"),
};
// Seed comes first and takes the raw slot; length showcase 200 shows 80 px, angle 125 shows 45
// degrees.
inline constexpr EffectSetting kScratch[] = {
    Seed("Which scratches are drawn"),
    P("count", slider1, "Count", 0, 300, "Number of scratches"),
    R("length", slider2, "Length", "px", 0.4, 0, 0, 200, "Length of each scratch"),
    R("angle", slider3, "Angle", "degrees", 0.36, 0, none, 125, "Direction of the scratches"),
};
// Offset 1 makes each count run 1..11 and neutral 0 shows 1: showcase 300 shows 4.
inline constexpr EffectSetting kDivider[] = {
    R("columns", slider1, "Columns", "", 0.01, 1, 0, 300, "Columns the picture is divided into"),
    R("rows", slider2, "Rows", "", 0.01, 1, 0, 300, "Rows the picture is divided into"),
};
// Block sizes run 0..500 px: showcase 10 shows 5 px.
inline constexpr EffectSetting kCarpet[] = {
    R("width", slider1, "Block width", "px", 0.5, 0, none, 10, "Width of the woven blocks"),
    R("height", slider2, "Block height", "px", 0.5, 0, none, 10, "Height of the woven blocks"),
};
// Block showcase 40 shows 4 px; jitter showcase 200 shows 5 px.
inline constexpr EffectSetting kGlass[] = {
    Seed("Which jitter is drawn"),
    R("block", slider1, "Block size", "px", 0.1, 0, none, 40, "Size of the glass blocks"),
    R("jitter", slider2, "Jitter", "px", 0.025, 0, 0, 200, "How far each block is displaced"),
};
// Offset 4 keeps blocks at least 4 px: showcase 30 shows 7 px.
inline constexpr EffectSetting kVoxel[] = {
    R("block", slider1, "Block size", "px", 0.1, 4, none, 30, "Size of the blocks"),
};
// Overlap runs 0..300 px: showcase 30 shows 9 px.
inline constexpr EffectSetting kSeamless[] = {
    R("overlap", slider1, "Overlap", "px", 0.3, 0, 0, 30, "Width of the blended seam"),
};

// ---- Generators, patterns and textures ----------------------------------------------------
inline constexpr EffectSetting kGenColourChoice =
    C("colour_from", style1, "Colour", "white|effect colour", none, 1, "Draw in white or in the effect colour");
// Takes style2, leaving style1 to kGenColourChoice so both fit one list; showcase 0 is the first
// entry, "normal".
inline constexpr EffectSetting kGenMode = C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0,
                                            "How the drawing is laid over the picture (script modes)");
// Showcase 0x2878DC is a packed colour, not a slider position; there is no neutral.
inline constexpr EffectSetting kGenColour = Colour("Colour", 0x2878DC, "Colour of the drawing when 'Colour' is the effect colour");
// One seed setting shared by the generators that pass it.
inline constexpr EffectSetting kGenSeed = Seed("Which random shapes are drawn");
// Shared description for count sliders measured per 10 000 pixels; kPoints uses its own per-1000
// wording.
inline constexpr const char* kCount = "How many shapes, per 10 000 pixels";
// Shared by the variation sliders, each shown as P's per cent.
inline constexpr const char* kVary = "Per cent of random variation";
// Count runs 0..100 per 10 000 px: showcase 100 shows 10. Thickness showcase 80 shows 2 px; length
// scale 1 shows the raw 20 px.
inline constexpr EffectSetting kLines[] = {
    kGenMode, kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 100, kCount),
    R("length", slider2, "Length", "px", 1, 0, none, 20, "Length of each line"),
    P("length_vary", slider3, "Length variation", none, 500, kVary),
    R("angle", slider4, "Angle", "degrees", 0.36, 0, none, 125, "Direction of the lines"),
    R("thickness", slider5, "Thickness", "px", 0.025, 0, none, 80, "Thickness of each line"),
    P("angle_vary", slider6, "Angle variation", none, 200, kVary),
    F("smooth", flag1, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Count here is per 1000 pixels: showcase 300 shows 30. Size showcase 80 shows 2 px.
inline constexpr EffectSetting kPoints[] = {
    kGenMode, kGenSeed,
    R("count", slider1, "Count", "per 1000 px", 0.1, 0, 0, 300, "How many points, per 1000 pixels"),
    R("size", slider2, "Size", "px", 0.025, 0, none, 80, "Size of each point"),
    P("size_vary", slider3, "Size variation", none, 500, kVary),
    F("smooth", flag1, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Count showcase 150 shows 15; radius scale 1 shows the raw 6 px; both flags start on.
inline constexpr EffectSetting kCircles[] = {
    kGenMode, kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 150, kCount),
    R("radius", slider2, "Radius", "px", 1, 0, none, 6, "Radius of each circle"),
    P("radius_vary", slider3, "Radius variation", none, 500, kVary),
    R("thickness", slider4, "Thickness", "px", 0.025, 0, none, 80, "Thickness of the outline"),
    F("filled", flag1, "Filled", 1, "Filled circles"),
    F("smooth", flag2, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Width and height show the raw slider, 8 and 6 px; the outline thickness showcase 80 shows 2 px.
inline constexpr EffectSetting kRectangles[] = {
    kGenMode, kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 150, kCount),
    R("width", slider2, "Width", "px", 1, 0, none, 8, "Width of each rectangle"),
    R("height", slider3, "Height", "px", 1, 0, none, 6, "Height of each rectangle"),
    P("size_vary", slider4, "Size variation", none, 500, kVary),
    R("thickness", slider5, "Thickness", "px", 0.025, 0, none, 80, "Thickness of the outline"),
    F("filled", flag1, "Filled", 1, "Filled rectangles"),
    F("smooth", flag2, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Writes its mode setting out rather than using kGenMode, same id, slot and choices but a shorter
// description. Segments showcase 100 shows 6.4.
inline constexpr EffectSetting kSplines[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 100, kCount),
    R("segments", slider2, "Segments", "", 0.064, 0, none, 100, "Segments per spline"),
    R("length", slider3, "Length", "px", 1, 0, none, 10, "Length of each segment"),
    P("bend", slider4, "Bend", none, 500, "Per cent of bending"),
    R("thickness", slider5, "Thickness", "px", 0.025, 0, none, 80, "Thickness of the line"),
    F("smooth", flag1, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Wiggle runs 0..100 degrees: showcase 300 shows 30. Thickness showcase 80 shows 2 px.
inline constexpr EffectSetting kWorms[] = {
    kGenMode, kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 150, kCount),
    R("length", slider2, "Length", "px", 1, 0, none, 20, "Length of each worm"),
    R("wiggle", slider3, "Wiggle", "degrees", 0.1, 0, none, 300, "How much the worms turn"),
    R("thickness", slider4, "Thickness", "px", 0.025, 0, none, 80, "Thickness of each worm"),
    F("smooth", flag1, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Density has offset 4, so it runs 4..104: showcase 100 shows 14 fibres per 10 000 px. Bend
// showcase 500 shows 12.5 degrees.
inline constexpr EffectSetting kFibers[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("density", slider1, "Density", "per 10 000 px", 0.1, 4, none, 100, "Fibres per 10 000 pixels"),
    R("length", slider2, "Length", "px", 1, 0, none, 20, "Length of each fibre"),
    R("bend", slider3, "Bend", "degrees", 0.025, 0, none, 500, "How much each fibre bends"),
    R("thickness", slider5, "Thickness", "px", 0.025, 0, none, 60, "Thickness of each fibre"),
    kGenColourChoice, kGenColour,
};
// Branching showcase 500 shows 50; bend runs 0..10 degrees, showcase 500 shows 5.
inline constexpr EffectSetting kTrees[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 100, kCount),
    R("branching", slider2, "Branching", "", 0.1, 0, none, 500, "How much the trees branch (0 none)"),
    R("height", slider3, "Height", "px", 1, 0, none, 25, "Height of each tree"),
    R("bend", slider4, "Bend", "degrees", 0.01, 0, none, 500, "How much the branches bend"),
    R("thickness", slider5, "Thickness", "px", 0.025, 0, none, 60, "Thickness of the trunk"),
    F("smooth", flag1, "Smooth", 1, "Anti-aliased edges"),
    kGenColourChoice, kGenColour,
};
// Cell sizes run 1..101: showcase 30 shows 4. Density neutral 0; showcase 600 shows 60 %.
inline constexpr EffectSetting kGenerateNoise[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("cell_x", slider1, "Cell width", "px", 0.1, 1, none, 30, "Width of a noise cell (with 'relative' on: per cent of the page)"),
    R("cell_y", slider2, "Cell height", "px", 0.1, 1, none, 30, "Height of a noise cell"),
    P("density", slider3, "Density", 0, 600, "Per cent of cells painted"),
    F("relative", flag2, "Relative size", 0, "Cell sizes in per cent of the page"),
    kGenColourChoice, kGenColour,
};
// Radius shows the raw slider, showcase 6 px; the hard flag starts off.
inline constexpr EffectSetting kBlobs[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("count", slider1, "Count", "per 10 000 px", 0.1, 0, 0, 150, kCount),
    R("radius", slider2, "Radius", "px", 1, 0, none, 6, "Radius of each blob"),
    F("hard", flag1, "Hard edges", 0, "Hard instead of soft edges"),
    kGenColourChoice, kGenColour,
};
// Roughness runs 0..500: showcase 500 shows 250.
inline constexpr EffectSetting kPlasma[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("roughness", slider1, "Roughness", "", 0.5, 0, none, 500, "Roughness of the clouds (0..500)"),
    kGenColourChoice, kGenColour,
};
// No seed here; waves showcase 100 shows about 3.33, phase showcase 500 shows 125 degrees.
inline constexpr EffectSetting kSinePlasma[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    R("x_waves", slider1, "Waves across", "", 0.0333333, 0, none, 100, "Waves across the width"),
    R("y_waves", slider2, "Waves down", "", 0.0333333, 0, none, 100, "Waves down the height"),
    R("x_phase", slider3, "Phase x", "degrees", 0.25, 0, none, 500, "Horizontal phase"),
    R("y_phase", slider4, "Phase y", "degrees", 0.25, 0, none, 500, "Vertical phase"),
    kGenColourChoice, kGenColour,
};
// No sliders at all: only mode, seed and the two colour settings.
inline constexpr EffectSetting kFractalPlasma[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed, kGenColourChoice, kGenColour,
};
// Feature sizes run 1..101 px: showcase 100 shows 11 px.
inline constexpr EffectSetting kGeneratePerlin[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    kGenSeed,
    R("x_size", slider1, "Feature width", "px", 0.1, 1, none, 100, "Width of the noise features"),
    R("y_size", slider2, "Feature height", "px", 0.1, 1, none, 100, "Height of the noise features"),
    kGenColourChoice, kGenColour,
};
// No seed or colour settings; its own style choice takes style1 beside mode on style2. Angle
// showcase 450 shows 45 degrees.
inline constexpr EffectSetting kPattern[] = {
    C("mode", style2, "Mode", "normal|0|1|2|3|4|5|6|7|8|9|10|11", none, 0, "How the drawing is laid over the picture"),
    R("cell_x", slider1, "Cell width", "px", 0.1, 0, none, 100, "Width of a pattern cell"),
    R("cell_y", slider2, "Cell height", "px", 0.1, 0, none, 100, "Height of a pattern cell"),
    R("angle", slider3, "Angle", "degrees", 0.1, 0, none, 450, "Direction of the pattern"),
    R("thickness", slider4, "Thickness", "px", 0.025, 0, none, 80, "Thickness of the lines"),
    C("style", style1, "Style", "0|1|2|3", none, 0, "Kind of pattern"),
    F("invert", flag1, "Invert", 0, "Swap lines and gaps"),
};
// Tint is a Colour with showcase 0xFFFFFF, the top of its range; amount showcase 300 shows 30 %.
inline constexpr EffectSetting kColorNoise[] = {
    Seed("Which noise is drawn"),
    R("amount", slider1, "Amount", "%", 0.1, 0, 0, 300, "Strength of the noise"),
    C("style", style1, "Grain", "per channel|shared", none, 0, "Each channel its own noise, or one for all"),
    Colour("Tint", 0xFFFFFF, "Scales each channel's noise"),
};
// Both negative scales fall as the slider rises: size runs 10 down to 0 and persistence 1 down to
// 0; showcase 500 shows size 5, persistence 0.5 and octaves 4.
inline constexpr EffectSetting kHugoNoise[] = {
    Seed("Which noise is drawn"),
    R("octaves", slider1, "Octaves", "", 0.004, 2, none, 500, "Layers of detail"),
    R("size", slider2, "Feature size", "", -0.01, 10, none, 500, "Size of the features"),
    R("persistence", slider3, "Roughness", "", -0.001, 1, none, 500, "How strongly the finer layers show"),
};
// Negative scale: slider 0 shows 1 and slider 1000 shows 0; showcase 500 shows 0.5.
inline constexpr EffectSetting kPerlinNoise[] = {
    Seed("Which noise is drawn"),
    R("persistence", slider1, "Smoothness", "", -0.001, 1, none, 500, "Persistence of the finer layers (1 - this)"),
};
// Rotation and tilt have neutral 500, showing 0 degrees and 0; the wave and sine sliders showcase
// 0.
inline constexpr EffectSetting kTileTreatment[] = {
    Seed("Where the pattern starts within the tile"),
    R("wavelength", slider1, "Wave length", "", 1, 0, 0, 0, "Wavelength of the waves laid over the tile (0 none)"),
    R("wave", slider2, "Wave amplitude", "", 0.1, 0, 0, 0, "Amplitude of the waves"),
    R("sine", slider3, "Sine swing", "px", 0.02, 0, 0, 0, "Sine distortion of the tile (0 none)"),
    R("rotate", slider4, "Rotation", "degrees", 0.72, -360, 500, 500, "Rotation of the tile"),
    R("tilt", slider5, "Tilt", "", 0.1, -50, 500, 500, "Tilt of the tile"),
    P("scale", slider6, "Tile size", 1000, 300, "Size of the tile in per cent"),
    F("mirror", flag1, "Mirror", 1, "Mirrored segments"),
    F("twirl", flag2, "Twirl", 0, "Twirls the tile once"),
};
// Scale showcase 300 shows 30 %.
inline constexpr EffectSetting kBackgrounds[] = {
    P("scale", slider1, "Scale", none, 300, "Size of the texture tile in per cent"),
};
// Same azimuth and elevation as kEmboss; depth runs 0..50, showcase 300 shows 15.
inline constexpr EffectSetting kTexturizeEmboss[] = {
    R("azimuth", slider1, "Light direction", "degrees", 0.36, 0, none, 375, "Direction the light comes from"),
    R("elevation", slider2, "Light height", "degrees", 0.18, 0, none, 250, "Height of the light above the picture"),
    R("depth", slider3, "Depth", "", 0.05, 0, 0, 300, "Height of the texture's relief"),
};
// Depth, softness and brightness repeat kBump's ranges, but brightness here has no neutral where
// kBump's is 500; opacity showcase 700 shows about 70.2 %.
inline constexpr EffectSetting kTexturizeBump[] = {
    R("depth", slider1, "Depth", "", 0.2559, 1, none, 500, "Height of the relief"),
    R("softness", slider2, "Softness", "px", 0.05, 1, none, 100, "Blur radius that softens the relief (plus one)"),
    R("brightness", slider3, "Brightness", "half-levels", 0.05, -25, none, 500, "Brightness offset of the lit texture"),
    R("opacity", slider4, "Opacity", "%", 0.2559 / 2.55, 0, 0, 700, "Strength of the texture"),
    F("texturize2", flag1, "Second texture mode", 0, "Texturize2 instead of Texturize"),
};
// Amount runs 0..100 px: showcase 100 shows 10 px.
inline constexpr EffectSetting kDisplacementBump[] = {
    R("amount", slider1, "Amount", "px", 0.1, 0, 0, 100, "How far the texture displaces the picture"),
    kBackground,
};
// Fills every slider, flag and style slot; scale 0.001 maps each slider to 0..1, so showcase 500
// shows 0.5.
inline constexpr EffectSetting kLuaFilter[] = {
    R("slider1", slider1, "Slider 1", "", 0.001, 0, none, 500, "Read by the script as its first slider"),
    R("slider2", slider2, "Slider 2", "", 0.001, 0, none, 500, "Read by the script as its second slider"),
    R("slider3", slider3, "Slider 3", "", 0.001, 0, none, 500, "Read by the script as its third slider"),
    R("slider4", slider4, "Slider 4", "", 0.001, 0, none, 500, "Read by the script as its fourth slider"),
    R("slider5", slider5, "Slider 5", "", 0.001, 0, none, 500, "Read by the script as its fifth slider"),
    R("slider6", slider6, "Slider 6", "", 0.001, 0, none, 500, "Read by the script as its sixth slider"),
    F("flag1", flag1, "Flag 1", 0, "Read by the script"),
    F("flag2", flag2, "Flag 2", 0, "Read by the script"),
    F("flag3", flag3, "Flag 3", 0, "Read by the script"),
    F("flag4", flag4, "Flag 4", 0, "Read by the script"),
    F("flag5", flag5, "Flag 5", 0, "Read by the script"),
    F("flag6", flag6, "Flag 6", 0, "Read by the script"),
    C("style1", style1, "Style 1", "0|1|2|3", none, 0, "Read by the script"),
    C("style2", style2, "Style 2", "0|1|2|3", none, 0, "Read by the script"),
};

}  // namespace orv::settings
