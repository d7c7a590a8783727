/*
 * Builds and runs the main painting window in GTK 4: a menu bar, a tool bar, a canvas beside a
 * layers panel, and a status line, with one Studio record passed as user data to every callback. A
 * drag on the canvas becomes a pan, a brush stroke through the painter, or a page tool (picker,
 * fill, wand, rectangle select). Each drag position is mapped from window to page coordinates
 * through the View, and each changed page rectangle is composited again and queued for drawing.
 * Menu items and shortcuts run as window actions, and any action that would drop the page goes
 * through whenSaved, which may ask to save first. Timers write an autosave recovery copy, watch
 * for display changes and offer recovery after the window shows; SIGTERM and SIGINT write the
 * recovery copy and quit.
 */
#include "window.h"

#include <glib-unix.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "files.h"
#include "orvcore.h"
#include "page_tools.h"

namespace studio {

namespace {

// The tolerances passed to fillAt and selectWand.
constexpr int kFillTolerance = 10, kWandTolerance = 10;  // percent
// Indexed by the Tool value cast to int in updateStatus, and buildToolBar stores each index as its
// button's tool, so this order must match the Tool enumeration.
const char* const kToolNames[] = {"Brush", "Eraser", "Smudge", "Picker", "Fill", "Wand", "Select"};

// Turns the user data back into the Studio; every signal here is connected with &s.
Studio& of(gpointer p) { return *static_cast<Studio*>(p); }

// For a modified page at page.ora the title reads "*page.ora - orvstudio"; with no path it reads
// "Untitled - orvstudio".
void updateTitle(Studio& s) {
    std::string t = s.doc.path().empty() ? "Untitled" : s.doc.path();
    if (s.doc.modified()) t = "*" + t;
    gtk_window_set_title(s.window, (t + " - orvstudio").c_str());
}

void updateStatus(Studio& s) {
    // The page position is floored, so a pointer at page x -0.5 shows -1 and not 0. At reduce 4,
    // magnify 1 the factor is 0.25, shown as "25%".
    double px, py;
    s.view.toPage(s.pointerX, s.pointerY, px, py);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s   %d%%   %d x %d   at %d, %d", kToolNames[static_cast<int>(s.tool)],
                  static_cast<int>(std::lround(s.view.zoom().factor() * 100)), s.doc.width(), s.doc.height(),
                  static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    gtk_label_set_text(GTK_LABEL(s.status), buf);
}

// ---- Canvas ------------------------------------------------------------------------------

void drawCanvas(GtkDrawingArea*, cairo_t* cr, int, int, gpointer p) {
    // The view's pixel buffer is wrapped without a copy; RGB24 reads each 32-bit word as xRGB,
    // which matches the view's 0x00RRGGBB words, and the stride is width*4 because rows have no
    // padding.
    Studio& s = of(p);
    // Before the first resize the view has no pixels to wrap.
    if (s.view.width() == 0 || s.view.height() == 0) return;
    cairo_surface_t* surf = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.view.pixels().data()),
                                                                CAIRO_FORMAT_RGB24, s.view.width(), s.view.height(),
                                                                s.view.width() * 4);
    // SOURCE replaces what is under it instead of blending, since the view fills every window
    // pixel, grey included.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surf, 0, 0);
    cairo_paint(cr);
    // Only the wrapper is released; the pixels stay owned by the View.
    cairo_surface_destroy(surf);
}

void canvasResized(GtkDrawingArea*, int w, int h, gpointer p) {
    Studio& s = of(p);
    // The width is zero only before the first resize, so only the first allocation fits the page;
    // later resizes keep the zoom and pan.
    const bool first = s.view.width() == 0;
    s.view.resize(w, h);
    if (first) s.view.fit();
    gtk_widget_queue_draw(s.canvas);
    updateStatus(s);
}

// Whether the event comes from a pen; other devices (the pointer a test or a remote desktop
// drives among them) may report a pressure axis of 0, which would paint nothing.
bool isPen(GdkEvent* ev) {
    // A null event or a missing device counts as a mouse. A device that reports a tool counts as a
    // pen even when its source is not a pen.
    GdkDevice* d = ev ? gdk_event_get_device(ev) : nullptr;
    const GdkInputSource src = d ? gdk_device_get_source(d) : GDK_SOURCE_MOUSE;
    return ev && (src == GDK_SOURCE_PEN || gdk_event_get_device_tool(ev) != nullptr);
}

// Pen pressure 0..1 of the event: the engine's tablet when it has a pen open, else the
// pressure axis GTK reports; 0 (full pressure) for a mouse.
double pressureOf(Studio& s, GdkEvent* ev) {
    // The engine's tablet reading wins when the tablet is open: the newest packet (n - 1) is used,
    // divided by 100, so a reading of 75 gives 0.75. With no packets this falls through to GTK.
    if (s.tabletOpen) {
        const int32_t n = ORV_ReadTabletPackets();
        if (n > 0) return ORV_ReadTabletPressure(n - 1) / 100.0;
    }
    double p = 0;
    // Only a positive pressure from a pen is used; anything else returns 0, which the painter
    // takes as full pressure.
    if (isPen(ev) && gdk_event_get_axis(ev, GDK_AXIS_PRESSURE, &p) && p > 0) return p;
    return 0;
}

// True only when the stylus end in use is the eraser end.
bool eraserEnd(GdkEvent* ev) {
    GdkDeviceTool* tool = ev ? gdk_event_get_device_tool(ev) : nullptr;
    return tool && gdk_device_tool_get_tool_type(tool) == GDK_DEVICE_TOOL_TYPE_ERASER;
}

// Maps a window point to the page, lays it into the stroke, and composites again only the page
// rectangle the painter returns.
void strokePoint(Studio& s, double wx, double wy, double pressure) {
    double px, py;
    s.view.toPage(wx, wy, px, py);
    redrawPage(s, s.painter->point(px, py, pressure));
}

void beginPress(GtkGestureDrag* g, double x, double y, gpointer p) {
    Studio& s = of(p);
    // The gesture listens to every button (it was set to 0), so the button pressed is read here.
    const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(g));
    // dragMoved adds its offsets to dragX/dragY; lastPanX/lastPanY hold the previous position for
    // step-by-step panning.
    s.dragX = x, s.dragY = y;
    s.lastPanX = x, s.lastPanY = y;
    // Moves keyboard focus to the canvas, off any tool bar field, so single-key shortcuts reach
    // keyPressed.
    gtk_widget_grab_focus(s.canvas);
    // A middle-button drag, or any drag while space is held, pans whatever tool is chosen.
    if (button == 2 || s.spaceDown) {
        s.panning = true;
        return;
    }
    if (button != 1) return;
    double px, py;
    s.view.toPage(x, y, px, py);
    // floor, not truncation: a page x of -0.5 gives -1, which the bounds checks below treat as off
    // the page.
    const int32_t ix = static_cast<int32_t>(std::floor(px)), iy = static_cast<int32_t>(std::floor(py));
    // The press event itself, for its device, its stylus end and its pressure.
    GdkEvent* ev = gtk_gesture_get_last_event(GTK_GESTURE(g), gtk_gesture_single_get_current_sequence(GTK_GESTURE_SINGLE(g)));
    switch (s.tool) {
        case Tool::Brush:
        case Tool::Eraser:
        case Tool::Smudge: {
            // The eraser end turns the eraser flag on only while begin runs, and the old flag is
            // put back at once, so the chosen tool and its settings stay as they were.
            const bool wasEraser = s.painter->eraser();
            if (eraserEnd(ev)) s.painter->setEraser(true);
            s.painter->begin(s.doc.currentSlot(), s.doc.width(), s.doc.height());
            s.painter->setEraser(wasEraser);
            // From here on dragMoved adds points and dragEnded ends the stroke.
            s.stroking = true;
            // The press lays the first point, so a click without movement still paints.
            strokePoint(s, x, y, pressureOf(s, ev));
            break;
        }
        case Tool::Picker: {
            uint8_t rgb[3];
            // Only when a colour was picked is it taken and shown in the tool bar.
            if (pickColour(ix, iy, rgb)) {
                s.painter->setColour(rgb[0], rgb[1], rgb[2]);
                syncTools(s);
            }
            break;
        }
        case Tool::Fill:
            // A fill can change pixels anywhere, so the whole window is redrawn; a press off the
            // page does nothing.
            if (ix >= 0 && iy >= 0 && ix < s.doc.width() && iy < s.doc.height()) {
                fillAt(ix, iy, s.painter->colour(), kFillTolerance);
                s.doc.changed();
                redrawAll(s);
            }
            break;
        case Tool::Wand:
            if (ix >= 0 && iy >= 0 && ix < s.doc.width() && iy < s.doc.height()) {
                // A wand selection does not mark the page modified here; the redraw only shows the
                // new selection.
                selectWand(ix, iy, kWandTolerance);
                redrawAll(s);
            }
            break;
        case Tool::RectSelect:
            // Keeps the fractional page start; the rectangle is made in dragEnded.
            s.rectX = px, s.rectY = py;
            break;
    }
}

void dragMoved(GtkGestureDrag* g, double dx, double dy, gpointer p) {
    Studio& s = of(p);
    // drag-update gives offsets from the press, so the position is the start plus the offset.
    const double x = s.dragX + dx, y = s.dragY + dy;
    s.pointerX = x, s.pointerY = y;
    if (s.panning) {
        // Pans by the movement since the last update, rounded to whole window pixels.
        s.view.panBy(static_cast<int32_t>(std::lround(x - s.lastPanX)), static_cast<int32_t>(std::lround(y - s.lastPanY)));
        s.lastPanX = x, s.lastPanY = y;
        gtk_widget_queue_draw(s.canvas);
        return;
    }
    // Picker, fill, wand and rectangle drags do nothing while moving.
    if (!s.stroking) return;
    GdkEvent* ev = gtk_gesture_get_last_event(GTK_GESTURE(g), gtk_gesture_single_get_current_sequence(GTK_GESTURE_SINGLE(g)));
    // The points the system gathered since the last event, so fast strokes keep their shape.
    guint n = 0;
    // With no event there is no history and n stays 0, so the loop is skipped.
    GdkTimeCoord* history = ev ? gdk_event_get_history(ev, &n) : nullptr;
    for (guint i = 0; i < n; ++i) {
        const double* a = history[i].axes;
        // History entries without both X and Y are skipped.
        if (!(history[i].flags & GDK_AXIS_FLAG_X) || !(history[i].flags & GDK_AXIS_FLAG_Y)) continue;
        double hx = a[GDK_AXIS_X], hy = a[GDK_AXIS_Y];
        // History positions are in surface coordinates: bring them to the canvas.
        double cx = 0, cy = 0;
        // The canvas origin on the surface is its point in the native widget plus the surface
        // transform. For example, with the canvas at (0, 60) and a transform of (10, 10), a
        // history point (110, 170) lands on canvas (100, 100). If the point cannot be computed,
        // the offset stays 0.
        GtkNative* native = gtk_widget_get_native(s.canvas);
        graphene_point_t in = GRAPHENE_POINT_INIT(0, 0), out;
        if (gtk_widget_compute_point(s.canvas, GTK_WIDGET(native), &in, &out)) {
            double sx = 0, sy = 0;
            gtk_native_get_surface_transform(native, &sx, &sy);
            cx = out.x + sx, cy = out.y + sy;
        }
        // Each history point keeps its own pen pressure when it is positive; otherwise the event's
        // pressure is used.
        const double hp = isPen(ev) && (history[i].flags & GDK_AXIS_FLAG_PRESSURE) && a[GDK_AXIS_PRESSURE] > 0
                              ? a[GDK_AXIS_PRESSURE]
                              : pressureOf(s, ev);
        strokePoint(s, hx - cx, hy - cy, hp);
    }
    // The history array is freed here; it may be null.
    g_free(history);
    // The event's own position comes last, after the points that led up to it.
    strokePoint(s, x, y, pressureOf(s, ev));
    updateStatus(s);
}

void dragEnded(GtkGestureDrag* g, double dx, double dy, gpointer p) {
    Studio& s = of(p);
    // Ending a pan only clears the flag; the view was already redrawn on each move.
    if (s.panning) {
        s.panning = false;
        return;
    }
    if (s.stroking) {
        s.stroking = false;
        // The painter's end returns the last rectangle to composite. Clearing autosaved makes the
        // next autosave tick write recovery, and the title gains its "*".
        redrawPage(s, s.painter->end());
        s.doc.changed();
        s.autosaved = false;
        updateTitle(s);
        return;
    }
    if (s.tool == Tool::RectSelect) {
        double px, py;
        s.view.toPage(s.dragX + dx, s.dragY + dy, px, py);
        // min and max let the drag go in any direction, and floor and ceil widen the rectangle to
        // every pixel touched. For example, a start at (2.3, 5.7) and an end at (0.6, 3.1) give x0
        // 0, y0 3, x1 3, y1 6, a 3 x 3 rectangle, which is then clipped to the page.
        const int32_t x0 = static_cast<int32_t>(std::floor(std::min(px, s.rectX)));
        const int32_t y0 = static_cast<int32_t>(std::floor(std::min(py, s.rectY)));
        const int32_t x1 = static_cast<int32_t>(std::ceil(std::max(px, s.rectX)));
        const int32_t y1 = static_cast<int32_t>(std::ceil(std::max(py, s.rectY)));
        selectRectangle(intersect({x0, y0, x1 - x0, y1 - y0}, s.doc.pageRect()));
        redrawAll(s);
    }
}

void pointerMoved(GtkEventControllerMotion*, double x, double y, gpointer p) {
    Studio& s = of(p);
    // Hover motion keeps the pointer position that the status line and Ctrl+scroll zoom use.
    s.pointerX = x, s.pointerY = y;
    updateStatus(s);
}

gboolean scrolled(GtkEventControllerScroll* c, double dx, double dy, gpointer p) {
    Studio& s = of(p);
    const GdkModifierType m = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(c));
    // Ctrl+scroll zooms one step, in for upward scrolling (dy < 0) and out for downward, keeping
    // the page point under the pointer in place. Other scrolling pans 40 window pixels per unit,
    // against the scroll direction.
    if (m & GDK_CONTROL_MASK) {
        s.view.setZoom(s.view.zoomIndex() + (dy < 0 ? 1 : -1), s.pointerX, s.pointerY);
    } else {
        s.view.panBy(static_cast<int32_t>(-dx * 40), static_cast<int32_t>(-dy * 40));
    }
    gtk_widget_queue_draw(s.canvas);
    updateStatus(s);
    // TRUE claims the scroll, so no other handler sees it.
    return TRUE;
}

// Single keys of painting programs; keys typed into a text field never reach here.
gboolean keyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType mods, gpointer p) {
    Studio& s = of(p);
    // Ctrl and Alt combinations are left to the application's accelerators.
    if (mods & (GDK_CONTROL_MASK | GDK_ALT_MASK)) return FALSE;
    switch (key) {
        // Held space makes beginPress pan; keyReleased clears it.
        case GDK_KEY_space: s.spaceDown = true; return TRUE;
        case GDK_KEY_b: case GDK_KEY_B: setTool(s, Tool::Brush); return TRUE;
        case GDK_KEY_e: case GDK_KEY_E: setTool(s, Tool::Eraser); return TRUE;
        case GDK_KEY_s: case GDK_KEY_S: setTool(s, Tool::Smudge); return TRUE;
        case GDK_KEY_i: case GDK_KEY_I: setTool(s, Tool::Picker); return TRUE;
        case GDK_KEY_g: case GDK_KEY_G: setTool(s, Tool::Fill); return TRUE;
        case GDK_KEY_w: case GDK_KEY_W: setTool(s, Tool::Wand); return TRUE;
        case GDK_KEY_m: case GDK_KEY_M: setTool(s, Tool::RectSelect); return TRUE;
        // X swaps the colour with the second colour shown on the insensitive button.
        case GDK_KEY_x: case GDK_KEY_X: s.painter->swapColours(); syncTools(s); return TRUE;
        // The size steps by a tenth, at least 1: size 25 steps by 2 to 23 or 27, size 5 steps by
        // 1. A decrease never goes below 1.
        case GDK_KEY_bracketleft:
            s.painter->setSize(std::max(1, s.painter->size() - std::max(1, s.painter->size() / 10)));
            syncTools(s);
            return TRUE;
        case GDK_KEY_bracketright:
            s.painter->setSize(s.painter->size() + std::max(1, s.painter->size() / 10));
            syncTools(s);
            return TRUE;
        // Zoom keys break out to the shared redraw below; tool keys return earlier because
        // syncTools already updates the status.
        case GDK_KEY_plus: case GDK_KEY_equal: case GDK_KEY_KP_Add:
            s.view.setZoom(s.view.zoomIndex() + 1, s.view.width() / 2.0, s.view.height() / 2.0);
            break;
        case GDK_KEY_minus: case GDK_KEY_KP_Subtract:
            s.view.setZoom(s.view.zoomIndex() - 1, s.view.width() / 2.0, s.view.height() / 2.0);
            break;
        case GDK_KEY_0: s.view.fit(); break;
        // 1 shows the page one to one, centred on the window's middle.
        case GDK_KEY_1: s.view.setZoom(oneToOneStep(), s.view.width() / 2.0, s.view.height() / 2.0); break;
        // Unhandled keys return FALSE so they pass on.
        default: return FALSE;
    }
    gtk_widget_queue_draw(s.canvas);
    updateStatus(s);
    return TRUE;
}

void keyReleased(GtkEventControllerKey*, guint key, guint, GdkModifierType, gpointer p) {
    if (key == GDK_KEY_space) of(p).spaceDown = false;
}

// ---- Tool bar ----------------------------------------------------------------------------

void colourToRgba(const uint8_t* c, GdkRGBA& out) { out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f}; }

void colourChosen(GtkColorButton* b, gpointer p) {
    Studio& s = of(p);
    // syncing is set while syncTools writes the widgets, so changes it makes are not sent back to
    // the painter.
    if (s.syncing) return;
    GdkRGBA c;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(b), &c);
    // Channels go from 0..1 to 0..255 with rounding: 0.5 becomes lround(127.5) = 128.
    s.painter->setColour(static_cast<uint8_t>(std::lround(c.red * 255)), static_cast<uint8_t>(std::lround(c.green * 255)),
                         static_cast<uint8_t>(std::lround(c.blue * 255)));
}

void brushChosen(GObject* drop, GParamSpec*, gpointer p) {
    Studio& s = of(p);
    if (s.syncing) return;
    s.painter->selectBrush(static_cast<int>(gtk_drop_down_get_selected(GTK_DROP_DOWN(drop))));
    // The tool follows the chosen brush: an eraser brush selects the Eraser tool, any other brush
    // the Brush tool.
    s.tool = s.painter->eraser() ? Tool::Eraser : Tool::Brush;
    syncTools(s);
}

void sizeChosen(GtkSpinButton* b, gpointer p) {
    Studio& s = of(p);
    if (!s.syncing) s.painter->setSize(gtk_spin_button_get_value_as_int(b));
}
void opacityChosen(GtkSpinButton* b, gpointer p) {
    Studio& s = of(p);
    if (!s.syncing) s.painter->setOpacity(gtk_spin_button_get_value_as_int(b));
}

void toolClicked(GtkToggleButton* b, gpointer p) {
    Studio& s = of(p);
    // toggled also fires for the button being switched off; only the newly active one sets the
    // tool.
    if (s.syncing || !gtk_toggle_button_get_active(b)) return;
    setTool(s, static_cast<Tool>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "tool"))));
}

GtkWidget* buildToolBar(Studio& s) {
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_margin_start(bar, 6);
    gtk_widget_set_margin_end(bar, 6);
    GtkWidget* group = nullptr;
    // One toggle per tool name. The first button leads the group, so exactly one can be active,
    // and each stores its index as "tool".
    for (int t = 0; t < static_cast<int>(std::size(kToolNames)); ++t) {
        GtkWidget* b = gtk_toggle_button_new_with_label(kToolNames[t]);
        g_object_set_data(G_OBJECT(b), "tool", GINT_TO_POINTER(t));
        if (group) gtk_toggle_button_set_group(GTK_TOGGLE_BUTTON(b), GTK_TOGGLE_BUTTON(group));
        else group = b;
        g_signal_connect(b, "toggled", G_CALLBACK(toolClicked), &s);
        gtk_box_append(GTK_BOX(bar), b);
        s.toolButtons.push_back(b);
    }
    std::vector<const char*> names;
    for (int i = 0; i < s.painter->brushCount(); ++i) names.push_back(s.painter->brush(i).name.c_str());
    // The name list must end with nullptr for gtk_drop_down_new_from_strings.
    names.push_back(nullptr);
    s.brushDrop = gtk_drop_down_new_from_strings(names.data());
    g_signal_connect(s.brushDrop, "notify::selected", G_CALLBACK(brushChosen), &s);
    gtk_box_append(GTK_BOX(bar), s.brushDrop);

    gtk_box_append(GTK_BOX(bar), gtk_label_new("Size"));
    // The size takes 1 to 999 and the opacity 1 to 100.
    s.sizeSpin = gtk_spin_button_new_with_range(1, 999, 1);
    g_signal_connect(s.sizeSpin, "value-changed", G_CALLBACK(sizeChosen), &s);
    gtk_box_append(GTK_BOX(bar), s.sizeSpin);
    gtk_box_append(GTK_BOX(bar), gtk_label_new("Opacity"));
    s.opacitySpin = gtk_spin_button_new_with_range(1, 100, 1);
    g_signal_connect(s.opacitySpin, "value-changed", G_CALLBACK(opacityChosen), &s);
    gtk_box_append(GTK_BOX(bar), s.opacitySpin);

    s.colourButton = gtk_color_button_new();
    gtk_widget_set_tooltip_text(s.colourButton, "Colour (X swaps with the second colour)");
    g_signal_connect(s.colourButton, "color-set", G_CALLBACK(colourChosen), &s);
    gtk_box_append(GTK_BOX(bar), s.colourButton);
    s.backButton = gtk_color_button_new();
    // The second colour is shown only; it changes through X, not through this button.
    gtk_widget_set_sensitive(s.backButton, FALSE);
    gtk_box_append(GTK_BOX(bar), s.backButton);
    return bar;
}

// ---- Menus -------------------------------------------------------------------------------

void chooseFile(Studio& s, bool save);

void newPageResponse(GtkDialog* d, int response, gpointer p) {
    Studio& s = of(p);
    // The width, height and colour widgets were stored on the dialog as data. On success the new
    // page replaces the view and panels; on failure the error is shown. The dialog is destroyed
    // either way.
    if (response == GTK_RESPONSE_OK) {
        GtkWidget* w = GTK_WIDGET(g_object_get_data(G_OBJECT(d), "w"));
        GtkWidget* h = GTK_WIDGET(g_object_get_data(G_OBJECT(d), "h"));
        GtkWidget* c = GTK_WIDGET(g_object_get_data(G_OBJECT(d), "c"));
        GdkRGBA bg;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(c), &bg);
        const uint8_t rgb[3] = {static_cast<uint8_t>(std::lround(bg.red * 255)), static_cast<uint8_t>(std::lround(bg.green * 255)),
                                static_cast<uint8_t>(std::lround(bg.blue * 255))};
        std::string error;
        if (s.doc.create(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(w)), gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(h)),
                         rgb, error))
            documentReplaced(s);
        else
            showMessage(s, error);
    }
    gtk_window_destroy(GTK_WINDOW(d));
}

void newPageDialog(Studio& s) {
    GtkWidget* d = gtk_dialog_new_with_buttons("New page", s.window, GTK_DIALOG_MODAL, "Cancel", GTK_RESPONSE_CANCEL,
                                               "Create", GTK_RESPONSE_OK, nullptr);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
    // Starts from the current page size and a white background.
    GtkWidget* w = gtk_spin_button_new_with_range(1, 10000, 1);
    GtkWidget* h = gtk_spin_button_new_with_range(1, 10000, 1);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(w), s.doc.width());
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(h), s.doc.height());
    GtkWidget* c = gtk_color_button_new();
    const GdkRGBA white = {1, 1, 1, 1};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(c), &white);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new("Width"), 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), w, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new("Height"), 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), h, 1, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new("Background"), 0, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), c, 1, 2, 1, 1);
    gtk_box_append(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(d))), grid);
    g_object_set_data(G_OBJECT(d), "w", w);
    g_object_set_data(G_OBJECT(d), "h", h);
    g_object_set_data(G_OBJECT(d), "c", c);
    g_signal_connect(d, "response", G_CALLBACK(newPageResponse), &s);
    gtk_window_present(GTK_WINDOW(d));
}

// Runs after the user answered "save changes?" with Save or Discard (or nothing had changed).
using Then = void (*)(Studio&);
// Carries the Studio and the continuation through the dialog's single user-data pointer. It is
// heap-allocated in whenSaved and deleted in askSaveResponse.
struct Pending {
    Studio* s;
    Then then;
};

void askSaveResponse(GtkDialog* d, int response, gpointer p) {
    auto* pending = static_cast<Pending*>(p);
    Studio& s = *pending->s;
    // The continuation is copied before the Pending is deleted, which happens first so that every
    // return path frees it.
    const Then then = pending->then;
    delete pending;
    gtk_window_destroy(GTK_WINDOW(d));
    if (response == GTK_RESPONSE_YES) {
        // An untitled page, or one whose path is not layered, opens the save chooser and drops the
        // action; a save to a flattened path would leave the page modified anyway.
        if (s.doc.path().empty() || !isLayeredPath(s.doc.path())) {
            chooseFile(s, true);  // the user saves under a name, then repeats the action
            return;
        }
        // A failed save stops the action; the error is already on the status line.
        if (!savePath(s, s.doc.path())) return;
    } else if (response != GTK_RESPONSE_NO) {
        return;
    }
    then(s);
}

// Asks "save changes?" when the page changed since it was saved, then does `then`.
void whenSaved(Studio& s, Then then) {
    // An unmodified page runs the action at once, with no dialog.
    if (!s.doc.modified()) return then(s);
    GtkWidget* d = gtk_message_dialog_new(s.window, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                          "Save changes to the page before closing it?");
    gtk_dialog_add_buttons(GTK_DIALOG(d), "Discard", GTK_RESPONSE_NO, "Cancel", GTK_RESPONSE_CANCEL, "Save",
                           GTK_RESPONSE_YES, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_YES);
    g_signal_connect(d, "response", G_CALLBACK(askSaveResponse), (new Pending{&s, then}));
    gtk_window_present(GTK_WINDOW(d));
}

void fileChosen(GtkNativeDialog* d, int response, gpointer p) {
    Studio& s = of(p);
    // The same handler serves open and save; the chooser's action tells which.
    const bool save = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(d)) == GTK_FILE_CHOOSER_ACTION_SAVE;
    if (response == GTK_RESPONSE_ACCEPT) {
        GFile* f = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(d));
        char* path = f ? g_file_get_path(f) : nullptr;
        if (path) {
            std::string chosen = path;
            // A save name without an extension gets ".ora": "page" becomes "page.ora".
            if (save && std::filesystem::path(chosen).extension().empty()) chosen += ".ora";
            save ? savePath(s, chosen) : openPath(s, chosen);
        }
        g_free(path);
        if (f) g_object_unref(f);
    }
    // The native dialog is owned by this handler and is released on every response.
    g_object_unref(d);
}

void chooseFile(Studio& s, bool save) {
    GtkFileChooserNative* d = gtk_file_chooser_native_new(save ? "Save page" : "Open", s.window,
                                                          save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                                          save ? "Save" : "Open", "Cancel");
    if (save) {
        GtkFileFilter* all = gtk_file_filter_new();
        gtk_file_filter_set_name(all, "OpenRaster with layers (.ora), or flattened .png .jpg .tif .psd");
        for (const std::string& e : saveExtensions()) gtk_file_filter_add_pattern(all, ("*" + e).c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(d), all);
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(d), "page.ora");
    }
    g_signal_connect(d, "response", G_CALLBACK(fileChosen), &s);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(d));
}

void recentChosen(GSimpleAction*, GVariant* v, gpointer p) {
    Studio& s = of(p);
    // Static because the continuation is a plain function pointer that cannot capture; a later
    // pick overwrites the earlier path.
    static std::string path;  // kept for the deferred open
    path = g_variant_get_string(v, nullptr);
    whenSaved(s, [](Studio& st) { openPath(st, path); });
}

GMenu* recentMenu() {
    GMenu* m = g_menu_new();
    GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
    int n = 0;
    // Lists at most 8 entries registered for "orvstudio". Entries whose URI has no local file name
    // are skipped and not counted.
    for (GList* i = items; i && n < 8; i = i->next) {
        GtkRecentInfo* info = static_cast<GtkRecentInfo*>(i->data);
        if (!gtk_recent_info_has_application(info, "orvstudio")) continue;
        char* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        if (path) {
            GMenuItem* item = g_menu_item_new(gtk_recent_info_get_display_name(info), nullptr);
            g_menu_item_set_action_and_target_value(item, "win.recent", g_variant_new_string(path));
            g_menu_append_item(m, item);
            g_object_unref(item);
            ++n;
        }
        g_free(path);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
    return m;
}

// Adapts a function on Studio& to the action activate signature.
#define ACTION(...) [](GSimpleAction*, GVariant*, gpointer p) { (__VA_ARGS__)(of(p)); }

void addActions(Studio& s) {
    // "recent" and "effect" take a string parameter ("s"); the others take none.
    static const GActionEntry entries[] = {
        {"new", ACTION([](Studio& st) { whenSaved(st, newPageDialog); }), nullptr, nullptr, nullptr, {}},
        {"open", ACTION([](Studio& st) { whenSaved(st, [](Studio& t) { chooseFile(t, false); }); }), nullptr, nullptr, nullptr, {}},
        {"save", ACTION([](Studio& st) {
             if (!st.doc.path().empty() && isLayeredPath(st.doc.path())) savePath(st, st.doc.path());
             else chooseFile(st, true);
         }), nullptr, nullptr, nullptr, {}},
        {"save-as", ACTION([](Studio& st) { chooseFile(st, true); }), nullptr, nullptr, nullptr, {}},
        {"recent", recentChosen, "s", nullptr, nullptr, {}},
        {"quit", ACTION([](Studio& st) { gtk_window_close(st.window); }), nullptr, nullptr, nullptr, {}},
        {"undo", ACTION(undoStep), nullptr, nullptr, nullptr, {}},
        {"redo", ACTION(redoStep), nullptr, nullptr, nullptr, {}},
        {"select-all", ACTION([](Studio& st) { selectAll(); redrawAll(st); }), nullptr, nullptr, nullptr, {}},
        {"zoom-in", ACTION([](Studio& st) { st.view.setZoom(st.view.zoomIndex() + 1, st.view.width() / 2.0, st.view.height() / 2.0); gtk_widget_queue_draw(st.canvas); }), nullptr, nullptr, nullptr, {}},
        {"zoom-out", ACTION([](Studio& st) { st.view.setZoom(st.view.zoomIndex() - 1, st.view.width() / 2.0, st.view.height() / 2.0); gtk_widget_queue_draw(st.canvas); }), nullptr, nullptr, nullptr, {}},
        {"zoom-fit", ACTION([](Studio& st) { st.view.fit(); gtk_widget_queue_draw(st.canvas); }), nullptr, nullptr, nullptr, {}},
        {"zoom-one", ACTION([](Studio& st) { st.view.setZoom(oneToOneStep(), st.view.width() / 2.0, st.view.height() / 2.0); gtk_widget_queue_draw(st.canvas); }), nullptr, nullptr, nullptr, {}},
        {"effect", [](GSimpleAction*, GVariant* v, gpointer p) { openEffectDialog(of(p), g_variant_get_string(v, nullptr)); }, "s", nullptr, nullptr, {}},
    };
    // Actions live on the window, hence their "win." prefix.
    g_action_map_add_action_entries(G_ACTION_MAP(s.window), entries, G_N_ELEMENTS(entries), &s);
    // Zoom keys are not listed here; keyPressed handles them.
    const struct {
        const char* action;
        const char* accel;
    } accels[] = {{"win.new", "<Control>n"}, {"win.open", "<Control>o"}, {"win.save", "<Control>s"},
                  {"win.save-as", "<Control><Shift>s"}, {"win.quit", "<Control>q"}, {"win.undo", "<Control>z"},
                  {"win.redo", "<Control><Shift>z"}, {"win.select-all", "<Control>a"}};
    for (const auto& a : accels) {
        const char* list[] = {a.accel, nullptr};
        gtk_application_set_accels_for_action(s.app, a.action, list);
    }
}

GMenuModel* buildMenu(Studio& s) {
    GMenu* bar = g_menu_new();
    GMenu* file = g_menu_new();
    g_menu_append(file, "New…", "win.new");
    g_menu_append(file, "Open…", "win.open");
    g_menu_append_submenu(file, "Open recent", G_MENU_MODEL(recentMenu()));
    g_menu_append(file, "Save", "win.save");
    g_menu_append(file, "Save as…", "win.save-as");
    g_menu_append(file, "Quit", "win.quit");
    g_menu_append_submenu(bar, "File", G_MENU_MODEL(file));
    GMenu* edit = g_menu_new();
    g_menu_append(edit, "Undo", "win.undo");
    g_menu_append(edit, "Redo", "win.redo");
    g_menu_append(edit, "Select all", "win.select-all");
    g_menu_append_submenu(bar, "Edit", G_MENU_MODEL(edit));
    GMenu* view = g_menu_new();
    g_menu_append(view, "Zoom in (+)", "win.zoom-in");
    g_menu_append(view, "Zoom out (-)", "win.zoom-out");
    g_menu_append(view, "Fit (0)", "win.zoom-fit");
    g_menu_append(view, "One to one (1)", "win.zoom-one");
    g_menu_append_submenu(bar, "View", G_MENU_MODEL(view));
    GMenu* effects = g_menu_new();
    // One submenu per effect family, holding only the effects whose runs flag is set.
    for (const std::string& family : s.effects.families()) {
        GMenu* fm = g_menu_new();
        for (const EffectEntry& e : s.effects.entries()) {
            if (e.family != family || !e.runs) continue;
            GMenuItem* item = g_menu_item_new(e.name.c_str(), nullptr);
            g_menu_item_set_action_and_target_value(item, "win.effect", g_variant_new_string(e.name.c_str()));
            g_menu_append_item(fm, item);
            g_object_unref(item);
        }
        g_menu_append_submenu(effects, family.c_str(), G_MENU_MODEL(fm));
    }
    g_menu_append_submenu(bar, "Effects", G_MENU_MODEL(effects));
    return G_MENU_MODEL(bar);
}

// ---- Autosave, recovery and closing ------------------------------------------------------

gboolean autosaveTick(gpointer p) {
    // Nothing is written while the page is autosaved or a stroke is in progress. A failure is
    // shown and tried again on the next tick, since the flag stays false.
    Studio& s = of(p);
    if (!s.autosaved && !s.painter->inStroke()) {
        std::string error;
        if (writeRecovery(s.doc, error)) s.autosaved = true;
        else showMessage(s, "autosave failed: " + error);
    }
    return G_SOURCE_CONTINUE;
}

// A termination request (a logout, a kill): the page is copied for recovery, then the program ends.
gboolean terminated(gpointer p) {
    Studio& s = of(p);
    // An open stroke is ended first so its paint is in the recovery copy. The copy is written only
    // for a modified page, and a write error is ignored.
    if (s.painter->inStroke()) s.painter->end();
    std::string error;
    if (s.doc.modified()) writeRecovery(s.doc, error);
    // quitting lets closeRequested pass any close that follows.
    s.quitting = true;
    g_application_quit(G_APPLICATION(s.app));
    return G_SOURCE_REMOVE;
}

gboolean closeRequested(GtkWindow*, gpointer p) {
    Studio& s = of(p);
    // Returning TRUE stops the close; whenSaved then ends in quitNow, which sets quitting before
    // destroying the window.
    if (s.quitting) return FALSE;
    whenSaved(s, quitNow);
    return TRUE;
}

void recoveryResponse(GtkDialog* d, int response, gpointer p) {
    Studio& s = of(p);
    // Cleared first so answerRecovery cannot answer a dialog that is gone.
    s.recoveryDialog = nullptr;
    gtk_window_destroy(GTK_WINDOW(d));
    if (response == GTK_RESPONSE_YES) {
        std::string error;
        if (openFile(recoveryPath(), s.doc, error)) {
            // The recovered page has no path and is marked modified, so Save asks for a name. It
            // counts as autosaved because the recovery copy already holds it.
            s.doc.setPath({});
            s.doc.changed();
            documentReplaced(s);
            s.autosaved = true;
            reply(s, "recovered");
        } else {
            showMessage(s, "the recovery copy cannot be read: " + error);
        }
    } else {
        // Any answer but Recover, closing the dialog included, deletes the recovery copy.
        discardRecovery();
        reply(s, "recovery discarded");
    }
}

void offerRecovery(Studio& s) {
    GtkWidget* d = gtk_message_dialog_new(s.window, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                          "The last session ended without saving its page. Recover it?");
    gtk_dialog_add_buttons(GTK_DIALOG(d), "Discard", GTK_RESPONSE_NO, "Recover", GTK_RESPONSE_YES, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_YES);
    g_signal_connect(d, "response", G_CALLBACK(recoveryResponse), &s);
    // Kept so answerRecovery can answer the dialog from outside.
    s.recoveryDialog = d;
    gtk_window_present(GTK_WINDOW(d));
    reply(s, "recovery offered");
}

// The engine notices display and settings changes (a new screen depth, a resumed session); the
// window then composites its page again.
gboolean displayWatch(gpointer p) {
    // Polled once a second; the whole window is composited again only after a change.
    if (ORV_IsDisplayChanged()) redrawAll(of(p));
    return G_SOURCE_CONTINUE;
}

gboolean firstShown(gpointer p) {
    Studio& s = of(p);
    // Runs once, 300 ms after the window is presented; "ready" is reported before any recovery
    // question.
    reply(s, "ready");
    if (hasRecovery()) offerRecovery(s);
    return G_SOURCE_REMOVE;
}

}  // namespace

// ---- Shared actions -----------------------------------------------------------------------

void redrawPage(Studio& s, const Rect& page) {
    // An empty window rectangle means nothing visible changed, so no draw is queued.
    if (!s.view.renderPage(page).empty()) gtk_widget_queue_draw(s.canvas);
}

void redrawAll(Studio& s) {
    s.view.renderAll();
    gtk_widget_queue_draw(s.canvas);
    // The title is updated because the modified mark may have changed.
    updateTitle(s);
}

void documentReplaced(Studio& s) {
    // The view learns the new page size before anything renders, then the painter, the layers and
    // the window follow.
    s.view.setPage(s.doc.width(), s.doc.height());
    s.painter->apply();
    refreshLayers(s);
    redrawAll(s);
    updateStatus(s);
}

void showMessage(Studio& s, const std::string& text) {
    gtk_label_set_text(GTK_LABEL(s.status), text.c_str());
    // The text goes to the status line and is also sent through reply.
    reply(s, "message " + text);
}

void syncTools(Studio& s) {
    // Held true while the widgets are set, so their handlers ignore these changes.
    s.syncing = true;
    gtk_drop_down_set_selected(GTK_DROP_DOWN(s.brushDrop), s.painter->brushIndex());
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(s.sizeSpin), s.painter->size());
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(s.opacitySpin), s.painter->opacity());
    GdkRGBA c;
    colourToRgba(s.painter->colour(), c);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(s.colourButton), &c);
    colourToRgba(s.painter->backColour(), c);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(s.backButton), &c);
    for (size_t i = 0; i < s.toolButtons.size(); ++i)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s.toolButtons[i]), static_cast<int>(i) == static_cast<int>(s.tool));
    s.syncing = false;
    updateStatus(s);
}

void setTool(Studio& s, Tool t) {
    // Eraser turns the eraser flag on only when switching to it from another tool; choosing it
    // again leaves the flag as it is. Smudge picks the "wet smudge" brush when one exists.
    if (t == Tool::Eraser && s.tool != Tool::Eraser) {
        s.painter->setEraser(true);
    } else if (t == Tool::Smudge) {
        const int smudge = s.painter->findBrush("wet smudge");
        if (smudge >= 0) s.painter->selectBrush(smudge);
        s.painter->setEraser(false);
    } else if (t != Tool::Eraser) {
        s.painter->setEraser(false);
    }
    s.tool = t;
    syncTools(s);
}

bool openPath(Studio& s, const std::string& path) {
    std::string error;
    if (!openFile(path, s.doc, error)) {
        showMessage(s, error);
        return false;
    }
    // The recent entry is added only after a successful open.
    gtk_recent_manager_add_item(gtk_recent_manager_get_default(), g_filename_to_uri(path.c_str(), nullptr, nullptr));
    documentReplaced(s);
    showMessage(s, "opened " + path);
    return true;
}

bool savePath(Studio& s, const std::string& path) {
    std::string error;
    // On failure the error is shown and the recent list and title stay unchanged.
    if (!saveFile(path, s.doc, error)) {
        showMessage(s, error);
        return false;
    }
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri) gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
    g_free(uri);
    // A flattened copy is not the document: it stays unsaved until written with its layers.
    if (!isLayeredPath(path)) s.doc.changed();
    updateTitle(s);
    showMessage(s, "saved " + path);
    return true;
}

namespace {
bool historyStep(Studio& s, bool (Document::*step)()) {
    // No undo or redo during a stroke; a step with nothing to undo or redo returns false and
    // redraws nothing.
    if (s.painter->inStroke() || !(s.doc.*step)()) return false;
    refreshLayers(s);
    redrawAll(s);
    // The step changed the page, so the next autosave tick writes recovery.
    s.autosaved = false;
    return true;
}
}  // namespace

bool undoStep(Studio& s) { return historyStep(s, &Document::undo); }
bool redoStep(Studio& s) { return historyStep(s, &Document::redo); }

bool applyEffect(Studio& s, const std::string& name, const EffectValues& v) {
    // The effect runs as a preview on the current slot; a failure cancels the preview, and success
    // commits it.
    EffectPreview p(s.doc.currentSlot(), s.doc.width(), s.doc.height());
    if (!p.show(name, v)) {
        p.cancel();
        showMessage(s, "the effect \"" + name + "\" did not run");
        return false;
    }
    p.commit();
    s.doc.changed();
    s.autosaved = false;
    redrawAll(s);
    return true;
}

bool dumpPage(const std::string& path, int32_t w, int32_t h) {
    // Renders the whole page at scale 1 into a blue-green-red buffer and writes it as a binary
    // PPM, with each pixel swapped to red-green-blue. A 2 x 1 page gives the header "P6\n2
    // 1\n255\n" and 6 pixel bytes.
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    ORV_SetScale(1, 1.0f);
    ORV_SetViewSize(w, h);
    ORV_Render(bgr.data(), w * 3, 0, 0, w, h);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (size_t i = 0; i < bgr.size(); i += 3) {
        const uint8_t rgb[3] = {bgr[i + 2], bgr[i + 1], bgr[i]};
        std::fwrite(rgb, 1, 3, f);
    }
    // The fclose result also catches write errors that show up only on flushing.
    return std::fclose(f) == 0;
}

void pageOnSurface(Studio& s, double& x, double& y, double& w, double& h) {
    // Gives the page's rectangle on the native surface: the canvas's surface offset plus the view
    // origin, with the page size times the zoom factor, so an 800-pixel width at reduce 2 spans
    // 400.
    GtkNative* native = gtk_widget_get_native(s.canvas);
    graphene_point_t in = GRAPHENE_POINT_INIT(0, 0), out = GRAPHENE_POINT_INIT(0, 0);
    // If the point cannot be computed, the canvas is taken to sit at the surface's origin.
    if (!gtk_widget_compute_point(s.canvas, GTK_WIDGET(native), &in, &out)) out = in;
    double sx = 0, sy = 0;
    gtk_native_get_surface_transform(native, &sx, &sy);
    x = out.x + sx + s.view.originX();
    y = out.y + sy + s.view.originY();
    w = s.doc.width() * s.view.zoom().factor();
    h = s.doc.height() * s.view.zoom().factor();
}

void answerRecovery(Studio& s, bool recover) {
    // Does nothing when no recovery dialog is open.
    if (s.recoveryDialog) gtk_dialog_response(GTK_DIALOG(s.recoveryDialog), recover ? GTK_RESPONSE_YES : GTK_RESPONSE_NO);
}

void quitNow(Studio& s) {
    // quitting stops closeRequested from asking again, and the recovery copy is dropped because
    // this close was chosen.
    s.quitting = true;
    discardRecovery();
    gtk_window_destroy(s.window);
}

void buildWindow(Studio& s) {
    s.window = GTK_WINDOW(gtk_application_window_new(s.app));
    gtk_window_set_default_size(s.window, 1100, 760);
    // Actions are added before the menu that names them is built.
    addActions(s);

    GtkWidget* root = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_box_append(GTK_BOX(root), gtk_popover_menu_bar_new_from_model(buildMenu(s)));
    gtk_box_append(GTK_BOX(root), buildToolBar(s));

    GtkWidget* middle = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    s.canvas = gtk_drawing_area_new();
    gtk_widget_set_hexpand(s.canvas, TRUE);
    gtk_widget_set_vexpand(s.canvas, TRUE);
    gtk_widget_set_focusable(s.canvas, TRUE);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(s.canvas), drawCanvas, &s, nullptr);
    g_signal_connect(s.canvas, "resize", G_CALLBACK(canvasResized), &s);

    GtkGesture* drag = gtk_gesture_drag_new();
    // 0 makes the drag gesture respond to every button; beginPress sorts them out.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), 0);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(beginPress), &s);
    g_signal_connect(drag, "drag-update", G_CALLBACK(dragMoved), &s);
    g_signal_connect(drag, "drag-end", G_CALLBACK(dragEnded), &s);
    gtk_widget_add_controller(s.canvas, GTK_EVENT_CONTROLLER(drag));
    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "motion", G_CALLBACK(pointerMoved), &s);
    gtk_widget_add_controller(s.canvas, motion);
    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(scroll, "scroll", G_CALLBACK(scrolled), &s);
    gtk_widget_add_controller(s.canvas, scroll);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(keyPressed), &s);
    g_signal_connect(keys, "key-released", G_CALLBACK(keyReleased), &s);
    // The key controller sits on the window, so shortcuts work wherever the focus is, except in
    // widgets that take the keys themselves.
    gtk_widget_add_controller(GTK_WIDGET(s.window), keys);

    gtk_box_append(GTK_BOX(middle), s.canvas);
    gtk_box_append(GTK_BOX(middle), buildLayersPanel(s));
    gtk_box_append(GTK_BOX(root), middle);
    s.status = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(s.status), 0);
    gtk_widget_set_margin_start(s.status, 6);
    gtk_box_append(GTK_BOX(root), s.status);
    gtk_window_set_child(s.window, root);
    g_signal_connect(s.window, "close-request", G_CALLBACK(closeRequested), &s);

    // Decides whether pressureOf reads the engine's tablet or GTK's pressure axis.
    s.tabletOpen = ORV_InitTablet(nullptr) != 0;
    // Sets the view to the document's page and fills the panels before the first draw.
    documentReplaced(s);
    syncTools(s);
    // The autosave interval is at least 1 second, even when the option is 0 or negative.
    g_timeout_add_seconds(static_cast<guint>(std::max(1, s.options.autosaveSeconds)), autosaveTick, &s);
    g_timeout_add_seconds(1, displayWatch, &s);
    // The GLib Unix signal sources run terminated in the main loop, not inside the signal handler.
    g_unix_signal_add(SIGTERM, terminated, &s);
    g_unix_signal_add(SIGINT, terminated, &s);
    startControl(s);
    gtk_window_present(s.window);
    // Recovery is offered only after the window has been shown.
    g_timeout_add(300, firstShown, &s);
}

}  // namespace studio
