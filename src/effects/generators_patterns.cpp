// Recipes of the generator, pattern and texture effects: procedural generators run as image
// scripts, noise images, and patterns tiled from the layer or from an image-script file.
//
// Generator colour: white when style1 is 0, else the call's red, green and blue. The script
// mode is mapStyleToScriptMode(style2). nA = max(W H / 1000, 1), nB = max(W H / 10000, 1).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "composite/merge.h"
#include "core/blend_ids.h"
#include "core/work_buffers.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/page_effects.h"
#include "effects/recipes.h"
#include "imaging/relief.h"
#include "imaging/resample.h"
#include "mask/selection_apply.h"
#include "platform/data_folder.h"

namespace orv {
namespace {

using Values = OpValues::Pairs;

struct GenColour {
    int32_t c1, c2, c3;
};
GenColour genColour(const EffectRun& run) noexcept {
    if (run.call.style1 == 0) return {255, 255, 255};
    return {run.call.red, run.call.green, run.call.blue};
}

int32_t scriptMode(const EffectRun& run) noexcept { return mapStyleToScriptMode(run.call.style2); }
int64_t area(const EffectRun& run) noexcept { return int64_t{run.W()} * run.H(); }
double nA(const EffectRun& run) noexcept { return static_cast<double>(std::max<int64_t>(area(run) / 1000, 1)); }
double nB(const EffectRun& run) noexcept { return static_cast<double>(std::max<int64_t>(area(run) / 10000, 1)); }
int32_t flagByte(int32_t flag) noexcept { return flag & 0xFF; }

constexpr double kThird = 0.33333334f;
constexpr double kTenth = 0.1f;
constexpr double kFifth = 0.2f;

// The script form with one effect, its values set in the order given.
void generatorScript(EffectRun& run, Values values) {
    const ScriptEffect e{run.entry.scriptId, OpValues::of(values)};
    scriptForm(run, std::span<const ScriptEffect>(&e, 1));
}

// ---- Tiles --------------------------------------------------------------------------------

// One script effect run on the tile in place; a failure leaves the tile as it was.
void tileStep(RgbaImage& tile, int32_t id, Values values) {
    const ScriptEffect e{id, OpValues::of(values)};
    runScriptEffects(std::span<const ScriptEffect>(&e, 1), tile);
}

// The tile treatment shared by "Patternizer" and "Pattern Explorer"; count scales the
// random start taken from rawValue.
void treatTile(const EffectRun& run, RgbaImage& tile, int64_t count) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4), p5 = run.pct(5);
    if (p4 != 50) tileStep(tile, 51, {{3, trunc32(p4 * 7.2 - 360)}, {4, 100}});
    if (p1 > 0 || p2 > 0) tileStep(tile, 16, {{3, trunc32(p1 * 10)}, {4, trunc32(p2)}, {6, 0}, {5, 1}});
    if (p3 > 0) {
        const int32_t k = trunc32(p3 * kFifth);
        tileStep(tile, 13, {{3, k}, {4, k}, {5, 4}, {6, 4}, {7, 0}, {8, 0}, {9, 1}});
    }
    if (flagIs1(run.call.flags[1])) tileStep(tile, 6, {{3, 360}, {4, 3}, {5, 3}, {7, 1}});
    const int32_t tw = tile.width, th = tile.height;
    if (p5 != 50) tileStep(tile, 54, {{3, trunc32((tw / 50) * static_cast<double>(p5) - tw)}, {4, trunc32((th / 50) * static_cast<double>(p5) - th)}});
    const int32_t n = trunc32(run.call.rawValue * (1.0 / 32767) * static_cast<double>(count));
    tileStep(tile, 49, {{3, n % tw}, {4, n / th}, {5, flagSet(run.call.flags[0]) ? 2 : 1}, {6, 0}});
}

// The tile scaled to w x h; false (tile kept) when a side is not positive or memory runs out.
// Only its top-left shownW x shownH part is made: tiled from the page's corner, a scaled tile
// wider or taller than the page shows no more of itself than that.
bool resizeTile(RgbaImage& tile, int32_t w, int32_t h, int32_t shownW = INT32_MAX, int32_t shownH = INT32_MAX) {
    if (w <= 0 || h <= 0 || shownW <= 0 || shownH <= 0 || tile.empty()) return false;
    try {
        RgbaImage scaled;
        scaled.resize(std::min(w, shownW), std::min(h, shownH));
        resampleCorner(tile.view(), w, h, scaled.view(), pictureKernel(tile.view(), w, h));
        tile = std::move(scaled);
        return true;
    } catch (const std::exception&) {  // out of memory, or a size past the address range
        return false;
    }
}

// pct6 below 100 scales the tile by pct6 %, each side at least 5 pixels.
void shrinkTile(const EffectRun& run, RgbaImage& tile) {
    if (!(run.pct(6) < 100)) return;
    const double s = run.pct(6) * 0.01;
    resizeTile(tile, std::max(trunc32(s * tile.width), 5), std::max(trunc32(s * tile.height), 5));
}

// The tile repeated over source32 from (0, 0), made opaque, and loaded.
void tileAndLoad(EffectRun& run, const RgbaImage& tile) {
    if (tile.empty()) return;
    tileOver(run.S(), run.W(), run.H(), tile);
    setBufferAlpha(run.S(), run.W(), run.H(), 255);
    loadLayer32(run, run.S());
}

// A relative path that names no file here is looked for in the shipped data folders.
bool renderScript(const char* path, RgbaImage& out) {
    ImageScript script;
    return path && loadImageScript(findDataFile(path).c_str(), script) && executeImageScript(script, out);
}

// The pattern cache: the last tile "Pattern Explorer" rendered and the path it came from,
// kept for the life of the process. The treatment works on copies; the tile never changes
// but by a new path that renders.
struct PatternCache {
    RgbaImage tile;
    std::string path;
};
PatternCache& patternCache() {
    static PatternCache cache;
    return cache;
}

// A page-sized noise plane from the grey operation op, copied into all three channels of
// destination24 and loaded.
void noisePlaneRecipe(EffectRun& run, const OpValues& values) {
    const size_t n = run.page.pixelCount();
    uint8_t* plane = run.scratchBlock(0, n);
    uint8_t* d24 = run.rgbDestination();
    if (!plane || !d24 || !runOp(entryOp(run.entry), View8::packed(plane, run.W(), run.H(), 1), values)) return;
    for (size_t i = 0; i < n; ++i) d24[i * 3] = d24[i * 3 + 1] = d24[i * 3 + 2] = plane[i];
    loadLayer24(run, d24);
}

}  // namespace

// ---- Generators ---------------------------------------------------------------------------

void linesRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{14, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 10)}, {18, trunc32(run.pct(3))}, {6, trunc32(run.pct(4) * 0.01 * 360)},
                          {7, trunc32(run.pct(5) * 0.25)}, {17, trunc32(run.pct(6))}, {15, flagByte(run.call.flags[0])},
                          {16, flagByte(run.call.flags[1])}, {8, c.c1}, {9, c.c2}, {10, c.c3}});
}

void pointsRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{12, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nA(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 0.25)}, {14, trunc32(run.pct(3))}, {13, flagByte(run.call.flags[0])},
                          {6, c.c1}, {7, c.c2}, {8, c.c3}});
}

void circlesRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{14, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 10)}, {18, trunc32(run.pct(3))}, {7, trunc32(run.pct(4) * 0.25)},
                          {17, trunc32(run.pct(5))}, {15, flagByte(run.call.flags[0])}, {16, flagByte(run.call.flags[1])},
                          {8, c.c1}, {9, c.c2}, {10, c.c3}});
}

void rectanglesRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{14, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 10)}, {6, trunc32(run.pct(3) * 10)}, {18, trunc32(run.pct(4))},
                          {7, trunc32(run.pct(5) * 0.25)}, {17, trunc32(run.pct(6))}, {15, flagByte(run.call.flags[0])},
                          {16, flagByte(run.call.flags[1])}, {8, c.c1}, {9, c.c2}, {10, c.c3}});
}

void splinesRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{15, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 0.64)}, {7, trunc32(run.pct(3) * 10)}, {18, trunc32(run.pct(4))},
                          {8, trunc32(run.pct(5) * 0.25)}, {17, trunc32(run.pct(6))}, {16, flagByte(run.call.flags[0])},
                          {9, c.c1}, {10, c.c2}, {11, c.c3}});
}

void wormsRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{14, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 10)}, {6, trunc32(run.pct(3) * 10)}, {7, trunc32(run.pct(4) * 0.25)},
                          {16, trunc32(run.pct(5))}, {15, flagByte(run.call.flags[0])}, {8, c.c1}, {9, c.c2}, {10, c.c3}});
}

void fibersRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{16, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(run.pct(1) + 4)},
                          {5, trunc32(run.pct(2) * 10)}, {6, trunc32(run.pct(3) * 0.25)}, {12, trunc32(run.pct(4))},
                          {7, trunc32(run.pct(5) * 0.25)}, {11, trunc32(run.pct(6))}, {8, c.c1}, {9, c.c2}, {10, c.c3}});
}

void treesRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{15, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {19, trunc32(run.pct(2))}, {5, trunc32(run.pct(3) * 10)}, {6, trunc32(run.pct(4) * kTenth)},
                          {8, trunc32(run.pct(5) * 0.25)}, {17, trunc32(run.pct(6))}, {16, flagByte(run.call.flags[0])},
                          {9, c.c1}, {10, c.c2}, {11, c.c3}});
}

void generateNoiseRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    const bool relative = flagSet(run.call.flags[1]);
    const int32_t cw = relative ? trunc32(run.pct(1) * 0.01 * run.W() + 1) : trunc32(run.pct(1) + 1);
    const int32_t ch = relative ? trunc32(run.pct(2) * 0.01 * run.H() + 1) : trunc32(run.pct(2) + 1);
    generatorScript(run, {{13, scriptMode(run)}, {3, run.call.rawValue}, {4, cw}, {5, ch}, {6, trunc32(run.pct(3))},
                          {14, flagByte(run.call.flags[0])}, {7, c.c1}, {8, c.c2}, {9, c.c3}});
}

void blobsRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{13, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(nB(run) * run.pct(1))},
                          {5, trunc32(run.pct(2) * 10)}, {14, flagByte(run.call.flags[0])}, {7, c.c1}, {8, c.c2}, {9, c.c3}});
}

void plasmaRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{11, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(run.pct(1) * 5)},
                          {12, flagByte(run.call.flags[0])}, {5, c.c1}, {6, c.c2}, {7, c.c3}});
}

void sinePlasmaRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{13, scriptMode(run)}, {3, trunc32(run.pct(1) * kThird)}, {4, trunc32(run.pct(2) * kThird)},
                          {5, trunc32(run.pct(3) * 2.5)}, {6, trunc32(run.pct(4) * 2.5)}, {7, c.c1}, {8, c.c2}, {9, c.c3}});
}

void fractalPlasmaRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{10, scriptMode(run)}, {3, run.call.rawValue}, {11, flagByte(run.call.flags[0])}, {4, c.c1},
                          {5, c.c2}, {6, c.c3}});
}

void perlinScriptRecipe(EffectRun& run) {
    const GenColour c = genColour(run);
    generatorScript(run, {{12, scriptMode(run)}, {3, run.call.rawValue}, {4, trunc32(run.pct(1) + 1)},
                          {5, trunc32(run.pct(2) + 1)}, {13, flagByte(run.call.flags[0])}, {6, c.c1}, {7, c.c2}, {8, c.c3}});
}

void patternRecipe(EffectRun& run) {
    generatorScript(run, {{10, scriptMode(run)}, {3, trunc32(run.pct(1))}, {4, trunc32(run.pct(2))}, {12, trunc32(run.pct(3))},
                          {5, trunc32(run.pct(4) * 0.25)}, {11, trunc32(run.pct(5))}, {6, run.call.style1},
                          {13, flagByte(run.call.flags[0])}});
}

// ---- Noise images -------------------------------------------------------------------------

// RGB form in place over "Colored Noise": value 1 the effect colour, 3 t(pct1), 4 style1.
void colorNoiseRecipe(EffectRun& run) {
    OpValues v;
    v.set(1, static_cast<int32_t>(run.call.effectColor));
    v.set(3, trunc32(run.pct(1)));
    v.set(4, run.call.style1);
    v.set(5, run.call.rawValue);
    rgbForm(run, v, true);
}

// Octaves t(pct1 0.04 + 2), feature size 10 - pct2 0.1 and persistence 1 - pct3 0.01 (both
// 32-bit floats, handed on in thousandths).
void hugoNoiseRecipe(EffectRun& run) {
    OpValues v;
    v.set(3, trunc32(run.pct(1) * 0.04f + 2));
    v.set(4, trunc32(static_cast<float>(10 - run.pct(2) * 0.1f) * 1000.0));
    v.set(5, trunc32(static_cast<float>(1 - run.pct(3) * 0.01f) * 1000.0));
    v.set(6, run.call.rawValue);
    noisePlaneRecipe(run, v);
}

// Persistence 1 - pct1 0.01 (a 32-bit float, in thousandths).
void perlinNoiseRecipe(EffectRun& run) {
    OpValues v;
    v.set(3, trunc32(static_cast<float>(1 - run.pct(1) * 0.01f) * 1000.0));
    v.set(6, run.call.rawValue);
    noisePlaneRecipe(run, v);
}

// ---- Patterns -----------------------------------------------------------------------------

void patternizerRecipe(EffectRun& run) {
    refresh(run);
    RgbaImage tile;
    try {
        tile.resize(run.W(), run.H());
    } catch (const std::bad_alloc&) {
        return;
    }
    std::memcpy(tile.rgba.data(), run.S(), tile.rgba.size());
    shrinkTile(run, tile);
    treatTile(run, tile, int64_t{tile.width} * tile.height);
    tileAndLoad(run, tile);
}

// A null path renders nothing; a path that fails to render keeps the cached tile.
void patternExplorerRecipe(EffectRun& run) {
    PatternCache& cache = patternCache();
    const char* path = run.call.scriptPath;
    if (path && cache.path != path) {
        RgbaImage fresh;
        if (renderScript(path, fresh)) {
            cache.tile = std::move(fresh);
            cache.path = path;
        }
    }
    if (cache.tile.empty()) return;
    RgbaImage tile = cache.tile;
    treatTile(run, tile, int64_t{cache.tile.width} * cache.tile.height);
    shrinkTile(run, tile);
    tileAndLoad(run, tile);
}

// The script's tile scaled by pct1 % and repeated over source32 as it stands (no refresh);
// a scale that leaves a side of 0 pixels does nothing.
void backgroundsRecipe(EffectRun& run) {
    RgbaImage tile;
    if (!renderScript(run.call.scriptPath, tile)) return;
    const double s = run.pct(1) * 0.01;
    if (!resizeTile(tile, trunc32(s * tile.width), trunc32(s * tile.height), run.W(), run.H())) return;
    tileAndLoad(run, tile);
}

// ---- Textures -----------------------------------------------------------------------------

// The script's tile repeated over a page buffer P (left in blue, green, red, alpha order, as
// the bump step reads it); script 27 {3: t(pct1 2.559 + 1), 4: t(pct2 0.5 + 1),
// 5: t(pct3 0.5 - 25)} on P, which may fail and leave P; P made opaque and, with an active
// selection, its alpha cut by the mask; then P merged into the current layer, "Texturize"
// when flag1's low byte is 0, else "Texturize2", at opacity t(pct4 2.559), alpha kept.
// Without a rendered tile nothing changes.
void texturizeBumpRecipe(EffectRun& run) {
    refresh(run);
    RgbaImage tile;
    if (!renderScript(run.call.scriptPath, tile)) return;
    for (size_t i = 0; i < tile.rgba.size(); i += 4) std::swap(tile.rgba[i], tile.rgba[i + 2]);
    uint8_t* P = run.scratchBlock(0, run.page.pixelCount() * 4);
    if (!P) return;
    tileOver(P, run.W(), run.H(), tile);
    ScriptEffect bump{run.entry.scriptId, {}};
    bump.set(3, trunc32(run.pct(1) * 2.559 + 1));
    bump.set(4, trunc32(run.pct(2) * 0.5 + 1));
    bump.set(5, trunc32(run.pct(3) * 0.5 - 25));
    runScriptEffects(std::span<const ScriptEffect>(&bump, 1), View8::packed(P, run.W(), run.H(), 4));
    setBufferAlpha(P, run.W(), run.H(), 255);
    if (run.page.maskActive) applyMaskToAlpha(run.page, P);
    LayerRecord* layer = run.page.layers.presentLayer(run.page.layers.currentLayerNumber);
    if (!layer) return;
    const int32_t mode = (run.call.flags[0] & 0xFF) == 0 ? kBlendTexturize : kBlendTexturize2;
    mergeBufferIntoLayer(run.page, P, *layer, mode, static_cast<uint32_t>(std::clamp(trunc32(run.pct(4) * 2.559), 0, 255)),
                         true);
}

// The script's tile repeated over a page buffer P and made opaque; with the 24-bit pair, the
// layer's colour (source24) lit by P's grey as a height map, with azimuth and elevation as
// for "Emboss" and depth t(pct3 x 0.5), into destination24, which is loaded. Without a
// rendered tile nothing changes.
void texturizeEmbossRecipe(EffectRun& run) {
    refresh(run);
    const int32_t W = run.W(), H = run.H();
    const size_t n = run.page.pixelCount();
    uint8_t* P = run.scratchBlock(0, n * 4);
    if (!P || !tileForm(run, P)) return;
    if (!run.rgbBuffers()) return;
    uint8_t* s24 = run.page.work.src24.data();
    uint8_t* d24 = run.page.work.dst24.data();
    uint8_t* Q = run.scratchBlock(1, n * 4);
    if (!Q) return;
    // Q: the layer's colour with the texture's grey in place of alpha, which the relief reads.
    const std::vector<uint8_t> height = greyOfView(View8::packed(P, W, H, 4));
    for (size_t i = 0; i < n; ++i) {
        Q[i * 4] = s24[i * 3], Q[i * 4 + 1] = s24[i * 3 + 1], Q[i * 4 + 2] = s24[i * 3 + 2];
        Q[i * 4 + 3] = height[i];
    }
    const float az = static_cast<float>(run.pct(1) * 3.6 * (1.0 / 360) * 6.28);
    const float el = static_cast<float>(run.pct(2) * 3.6 * (1.0 / 360) * 3.14);
    OpValues v;
    v.setReal(3, az);
    v.setReal(4, el);
    v.set(5, trunc32(run.pct(3) * 0.5));
    if (!runOp("Emboss By Alpha Relief", View8::packed(Q, W, H, 4), v)) return;
    for (size_t i = 0; i < n; ++i) d24[i * 3] = Q[i * 4], d24[i * 3 + 1] = Q[i * 4 + 1], d24[i * 3 + 2] = Q[i * 4 + 2];
    loadLayer24(run, d24);
}

// Refresh; premultiply source32; the displacement by the script's texture with amount pct1
// and the effect colour.
void displacementBumpRecipe(EffectRun& run) {
    refresh(run);
    premultiplyPage(run, run.S());
    displacementBumpSteps(run, run.call.scriptPath, run.pct(1), run.call.effectColor);
}

}  // namespace orv
