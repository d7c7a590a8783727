// The painting window: the canvas, the tool bar, the layers panel and the menus over one
// document. The work itself is done by the window-free parts (painter, view, document, files,
// effects); this layer turns GTK input into their calls and their results into pixels.
#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "effects.h"
#include "painter.h"
#include "view.h"

namespace studio {

enum class Tool { Brush, Eraser, Smudge, Picker, Fill, Wand, RectSelect };

struct Options {
    std::string open;          // a file to open at start
    std::string control;       // a pipe of test commands (see control.h)
    std::string reply;         // where their answers are appended
    int autosaveSeconds = 180; // how often a changed page is copied for recovery
};

struct Studio {
    Options options;
    std::vector<std::string> dataDirs;
    Document doc;
    std::unique_ptr<Painter> painter;
    View view;
    EffectCatalogue effects;
    Tool tool = Tool::Brush;
    int brushBeforeEraser = 0;

    GtkApplication* app = nullptr;
    GtkWindow* window = nullptr;
    GtkWidget* canvas = nullptr;
    GtkWidget* layerList = nullptr;
    GtkWidget* status = nullptr;
    GtkWidget* brushDrop = nullptr;
    GtkWidget* sizeSpin = nullptr;
    GtkWidget* opacitySpin = nullptr;
    GtkWidget* colourButton = nullptr;
    GtkWidget* backButton = nullptr;
    std::vector<GtkWidget*> toolButtons;
    bool syncing = false;  // widgets being set from the model: their signals change nothing

    // Input state.
    bool spaceDown = false, panning = false, stroking = false, tabletOpen = false;
    double dragX = 0, dragY = 0, lastPanX = 0, lastPanY = 0, pointerX = 0, pointerY = 0;
    double rectX = 0, rectY = 0;
    bool quitting = false;
    bool autosaved = true;  // nothing changed since the last recovery copy
    GtkWidget* recoveryDialog = nullptr;
    GtkWidget* effectDialog = nullptr;
};

// Builds the window for the application and shows it.
void buildWindow(Studio& s);

// Shared actions (menus, keys and the test commands call the same ones).
void redrawPage(Studio& s, const Rect& page);
void redrawAll(Studio& s);
void documentReplaced(Studio& s);
void syncTools(Studio& s);
void setTool(Studio& s, Tool t);
void showMessage(Studio& s, const std::string& text);
bool openPath(Studio& s, const std::string& path);
bool savePath(Studio& s, const std::string& path);
bool undoStep(Studio& s);
bool redoStep(Studio& s);
bool applyEffect(Studio& s, const std::string& name, const EffectValues& v);
// Writes the engine's own render of the whole page at one to one as a binary PPM.
bool dumpPage(const std::string& path, int32_t width, int32_t height);
// Where page (0, 0) lies on the window's surface, and the on-screen page size.
void pageOnSurface(Studio& s, double& x, double& y, double& w, double& h);
void answerRecovery(Studio& s, bool recover);
void quitNow(Studio& s);

// The layers panel (layers_panel.cpp).
GtkWidget* buildLayersPanel(Studio& s);
void refreshLayers(Studio& s);
// The effect dialog (effect_dialog.cpp).
void openEffectDialog(Studio& s, const std::string& name);
// The test command pipe (control.cpp).
void startControl(Studio& s);
void reply(Studio& s, const std::string& line);

}  // namespace studio
