/*
 * Builds one composed picture from a list of layer specs: each IMAGE:MODE:OPACITY:X,Y argument is
 * parsed into a LayerSpec, and the gravity and background options are parsed into ComposeOptions.
 * composeImages reads every file first. OpenRaster stacks keep their own layer positions, while
 * plain images are placed by the gravity on a page sized from the options or from the first image.
 * It then builds an engine image with a background layer 1 and the loaded layers from 2 up. The
 * page or a zoomed view is written, optionally with an OpenRaster copy of the stack. Each path
 * that leaves composeImages after ORV_CreateImage calls ORV_DeleteImage, so the engine image lasts
 * only for one call.
 */
#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "effect_runner.h"
#include "hostkit/openraster.h"
#include "orvcore.h"
#include "player.h"

namespace orvpaint {

namespace {

constexpr int32_t kMaxSide = 10000;
constexpr int32_t kMaxOffset = 1000000;

// Always returns at least one part: an empty string gives one empty part, and a trailing separator
// gives an empty last part, so "a,b," yields "a", "b", "".
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return parts;
        start = p + 1;
    }
}

}  // namespace

bool parseLayerSpec(const std::string& arg, LayerSpec& out, std::string& error) {
    // split never returns an empty vector, so f[0] exists even for an empty argument.
    const std::vector<std::string> f = split(arg, ':');
    LayerSpec s;
    s.path = f[0];
    if (s.path.empty()) {
        error = "empty image name in '" + arg + "'";
        return false;
    }
    if (f.size() > 4) {
        error = "'" + arg + "' has more than IMAGE:MODE:OPACITY:X,Y";
        return false;
    }
    // An empty field keeps the default, so "img::50" keeps mode Normal and sets opacity 50.
    if (f.size() > 1 && !f[1].empty()) {
        if (!isBlendMode(f[1])) {
            error = unknownBlendText(f[1]);
            return false;
        }
        s.mode = f[1];
    }
    if (f.size() > 2 && !f[2].empty()) {
        int64_t v = 0;
        if (!parseInt(f[2], 0, 100, v)) {
            error = "opacity of '" + arg + "' must be an integer 0..100";
            return false;
        }
        s.opacity = static_cast<int>(v);
    }
    // A present but empty offset field splits into one part and is refused, so "img:::" is an
    // error rather than a zero offset.
    if (f.size() > 3) {
        const std::vector<std::string> xy = split(f[3], ',');
        int64_t x = 0, y = 0;
        if (xy.size() != 2 || !parseInt(xy[0], -kMaxOffset, kMaxOffset, x) || !parseInt(xy[1], -kMaxOffset, kMaxOffset, y)) {
            error = "offset of '" + arg + "' must be X,Y (integers)";
            return false;
        }
        s.x = static_cast<int32_t>(x), s.y = static_cast<int32_t>(y);
    }
    out = s;
    return true;
}

bool parseGravity(const std::string& s, Gravity& g) {
    // The order matches the Gravity enumerators, so index i maps straight to the enum value;
    // composeImages later reads column i % 3 and row i / 3.
    static const char* names[] = {"northwest", "north", "northeast", "west", "center", "east", "southwest", "south", "southeast"};
    std::string l = s;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == "centre") l = "center";
    for (int i = 0; i < 9; ++i)
        if (l == names[i]) {
            g = static_cast<Gravity>(i);
            return true;
        }
    return false;
}

bool parseBackground(const std::string& s, ComposeOptions& opt) {
    if (s == "none") {
        opt.background = false;
        return true;
    }
    // The flag is set before the colour is checked, so on a false return the background stays on
    // and earlier components may already have been overwritten.
    opt.background = true;
    if (s == "white") {
        opt.backgroundRgb[0] = opt.backgroundRgb[1] = opt.backgroundRgb[2] = 255;
        return true;
    }
    const std::vector<std::string> c = split(s, ',');
    if (c.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        int64_t v = 0;
        if (!parseInt(c[i], 0, 255, v)) return false;
        opt.backgroundRgb[i] = static_cast<uint8_t>(v);
    }
    return true;
}

namespace {

// Renders the page through the engine's view mapping and writes the view.
bool writeView(const std::string& path, int32_t w, int32_t h, double zoom, const OutputOptions& oo, std::string& error) {
    int32_t vw, vh;
    if (zoom > 1) {
        // A fractional zoom above 1 is truncated to an integer scale, so 2.7 magnifies by 2.
        const int32_t s = static_cast<int32_t>(zoom);
        if (static_cast<int64_t>(w) * s > 20000 || static_cast<int64_t>(h) * s > 20000) {
            error = "the magnified view would exceed 20000 pixels a side";
            return false;
        }
        vw = w * s, vh = h * s;
        ORV_SetScale(s, 1.0f);
    } else {
        const float z = static_cast<float>(1.0 / zoom);
        // Truncation after subtracting one, then adding one, gives the floor for sizes of at least
        // one and lifts anything between 0 and 1 up to 1: w 101 at zoom 0.5 gives int(49.5) + 1 =
        // 50, and w 1 at zoom 0.1 gives int(-0.9) + 1 = 1.
        vw = static_cast<int32_t>(w * (1.0 / z) + 0 - 1.0) + 1;
        vh = static_cast<int32_t>(h * (1.0 / z) + 0 - 1.0) + 1;
        if (vw < 1 || vh < 1) {
            error = "the reduced view would be empty";
            return false;
        }
        ORV_SetScale(1, z);
    }
    ORV_SetViewSize(vw, vh);
    // The engine renders three bytes per pixel in blue, green, red order into this zero-filled
    // buffer; the loop below swaps them into RGBA with full alpha.
    std::vector<uint8_t> bgr(static_cast<size_t>(vw) * vh * 3, 0);
    ORV_Render(bgr.data(), vw * 3, 0, 0, w, h);
    std::vector<uint8_t> rgba(static_cast<size_t>(vw) * vh * 4);
    for (size_t i = 0, n = static_cast<size_t>(vw) * vh; i < n; ++i) {
        rgba[i * 4 + 0] = bgr[i * 3 + 2];
        rgba[i * 4 + 1] = bgr[i * 3 + 1];
        rgba[i * 4 + 2] = bgr[i * 3 + 0];
        rgba[i * 4 + 3] = 255;
    }
    return writePicture(path, rgba.data(), vw, vh, oo, error);
}

// which 0 puts the image at the start, 1 centres it in the free space, and 2 puts it at the far
// end. free is negative when the image is larger than the page, so the image then overhangs: page
// 100, image 140, centred gives x = -20.
int32_t anchor(int32_t free, int which) { return which == 0 ? 0 : which == 1 ? free / 2 : free; }

}  // namespace

bool composeImages(const ComposeOptions& opt, std::string& error) {
    // Everything is read before the page is made, so a bad file costs no work. OpenRaster layers
    // keep their own place; the other images are placed by the gravity once the page's size is
    // known.
    std::vector<hostkit::OraLayer> layers;
    // Parallel to layers: true for layers that came out of an OpenRaster stack, which keep their
    // own place and skip the gravity step.
    std::vector<bool> fromStack;
    int32_t firstW = 0, firstH = 0;
    for (const LayerSpec& layer : opt.layers) {
        // Standard input ("-") is never probed as OpenRaster and is always loaded as a plain
        // image.
        if (layer.path != "-" && hostkit::isOpenRaster(layer.path)) {
            int32_t w = 0, h = 0;
            std::vector<hostkit::OraLayer> stack;
            if (!hostkit::readOpenRaster(layer.path, w, h, stack, error)) return false;
            // The page size falls back to the size of the first file read, whether that is a stack
            // or a plain image.
            if (layers.empty()) firstW = w, firstH = h;
            // The file's opacity scales, and a mode other than Normal replaces, those of what
            // lies at the top of its stack: its layers, or its outermost groups.
            std::vector<hostkit::OraGroup*> adjusted;
            for (hostkit::OraLayer& l : stack) {
                l.x += layer.x, l.y += layer.y;
                hostkit::OraGroup* top = l.group.get();
                while (top && top->parent) top = top->parent.get();
                if (!top) {
                    // Integer percent scaling truncates: a layer at 80 in a file given opacity 50
                    // ends at 40.
                    l.opacity = l.opacity * layer.opacity / 100;
                    if (layer.mode != "Normal") l.mode = layer.mode;
                } else if (std::find(adjusted.begin(), adjusted.end(), top) == adjusted.end()) {
                    top->opacity = top->opacity * layer.opacity / 100;
                    if (layer.mode != "Normal") top->mode = layer.mode, top->isolated = true;
                    // A group is isolated whenever its mode is replaced or its opacity is lowered.
                    if (layer.opacity < 100) top->isolated = true;
                    adjusted.push_back(top);
                }
                layers.push_back(std::move(l));
                fromStack.push_back(true);
            }
            continue;
        }
        hostkit::OraLayer p;
        p.name = layer.path == "-" ? "standard input" : layer.path;
        if (!loadImage(layer.path, p.image, error)) return false;
        if (layers.empty()) firstW = p.image.width, firstH = p.image.height;
        p.x = layer.x, p.y = layer.y, p.opacity = layer.opacity, p.mode = layer.mode;
        layers.push_back(std::move(p));
        fromStack.push_back(false);
    }
    // The count includes every layer inside OpenRaster stacks, not just the arguments.
    if (layers.size() > 62) {
        error = "at most 62 layers can be stacked; these images hold " + std::to_string(layers.size());
        return false;
    }
    const int32_t w = opt.width ? opt.width : firstW, h = opt.height ? opt.height : firstH;
    if (w > kMaxSide || h > kMaxSide) {
        error = "the first image is " + std::to_string(firstW) + " x " + std::to_string(firstH) +
                " pixels; the page is at most 10000 a side (give --size WxH to compose a part of it)";
        return false;
    }
    ORV_CreateImage(nullptr, w, h, 64, 0);
    if (!ORV_CreateLayer(1, w, h)) {
        error = std::string("cannot make the page: ") + ORV_GetLastError();
        ORV_DeleteImage();
        return false;
    }
    ORV_SetLayerOptions(1, opt.background, 0, 100, "Normal");
    const uint8_t* bg = opt.backgroundRgb;
    // Only a non-white colour is written here; one row buffer is filled once and loaded into layer
    // 1 for every row y.
    if (opt.background && !(bg[0] == 255 && bg[1] == 255 && bg[2] == 255)) {
        std::vector<uint8_t> fill(static_cast<size_t>(w) * 4);
        for (int32_t x = 0; x < w; ++x) fill[x * 4] = bg[0], fill[x * 4 + 1] = bg[1], fill[x * 4 + 2] = bg[2], fill[x * 4 + 3] = 255;
        for (int32_t y = 0; y < h; ++y) ORV_LoadRGBA32Layer(fill.data(), w * 4, 1, 0, y, w, 1, 0);
    }
    // The background entry comes first so that the OpenRaster output lists layer 1 before the
    // loaded layers numbered from 2.
    std::vector<LayerInfo> infos{{1, "background", opt.background, 100, "Normal"}};
    const int g = static_cast<int>(opt.gravity);
    for (size_t i = 0; i < layers.size(); ++i) {
        if (fromStack[i]) continue;
        hostkit::OraLayer& l = layers[i];
        // Worked case: page 200 x 100, image 50 x 40, gravity East (5): column 5 % 3 = 2 gives x =
        // 150, row 5 / 3 = 1 gives y = 30, then the spec's offset is added.
        const int64_t x = anchor(w - l.image.width, g % 3) + static_cast<int64_t>(l.x);
        const int64_t y = anchor(h - l.image.height, g / 3) + static_cast<int64_t>(l.y);
        // The sum is computed in 64 bits and clamped so that a large offset cannot wrap the 32-bit
        // position.
        l.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
        l.y = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    }
    std::vector<LayerInfo> made;
    if (!hostkit::loadOpenRasterLayers(layers, 2, w, h, made, error)) {
        ORV_DeleteImage();
        return false;
    }
    infos.insert(infos.end(), made.begin(), made.end());
    // Only an exact zoom of 1.0 writes the page itself; any other value goes through the view
    // mapping.
    bool ok = opt.zoom == 1.0 ? writePage(opt.out, w, h, opt.output, error)
                              : writeView(opt.out, w, h, opt.zoom, opt.output, error);
    // The OpenRaster file is written only when the picture write succeeded, and the engine image
    // is deleted whatever the outcome.
    if (ok && !opt.layersOut.empty()) ok = hostkit::writeOpenRaster(opt.layersOut, w, h, infos, error);
    ORV_DeleteImage();
    return ok;
}

}  // namespace orvpaint
