// The dialog of one effect: its settings (named ones from the settings file, else the raw
// sliders, flags, styles and colour of the engine's call), the result previewed on the page
// while the dialog is open, and Apply keeping it as one undo step.
#include <memory>

#include "window.h"

namespace studio {

namespace {

// Everything the dialog's callbacks share. The window owns it through its "state" data and deletes
// it with itself, which also destroys the preview.
struct DialogState {
    Studio* s;
    EffectEntry entry;
    EffectValues values;
    std::unique_ptr<EffectPreview> preview;
    // Id of the waiting preview timeout, or 0 when none is waiting.
    guint pending = 0;
};

Studio& studioOf(DialogState* d) { return *d->s; }

gboolean runPreview(gpointer p) {
    auto* d = static_cast<DialogState*>(p);
    // Cleared first because returning G_SOURCE_REMOVE ends this source; a stale id would otherwise
    // be removed a second time by schedulePreview or finish.
    d->pending = 0;
    d->preview->show(d->entry.name, d->values);
    redrawAll(studioOf(d));
    return G_SOURCE_REMOVE;
}

// Settings settle for a moment before the preview runs again.
void schedulePreview(DialogState* d) {
    // Each change drops the waiting run and starts the 150 ms wait again, so a slider being
    // dragged is previewed only once it rests.
    if (d->pending) g_source_remove(d->pending);
    d->pending = g_timeout_add(150, runPreview, d);
}

// Ends the dialog either way: it removes the pending timeout, keeps or undoes the preview, frees
// the way for another dialog and redraws.
void finish(DialogState* d, bool apply, GtkWindow* w, bool destroy = true) {
    Studio& s = studioOf(d);
    if (d->pending) g_source_remove(d->pending), d->pending = 0;
    if (apply) {
        // Runs once more with the final values, because a change may still have been waiting in
        // the timeout just removed, and then keeps that result as the undo step.
        d->preview->show(d->entry.name, d->values);
        d->preview->commit();
        // Marks the page as modified and not yet autosaved, as any other recorded change does.
        s.doc.changed();
        s.autosaved = false;
    } else {
        d->preview->cancel();
    }
    // Clearing this lets openEffectDialog open another dialog.
    s.effectDialog = nullptr;
    redrawAll(s);
    // On close-request the window is already closing, so it is not destroyed here.
    if (destroy) gtk_window_destroy(w);
}

void addRange(DialogState* d, GtkGrid* grid, int row, const EffectSetting& set, double value) {
    gtk_grid_attach(grid, gtk_label_new(set.label.c_str()), 0, row, 1, 1);
    GtkWidget* w;
    // A flag slot or a flag kind gives a check button, which writes the setting's max when on and
    // its min when off, so 1 and 0 for the raw flags.
    if (set.slot == Slot::Flag || set.kind == "flag") {
        w = gtk_check_button_new();
        gtk_check_button_set_active(GTK_CHECK_BUTTON(w), value != 0);
        g_signal_connect(w, "toggled", G_CALLBACK(+[](GtkCheckButton* b, gpointer p) {
                             auto* d = static_cast<DialogState*>(p);
                             // The callbacks read the setting from the widget's own copy, attached
                             // below, because the setting passed in belongs to a vector that lives
                             // only while the dialog is being built.
                             auto* set = static_cast<EffectSetting*>(g_object_get_data(G_OBJECT(b), "setting"));
                             setValue(d->values, *set, gtk_check_button_get_active(b) ? set->max : set->min);
                             schedulePreview(d);
                         }),
                         d);
    } else if (set.slot == Slot::Colour || set.kind == "colour") {
        w = gtk_color_button_new();
        // Colour buttons start from the colour already in the values, not from value.
        const GdkRGBA start = {d->values.rgb[0] / 255.f, d->values.rgb[1] / 255.f, d->values.rgb[2] / 255.f, 1.f};
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(w), &start);
        g_signal_connect(w, "color-set", G_CALLBACK(+[](GtkColorButton* b, gpointer p) {
                             auto* d = static_cast<DialogState*>(p);
                             GdkRGBA c;
                             gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(b), &c);
                             // Channels go from 0..1 to 0..255, rounded to nearest: 0.5 gives
                             // 127.5 + 0.5, which is stored as 128.
                             d->values.rgb[0] = static_cast<uint8_t>(c.red * 255 + 0.5);
                             d->values.rgb[1] = static_cast<uint8_t>(c.green * 255 + 0.5);
                             d->values.rgb[2] = static_cast<uint8_t>(c.blue * 255 + 0.5);
                             schedulePreview(d);
                         }),
                         d);
    } else {
        // The step of 1 matches setValue, which rounds every value to a whole number.
        w = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, set.min, set.max, 1);
        gtk_range_set_value(GTK_RANGE(w), value);
        gtk_scale_set_draw_value(GTK_SCALE(w), TRUE);
        gtk_widget_set_size_request(w, 260, -1);
        g_signal_connect(w, "value-changed", G_CALLBACK(+[](GtkRange* r, gpointer p) {
                             auto* d = static_cast<DialogState*>(p);
                             setValue(d->values, *static_cast<EffectSetting*>(g_object_get_data(G_OBJECT(r), "setting")),
                                      gtk_range_get_value(r));
                             schedulePreview(d);
                         }),
                         d);
    }
    if (!set.description.empty()) gtk_widget_set_tooltip_text(w, set.description.c_str());
    // Each widget owns a copy of its setting, which is deleted with the widget.
    g_object_set_data_full(G_OBJECT(w), "setting", new EffectSetting(set),
                           [](gpointer p) { delete static_cast<EffectSetting*>(p); });
    gtk_grid_attach(grid, w, 1, row, 1, 1);
}

// Without named settings: the engine's call as it is.
std::vector<EffectSetting> rawSettings() {
    // Mirrors EffectValues: six sliders 0..1000 starting at 500, two styles 0..20, six on/off
    // flags and one 0xRRGGBB colour starting black. The controls therefore start where startValues
    // leaves an entry that has no settings.
    std::vector<EffectSetting> v;
    for (int i = 0; i < 6; ++i) {
        EffectSetting s;
        s.label = "Slider " + std::to_string(i + 1);
        s.slot = Slot::Slider, s.index = i, s.min = 0, s.max = 1000, s.neutral = 500;
        v.push_back(s);
    }
    for (int i = 0; i < 2; ++i) {
        EffectSetting s;
        s.label = "Style " + std::to_string(i + 1);
        s.slot = Slot::Style, s.index = i, s.min = 0, s.max = 20, s.neutral = 0;
        v.push_back(s);
    }
    for (int i = 0; i < 6; ++i) {
        EffectSetting s;
        s.label = "Flag " + std::to_string(i + 1);
        s.slot = Slot::Flag, s.index = i, s.kind = "flag", s.min = 0, s.max = 1, s.neutral = 0;
        v.push_back(s);
    }
    EffectSetting c;
    c.label = "Colour", c.slot = Slot::Colour, c.kind = "colour", c.min = 0, c.max = 0xFFFFFF, c.neutral = 0;
    v.push_back(c);
    return v;
}

}  // namespace

void openEffectDialog(Studio& s, const std::string& name) {
    const EffectEntry* e = s.effects.find(name);
    // Does nothing for an unknown name, while another effect dialog is open, or in the middle of a
    // brush stroke.
    if (!e || s.effectDialog || s.painter->inStroke()) return;
    // Creating the preview takes a copy of the current layer now, before any control can change
    // it.
    auto* d = new DialogState{&s, *e, startValues(*e), std::make_unique<EffectPreview>(s.doc.currentSlot(), s.doc.width(), s.doc.height())};
    GtkWidget* win = gtk_window_new();
    s.effectDialog = win;
    gtk_window_set_title(GTK_WINDOW(win), name.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(win), s.window);
    gtk_window_set_modal(GTK_WINDOW(win), TRUE);
    // Ties the state's lifetime to the window; by the time it is deleted, finish has already
    // committed or cancelled the preview.
    g_object_set_data_full(G_OBJECT(win), "state", d, [](gpointer p) { delete static_cast<DialogState*>(p); });

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_widget_set_margin_top(box, 8), gtk_widget_set_margin_bottom(box, 8);
    gtk_widget_set_margin_start(box, 8), gtk_widget_set_margin_end(box, 8);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    // Entries without named settings get the raw controls of the engine call.
    const std::vector<EffectSetting> settings = e->settings.empty() ? rawSettings() : e->settings;
    int row = 0;
    // Each control starts at its neutral value, which matches what startValues put into d->values.
    for (const EffectSetting& set : settings) addRange(d, GTK_GRID(grid), row++, set, set.neutral);
    gtk_box_append(GTK_BOX(box), grid);
    gtk_box_append(GTK_BOX(box), gtk_label_new("The page shows the result while this dialog is open."));

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    GtkWidget* apply = gtk_button_new_with_label("Apply");
    // Both buttons share callbacks that find the window through this data.
    g_object_set_data(G_OBJECT(cancel), "win", win);
    g_object_set_data(G_OBJECT(apply), "win", win);
    g_signal_connect(cancel, "clicked", G_CALLBACK(+[](GtkButton* b, gpointer p) {
                         finish(static_cast<DialogState*>(p), false, GTK_WINDOW(g_object_get_data(G_OBJECT(b), "win")));
                     }),
                     d);
    g_signal_connect(apply, "clicked", G_CALLBACK(+[](GtkButton* b, gpointer p) {
                         finish(static_cast<DialogState*>(p), true, GTK_WINDOW(g_object_get_data(G_OBJECT(b), "win")));
                     }),
                     d);
    // Closing from the window's frame counts as Cancel; returning FALSE lets the window close and
    // destroy itself.
    g_signal_connect(win, "close-request", G_CALLBACK(+[](GtkWindow* w, gpointer p) -> gboolean {
                         finish(static_cast<DialogState*>(p), false, w, false);
                         return FALSE;
                     }),
                     d);
    gtk_box_append(GTK_BOX(buttons), cancel);
    gtk_box_append(GTK_BOX(buttons), apply);
    gtk_box_append(GTK_BOX(box), buttons);
    gtk_window_set_child(GTK_WINDOW(win), box);
    gtk_window_present(GTK_WINDOW(win));
    // Previews the start values shortly after the dialog opens.
    schedulePreview(d);
}

}  // namespace studio
