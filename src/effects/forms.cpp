/*
 * Carries out the shapes a recipe takes. Most forms refresh source32 and prepare it by
 * premultiplying, by copying it into destination32 or a 24-bit buffer, or by moving alpha into a
 * colour channel. They then run the catalogue row's registry operation, built-in filter or script,
 * undo the preparation and load the result into the current layer. They share the page's work
 * buffers and the run's scratch blocks, which the processor frees after the recipe. A form
 * returning false stops before loading, so the layer keeps its pixels.
 */
#include "effects/forms.h"

#include <cstring>
#include <new>

#include "composite/merge.h"
#include "core/pixel_transfer.h"
#include "core/premultiply.h"
#include "core/work_buffers.h"
#include "effects/builtin_filters.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "mask/selection_apply.h"
#include "platform/data_folder.h"

namespace orv {
namespace {

size_t pagePixels(const EffectRun& run) noexcept { return run.page.pixelCount(); }

LayerRecord* currentSlot(EffectRun& run) noexcept { return run.page.currentLayerIfPresent(); }

// Fills only the colour arguments and the brush colour; bfAll and bf add the sliders, flags and
// styles they pass.
BuiltinFilterArgs baseArgs(const EffectRun& run, int32_t readFromDest) noexcept {
    BuiltinFilterArgs a;
    a.readFromDest = readFromDest;
    a.red = run.call.red, a.green = run.call.green, a.blue = run.call.blue;
    for (int i = 0; i < 3; ++i) a.currentColor[i] = run.currentColor[i];
    return a;
}

View8 pageView(EffectRun& run, uint8_t* p, int32_t bytesPerPixel) noexcept {
    return p ? View8::packed(p, run.W(), run.H(), bytesPerPixel) : View8{};
}

// Copies channel `from` of every pixel of a page of RGBA32 into a plane, or the plane into
// channel `to`.
void channelToPlane(const uint8_t* rgba, uint8_t* plane, size_t n, int from) noexcept {
    for (size_t i = 0; i < n; ++i) plane[i] = rgba[i * 4 + from];
}
void planeToChannel(const uint8_t* plane, uint8_t* rgba, size_t n, int to) noexcept {
    for (size_t i = 0; i < n; ++i) rgba[i * 4 + to] = plane[i];
}

}  // namespace

// An allocation failure returns false instead of escaping this noexcept function; the result is
// also false if either 24-bit buffer is still empty afterwards.
bool EffectRun::rgbBuffers() noexcept {
    try {
        allocSrcBuffer24(page);
        allocDstBuffer24(page);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return page.work.src24 && page.work.dst24;
}

uint8_t* EffectRun::rgbDestination() noexcept {
    try {
        return allocDstBuffer24(page);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint8_t* EffectRun::scratchBlock(int i, size_t bytes) noexcept {
    if (i < 0 || i >= kScratchBlocks) return nullptr;
    try {
        // assign zero-fills and replaces whatever the block held, so an earlier pointer to block i
        // must not be used afterwards.
        scratch[static_cast<size_t>(i)].assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return scratch[static_cast<size_t>(i)].data();
}

// ---- Steps --------------------------------------------------------------------------------

void refresh(EffectRun& run) noexcept { updateSrcBuffer32(run.page); }

void loadLayer32(EffectRun& run, const uint8_t* rgba) noexcept {
    LayerRecord* l = currentSlot(run);
    if (!l || !rgba) return;
    // The buffer holds one page: a layer larger than the page is loaded only where the page
    // lies, never from past the buffer's end.
    const int32_t w = l->width < run.W() ? l->width : run.W();
    const int32_t h = l->height < run.H() ? l->height : run.H();
    // Rows are read with the page's stride even when w is narrower: on an 800-wide page, a
    // 1000-wide layer loads 800 pixels per row, and a 500-wide one loads 500 of each 800.
    loadRGBA32(run.page, l, {rgba, run.W() * 4, 0, 0, w, h, true});
}

void loadLayer24(EffectRun& run, const uint8_t* rgb) noexcept {
    // A null buffer is skipped; rows are page width x 3 bytes apart.
    if (rgb) loadRGB24(run.page, rgb, run.W() * 3, true);
}

void premultiplyPage(EffectRun& run, uint8_t* rgba) noexcept { premultiplyRGBA32(rgba, pagePixels(run)); }
void unpremultiplyPage(EffectRun& run, uint8_t* rgba) noexcept { unpremultiplyRGBA32(rgba, pagePixels(run)); }

void mergeStep(EffectRun& run, uint8_t* rgba, int32_t mode, uint32_t opacity) noexcept {
    if (!rgba) return;
    // The mask and texture adjust the buffer before the merge, and even when no current layer
    // remains to receive it.
    adjustByMaskAndTexture(run.page, rgba, run.W(), run.H());
    LayerRecord* l = currentSlot(run);
    if (l) mergeBufferIntoLayer(run.page, rgba, *l, mode, opacity, l->lockAlpha != 0);
}

bool runOp(const char* opName, const View8& image, const OpValues& values) {
    // False for a null or unknown name as well as for a failing operation.
    const ImageOp* op = opName ? findImageOp(opName) : nullptr;
    return op && runImageOp(*op, image, values);
}

int32_t bfAll(EffectRun& run, const char* filter, int32_t readFromDest) {
    BuiltinFilterArgs a = baseArgs(run, readFromDest);
    for (int i = 0; i < 6; ++i) a.sliders[i] = run.call.sliders[i], a.flags[i] = run.call.flags[i];
    a.style1 = run.call.style1, a.style2 = run.call.style2;
    return runBuiltinFilter(run.page, filter, a);
}

// Sets only the first two sliders and style1; the other sliders, flags and style2 keep whatever
// BuiltinFilterArgs starts with.
int32_t bf(EffectRun& run, const char* filter, int32_t readFromDest, int32_t a, int32_t b, int32_t s) {
    BuiltinFilterArgs args = baseArgs(run, readFromDest);
    args.sliders[0] = a, args.sliders[1] = b, args.style1 = s;
    return runBuiltinFilter(run.page, filter, args);
}

// ---- Forms --------------------------------------------------------------------------------

bool inPlaceForm(EffectRun& run, const OpValues& values) {
    refresh(run);
    // The operation works directly on source32 without premultiplying; on failure the layer is
    // left as it was.
    if (!runOp(entryOp(run.entry), pageView(run, run.S(), 4), values)) return false;
    loadLayer32(run, run.S());
    return true;
}

bool filterForm(EffectRun& run, const OpValues& values) {
    refresh(run);
    premultiplyPage(run, run.S());
    // Registry operations work in place: the destination starts as a copy of the source.
    std::memcpy(run.D(), run.S(), pagePixels(run) * 4);
    if (!runOp(entryOp(run.entry), pageView(run, run.D(), 4), values)) return false;
    unpremultiplyPage(run, run.D());
    loadLayer32(run, run.D());
    return true;
}

bool rgbForm(EffectRun& run, const OpValues& values, bool inPlace) {
    if (!run.rgbBuffers()) return false;
    uint8_t* target = run.page.work.src24.data();
    // Out of place, source24 is kept and the operation runs on a copy in destination24.
    if (!inPlace) {
        std::memcpy(run.page.work.dst24.data(), target, pagePixels(run) * 3);
        target = run.page.work.dst24.data();
    }
    if (!runOp(entryOp(run.entry), pageView(run, target, 3), values)) return false;
    loadLayer24(run, target);
    return true;
}

void builtinForm(EffectRun& run) {
    refresh(run);
    if (run.entry.premultiply) premultiplyPage(run, run.S());
    // Called with readFromDest 0; its return value is not checked, and destination32 is loaded
    // either way.
    bfAll(run, entryOp(run.entry), 0);
    if (run.entry.premultiply) unpremultiplyPage(run, run.D());
    loadLayer32(run, run.D());
}

bool scriptForm(EffectRun& run, std::span<const ScriptEffect> effects) {
    refresh(run);
    // Image scripts read red, green, blue, alpha: no channel swap around the run.
    if (!runScriptEffects(effects, pageView(run, run.S(), 4))) return false;
    loadLayer32(run, run.S());
    return true;
}

bool alphaPlaneScriptForm(EffectRun& run, const ScriptEffect& effect, bool premultiply) {
    refresh(run);
    const size_t n = pagePixels(run);
    // Block 0 holds one byte per pixel: the alpha plane as it travels through pass 1.
    uint8_t* plane = run.scratchBlock(0, n);
    if (!plane) return false;
    const std::span<const ScriptEffect> script(&effect, 1);
    // Pass 1: the alpha plane rides in channel 0 and moves as the colour will.
    channelToPlane(run.S(), plane, n, 3);
    planeToChannel(plane, run.S(), n, 0);
    // The carrier is made opaque: operations that weight colour by alpha would otherwise
    // drop the plane wherever the layer is transparent. Its colour is discarded anyway.
    setBufferAlpha(run.S(), run.W(), run.H(), 255);
    // If pass 1 fails, the plane keeps the layer's original alpha, and pass 2 still runs.
    if (runScriptEffects(script, pageView(run, run.S(), 4))) channelToPlane(run.S(), plane, n, 0);
    // Pass 2: the colour.
    refresh(run);
    if (premultiply) premultiplyPage(run, run.S());
    if (!runScriptEffects(script, pageView(run, run.S(), 4))) return false;
    // The moved alpha plane replaces the alpha the script produced, before any
    // unpremultiplication.
    planeToChannel(plane, run.S(), n, 3);
    if (premultiply) unpremultiplyPage(run, run.S());
    loadLayer32(run, run.S());
    return true;
}

bool transformForm(EffectRun& run, OpValues values) {
    refresh(run);
    premultiplyPage(run, run.S());
    std::memcpy(run.D(), run.S(), pagePixels(run) * 4);
    // Values 0 and 1 are always overwritten, with 2 and the effect colour word; values arrives by
    // copy, so the caller's set is unchanged.
    values.set(0, 2);
    values.set(1, static_cast<int32_t>(run.call.effectColor));
    if (!runOp(entryOp(run.entry), pageView(run, run.D(), 4), values)) return false;
    unpremultiplyPage(run, run.D());
    loadLayer32(run, run.D());
    return true;
}

bool warpForm(EffectRun& run, const WarpCorners& corners) {
    refresh(run);
    premultiplyPage(run, run.S());
    // The registry's warp works in place: it runs on a copy of the source and paints the
    // pixels no source pixel reaches with value 1, the effect colour at alpha 0.
    std::memcpy(run.D(), run.S(), pagePixels(run) * 4);
    OpValues values;
    values.set(1, static_cast<int32_t>(run.call.effectColor & 0x00FFFFFFu));
    // Eight numbers per quad: source corners go into values 3..10, target corners into 11..18.
    for (int i = 0; i < 8; ++i) values.set(3 + i, corners.source[i]), values.set(11 + i, corners.target[i]);
    if (!runOp(entryOp(run.entry), pageView(run, run.D(), 4), values)) return false;
    unpremultiplyPage(run, run.D());
    loadLayer32(run, run.D());
    return true;
}

void tileOver(uint8_t* rgba, int32_t width, int32_t height, const RgbaImage& tile) noexcept {
    if (!rgba || width <= 0 || height <= 0 || tile.empty()) return;
    // Tiles repeat from the top-left corner and edge copies are clipped: a 100-wide page with a
    // 64-wide tile copies 64, then 36 pixels per row.
    for (int32_t y0 = 0; y0 < height; y0 += tile.height)
        for (int32_t x0 = 0; x0 < width; x0 += tile.width) {
            const int32_t w = tile.width < width - x0 ? tile.width : width - x0;
            const int32_t h = tile.height < height - y0 ? tile.height : height - y0;
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(rgba + (static_cast<size_t>(y0 + y) * width + x0) * 4, tile.row(y), static_cast<size_t>(w) * 4);
        }
}

bool tileForm(EffectRun& run, uint8_t* rgba) {
    ImageScript script;
    RgbaImage tile;
    // A missing path, an unloadable script or a failed run returns false with rgba untouched.
    if (!run.call.scriptPath || !loadImageScript(findDataFile(run.call.scriptPath).c_str(), script) ||
        !executeImageScript(script, tile))
        return false;
    tileOver(rgba, run.W(), run.H(), tile);
    // Alpha is then forced opaque across the page, whatever the tile held.
    setBufferAlpha(rgba, run.W(), run.H(), 255);
    return true;
}

}  // namespace orv
