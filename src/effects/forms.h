// The recipe forms, each written once. Every recipe is built from these steps; a library
// step is a named operation of the imaging registry, and a step that fails skips the loads
// and merges that depend on it (later steps of a recipe still run).
//
//   refresh        source32 refilled from the current layer
//   load X         weighted RGBA32 load of X into the current layer (selection and texture)
//   load24 X       weighted RGB24 load of X into the current layer's colour
//   premultiply    straight to premultiplied colour over a page of RGBA32, and back
//   merge step     X's alpha scaled by selection and texture, then X merged into the current
//                  layer with a blend mode and opacity, alpha kept when the layer locks it
#pragma once
#include <cstdint>
#include <span>

#include "imaging/image_ops.h"
#include "imaging/image_script.h"

namespace orv {

struct EffectRun;

// ---- Steps --------------------------------------------------------------------------------
void refresh(EffectRun& run) noexcept;
void loadLayer32(EffectRun& run, const uint8_t* rgba) noexcept;
void loadLayer24(EffectRun& run, const uint8_t* rgb) noexcept;
void premultiplyPage(EffectRun& run, uint8_t* rgba) noexcept;
void unpremultiplyPage(EffectRun& run, uint8_t* rgba) noexcept;
void mergeStep(EffectRun& run, uint8_t* rgba, int32_t mode, uint32_t opacity) noexcept;

// The named imaging operation on a view; false when the registry has no such operation,
// the view is not one it takes, or the operation fails.
bool runOp(const char* opName, const View8& image, const OpValues& values);

// Built-in filter steps. bfAll passes the call's own sliders, styles, flags and colour;
// bf passes sliders a and b (thousandths; the other four 0), style1 s, style2 and every flag
// 0, and the call's colour. Both return the filter's result.
int32_t bfAll(EffectRun& run, const char* filter, int32_t readFromDest);
int32_t bf(EffectRun& run, const char* filter, int32_t readFromDest, int32_t a, int32_t b, int32_t s);

// ---- Forms (the row's op names the operation or built-in filter) -----------------------
// 1. refresh; op in place on source32; on success load source32.
bool inPlaceForm(EffectRun& run, const OpValues& values);
// 2. refresh; premultiply source32; op from source32 into destination32; on success
//    unpremultiply destination32 and load it.
bool filterForm(EffectRun& run, const OpValues& values);
// 3. source24 (filled) and destination24; op from source24 into destination24, or on
//    source24 itself when inPlace; on success load24 the result.
bool rgbForm(EffectRun& run, const OpValues& values, bool inPlace);
// 4. refresh; premultiply source32 when the row says so; the built-in filter from a fresh
//    copy; unpremultiply destination32 likewise; load destination32. A recipe by itself.
void builtinForm(EffectRun& run);
// 6. refresh; the script effects on source32; on success load source32.
bool scriptForm(EffectRun& run, std::span<const ScriptEffect> effects);
// 7. Two passes of one geometric script so alpha moves with colour: the first carries the
//    alpha plane in channel 0, the second moves the colour (premultiplied when asked); the
//    moved plane then becomes the alpha of the result, which is loaded. Needs a page-sized
//    scratch plane (block 0); without it nothing happens.
bool alphaPlaneScriptForm(EffectRun& run, const ScriptEffect& effect, bool premultiply);
// 8. refresh; premultiply source32; the transform operation from source32 into
//    destination32 with edge mode 2 (value 0) and the effect colour as background (value 1);
//    on success unpremultiply and load destination32.
bool transformForm(EffectRun& run, OpValues values);
// 9. The four-corner warp of the rectangle's corners source[] onto target[] (x, y pairs in
//    the order bottom-left, top-left, top-right, bottom-right): refresh; premultiply
//    source32; the warp operation from source32 into destination32 (source corners values
//    3..10, target corners 11..18, value 1 the effect colour at alpha 0 for pixels nothing
//    reaches); on success unpremultiply and load destination32.
struct WarpCorners {
    int32_t source[8];
    int32_t target[8];
};
bool warpForm(EffectRun& run, const WarpCorners& corners);
// 10. The image of the image script at scriptPath repeated over a page-sized buffer from
//     (0, 0), then every alpha set to 255 (a relative path that names no file is looked for
//     in the shipped data folders, platform/data_folder.h). False, buffer untouched, when
//     the script cannot be read or rendered.
bool tileForm(EffectRun& run, uint8_t* rgba);

// Repeats a tile over a page-sized RGBA32 buffer from (0, 0) in steps of the tile size.
void tileOver(uint8_t* rgba, int32_t width, int32_t height, const RgbaImage& tile) noexcept;

}  // namespace orv
