// orvpaint filter SCRIPT.lua IMAGE -o OUT [--slider N=V]... [--style N=V]... [--flag N[=V]]...
//   [--start-dir DIR] [--untrusted] [--lua-memory MB]
// Runs a Lua filter over an image and writes the result. Ctrl-C during the run asks the
// filter to stop (the Escape key); a second Ctrl-C ends the program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "orvcore.h"
#include "player.h"

namespace orvpaint {

namespace {

const char* kFilterHelp =
    "usage: orvpaint filter SCRIPT.lua IMAGE -o OUT [--slider N=V]... [--style N=V]... [--flag N[=V]]...\n"
    "                       [--start-dir DIR] [--untrusted] [--lua-memory MB]\n"
    "\n"
    "Runs a Lua filter over IMAGE and writes the result to OUT (its extension picks the format).\n"
    "  --slider N=V     slider N (1..6) in thousandths: 1000 is sliderVal 1.0 (default 0)\n"
    "  --style N=V      style N (1..2), 0-based: styleVal is V + 1 (default 0)\n"
    "  --flag N[=V]     flag N (1..6) set, or V's low byte (default off)\n"
    "  --start-dir DIR  where paint_open writes scripts/luapaint.srp (default: the current directory)\n"
    "  --untrusted      run the script without io, os.execute, os.remove, os.rename, package.loadlib\n"
    "                   and the debug library (for scripts from elsewhere)\n"
    "  --lua-memory MB  the memory the script may hold (default 1024)\n"
    "Ctrl-C stops a long filter as the Escape key would; docs/lua-filters.md lists the functions.\n";

// The first SIGINT asks the engine to stop the filter. The handler then restores the default, so a
// second Ctrl-C ends the process.
void onInterrupt(int) {
    ORV_RequestEscape();
    std::signal(SIGINT, SIG_DFL);
}

// "N=V" with N in 1..count; V optional when allowBare (then 1).
bool parseIndexed(const std::string& s, int count, bool allowBare, int& n, long& v) {
    // With no '=', a is the whole argument. "3=250" gives n 3 and v 250.
    const size_t eq = s.find('=');
    const std::string a = s.substr(0, eq);
    char* end = nullptr;
    n = static_cast<int>(std::strtol(a.c_str(), &end, 10));
    // end must reach the end of a, so "x=1", "3a=1" and "0=5" are all refused.
    if (a.empty() || *end || n < 1 || n > count) return false;
    if (eq == std::string::npos) {
        v = 1;
        // A bare "3" is accepted only for flags, where it means v = 1.
        return allowBare;
    }
    const std::string b = s.substr(eq + 1);
    v = std::strtol(b.c_str(), &end, 10);
    // v must lie within int32_t's range apart from its minimum, so the caller's cast keeps the
    // value.
    return !b.empty() && !*end && v >= -2147483647L && v <= 2147483647L;
}

int usage(const std::string& msg) {
    std::fprintf(stderr, "orvpaint filter: %s (try orvpaint filter --help)\n", msg.c_str());
    return 2;
}

}  // namespace

int cmdFilter(const std::vector<std::string>& args) {
    // Help is looked for in every argument before any parsing, so "--help" wins even over a bad
    // option or as the value of -o.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kFilterHelp, stdout);
            return 0;
        }
    std::vector<std::string> files;
    // The start directory always ends in '/'. A value such as "work" becomes "work/".
    std::string out, startDir = "./";
    int32_t sliders[6] = {}, styles[2] = {}, flags[6] = {};
    bool untrusted = false;
    long luaMemory = 0;  // 0: the engine's default
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue =
            a == "-o" || a == "--slider" || a == "--style" || a == "--flag" || a == "--start-dir" || a == "--lua-memory";
        // Checked before the ++i below reads the value, so a trailing "-o" cannot index past the
        // end.
        if (takesValue && i + 1 >= args.size()) return usage(a + " needs a value");
        int n = 0;
        long v = 0;
        if (a == "-o") {
            out = args[++i];
        } else if (a == "--start-dir") {
            startDir = args[++i];
            if (!startDir.empty() && startDir.back() != '/') startDir += '/';
        } else if (a == "--untrusted") {
            untrusted = true;
        } else if (a == "--lua-memory") {
            char* end = nullptr;
            luaMemory = std::strtol(args[++i].c_str(), &end, 10);
            if (args[i].empty() || *end || luaMemory < 1 || luaMemory > 2147483647L)
                return usage("--lua-memory wants a number of MiB, 1 or more");
        } else if (a == "--slider") {
            if (!parseIndexed(args[++i], 6, false, n, v)) return usage("--slider wants N=V with N 1..6");
            // Indices are 1-based on the command line. A repeated index overwrites the earlier
            // value, so the last one wins.
            sliders[n - 1] = static_cast<int32_t>(v);
        } else if (a == "--style") {
            if (!parseIndexed(args[++i], 2, false, n, v)) return usage("--style wants N=V with N 1..2");
            styles[n - 1] = static_cast<int32_t>(v);
        } else if (a == "--flag") {
            if (!parseIndexed(args[++i], 6, true, n, v)) return usage("--flag wants N or N=V with N 1..6");
            flags[n - 1] = static_cast<int32_t>(v);
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    // Exactly two plain arguments: the script first, then the image.
    if (files.size() != 2) return usage("wants a script and an image");
    if (out.empty()) return usage("-o OUT is required");
    // The check counts the '/' appended above.
    if (startDir.size() >= 1024) return usage("--start-dir is too long");

    const std::string& script = files[0];
    const std::string& image = files[1];
    if (!ORV_ReadFromFile(image.c_str())) {
        std::fprintf(stderr, "orvpaint: cannot read image '%s'\n", image.c_str());
        return 1;
    }
    const int32_t w = ORV_GetNewRGBAWidth(), h = ORV_GetNewRGBAHeight();
    if (w < 1 || h < 1 || w > 10000 || h > 10000) {
        std::fprintf(stderr, "orvpaint: image '%s' is %dx%d, outside 1..10000\n", image.c_str(), w, h);
        return 1;
    }
    ORV_CreateImage(nullptr, w, h, 8, 0);
    if (!ORV_CreateLayer(1, w, h)) {
        std::fprintf(stderr, "orvpaint: cannot make the page: %s\n", ORV_GetLastError());
        return 1;
    }
    // Layer 1 is set up and made current before the decoded picture is put in, and the decoded
    // buffer is deleted only after that.
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_SetInNewRGBA();
    ORV_DeleteNewRGBA();
    ORV_SetStartDir(startDir.c_str());
    // The work buffers exist only for the run. They are freed at 195–196 before the error check,
    // so neither exit path leaks them.
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();

    ORV_SetLuaUntrusted(untrusted ? 1 : 0);
    ORV_SetLuaMemoryMB(static_cast<int32_t>(luaMemory));
    // Cleared so that the check after the run sees only this run's error.
    ORV_SetLastError("");
    // The handler is installed just for the run and set back to the default right after it.
    std::signal(SIGINT, onInterrupt);
    ORV_LuaFilterRun(script.c_str(), sliders[0], sliders[1], sliders[2], sliders[3], sliders[4], sliders[5], styles[0],
                     styles[1], flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    std::signal(SIGINT, SIG_DFL);
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
    // Only this exact text counts as failure. Any other text left in the last error still leads to
    // writing the output.
    if (std::strcmp(ORV_GetLastError(), "Lua Script Error") == 0) {
        ORV_DeleteImage();
        return 1;  // the message is on standard error already
    }

    // Sized in size_t as width × height × 4 bytes. For example, 640x480 needs 1,228,800 bytes; the
    // 10000-pixel limit keeps w*4 within int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    ORV_GetRGBA32Layer(rgba.data(), w * 4, 1);
    // The image is deleted before writing, so the writeRGBA32 failure path has nothing left to
    // free.
    ORV_DeleteImage();
    std::string error;
    if (!writeRGBA32(out, rgba.data(), w, h, error)) {
        std::fprintf(stderr, "orvpaint: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace orvpaint
