// The layers panel: one row per layer, top of the stack first, with its visibility, name
// (edited in place), blend mode, opacity and alpha lock; buttons add, duplicate, delete and
// move the current layer. The tracing slot, when it holds an image, is listed under the stack.
#include <algorithm>

#include "window.h"

namespace studio {

namespace {

// The signal user data is always the `Studio` the panel was built for.
Studio& of(gpointer p) { return *static_cast<Studio*>(p); }
// Every widget in a layer row carries its stack index under "layer", and the tracing row carries
// -1.
int indexOf(GtkWidget* w) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), "layer")); }

// All property edits end here. `autosaved` is cleared so the page counts as changed since the last
// recovery copy, and the windows are redrawn.
void layerEdited(Studio& s, int index, const Layer& l) {
    s.doc.setLayer(index, l);
    s.autosaved = false;
    redrawAll(s);
}

// A widget of layer row `w` changed one setting of its layer.
template <typename Change>
void editLayer(gpointer p, GtkWidget* w, Change change) {
    // `refreshLayers` sets `syncing` while it builds rows, because setting a widget's initial
    // value fires the same signals. Without this guard, a rebuild would write every layer back to
    // itself.
    Studio& s = of(p);
    if (s.syncing) return;
    // The edit works on a copy of the layer, changes one field, and stores the whole layer through
    // `setLayer`.
    Layer l = s.doc.layers()[indexOf(w)];
    change(l);
    layerEdited(s, indexOf(w), l);
}

void visibleToggled(GtkCheckButton* b, gpointer p) {
    // The lambda captures `b` by reference, which is sound because `editLayer` runs it before
    // returning.
    editLayer(p, GTK_WIDGET(b), [&](Layer& l) { l.visible = gtk_check_button_get_active(b); });
}
void lockToggled(GtkCheckButton* b, gpointer p) {
    editLayer(p, GTK_WIDGET(b), [&](Layer& l) { l.alphaLock = gtk_check_button_get_active(b); });
}
void opacityChanged(GtkSpinButton* b, gpointer p) {
    editLayer(p, GTK_WIDGET(b), [&](Layer& l) { l.opacity = gtk_spin_button_get_value_as_int(b); });
}

void modeChanged(GObject* d, GParamSpec*, gpointer p) {
    const guint i = gtk_drop_down_get_selected(GTK_DROP_DOWN(d));
    // The bound check skips selections with no matching mode name, such as GTK's invalid-position
    // value when nothing is selected.
    if (i < blendModeNames().size()) editLayer(p, GTK_WIDGET(d), [&](Layer& l) { l.mode = blendModeNames()[i]; });
}

void nameChanged(GtkEditableLabel* e, GParamSpec*, gpointer p) {
    Studio& s = of(p);
    // `notify::editing` fires both when editing starts and when it ends. The name is taken only
    // once editing has ended.
    if (s.syncing || gtk_editable_label_get_editing(e)) return;
    s.doc.rename(indexOf(GTK_WIDGET(e)), gtk_editable_get_text(GTK_EDITABLE(e)));
}

void rowChosen(GtkListBox*, GtkListBoxRow* row, gpointer p) {
    Studio& s = of(p);
    // `row-selected` passes a null row when the selection is cleared, for instance while rows are
    // removed.
    if (s.syncing || !row) return;
    const int index = indexOf(GTK_WIDGET(row));
    // The tracing row's index of -1 never becomes the current layer.
    if (index >= 0) s.doc.setCurrent(index);
}

gboolean refreshLater(gpointer p) {
    refreshLayers(of(p));
    redrawAll(of(p));
    // Returning `G_SOURCE_REMOVE` makes the idle callback run once.
    return G_SOURCE_REMOVE;
}

// Structural changes rebuild the rows; that waits until the button's own signal has returned.
void structural(Studio& s, bool done) {
    // `done` is the result of the document operation. When it is false, nothing changed and the
    // rows stay.
    if (!done) return;
    s.autosaved = false;
    // `&s` must stay alive until the idle callback runs.
    g_idle_add(refreshLater, &s);
}

// The `tag` lambda captures `index` by reference, which is fine because it is only called within
// this function.
GtkWidget* layerRow(Studio& s, int index) {
    const Layer& l = s.doc.layers()[index];
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    auto tag = [&](GtkWidget* w) {
        g_object_set_data(G_OBJECT(w), "layer", GINT_TO_POINTER(index));
        return w;
    };
    GtkWidget* vis = tag(gtk_check_button_new());
    gtk_check_button_set_active(GTK_CHECK_BUTTON(vis), l.visible);
    gtk_widget_set_tooltip_text(vis, "Visible");
    g_signal_connect(vis, "toggled", G_CALLBACK(visibleToggled), &s);
    GtkWidget* name = tag(gtk_editable_label_new(l.name.c_str()));
    gtk_widget_set_hexpand(name, TRUE);
    g_signal_connect(name, "notify::editing", G_CALLBACK(nameChanged), &s);

    std::vector<const char*> modes;
    for (const std::string& m : blendModeNames()) modes.push_back(m.c_str());
    // `gtk_drop_down_new_from_strings` expects a null-terminated array, and this vector is needed
    // only for that call.
    modes.push_back(nullptr);
    GtkWidget* mode = tag(gtk_drop_down_new_from_strings(modes.data()));
    const auto at = std::find(blendModeNames().begin(), blendModeNames().end(), l.mode);
    gtk_drop_down_set_selected(GTK_DROP_DOWN(mode), static_cast<guint>(at - blendModeNames().begin()));
    g_signal_connect(mode, "notify::selected", G_CALLBACK(modeChanged), &s);
    // The spin range 0..100 in steps of 1 matches opacity held as a percent.
    GtkWidget* opacity = tag(gtk_spin_button_new_with_range(0, 100, 1));
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(opacity), l.opacity);
    g_signal_connect(opacity, "value-changed", G_CALLBACK(opacityChanged), &s);
    GtkWidget* lock = tag(gtk_check_button_new_with_label("α"));
    gtk_check_button_set_active(GTK_CHECK_BUTTON(lock), l.alphaLock);
    gtk_widget_set_tooltip_text(lock, "Alpha lock: painting keeps the layer's transparency");
    g_signal_connect(lock, "toggled", G_CALLBACK(lockToggled), &s);

    gtk_box_append(GTK_BOX(box), vis);
    gtk_box_append(GTK_BOX(box), name);
    gtk_box_append(GTK_BOX(box), mode);
    gtk_box_append(GTK_BOX(box), opacity);
    gtk_box_append(GTK_BOX(box), lock);
    // The row itself is tagged as well, so `rowChosen` can read the index from the `GtkListBoxRow`
    // it receives.
    GtkWidget* row = tag(gtk_list_box_row_new());
    gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(row), box);
    return row;
}

}  // namespace

void refreshLayers(Studio& s) {
    // `syncing` stays set for the whole rebuild, so the initial widget values and
    // `gtk_list_box_select_row` below do not call back into the document.
    s.syncing = true;
    GtkListBox* list = GTK_LIST_BOX(s.layerList);
    while (GtkWidget* child = gtk_widget_get_first_child(s.layerList)) gtk_list_box_remove(list, child);
    const int n = static_cast<int>(s.doc.layers().size());
    // Rows are built from the highest index down, so the top of the stack comes first. With 3
    // layers, the rows show indices 2, 1, 0.
    for (int i = n - 1; i >= 0; --i) {
        GtkWidget* row = layerRow(s, i);
        gtk_list_box_append(list, row);
        if (i == s.doc.current()) gtk_list_box_select_row(list, GTK_LIST_BOX_ROW(row));
    }
    if (s.doc.hasTracing()) {
        GtkWidget* row = gtk_list_box_row_new();
        g_object_set_data(G_OBJECT(row), "layer", GINT_TO_POINTER(-1));
        gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(row), gtk_label_new("Tracing image (not part of the stack)"));
        gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(row), FALSE);
        // The tracing row always goes last and is unselectable, so it never appears as the current
        // layer.
        gtk_list_box_append(list, row);
    }
    s.syncing = false;
}

GtkWidget* buildLayersPanel(Studio& s) {
    GtkWidget* panel = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_widget_set_size_request(panel, 420, -1);
    gtk_widget_set_margin_end(panel, 6);
    gtk_box_append(GTK_BOX(panel), gtk_label_new("Layers"));
    s.layerList = gtk_list_box_new();
    // This handler is connected once. Refreshes replace the list's rows but keep the list itself.
    g_signal_connect(s.layerList, "row-selected", G_CALLBACK(rowChosen), &s);
    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), s.layerList);
    gtk_widget_set_vexpand(scroller, TRUE);
    gtk_box_append(GTK_BOX(panel), scroller);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    // Each `run` is a captureless lambda, so it converts to a plain function pointer that can be
    // stored on the button.
    const struct {
        const char* label;
        const char* tip;
        void (*run)(Studio&);
    } kButtons[] = {
        {"+", "New layer", [](Studio& st) { structural(st, st.doc.addLayer()); }},
        {"Copy", "Duplicate", [](Studio& st) { structural(st, st.doc.duplicateLayer()); }},
        {"−", "Delete", [](Studio& st) { structural(st, st.doc.deleteLayer()); }},
        {"↑", "Move up", [](Studio& st) { structural(st, st.doc.moveLayer(1)); }},
        {"↓", "Move down", [](Studio& st) { structural(st, st.doc.moveLayer(-1)); }},
    };
    for (const auto& b : kButtons) {
        GtkWidget* w = gtk_button_new_with_label(b.label);
        gtk_widget_set_tooltip_text(w, b.tip);
        // The button's action is kept as object data, so one shared handler can serve every
        // button.
        g_object_set_data(G_OBJECT(w), "run", reinterpret_cast<gpointer>(b.run));
        // The unary `+` turns the captureless lambda into a function pointer for `G_CALLBACK`. The
        // handler fetches "run" from the clicked button and calls it with the `Studio`.
        g_signal_connect(w, "clicked", G_CALLBACK(+[](GtkButton* btn, gpointer p) {
                             reinterpret_cast<void (*)(Studio&)>(g_object_get_data(G_OBJECT(btn), "run"))(of(p));
                         }),
                         &s);
        gtk_box_append(GTK_BOX(buttons), w);
    }
    gtk_box_append(GTK_BOX(panel), buttons);
    return panel;
}

}  // namespace studio
