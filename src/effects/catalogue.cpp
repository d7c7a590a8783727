/*
 * Holds the fixed table of every effect the processor accepts and answers lookups over it: the
 * whole table as a span, one row by exact name, the display name of a family, and one named
 * setting inside a row. The table is a constexpr array with internal linkage, so its rows exist
 * for the whole program and every pointer or span these functions hand out stays valid. Each row
 * pairs a name with its family, recipe form, recipe function, operation string, premultiply flag,
 * closing merge mode and opacity, script id, settings block and script file. Nothing is written
 * after compile time, so the functions share only read-only state and may be called in any order.
 */
#include "effects/catalogue.h"

#include <cstring>

#include "core/blend_ids.h"
#include "effects/catalogue_settings.h"
#include "effects/forms.h"
#include "effects/recipes.h"

namespace orv {
namespace {

using enum EffectForm;
using namespace settings;
// Short names for the script-file column, the last initializer of a row. Texture appears on
// Pattern Explorer and on the five rows each of Backgrounds, Texturize Emboss, Texturize Bump and
// Displacement Bump, and Lua only on Lua Filter. Every row that stops after its settings block
// gets the member default EffectScript::none from the struct. Being constexpr, these aliases cost
// nothing at run time and only keep the table's columns narrow and aligned.
constexpr EffectScript Lua = EffectScript::lua, Texture = EffectScript::texture;
// Short family names for the table's second column. Rows are not grouped by family: catalogue
// order is the order names are tested in. So Watercolor Tint is an Art row among Tone rows, and
// Mask Generate HSL is a Tone row among the Dist rows. Code that needs one family's effects must
// filter effectCatalogue() on the family field rather than take a slice of it. effectFamilyName
// below turns these values into the text hosts show.
constexpr EffectFamily Art = EffectFamily::ArtisticEdgeRelief, Tone = EffectFamily::ToneColourMask,
                       Blur = EffectFamily::BlurSharpenNoise, Dist = EffectFamily::Distortion,
                       Gen = EffectFamily::GeneratorPatternTexture;
// Blend modes of the closing merge steps.
constexpr int8_t Normal = kBlendNormal, Overlay = kBlendOverlay, SoftLight = kBlendSoftLight, Dodge = kBlendDodge,
                 Subtract = kBlendSubtract, Tex = kBlendTexturize, Tex2 = kBlendTexturize2;

// Every effect in catalogue order: the order the names are tested in. A merge opacity of 0
// on a merging row means the recipe computes it from a slider.
constexpr EffectEntry kCatalogue[] = {
    // name                              fam.  form              recipe                 op                 premul merge      opac id  settings
    {"Charcoal",                         Art,  Merge,            charcoalRecipe,        nullptr,           false, Dodge,     255,  0, kCharcoal},
    {"Color Pencil",                     Art,  Steps,            colorPencilRecipe,     nullptr,           false, kNoMerge,  0,    0, kColorPencil},
    {"Color Pencil 2",                   Art,  Merge,            colorPencil2Recipe,    nullptr,           false, Dodge,     255, 23, kColorPencil2},
    {"Crayon",                           Art,  Steps,            crayonRecipe,          nullptr,           false, kNoMerge,  0,    0, kCrayon},
    {"Pointillism",                      Art,  Steps,            pointillismRecipe,     nullptr,           false, kNoMerge,  0,    0, kPointillism},
    {"Oil Paint",                        Art,  Rgb,              oilPaintRecipe,        nullptr,           false, kNoMerge,  0,    0, kOilPaint},
    {"Stipple",                          Art,  Rgb,              stippleRecipe,         nullptr,           false, kNoMerge,  0,    0, kStipple},
    {"Watercolor and Ink",               Art,  Merge,            watercolorAndInkRecipe,nullptr,           false, Tex2,      255,  0, kWatercolorAndInk},
    {"Blur",                             Blur, Filter,           blurRecipe,            nullptr,           true,  kNoMerge,  0,    0, kBlur},
    {"Blur More",                        Blur, Filter,           blurMoreRecipe,        nullptr,           true,  kNoMerge,  0,    0, kBlurMore},
    {"Gaussian Blur",                    Blur, Filter,           gaussianBlurRecipe,    nullptr,           true,  kNoMerge,  0,    0, kGaussianBlur},
    {"Motion Blur",                      Blur, Filter,           motionBlurRecipe,      nullptr,           true,  kNoMerge,  0,    0, kMotionBlur},
    {"Radial Blur",                      Blur, Filter,           radialBlurRecipe,      "Motion Blur",     true,  kNoMerge,  0,    0, kRadialBlur},
    {"Zoom Blur",                        Blur, Filter,           radialBlurRecipe,      "Motion Blur",     true,  kNoMerge,  0,    0, kRadialBlur},
    {"Anti Alias",                       Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kAntiAlias},
    {"Smart Blur",                       Blur, Builtin,          builtinForm,           "Noise Reduction", true,  kNoMerge,  0,    0, kNoiseReduction},
    {"Surface Blur",                     Blur, Rgb,              surfaceBlurRecipe,     nullptr,           false, kNoMerge,  0,    0, kSurfaceBlur},
    {"Noise Reduction 2",                Blur, Rgb,              surfaceBlurRecipe,     "Surface Blur",    false, kNoMerge,  0,    0, kSurfaceBlur},
    {"Adaptive Blur",                    Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kAdaptiveBlur},
    {"Detail Blur",                      Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kDetailBlur},
    {"Value Blur",                       Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kValueBlur},
    {"Brightness and Contrast",          Tone, InPlace,          brightnessContrastRecipe, nullptr,           false, kNoMerge,  0,    0, kBrightnessContrast},
    {"Levels",                           Tone, InPlace,          levelsRecipe,          nullptr,           false, kNoMerge,  0,    0, kLevels},
    {"Contrast Mask",                    Tone, Merge,            contrastMaskRecipe,    nullptr,           false, SoftLight, 255,  0, kContrastMask},
    {"Hyper Contrast",                   Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kHyperContrast},
    {"Photo Pop",                        Tone, Steps,            photoPopRecipe,        nullptr,           false, kNoMerge,  0,    0, kPhotoPop},
    {"Photo Detailer",                   Tone, Merge,            photoDetailerRecipe,   nullptr,           false, Tex,       255,  0, kPhotoDetailer},
    {"Gamma",                            Tone, InPlace,          gammaRecipe,           nullptr,           false, kNoMerge,  0,    0, kGamma},
    {"Histogram Equalize",               Tone, InPlace,          histogramEqualizeRecipe, "Brightness Histogram Equalize", false, kNoMerge,  0,    0, kHistogramEqualize},
    {"Histogram Stretch",                Tone, InPlace,          histogramStretchRecipe, "Brightness Histogram Stretch", false, kNoMerge,  0,    0, kHistogramStretch},
    {"Histogram Equalize PHASED OUT",    Tone, InPlace,          histogramEqualizeRecipe, "Histogram Equalize", false, kNoMerge,  0,    0, kHistogramEqualize},
    {"Histogram Stretch PHASED OUT",     Tone, InPlace,          channelStretchRecipe,  "Histogram Stretch", false, kNoMerge,  0,    0, kHistogramStretch},
    {"Brightness Histogram Stretch HSL", Tone, InPlace,          histogramStretchRecipe, "HSL Lightness Stretch", false, kNoMerge,  0,    0, kHistogramStretch},
    {"Colorize",                         Tone, Script,           colorizeRecipe,        nullptr,           false, kNoMerge,  0,    28, kColorize},
    {"Adjust Color Balance",             Tone, InPlace,          colourBalanceRecipe,   "Color Balance",   false, kNoMerge,  0,    0, kColourBalance},
    {"Adjust HSL",                       Tone, Steps,            adjustHslRecipe,       nullptr,           false, kNoMerge,  0,    0, kAdjustHsl},
    {"Adjust HSV",                       Tone, Steps,            adjustHsvRecipe,       nullptr,           false, kNoMerge,  0,    0, kAdjustHsl},
    {"Adjust Lab",                       Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kAdjustLab},
    {"Channel",                          Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kChannel},
    {"Fader",                            Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kFader},
    {"Duotone",                          Tone, InPlace,          duotoneRecipe,         nullptr,           false, kNoMerge,  0,    0, kDuotone},
    {"Grayscale",                        Tone, Steps,            grayscaleRecipe,       nullptr,           false, kNoMerge,  0,    0, {}},
    {"Hyper Saturation",                 Tone, InPlace,          hyperSaturationRecipe, "Saturation",      false, kNoMerge,  0,    0, kHyperSaturation},
    {"Negative",                         Tone, Rgb,              rgbInPlaceRecipe,      nullptr,           false, kNoMerge,  0,    0, {}},
    {"Posterize",                        Tone, Rgb,              rgbInPlaceRecipe,      nullptr,           false, kNoMerge,  0,    0, {}},
    {"Solarize",                         Tone, Rgb,              rgbInPlaceRecipe,      nullptr,           false, kNoMerge,  0,    0, {}},
    {"Basic Threshold",                  Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kBasicThreshold},
    {"Threshold",                        Tone, InPlace,          thresholdRecipe,       nullptr,           false, kNoMerge,  0,    0, kThreshold},
    {"Line Art Cleaner",                 Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kLineArtCleaner},
    {"Clamp",                            Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kClamp},
    {"Tint",                             Tone, InPlace,          tintRecipe,            nullptr,           false, kNoMerge,  0,    0, kTint},
    {"Watercolor Tint",                  Art,  Rgb,              watercolorTintRecipe,  nullptr,           false, kNoMerge,  0,    0, kWatercolorTint},
    {"Elliptical",                       Dist, Transform,        ellipticalRecipe,      nullptr,           true,  kNoMerge,  0,    0, kElliptical},
    {"Lens",                             Dist, Transform,        lensRecipe,            nullptr,           true,  kNoMerge,  0,    0, kLens},
    {"Marble",                           Dist, Transform,        marbleRecipe,          nullptr,           true,  kNoMerge,  0,    0, kMarble},
    {"Offset",                           Dist, Transform,        offsetRecipe,          nullptr,           true,  kNoMerge,  0,    0, kOffset},
    {"Perspective",                      Dist, Warp,             perspectiveRecipe,     "Polygon Warp",    true,  kNoMerge,  0,    0, kPerspective},
    {"Warp",                             Dist, Warp,             warpEffectRecipe,      "Polygon Warp",    true,  kNoMerge,  0,    0, kWarp},
    {"Warp Edge",                        Dist, Warp,             warpEdgeRecipe,        "Polygon Warp",    true,  kNoMerge,  0,    0, kWarpEdge},
    {"Warp 3 Point",                     Dist, Warp,             warp3PointRecipe,      "Polygon Warp",    true,  kNoMerge,  0,    0, kWarp3Point},
    {"Stretch",                          Dist, Warp,             stretchRecipe,         "Polygon Warp",    true,  kNoMerge,  0,    0, kStretch},
    {"Stretch Edge",                     Dist, Warp,             stretchEdgeRecipe,     "Polygon Warp",    true,  kNoMerge,  0,    0, kStretchEdge},
    {"Vertical Pivot",                   Dist, Warp,             verticalPivotRecipe,   "Polygon Warp",    true,  kNoMerge,  0,    0, kPivot},
    {"Horizontal Pivot",                 Dist, Warp,             horizontalPivotRecipe, "Polygon Warp",    true,  kNoMerge,  0,    0, kPivot},
    {"Skew",                             Dist, Warp,             skewRecipe,            "Polygon Warp",    true,  kNoMerge,  0,    0, kSkew},
    {"Pinch",                            Dist, Transform,        pinchRecipe,           nullptr,           true,  kNoMerge,  0,    0, kPinch},
    {"Ripple",                           Dist, Transform,        rippleRecipe,          nullptr,           true,  kNoMerge,  0,    0, kRipple},
    {"Spin",                             Dist, Transform,        spinRecipe,            nullptr,           true,  kNoMerge,  0,    0, kSpin},
    {"Spin Wave",                        Dist, Transform,        spinWaveRecipe,        nullptr,           true,  kNoMerge,  0,    0, kSpinWave},
    {"Wave",                             Dist, Transform,        waveRecipe,            nullptr,           true,  kNoMerge,  0,    0, kWave},
    {"Wow",                              Dist, Transform,        wowRecipe,             nullptr,           true,  kNoMerge,  0,    0, kWow},
    {"Zig Zag",                          Dist, Transform,        zigZagRecipe,          nullptr,           true,  kNoMerge,  0,    0, kZigZag},
    {"Twirl",                            Dist, AlphaPlaneScript, twirlRecipe,           nullptr,           true,  kNoMerge,  0,    6, kTwirl},
    {"Sine Distortion",                  Dist, AlphaPlaneScript, sineDistortionRecipe,  nullptr,           true,  kNoMerge,  0,   13, kSineDistortion},
    {"Kaleidoscope",                     Dist, AlphaPlaneScript, kaleidoscopeRecipe,    nullptr,           true,  kNoMerge,  0,   49, kKaleidoscope},
    {"Mask Generate HSL",                Tone, Steps,            maskGenerateHslRecipe, nullptr,           false, kNoMerge,  0,    0, kMaskGenerateHsl},
    {"Mask Detail",                      Tone, Builtin,          maskDetailRecipe,      nullptr,           false, kNoMerge,  0,    0, kMaskDetail},
    {"Patternizer",                      Gen,  Tile,             patternizerRecipe,     nullptr,           false, kNoMerge,  0,    0, kTileTreatment},
    {"Scratch",                          Dist, AlphaPlaneScript, scratchRecipe,         nullptr,           false, kNoMerge,  0,   56, kScratch},
    {"Waves",                            Dist, AlphaPlaneScript, wavesRecipe,           nullptr,           true,  kNoMerge,  0,   16, kWaves},
    {"Divider",                          Dist, AlphaPlaneScript, dividerRecipe,         nullptr,           false, kNoMerge,  0,   17, kDivider},
    {"Carpet",                           Dist, AlphaPlaneScript, carpetRecipe,          nullptr,           false, kNoMerge,  0,   18, kCarpet},
    {"Glass",                            Dist, AlphaPlaneScript, glassRecipe,           nullptr,           false, kNoMerge,  0,   39, kGlass},
    {"Voxel",                            Dist, AlphaPlaneScript, voxelRecipe,           nullptr,           false, kNoMerge,  0,   22, kVoxel},
    {"Zoom",                             Dist, AlphaPlaneScript, zoomRecipe,            nullptr,           true,  kNoMerge,  0,   50, kZoom},
    {"Rotate",                           Dist, AlphaPlaneScript, rotateRecipe,          nullptr,           true,  kNoMerge,  0,   51, kRotate},
    {"Horizontal Flip",                  Dist, InPlace,          flipRecipe,            nullptr,           false, kNoMerge,  0,    0, {}},
    {"Vertical Flip",                    Dist, InPlace,          flipRecipe,            nullptr,           false, kNoMerge,  0,    0, {}},
    {"Tilt",                             Dist, AlphaPlaneScript, tiltRecipe,            nullptr,           true,  kNoMerge,  0,   54, kTilt},
    {"Seamless",                         Dist, AlphaPlaneScript, seamlessRecipe,        nullptr,           false, kNoMerge,  0,   52, kSeamless},
    {"Noise Reduction",                  Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kNoiseReduction},
    {"Noise Reduction RGB",              Blur, Builtin,          builtinForm,           nullptr,           true,  kNoMerge,  0,    0, kNoiseReductionRgb},
    {"Despeckle",                        Blur, InPlace,          despeckleRecipe,       nullptr,           false, kNoMerge,  0,    0, {}},
    {"Dust and Scratches",               Blur, Rgb,              dustAndScratchesRecipe,nullptr,           false, kNoMerge,  0,    0, kDustAndScratches},
    {"Add Gaussian Noise",               Blur, InPlace,          noiseRecipe,           nullptr,           false, kNoMerge,  0,    0, kNoise},
    {"Add Negative Exponential Noise",   Blur, InPlace,          noiseRecipe,           nullptr,           false, kNoMerge,  0,    0, kNoise},
    {"Add Rayleigh Noise",               Blur, InPlace,          noiseRecipe,           nullptr,           false, kNoMerge,  0,    0, kNoise},
    {"Add Uniform Noise",                Blur, InPlace,          noiseRecipe,           nullptr,           false, kNoMerge,  0,    0, kNoise},
    {"Radiant",                          Art,  Merge,            radiantRecipe,         nullptr,           true,  Overlay,   0,    0, kRadiant},
    {"Radiant 2",                        Art,  Merge,            radiant2Recipe,        nullptr,           false, Tex,       0,    0, kRadiant2},
    {"Halftone",                         Art,  Rgb,              halftoneRecipe,        nullptr,           false, kNoMerge,  0,    0, kHalftone},
    {"Mosaic",                           Art,  Steps,            mosaicRecipe,          nullptr,           true,  kNoMerge,  0,    0, kMosaic},
    {"Color Noise",                      Gen,  Rgb,              colorNoiseRecipe,      "Colored Noise",   false, kNoMerge,  0,    0, kColorNoise},
    {"Hugo Noise",                       Gen,  Steps,            hugoNoiseRecipe,       nullptr,           false, kNoMerge,  0,    0, kHugoNoise},
    {"Perlin Noise",                     Gen,  Steps,            perlinNoiseRecipe,     nullptr,           false, kNoMerge,  0,    0, kPerlinNoise},
    {"Sharpen",                          Blur, Rgb,              sharpenRecipe,         nullptr,           false, kNoMerge,  0,    0, kSharpen},
    {"Sharpen More",                     Blur, Rgb,              sharpenMoreRecipe,     nullptr,           false, kNoMerge,  0,    0, kSharpenMore},
    {"Unsharp Mask",                     Blur, Rgb,              unsharpMaskRecipe,     nullptr,           false, kNoMerge,  0,    0, kUnsharpMask},
    {"Bevel",                            Art,  Rgb,              bevelRecipe,           "Shade Bevel",     false, kNoMerge,  0,    0, kBevel},
    {"Bas Relief",                       Art,  Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kBasRelief},
    {"Crackle",                          Art,  Rgb,              crackleRecipe,         nullptr,           false, kNoMerge,  0,    0, kCrackle},
    {"Drop Shadow",                      Art,  Merge,            dropShadowRecipe,      nullptr,           false, Normal,    0,    0, kDropShadow},
    {"Emboss",                           Art,  Rgb,              embossRecipe,          nullptr,           false, kNoMerge,  0,    0, kEmboss},
    {"Fingerprint",                      Art,  Steps,            fingerprintRecipe,     nullptr,           false, kNoMerge,  0,    0, kFingerprint},
    {"Frosted Glass",                    Dist, Transform,        frostedGlassRecipe,    "Random Scatter",  false, kNoMerge,  0,    0, kFrostedGlass},
    {"Gausy",                            Art,  Rgb,              gausyRecipe,           "Gauzy",           false, kNoMerge,  0,    0, kGausy},
    {"Glow",                             Art,  Merge,            glowRecipe,            nullptr,           false, Subtract,  255,  0, kGlow},
    {"Scribble",                         Art,  Rgb,              scribbleRecipe,        nullptr,           false, kNoMerge,  0,    0, kScribble},
    {"Vignette",                         Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kVignette},
    {"Borderize",                        Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kBorderize},
    {"Reflection",                       Tone, Builtin,          builtinForm,           nullptr,           false, kNoMerge,  0,    0, kReflection},
    {"Edge2",                            Art,  Rgb,              edge2Recipe,           nullptr,           false, kNoMerge,  0,    0, kEdge2},
    {"Edge3",                            Art,  Merge,            edge3Recipe,           nullptr,           false, Dodge,     255,  0, kEdge3},
    {"Arithmetic Mean",                  Blur, Filter,           squareFilterRecipe,    "Blur",            true,  kNoMerge,  0,    0, kSquareFilter},
    {"Geometric Mean",                   Blur, Filter,           sourceAsIsFilterRecipe,nullptr,           false, kNoMerge,  0,    0, kSquareFilter},
    {"Harmonic Mean",                    Blur, Filter,           sourceAsIsFilterRecipe,nullptr,           false, kNoMerge,  0,    0, kSquareFilter},
    {"Maximum2",                         Blur, Filter,           sourceAsIsFilterRecipe,"Maximum",         false, kNoMerge,  0,    0, kSquareFilter},
    {"Minimum2",                         Blur, Filter,           sourceAsIsFilterRecipe,"Minimum",         false, kNoMerge,  0,    0, kSquareFilter},
    {"Midpoint",                         Blur, Filter,           squareFilterRecipe,    nullptr,           true,  kNoMerge,  0,    0, kSquareFilter},
    {"Median",                           Blur, Filter,           sourceAsIsFilterRecipe,nullptr,           false, kNoMerge,  0,    0, kSquareFilter},
    {"Deinterlace",                      Blur, InPlace,          deinterlaceRecipe,     nullptr,           false, kNoMerge,  0,    0, kDeinterlace},
    {"Edge",                             Art,  Script,           edgeRecipe,            nullptr,           false, kNoMerge,  0,   19, kEdge},
    {"Bump",                             Art,  Script,           bumpRecipe,            nullptr,           false, kNoMerge,  0,   27, kBump},
    {"Emboss2",                          Art,  Script,           emboss2Recipe,         nullptr,           false, kNoMerge,  0,   23, kEmboss2},
    {"Emboss3",                          Art,  Merge,            emboss3Recipe,         nullptr,           false, Dodge,     255, 23, kEmboss3},
    {"Outliner 1",                       Art,  Merge,            outliner1Recipe,       nullptr,           false, Tex,       255,  0, kOutliner1},
    {"Outliner 2",                       Art,  Merge,            outliner2Recipe,       nullptr,           false, Tex,       255,  0, kOutliner2},
    {"Maximum",                          Blur, Script,           maximumRecipe,         nullptr,           false, kNoMerge,  0,   25, kMaxMin},
    {"Minimum",                          Blur, Script,           minimumRecipe,         nullptr,           true,  kNoMerge,  0,   26, kMaxMin},
    {"Lines",                            Gen,  Script,           linesRecipe,           nullptr,           false, kNoMerge,  0,    1, kLines},
    {"Points",                           Gen,  Script,           pointsRecipe,          nullptr,           false, kNoMerge,  0,   43, kPoints},
    {"Circles",                          Gen,  Script,           circlesRecipe,         nullptr,           false, kNoMerge,  0,    2, kCircles},
    {"Rectangles",                       Gen,  Script,           rectanglesRecipe,      nullptr,           false, kNoMerge,  0,    3, kRectangles},
    {"Splines",                          Gen,  Script,           splinesRecipe,         nullptr,           false, kNoMerge,  0,    4, kSplines},
    {"Worms",                            Gen,  Script,           wormsRecipe,           nullptr,           false, kNoMerge,  0,   37, kWorms},
    {"Fibers",                           Gen,  Script,           fibersRecipe,          nullptr,           false, kNoMerge,  0,   59, kFibers},
    {"Trees",                            Gen,  Script,           treesRecipe,           nullptr,           false, kNoMerge,  0,   58, kTrees},
    {"Generate Noise",                   Gen,  Script,           generateNoiseRecipe,   nullptr,           false, kNoMerge,  0,   21, kGenerateNoise},
    {"Blobs",                            Gen,  Script,           blobsRecipe,           nullptr,           false, kNoMerge,  0,   20, kBlobs},
    {"Plasma",                           Gen,  Script,           plasmaRecipe,          nullptr,           false, kNoMerge,  0,    5, kPlasma},
    {"Sine Plasma",                      Gen,  Script,           sinePlasmaRecipe,      nullptr,           false, kNoMerge,  0,   24, kSinePlasma},
    {"Fractal Plasma",                   Gen,  Script,           fractalPlasmaRecipe,   nullptr,           false, kNoMerge,  0,   55, kFractalPlasma},
    {"Generate Perlin Noise",            Gen,  Script,           perlinScriptRecipe,    nullptr,           false, kNoMerge,  0,   11, kGeneratePerlin},
    {"Pattern",                          Gen,  Script,           patternRecipe,         nullptr,           false, kNoMerge,  0,   42, kPattern},
    {"Pattern Explorer",                 Gen,  Tile,             patternExplorerRecipe, nullptr,           false, kNoMerge,  0,    0, kTileTreatment, Texture},
    {"Backgrounds Material",             Gen,  Tile,             backgroundsRecipe,     nullptr,           false, kNoMerge,  0,    0, kBackgrounds, Texture},
    {"Backgrounds Nature",               Gen,  Tile,             backgroundsRecipe,     nullptr,           false, kNoMerge,  0,    0, kBackgrounds, Texture},
    {"Backgrounds Surface",              Gen,  Tile,             backgroundsRecipe,     nullptr,           false, kNoMerge,  0,    0, kBackgrounds, Texture},
    {"Backgrounds Other",                Gen,  Tile,             backgroundsRecipe,     nullptr,           false, kNoMerge,  0,    0, kBackgrounds, Texture},
    {"Backgrounds Utility",              Gen,  Tile,             backgroundsRecipe,     nullptr,           false, kNoMerge,  0,    0, kBackgrounds, Texture},
    {"Texturize Emboss Material",        Gen,  Steps,            texturizeEmbossRecipe, nullptr,           false, kNoMerge,  0,    0, kTexturizeEmboss, Texture},
    {"Texturize Emboss Nature",          Gen,  Steps,            texturizeEmbossRecipe, nullptr,           false, kNoMerge,  0,    0, kTexturizeEmboss, Texture},
    {"Texturize Emboss Surface",         Gen,  Steps,            texturizeEmbossRecipe, nullptr,           false, kNoMerge,  0,    0, kTexturizeEmboss, Texture},
    {"Texturize Emboss Other",           Gen,  Steps,            texturizeEmbossRecipe, nullptr,           false, kNoMerge,  0,    0, kTexturizeEmboss, Texture},
    {"Texturize Emboss Utility",         Gen,  Steps,            texturizeEmbossRecipe, nullptr,           false, kNoMerge,  0,    0, kTexturizeEmboss, Texture},
    {"Texturize Bump Material",          Gen,  Steps,            texturizeBumpRecipe,   nullptr,           false, kNoMerge,  0,   27, kTexturizeBump, Texture},
    {"Texturize Bump Nature",            Gen,  Steps,            texturizeBumpRecipe,   nullptr,           false, kNoMerge,  0,   27, kTexturizeBump, Texture},
    {"Texturize Bump Surface",           Gen,  Steps,            texturizeBumpRecipe,   nullptr,           false, kNoMerge,  0,   27, kTexturizeBump, Texture},
    {"Texturize Bump Other",             Gen,  Steps,            texturizeBumpRecipe,   nullptr,           false, kNoMerge,  0,   27, kTexturizeBump, Texture},
    {"Texturize Bump Utility",           Gen,  Steps,            texturizeBumpRecipe,   nullptr,           false, kNoMerge,  0,   27, kTexturizeBump, Texture},
    {"Displacement Bump Material",       Gen,  Steps,            displacementBumpRecipe,nullptr,           true,  kNoMerge,  0,    0, kDisplacementBump, Texture},
    {"Displacement Bump Nature",         Gen,  Steps,            displacementBumpRecipe,nullptr,           true,  kNoMerge,  0,    0, kDisplacementBump, Texture},
    {"Displacement Bump Surface",        Gen,  Steps,            displacementBumpRecipe,nullptr,           true,  kNoMerge,  0,    0, kDisplacementBump, Texture},
    {"Displacement Bump Other",          Gen,  Steps,            displacementBumpRecipe,nullptr,           true,  kNoMerge,  0,    0, kDisplacementBump, Texture},
    {"Displacement Bump Utility",        Gen,  Steps,            displacementBumpRecipe,nullptr,           true,  kNoMerge,  0,    0, kDisplacementBump, Texture},
    {"Lua Filter",                       Tone, Steps,            luaFilterRecipe,       nullptr,           false, kNoMerge,  0,    0, kLuaFilter, Lua},
};
// Ties the row count to kEffectCount in the header. Adding or removing a row without changing the
// constant, or the reverse, stops the build here instead of leaving the span and the constant out
// of step. Rows are aggregates, so a row that stops early takes the struct defaults: an empty
// settings block when it writes {} and no script file when it has ten initializers. Several rows
// differ only in their name, for example the four Add ... Noise rows, Horizontal and Vertical
// Flip, Negative, Posterize and Solarize, and the five Backgrounds rows.
static_assert(std::size(kCatalogue) == kEffectCount);

}  // namespace

// Converts the array to a span of exactly kEffectCount rows over the same static storage, with no
// copy and no allocation. The span and any row pointer taken from it therefore stay valid for the
// life of the program. Its order is catalogue order, the same order findEffect tests names in.
// Rows reached this way and rows returned by findEffect are the same objects, so their addresses
// can be compared to identify an effect.
std::span<const EffectEntry> effectCatalogue() noexcept { return kCatalogue; }

// Maps a family to the fixed text hosts show for it. The result is a string literal with static
// storage: callers must not free it and may keep the pointer. The mapping is one to one, so each
// of the five families gets a distinct label that can be used to group the catalogue's rows for
// display.
const char* effectFamilyName(EffectFamily f) noexcept {
    // The switch has no default, so all five enumerators must be named here. Leaving a new
    // EffectFamily enumerator out can then be reported by the compiler's warning for unhandled
    // enum cases instead of falling silently to the closing return.
    switch (f) {
        // Each case returns at once, so there is no fall-through between labels. The text is what
        // hosts display, not an identifier, so the case of its letters and its punctuation can
        // change without affecting any lookup in this file.
        case EffectFamily::ArtisticEdgeRelief: return "Artistic, edge and relief";
        case EffectFamily::ToneColourMask: return "Tone, colour and mask";
        case EffectFamily::BlurSharpenNoise: return "Blur, sharpen and noise";
        case EffectFamily::Distortion: return "Distortion";
        case EffectFamily::GeneratorPatternTexture: return "Generator, pattern and texture";
    }
    // Reached only for a value that no case names, such as an integer cast into EffectFamily. The
    // function still returns a non-null pointer, so callers can print the result without a null
    // check.
    return "";
}

// Scans the row's settings block for the entry travelling in slot and returns a pointer into that
// block. The pointer lives as long as e does, which for any row of the catalogue is the whole
// program. A row written with {} in the table, such as Grayscale, Negative or Despeckle, has an
// empty block and always yields null. If a block held one slot twice, the first entry would win
// because the loop returns on its first match.
const EffectSetting* findSetting(const EffectEntry& e, SettingSlot slot) noexcept {
    // A range-for over the settings block in the order its entries were written. Lookup time grows
    // with the number of settings in the block, not with the catalogue's size.
    for (const EffectSetting& s : e.settings)
        if (s.slot == slot) return &s;
    // Null here means the recipe for this row does not read the slot. It is not an error: it is
    // the normal answer for slots an effect lacks, and for every slot of a row with an empty
    // block.
    return nullptr;
}

// Looks a row up by exact name. The result points into the catalogue, never into caller memory, so
// the caller's string need only live for the call itself.
const EffectEntry* findEffect(const char* name) noexcept {
    // The guard runs before any comparison because passing a null pointer to strcmp is undefined
    // behaviour. A null name therefore gets the same answer as an unknown one.
    if (!name) return nullptr;
    // Every name is tested; names are distinct, so at most one matches.
    const EffectEntry* found = nullptr;
    // The loop has no early exit, so every call makes all kEffectCount comparisons wherever the
    // match sits. Because found is overwritten on each match, if two rows ever shared a name the
    // later row would be the one returned. Each e.name is a non-null literal, so strcmp always
    // gets two valid strings once the guard above has passed.
    for (const EffectEntry& e : kCatalogue)
        if (std::strcmp(name, e.name) == 0) found = &e;
    // Null when no row matched. strcmp compares bytes exactly, so "charcoal", or "Charcoal" with a
    // trailing space, both end here even though "Charcoal" is a row. Callers that accept user
    // input must pass the name exactly as the table spells it.
    return found;
}

}  // namespace orv
