// orvpaint: a command-line host for the engine. It uses only the exported interface.
//
//   orvpaint play SCRIPT [-o OUT] [--layers F.ora] [--size WxH] [--canvas IMAGE] [--seed N]
//   orvpaint demo [-o OUT] [--layers F.ora]
//   orvpaint compose -o OUT [--size WxH] [--gravity G] [--background B] IMAGE[:MODE[:OPACITY[:X,Y]]]...
//   orvpaint info FILE
//   orvpaint filter SCRIPT.lua IMAGE -o OUT [--slider N=V]... [--style N=V]... [--flag N[=V]]...
//   orvpaint effect NAME [OPTIONS] IMAGE -o OUT
//   orvpaint effects [--json]
//   orvpaint gallery IMAGE -o SHEET
//   orvpaint modes
//   orvpaint --version
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

using namespace orvpaint;

namespace {

const char* kUsage =
    "usage: orvpaint COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  play SCRIPT   paint a paint script onto a new page and write the picture\n"
    "  demo          paint the built-in demonstration script and write the picture\n"
    "  compose       stack image files as layers with blend modes and write the composite\n"
    "  info FILE     print the size, resolution and alpha of an image file\n"
    "  filter SCRIPT IMAGE  run a Lua filter over an image and write the result\n"
    "  effect NAME   run one named effect on an image ('effect NAME --help': its settings)\n"
    "  effects       list the effects by family (--json: with every setting)\n"
    "  gallery IMAGE every effect on one contact sheet\n"
    "  modes         list the blend-mode names with their ids\n"
    "\n"
    "'orvpaint COMMAND --help' describes a command; 'orvpaint --version' gives the version.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("orvpaint %s\n", ORVPAINT_VERSION);
        return 0;
    }
    const std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "play") return cmdPlay(args);
    if (cmd == "demo") return cmdDemo(args);
    if (cmd == "compose") return cmdCompose(args);
    if (cmd == "info") return cmdInfo(args);
    if (cmd == "filter") return cmdFilter(args);
    if (cmd == "effect") return cmdEffect(args);
    if (cmd == "effects") return cmdEffects(args);
    if (cmd == "gallery") return cmdGallery(args);
    if (cmd == "modes") return cmdModes(args);
    std::fprintf(stderr, "orvpaint: unknown command '%s' (try orvpaint --help)\n", cmd.c_str());
    return 2;
}
