/*
 * Replays script records as calls on the engine's exported interface. A Player makes the page with
 * two layers, optionally loading a canvas image into layer 1. It then turns each record into
 * brush, colour, mask, layer or stroke calls, tracking the current brush, size, opacity, density,
 * colour, layer and whether a stroke is open. A stroke is opened by DrawStart or by the first
 * plot, and closed by DrawStop, by a record that needs it closed, or at the end of playback.
 * playScript and playStream wrap the same Player, and writePage flattens the finished page into an
 * 8-bit picture.
 */
#include "player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "brush_file.h"
#include "brush_tool.h"
#include "brushes.h"
#include "cli.h"
#include "effect_runner.h"
#include "geometry_records.h"
#include "image_brush_records.h"
#include "picture_pickup.h"
#include "orvcore.h"

namespace orvpaint {

using brushkit::BrushLibrary;
using brushkit::BrushPreset;
using brushkit::brushPreset;
using brushkit::dabSoftness;
using brushkit::kMaxBrush;
using brushkit::PicturePickup;

namespace {

// Upper bound on either page side, matching the "1..10000" text in makePage's error.
constexpr int32_t kMaxSide = 10000;
// Largest absolute coordinate accepted for a position, which keeps the int32_t casts of positions
// in range.
constexpr double kMaxCoord = 1e6;

std::string at(const Record& r, const std::string& what) { return std::to_string(r.line) + ": " + what; }

// Holds the drawing state that records change and later records depend on. The options are held by
// reference, so they must outlive the Player.
class Player {
public:
    Player(const PlayOptions& o) : opt_(o) {}

    bool run(const Script& s, std::string& error) {
        if (!makePage(error)) return false;
        for (const Record& r : s.records)
            if (!play(r, error)) return false;
        // Playback that ends in the middle of a stroke still closes it, merging any paint layer.
        if (inStroke_) endStroke();
        return true;
    }

    // Plays records as the reader yields them; progress is reported in bytes of totalBytes.
    bool run(ScriptReader& reader, uint64_t totalBytes, std::string& error) {
        if (!makePage(error)) return false;
        Record r;
        // n counts records, and progress fires at records 0, 1024, 2048 and so on to limit
        // callback calls. A final report is then made with done equal to total.
        for (uint64_t n = 0;; ++n) {
            const int got = reader.next(r, error);
            if (got < 0) return false;
            if (got == 0) break;
            if (!play(r, error)) return false;
            if (opt_.progress && totalBytes && n % 1024 == 0) opt_.progress(reader.bytesRead(), totalBytes);
        }
        if (opt_.progress && totalBytes) opt_.progress(totalBytes, totalBytes);
        if (inStroke_) endStroke();
        return true;
    }

private:
    const PlayOptions& opt_;
    BrushLibrary brushes_;
    // Starts on preset 0, so dab() has a brush even if the script never selects one.
    const BrushPreset* brush_ = brushPreset(0);
    ImageBrushChoice imageBrush_;  // a picture painted in place of the colour, when chosen
    int32_t size_ = 12, opacity_ = 100, density_ = 256;
    uint8_t edge_ = 0;  // the edge softness the shape was last drawn with
    PicturePickup picture_;
    // Channels are stored shifted left by 8, so 200 becomes 51200, for ORV_DrawDabGrit; SetColor
    // shifts them back down for ORV_SetColor.
    uint32_t color_[3] = {0, 0, 0};
    // Painting starts on layer 2, above layer 1 where a canvas image goes.
    int32_t layer_ = 2;
    bool inStroke_ = false;
    brushkit::DabWalk walk_;
    int32_t width_ = 0, height_ = 0;

    // The canvas is read before the size check, so without --size its dimensions become the page
    // size and are checked like any other size. The layers are created before their options are
    // set. Layer 1 is made current before the read pixels are placed and freed, and only then does
    // layer_ become current.
    bool makePage(std::string& error) {
        int32_t w = opt_.width, h = opt_.height;
        if (!opt_.canvas.empty()) {
            if (!ORV_ReadFromFile(opt_.canvas.c_str())) {
                error = "cannot read canvas image '" + opt_.canvas + "'";
                return false;
            }
            // A --size option wins over the canvas's own dimensions.
            if (!opt_.sizeGiven) {
                w = ORV_GetNewRGBAWidth();
                h = ORV_GetNewRGBAHeight();
            }
        }
        // For example, a 12000x800 canvas read without --size fails here.
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
            error = "page size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1..10000";
            return false;
        }
        width_ = w;
        height_ = h;
        // A --seed given on the command line is applied here, and play then ignores RandomSeed
        // records.
        if (opt_.seedGiven) ORV_SetRandomSeed(opt_.seed);
        ORV_CreateImage(nullptr, w, h, kMaxBrush, 0);
        if (!ORV_CreateLayer(1, w, h) || !ORV_CreateLayer(2, w, h)) {
            error = std::string("cannot make the page: ") + ORV_GetLastError();
            return false;
        }
        ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        // Reports the two starting layers, lowest first; Layer records later insert or replace
        // entries through noteLayer.
        if (opt_.layers) *opt_.layers = {{1, "background", true, 100, "Normal"}, {2, "layer 2", true, 100, "Normal"}};
        if (!opt_.canvas.empty()) {
            ORV_SetLayer(1);
            ORV_SetInNewRGBA();
            ORV_DeleteNewRGBA();
        }
        ORV_SetViewSize(w, h);
        ORV_SetLayer(layer_);
        applyBrush();
        return true;
    }

    // Configures the tool from the preset and the current size, opacity and density, with the
    // anti-aliased rim of a full-size dab (dabs of other sizes re-make it, see dab()).
    void applyBrush() { applyBrush(dabSoftness(*brush_, size_, size_)); }
    // Remembers the edge so that dab() can tell when a dab's size needs a different softness, and
    // applies the image brush again each time the tool is configured.
    void applyBrush(uint8_t edge) {
        edge_ = edge;
        brushkit::applyTool(*brush_, size_, opacity_, density_, edge);
        applyImageBrush(imageBrush_);
    }

    // Pressure scales the dab through dabSetting. If the scaled size needs a different rim
    // softness from the one in use, the tool is reconfigured first. The dab then takes its pickup
    // from the image brush, the whole picture, or the layer's blend buffer.
    void dab(double x, double y, double pressure) {
        const BrushPreset& b = *brush_;
        const brushkit::DabSetting d = brushkit::dabSetting(b, size_, opacity_, pressure);
        if (dabSoftness(b, size_, d.size) != edge_) applyBrush(dabSoftness(b, size_, d.size));
        ORV_SetScaleSize(d.size);
        ORV_SetAlpha(d.opacity);
        // floor rather than truncation, so -0.5 maps to pixel -1, not 0.
        const int32_t ix = static_cast<int32_t>(std::floor(x)), iy = static_cast<int32_t>(std::floor(y));
        if (imageBrush_.active) imageBrushDab(imageBrush_);
        // Pickup from the layer painted on, or from the whole picture so an empty layer smears it.
        else if (b.blendStrength > 0 && b.pickupPicture) picture_.load(ix, iy, size_, width_, height_);
        else if (b.blendStrength > 0) ORV_CopyBlendBufferSurface(ix, iy, 40, 0);
        if (b.erase) ORV_SetEraseModeOn();
        ORV_DrawDabGrit(ix, iy, color_[0], color_[1], color_[2]);
        ORV_DecDrawingLength();
    }

    // Dabs along the segment from the previous position, at the brush's spacing.
    void moveTo(double x, double y, double pressure) {
        walk_.moveTo(x, y, brushkit::dabStep(*brush_, size_), [&](double px, double py) { dab(px, py, pressure); });
    }

    // Any open stroke is closed first, so strokes never nest. Brushes that paint through a paint
    // layer get a fresh, cleared one at the current opacity, which endStroke merges into layer_
    // and deletes.
    void beginStroke() {
        if (inStroke_) endStroke();
        inStroke_ = true;
        walk_.reset();
        if (brush_->usePaintLayer) {
            ORV_CreatePaintLayer(opacity_, "Normal");
            ORV_ClearPaintLayer();
        }
    }

    // Has no effect when no stroke is open, so a DrawStop without a DrawStart just returns.
    void endStroke() {
        if (!inStroke_) return;
        inStroke_ = false;
        walk_.reset();
        if (brush_->usePaintLayer) {
            ORV_MergePaintLayer(layer_);
            ORV_DeletePaintLayer();
        }
    }

    // NaN fails this test too, since every comparison with NaN is false.
    static bool coord(double v) { return std::fabs(v) <= kMaxCoord; }

    // Dispatches on the keyword. v and r.text hold exactly the table's value count for the
    // keyword, so fixed indexes such as v[4] stay in range. Text-valued records have an empty v
    // and read r.text.
    bool play(const Record& r, std::string& error) {
        const std::string& k = r.keyword;
        const auto& v = r.num;
        if (k == "Description" || k == "ScriptEnd") return true;
        if (k == "RandomSeed") {
            // Written as a negated range test so that NaN is refused as well; 4294967295 is the
            // largest uint32_t.
            if (!(v[0] >= 0 && v[0] <= 4294967295.0)) {
                error = at(r, "RandomSeed " + r.text[0] + " is outside 0..4294967295");
                return false;
            }
            if (!opt_.seedGiven) ORV_SetRandomSeed(static_cast<uint32_t>(v[0]));
            applyBrush();
            return true;
        }
        if (k == "LoadBrushes") {
            if (brushes_.load(r.text[0], error)) return true;
            error = at(r, error);
            return false;
        }
        if (k == "SelectBrush") {
            // select receives both text[0] and v[0]; v[0] is NaN when the script names the brush
            // instead of numbering it.
            const BrushPreset* b = brushes_.select(r.text[0], v[0], error);
            if (!b) {
                error = at(r, error);
                return false;
            }
            // Checked as numbers before any conversion: 1e10 is refused, not wrapped.
            if (!(v[1] >= 0 && v[1] <= kMaxBrush) || !(v[2] >= 0 && v[2] <= 100)) {
                error = at(r, "brush size must be 0 (the brush's own) or 1.." + std::to_string(kMaxBrush) +
                                  " and opacity 0 (the brush's own) or 1..100");
                return false;
            }
            // The stroke is closed while the old brush is still current, because endStroke checks
            // brush_->usePaintLayer.
            if (inStroke_) endStroke();
            brush_ = b;
            imageBrush_ = {};
            // A 0 for size or opacity means the preset's own value. The size is then held to the
            // preset's range, so size 80 on a brush whose maxSize is 50 gives 50.
            size_ = std::clamp(v[1] >= 1 ? static_cast<int32_t>(v[1]) : b->size, b->minSize, b->maxSize);
            opacity_ = v[2] >= 1 ? static_cast<int32_t>(v[2]) : b->opacity;
            applyBrush();
            return true;
        }
        if (k == "SelectImageBrush") {
            if (inStroke_) endStroke();
            if (!selectImageBrush(r, kMaxBrush, imageBrush_, error)) return false;
            applyBrush();
            return true;
        }
        if (k == "SetBrushSize" || k == "SetBrushOpacity" || k == "SetBrushDensity") {
            // Limits: size 1..kMaxBrush, opacity 1..100, density 1..256.
            const int32_t limit = k == "SetBrushSize" ? kMaxBrush : (k == "SetBrushOpacity" ? 100 : 256);
            // Fractions inside the range pass and are truncated by the cast below, so 12.7 sets
            // 12.
            if (v[0] < 1 || v[0] > limit) {
                error = at(r, k + " value " + r.text[0] + " is outside 1.." + std::to_string(limit));
                return false;
            }
            (k == "SetBrushSize" ? size_ : k == "SetBrushOpacity" ? opacity_ : density_) = static_cast<int32_t>(v[0]);
            // Re-clamped for every one of the three records, so the size always stays inside the
            // current preset's range.
            size_ = std::clamp(size_, brush_->minSize, brush_->maxSize);
            // During a stroke that uses a paint layer, ORV_CreatePaintLayer is called again with
            // the new opacity.
            if (inStroke_ && k == "SetBrushOpacity" && brush_->usePaintLayer) ORV_CreatePaintLayer(opacity_, "Normal");
            applyBrush();
            return true;
        }
        if (k == "SetColor") {
            for (int i = 0; i < 3; ++i) {
                if (v[i] < 0 || v[i] > 255) {
                    error = at(r, "colour value " + r.text[i] + " is outside 0..255");
                    return false;
                }
                // The range check above refuses 256 and negative values; a value of 200 is stored
                // as 51200.
                color_[i] = static_cast<uint32_t>(v[i]) << 8;
            }
            ORV_SetColor(color_[0] >> 8, color_[1] >> 8, color_[2] >> 8);
            return true;
        }
        if (k == "SetColorBanks") {
            int32_t c[12];
            // v[0] is not passed on. The twelve values after it are clamped to 0..255, so -5 sends
            // 0 and 300 sends 255.
            for (int i = 0; i < 12; ++i) c[i] = static_cast<int32_t>(std::clamp(v[i + 1], 0.0, 255.0));
            ORV_SetColorBanks(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
            return true;
        }
        if (k == "DrawStart") {
            beginStroke();
            return true;
        }
        if (k == "SmoothPlot2") {
            // Positions are checked even on the opening and closing marks, which are then ignored.
            if (!coord(v[0]) || !coord(v[1])) {
                error = at(r, "position out of range");
                return false;
            }
            if (v[3] != 0 || v[4] != 0) return true;  // the opening and closing marks carry no position
            // A plot without a DrawStart opens a stroke itself.
            if (!inStroke_) beginStroke();
            moveTo(v[0], v[1], v[2]);
            return true;
        }
        if (k == "DrawStop") {
            endStroke();
            return true;
        }
        if (k == "Dab") {
            if (!coord(v[0]) || !coord(v[1])) {
                error = at(r, "position out of range");
                return false;
            }
            // A Dab outside a stroke is wrapped in its own stroke, so a paint-layer brush still
            // merges it; inside a stroke it joins that stroke.
            const bool single = !inStroke_;
            if (single) beginStroke();
            dab(v[0], v[1], v[2]);
            if (single) endStroke();
            return true;
        }
        // Always drawn as a stroke of its own at pressure 1.0, walked from the first point to the
        // second; beginStroke closes any stroke already open.
        if (k == "Line2") {
            for (double c : v)
                if (!coord(c)) {
                    error = at(r, "position out of range");
                    return false;
                }
            beginStroke();
            moveTo(v[0], v[1], 1.0);
            moveTo(v[2], v[3], 1.0);
            endStroke();
            return true;
        }
        if (k == "Spline") {
            // Spline points must also be non-negative, unlike other positions, before they are
            // cast to int32_t for ORV_CalcSpline3.
            for (int i = 0; i < 6; ++i)
                if (v[i] < 0 || v[i] > kMaxCoord) {
                    error = at(r, "spline points must lie at 0.." + std::to_string(static_cast<int>(kMaxCoord)));
                    return false;
                }
            ORV_CalcSpline3(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                            static_cast<int32_t>(v[3]), static_cast<int32_t>(v[4]), static_cast<int32_t>(v[5]), 0);
            // Pressure ramps linearly from p0 to p1 across the points; a value of 0 or less means
            // 1.0 for the start and the start's value for the end. With n = 5, p0 = 0.2 and p1 =
            // 1.0, point 2 gets 0.2 + 0.8 * 2 / 4 = 0.6. max(1, n - 1) keeps a single point from
            // dividing by zero.
            const double p0 = v[6] > 0 ? v[6] : 1.0, p1 = v[7] > 0 ? v[7] : p0;
            const int32_t n = ORV_GetSplinePointCount();
            beginStroke();
            for (int32_t i = 0; i < n; ++i)
                moveTo(ORV_GetSplinePointX(i), ORV_GetSplinePointY(i), p0 + (p1 - p0) * i / std::max(1, n - 1));
            endStroke();
            return true;
        }
        if (k == "Filter") {
            if (inStroke_) endStroke();
            return playFilter(r, error);
        }
        if (k == "Layer") {
            double n, vis, op;
            // Layer is a text-valued record, so its numbers are parsed here. The layer number must
            // be a whole number in 1..63, and any non-zero visibility counts as visible.
            if (!toNum(r.text[0], n) || !toNum(r.text[1], vis) || !toNum(r.text[2], op) || n < 1 || n > 63 ||
                n != std::floor(n) || op < 0 || op > 100) {
                error = at(r, "Layer needs a number 1..63, a visibility flag, an opacity 0..100 and a blend-mode name");
                return false;
            }
            if (!isBlendMode(r.text[3])) {
                error = at(r, unknownBlendText(r.text[3]));
                return false;
            }
            if (inStroke_) endStroke();
            layer_ = static_cast<int32_t>(n);
            // All four outputs share one variable that starts at -1. If the call leaves it at -1,
            // the layer is taken as absent and is created at the current page size.
            int32_t dummy = -1;
            ORV_FindDataExtentsLayer(layer_, &dummy, &dummy, &dummy, &dummy);
            if (dummy == -1 && !ORV_CreateLayer(layer_, pageW(), pageH())) {
                error = at(r, "cannot make layer " + r.text[0]);
                return false;
            }
            ORV_SetLayerOptions(layer_, vis != 0, 0, static_cast<int32_t>(op), r.text[3].c_str());
            noteLayer({layer_, "layer " + std::to_string(layer_), vis != 0, static_cast<int32_t>(op), r.text[3]});
            ORV_SetLayer(layer_);
            return true;
        }
        if (k == "MaskAll") {
            ORV_ClearMask(0, 0, 0);
            return true;
        }
        if (k == "MaskRect" || k == "MaskEllipse") {
            for (int i = 0; i < 4; ++i)
                if (!coord(v[i])) {
                    error = at(r, "position out of range");
                    return false;
                }
            // The fifth value becomes 100 minus the clamped input, so 30 passes 70, and
            // out-of-range inputs act as 0 or 100.
            const int32_t c[5] = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                                  static_cast<int32_t>(v[3]), 100 - static_cast<int32_t>(std::clamp(v[4], 0.0, 100.0))};
            // Only the shape is selected: protect the page, then select inside the shape.
            ORV_ClearMask(0xFF00, 0xFF00, 0xFF00);
            if (k == "MaskRect")
                ORV_IPLMaskRectangle(c[0], c[1], c[2], c[3], c[4]);
            else
                ORV_IPLMaskEllipse(c[0], c[1], c[2], c[3], c[4]);
            return true;
        }
        // playGeometryRecord may change the page size through size, and width_ and height_ take
        // the result whether or not the record succeeds.
        if (isGeometryRecord(k)) {
            if (inStroke_) endStroke();
            PageSize size{width_, height_};
            const bool ok = playGeometryRecord(r, size, kMaxBrush, error);
            width_ = size.width, height_ = size.height;
            return ok;
        }
        error = at(r, "record '" + k + "' is not supported");
        return false;
    }

    // Runs the record's effect on the current layer; a name not built yet is noted and skipped.
    bool playFilter(const Record& r, std::string& error) {
        EffectParams p;
        if (!filterParams(r.text, p, error)) {
            error = at(r, error);
            return false;
        }
        // Three outcomes: 0 means the name is known but not built, which gives a notice and
        // playback goes on; a negative value means the name is unknown; anything else runs the
        // effect.
        const int status = effectStatus(p.name);
        if (status == 0) {
            if (opt_.notice) opt_.notice(at(r, "Filter '" + p.name + "' skipped: not built in this engine yet"));
            return true;
        }
        // The message depends on which test failed: an unknown name gets unknownEffectText, and a
        // failed run keeps runEffect's error. Both get the line prefix.
        if (status < 0 || !runEffect(p, error)) {
            error = at(r, status < 0 ? unknownEffectText(p.name) : error);
            return false;
        }
        return true;
    }

    // Keeps opt_.layers sorted by slot. An entry for an existing slot is replaced, and a new one
    // goes before the first larger slot, so slots 1 and 2 plus Layer 5 give 1, 2, 5, and a second
    // Layer 5 overwrites that entry.
    void noteLayer(const LayerInfo& info) {
        if (!opt_.layers) return;
        auto& v = *opt_.layers;
        auto it = std::find_if(v.begin(), v.end(), [&](const LayerInfo& l) { return l.slot >= info.slot; });
        if (it != v.end() && it->slot == info.slot) *it = info;
        else v.insert(it, info);
    }

    // Unlike parseNumber, this allows leading whitespace (strtod skips it) but not trailing
    // whitespace, and it does not check errno; infinite results are still refused.
    static bool toNum(const std::string& s, double& v) {
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return end != s.c_str() && *end == 0 && std::isfinite(v);
    }

public:
    int32_t pageW() const { return width_; }
    int32_t pageH() const { return height_; }
};

}  // namespace

// A dot inside a directory name is not an extension: "out.d/pic" gives "", "a/b.png" gives ".png"
// and "name." gives ".".
std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

// width and height are set even when playback fails, from the page size the Player reached, which
// is 0x0 if the page was never sized.
bool playScript(const Script& script, const PlayOptions& options, int32_t& width, int32_t& height, std::string& error) {
    Player p(options);
    const bool ok = p.run(script, error);
    width = p.pageW();
    height = p.pageH();
    return ok;
}

bool playStream(ScriptReader& reader, uint64_t totalBytes, const PlayOptions& options, int32_t& width, int32_t& height,
                std::string& error) {
    Player p(options);
    const bool ok = p.run(reader, totalBytes, error);
    width = p.pageW();
    height = p.pageH();
    return ok;
}

bool writePage(const std::string& path, int32_t w, int32_t h, std::string& error) {
    return writePage(path, w, h, OutputOptions{}, error);
}

// ORV_Merge fills four 16-bit channels per pixel. Each channel is cut to 8 bits by keeping its
// high byte, so 65535 becomes 255 and 51200 becomes 200. The pixel count is computed in size_t, so
// a 10000x10000 page does not overflow int32_t.
bool writePage(const std::string& path, int32_t w, int32_t h, const OutputOptions& oo, std::string& error) {
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint16_t> page(n * 4, 0);
    ORV_Merge(page.data());
    std::vector<uint8_t> rgba(n * 4);
    for (size_t i = 0; i < n * 4; ++i) rgba[i] = static_cast<uint8_t>(page[i] >> 8);
    return writePicture(path, rgba.data(), w, h, oo, error);
}

bool writeRGBA32(const std::string& path, const uint8_t* rgba, int32_t w, int32_t h, std::string& error) {
    return writePicture(path, rgba, w, h, OutputOptions{}, error);
}

}  // namespace orvpaint
