/*
 * Carries out the play, demo, compose and modes commands. Each one parses its arguments and checks
 * both outputs before any work. play and demo feed a paint script to playAndWrite, which plays the
 * whole stream onto the engine's page, writes the flat picture, optionally writes an OpenRaster
 * file from the layers the player recorded, and frees the page on every path. compose hands its
 * parsed layer specs to composeImages. Exit status is 0 on success, 1 on a failure during work and
 * 2 on a usage error.
 */
#include "commands.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "brushes.h"
#include "cli.h"
#include "effect_runner.h"
#include "hostkit/openraster.h"
#include "compose.h"
#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

namespace orvpaint {

namespace {

bool parseSize(const std::string& s, int32_t& w, int32_t& h) {
    char x = 0;
    long a = 0, b = 0;
    char tail = 0;
    std::istringstream in(s);
    // operator>> skips blanks, so "800 x 600" is accepted as well as "800x600". "800x600px" fails
    // on the leftover tail and "0x5" on the range, and w and h stay untouched on failure.
    if (!(in >> a >> x >> b) || (x != 'x' && x != 'X') || (in >> tail)) return false;
    if (a < 1 || b < 1 || a > 10000 || b > 10000) return false;
    w = static_cast<int32_t>(a);
    h = static_cast<int32_t>(b);
    return true;
}

void progressToTerminal(uint64_t done, uint64_t total) {
    // The carriage return rewrites one terminal line. The percentage is computed in 64 bits; total
    // is never 0 here, because this is installed only for scripts over 1 MiB.
    std::fprintf(stderr, "\rorvpaint: %3d%% of the script played", static_cast<int>(done * 100 / total));
    if (done == total) std::fputc('\n', stderr);
}

struct Outputs {
    std::string picture;  // flat picture ("-": standard output)
    std::string layers;   // OpenRaster file, or empty
    OutputOptions options;
};

// Plays a script from a stream and writes the picture (and the layers); name is used in
// messages. Nothing is written unless the whole script played.
int playAndWrite(std::istream& in, uint64_t totalBytes, const std::string& name, PlayOptions& opt, const Outputs& out) {
    ScriptReader reader(in);
    std::vector<LayerInfo> layers;
    // The player records each layer it sets up here; writeOpenRaster later writes the page from
    // this list.
    opt.layers = &layers;
    // Progress is shown only when standard error is a terminal and the script is over 1 MiB; a
    // stream of unknown size, passed as 0, gets none.
    if (isatty(2) && totalBytes > (1u << 20)) opt.progress = progressToTerminal;
    opt.notice = [&](const std::string& m) { std::fprintf(stderr, "orvpaint: %s:%s\n", name.c_str(), m.c_str()); };
    int32_t w = 0, h = 0;
    std::string error;
    if (!playStream(reader, totalBytes, opt, w, h, error)) {
        // The page is freed before the error is reported, so no partial picture is written.
        ORV_DeleteImage();
        return fail(name + ":" + error);
    }
    bool ok = writePage(out.picture, w, h, out.options, error);
    // The OpenRaster file is written only after the picture has succeeded.
    if (ok && !out.layers.empty()) ok = hostkit::writeOpenRaster(out.layers, w, h, layers, error);
    // The page is freed whether or not the writes succeeded.
    ORV_DeleteImage();
    if (!ok) return fail(error);
    // The written paths, unless standard output carries the picture itself.
    if (out.picture != "-") {
        std::printf("%s\n", out.picture.c_str());
        if (!out.layers.empty()) std::printf("%s\n", out.layers.c_str());
    }
    return 0;
}

}  // namespace

namespace {

// -o, --layers, --dpi and --quality, shared by play, demo and compose. Returns 1 when args[i] was one of
// them (i advanced past its value), 0 when not, 2 after printing a usage error.
int outputOption(const char* cmd, const std::vector<std::string>& args, size_t& i, Outputs& out, bool& pictureGiven) {
    // This option set is recognised first in every command's loop, so play, demo and compose share
    // its spellings and checks.
    const std::string& a = args[i];
    if (a != "-o" && a != "--layers" && a != "--dpi" && a != "--quality") return 0;
    // An option at the end with no value is a usage error; usageError returns 2, which callers
    // pass on.
    if (i + 1 >= args.size()) return usageError(cmd, a + " needs a value");
    const std::string& v = args[++i];
    if (a == "-o") {
        out.picture = v;
        pictureGiven = true;
    } else if (a == "--layers") {
        out.layers = v;
        // The empty name is stored before it is refused, but the return of 2 ends the command
        // anyway.
        if (v.empty()) return usageError(cmd, "--layers needs a file name");
    } else if (a == "--quality") {
        int64_t n = 0;
        if (!parseInt(v, 1, 100, n)) return usageError(cmd, "--quality wants 1..100");
        out.options.quality = static_cast<int32_t>(n);
    } else {
        int64_t n = 0;
        if (!parseInt(v, 1, 10000, n)) return usageError(cmd, "--dpi wants 1..10000");
        out.options.dpi = static_cast<int32_t>(n);
    }
    return 1;
}

// Both outputs are checked before any work.
int checkOutputs(const char* cmd, const Outputs& out) {
    std::string error;
    if (!checkOutput(out.picture, false, error)) return usageError(cmd, error);
    if (!out.layers.empty() && !checkOutput(out.layers, true, error)) return usageError(cmd, error);
    return 0;
}

}  // namespace

int cmdPlay(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint play SCRIPT [-o OUT] [--layers OUT.ora] [--size WxH] [--canvas IMAGE]\n"
            "                            [--seed N] [--dpi N]\n"
            "\n"
            "Plays a paint script (line-per-value records starting with 1554) onto a new page\n"
            "and writes the composited picture to OUT (default: SCRIPT with .png). SCRIPT may be\n"
            "- for standard input (then give -o); OUT may be - for standard output (PNG).\n"
            "  --layers F.ora  also write the layers as an OpenRaster file\n"
            "  --size WxH      page size (default 800x600, or the canvas image's size)\n"
            "  --canvas IMAGE  paint over this image, placed on the background layer\n"
            "  --seed N        random seed, overriding the script's RandomSeed record\n"
            "  --dpi N         resolution written into the picture (default 72)\n"
            "  --quality Q     JPEG quality 1..100 for a .jpg output\n"
            "Brushes for SelectBrush (number or name, size or 0, opacity or 0):\n");
        // The help lists the brushes by the number SelectBrush takes.
        for (int i = 0; i < brushkit::brushCount(); ++i)
            std::printf("  %d  %s\n", i, brushkit::brushPreset(i)->name.c_str());
        return 0;
    }
    PlayOptions opt;
    Outputs out;
    bool outGiven = false;
    std::string script;
    // Output options are tried first, then the play options. A bare "-" counts as the script path,
    // because only arguments longer than one character are taken as options.
    for (size_t i = 0; i < args.size(); ++i) {
        const int o = outputOption("play", args, i, out, outGiven);
        if (o == 2) return 2;
        if (o == 1) continue;
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--size" || a == "--canvas" || a == "--seed") {
            if (!hasValue) return usageError("play", a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--canvas") opt.canvas = v;
            else if (a == "--size") {
                if (!parseSize(v, opt.width, opt.height)) return usageError("play", "--size wants WxH with sides 1..10000");
                opt.sizeGiven = true;
            } else {
                int64_t n = 0;
                // The range 0..UINT32_MAX fits in int64_t, so the cast to uint32_t loses nothing.
                if (!parseInt(v, 0, UINT32_MAX, n)) return usageError("play", "--seed wants 0..4294967295");
                opt.seed = static_cast<uint32_t>(n);
                opt.seedGiven = true;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("play", "unknown option '" + a + "'");
        } else if (script.empty()) {
            script = a;
        } else {
            return usageError("play", "one script at a time");
        }
    }
    if (script.empty()) return usageError("play", "no script given");
    if (!outGiven) {
        if (script == "-") return usageError("play", "a script from standard input needs -o OUT");
        const std::string ext = extensionOf(script);
        // The script's extension is replaced: "art/sketch.txt" becomes "art/sketch.png", and a
        // script with no extension gets ".png" appended.
        out.picture = script.substr(0, script.size() - ext.size()) + ".png";
    }
    if (const int u = checkOutputs("play", out)) return u;
    // Standard input's size is unknown, so 0 is passed and no progress is shown.
    if (script == "-") return playAndWrite(std::cin, 0, "standard input", opt, out);
    const std::string why = whyUnreadable(script);
    if (!why.empty()) return fail("cannot read '" + script + "': " + why);
    std::ifstream in(script, std::ios::binary);
    if (!in) return fail("cannot open '" + script + "'");
    in.seekg(0, std::ios::end);
    // The size comes from seeking to the end; a failed tellg (-1) is clamped to 0, and the stream
    // is rewound before playing.
    const uint64_t size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    return playAndWrite(in, size, script, opt, out);
}

int cmdDemo(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint demo [-o OUT] [--layers OUT.ora] [--dpi N] [--quality Q]\n"
            "\n"
            "Paints the built-in demonstration script (several brushes, layers with blend\n"
            "modes, a selection, wet pickup and an effect) and writes it to OUT (default\n"
            "demo.png).\n");
        return 0;
    }
    Outputs out;
    out.picture = "demo.png";
    bool outGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const int o = outputOption("demo", args, i, out, outGiven);
        if (o == 2) return 2;
        // Only output options are accepted; any other argument is refused.
        if (o == 0) return usageError("demo", "unexpected argument '" + args[i] + "'");
    }
    if (const int u = checkOutputs("demo", out)) return u;
    PlayOptions opt;
    opt.width = 640;
    opt.height = 400;
    // The demo always plays on a fixed 640x400 page, marked as given so the script cannot change
    // it.
    opt.sizeGiven = true;
    std::istringstream in(demoScript());
    return playAndWrite(in, 0, "demo", opt, out);
}

int cmdCompose(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint compose -o OUT [OPTIONS] IMAGE[:MODE[:OPACITY[:X,Y]]]...\n"
            "\n"
            "Stacks the images as layers, the first at the bottom, each with a blend-mode name\n"
            "(default Normal; 'orvpaint modes' lists them), an opacity in percent (default 100)\n"
            "and an offset in pixels from its place, and writes the composite. An OpenRaster\n"
            "file (.ora) adds all its layers with their own modes and opacities. IMAGE may be -\n"
            "for standard input, OUT - for standard output (PNG).\n"
            "  --size WxH         page size (default: the first image's; at most 10000 a side)\n"
            "  --gravity G        where images sit before their offset: NorthWest (default),\n"
            "                     North, NorthEast, West, Center, East, SouthWest, South, SouthEast\n"
            "  --background B     none (transparent; kept in .png .tga .tif), white (default) or R,G,B\n"
            "  --layers F.ora     also write the layers as an OpenRaster file\n"
            "  --dpi N            resolution written into the picture (default 72)\n"
            "  --quality Q        JPEG quality 1..100 for a .jpg output\n"
            "  --zoom Z           write the view at magnification Z (an integer above 1) or reduction\n"
            "                     Z (between 0 and 1, e.g. 0.5) instead of the page at one to one\n");
        return 0;
    }
    ComposeOptions opt;
    Outputs out;
    bool outGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const int o = outputOption("compose", args, i, out, outGiven);
        if (o == 2) return 2;
        if (o == 1) continue;
        const std::string& a = args[i];
        if (a == "--zoom" || a == "--size" || a == "--gravity" || a == "--background") {
            if (i + 1 >= args.size()) return usageError("compose", a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--size") {
                if (!parseSize(v, opt.width, opt.height)) return usageError("compose", "--size wants WxH with sides 1..10000");
            } else if (a == "--gravity") {
                if (!parseGravity(v, opt.gravity)) return usageError("compose", "unknown gravity '" + v + "'");
            } else if (a == "--background") {
                if (!parseBackground(v, opt)) return usageError("compose", "--background wants none, white or R,G,B");
            } else {
                char* end = nullptr;
                // strtod must consume the whole value. 0.5 and 1 pass, 2.5 fails as a fractional
                // magnification above 1, 65 fails the cap, and "nan" fails !(zoom > 0).
                opt.zoom = std::strtod(v.c_str(), &end);
                if (v.empty() || *end || !(opt.zoom > 0) || opt.zoom > 64 || (opt.zoom > 1 && opt.zoom != std::floor(opt.zoom)))
                    return usageError("compose", "--zoom wants an integer 2..64 or a reduction between 0 and 1");
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("compose", "unknown option '" + a + "'");
        } else {
            // Every non-option argument is a layer spec, stacked in the order given, the first at
            // the bottom.
            LayerSpec layer;
            std::string error;
            if (!parseLayerSpec(a, layer, error)) return usageError("compose", error);
            opt.layers.push_back(layer);
        }
    }
    // Checked after the loop, in this order: output given, at least one image, then the output
    // paths.
    if (!outGiven) return usageError("compose", "no output file (-o OUT)");
    if (opt.layers.empty()) return usageError("compose", "no images given");
    if (const int u = checkOutputs("compose", out)) return u;
    opt.out = out.picture;
    opt.layersOut = out.layers;
    opt.output = out.options;
    std::string error;
    if (!composeImages(opt, error)) return fail(error);
    // As in playAndWrite, the written paths are printed unless standard output carries the
    // picture.
    if (opt.out != "-") {
        std::printf("%s\n", opt.out.c_str());
        if (!opt.layersOut.empty()) std::printf("%s\n", opt.layersOut.c_str());
    }
    return 0;
}

int cmdModes(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf("usage: orvpaint modes\n\nLists the blend-mode names compose and Layer records take, with their ids.\n");
        return 0;
    }
    if (!args.empty()) return usageError("modes", "no arguments expected");
    // Each blend mode is printed as its id, right-aligned in two columns, followed by its name.
    for (const auto& m : blendModes()) std::printf("%2d  %s\n", m.first, m.second.c_str());
    return 0;
}

}  // namespace orvpaint
