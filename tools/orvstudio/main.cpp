// orvstudio: the painting window on the engine's exported interface.
//   orvstudio [FILE]              open a picture or an OpenRaster file
//   --autosave SECONDS            how often a changed page is copied for recovery (180)
//   --control PIPE --reply FILE   the test command pipe (control.cpp)
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files.h"
#include "orvcore.h"
#include "window.h"

namespace {

studio::Studio* theStudio = nullptr;

std::vector<std::string> dataFolders() {
    std::vector<std::string> v;
    std::error_code ec;
    for (const char* d : {ORVSTUDIO_INSTALL_DATADIR, ORVSTUDIO_SOURCE_DATADIR})
        if (std::filesystem::is_directory(d, ec)) v.emplace_back(d);
    return v;
}

void activate(GtkApplication* app, gpointer) {
    studio::Studio& s = *theStudio;
    s.app = app;
    s.dataDirs = dataFolders();
    // The brushes come from the source tree's or the installed data, whichever has them.
    std::string brushDir;
    for (const std::string& d : s.dataDirs)
        if (std::filesystem::is_directory(d + "/brushes")) {
            brushDir = d;
            break;
        }
    s.painter = std::make_unique<studio::Painter>(brushDir);
    s.effects.load(s.dataDirs);
    const uint8_t white[3] = {255, 255, 255};
    std::string error;
    s.doc.create(1600, 1200, white, error);
    studio::buildWindow(s);
    if (!s.options.open.empty()) studio::openPath(s, s.options.open);
}

}  // namespace

int main(int argc, char** argv) {
    studio::Studio s;
    theStudio = &s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--control" && i + 1 < argc) s.options.control = argv[++i];
        else if (a == "--reply" && i + 1 < argc) s.options.reply = argv[++i];
        else if (a == "--autosave" && i + 1 < argc) s.options.autosaveSeconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--help" || a == "-h") {
            std::printf("usage: orvstudio [--autosave SECONDS] [--control PIPE --reply FILE] [FILE]\n");
            return 0;
        } else if (!a.empty() && a[0] != '-') s.options.open = a;
        else {
            std::fprintf(stderr, "orvstudio: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    ORV_IPLInit(0);
    ORV_SetRandomSeed(1);
    GtkApplication* app = gtk_application_new("org.orvcore.studio", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
    char* args[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(app), 1, args);
    g_object_unref(app);
    ORV_DeletePaintLayer();
    ORV_DeleteImage();
    ORV_IPLExit();
    return status;
}
