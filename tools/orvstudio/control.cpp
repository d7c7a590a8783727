// The test command pipe (--control PIPE --reply FILE): one command a line, each answered by a
// line appended to the reply file ("ok COMMAND ..." or "error COMMAND: why"). The commands
// call the same actions as the menus, keys and panels; the tests use them where pointing at
// a widget would be fragile, and to read back what the window shows.
//   new W H | zoom-one | fit | undo | redo | add-layer | select-layer I
//   layer-mode I NAME... | effect NAME... | effect-dialog NAME... | save PATH | open PATH | layers | where
//   dump-page PATH | answer-recovery yes|no | quit
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "window.h"

namespace studio {

namespace {

std::string rest(std::istringstream& in) {
    std::string r;
    std::getline(in, r);
    const size_t b = r.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : r.substr(b);
}

void run(Studio& s, const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    const auto ok = [&](const std::string& more = {}) { reply(s, "ok " + cmd + (more.empty() ? "" : " " + more)); };
    const auto fail = [&](const std::string& why) { reply(s, "error " + cmd + ": " + why); };
    if (cmd == "new") {
        int32_t w = 0, h = 0;
        in >> w >> h;
        const uint8_t white[3] = {255, 255, 255};
        std::string error;
        if (!s.doc.create(w, h, white, error)) return fail(error);
        documentReplaced(s);
        ok();
    } else if (cmd == "zoom-one" || cmd == "fit") {
        if (cmd == "fit") s.view.fit();
        else s.view.setZoom(oneToOneStep(), s.view.width() / 2.0, s.view.height() / 2.0);
        gtk_widget_queue_draw(s.canvas);
        ok();
    } else if (cmd == "undo") {
        undoStep(s) ? ok() : fail("nothing to undo");
    } else if (cmd == "redo") {
        redoStep(s) ? ok() : fail("nothing to redo");
    } else if (cmd == "add-layer") {
        s.doc.addLayer() ? (refreshLayers(s), redrawAll(s), ok()) : fail("no free slot");
    } else if (cmd == "select-layer") {
        int i = -1;
        in >> i;
        s.doc.setCurrent(i);
        refreshLayers(s);
        s.doc.current() == i ? ok() : fail("no layer " + std::to_string(i));
    } else if (cmd == "layer-mode") {
        int i = -1;
        in >> i;
        if (i < 0 || i >= static_cast<int>(s.doc.layers().size())) return fail("no layer " + std::to_string(i));
        Layer l = s.doc.layers()[i];
        l.mode = rest(in);
        s.doc.setLayer(i, l);
        refreshLayers(s);
        redrawAll(s);
        ok();
    } else if (cmd == "effect") {
        const std::string name = rest(in);
        const EffectEntry* e = s.effects.find(name);
        if (!e) return fail("no effect \"" + name + "\"");
        applyEffect(s, name, startValues(*e)) ? ok() : fail("the effect did not run");
    } else if (cmd == "effect-dialog") {
        const std::string name = rest(in);
        if (!s.effects.find(name)) return fail("no effect \"" + name + "\"");
        openEffectDialog(s, name);
        s.effectDialog ? ok() : fail("the dialog did not open");
    } else if (cmd == "save") {
        savePath(s, rest(in)) ? ok() : fail(gtk_label_get_text(GTK_LABEL(s.status)));
    } else if (cmd == "open") {
        openPath(s, rest(in)) ? ok() : fail(gtk_label_get_text(GTK_LABEL(s.status)));
    } else if (cmd == "layers") {
        std::string out = std::to_string(s.doc.layers().size());
        for (const Layer& l : s.doc.layers())
            out += " | " + l.name + " ; " + l.mode + " ; " + std::to_string(l.opacity) + " ; " + (l.visible ? "shown" : "hidden");
        ok(out);
    } else if (cmd == "where") {
        double x, y, w, h;
        pageOnSurface(s, x, y, w, h);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", x, y, w, h);
        ok(buf);
    } else if (cmd == "dump-page") {
        dumpPage(rest(in), s.doc.width(), s.doc.height()) ? ok() : fail("cannot write");
    } else if (cmd == "answer-recovery") {
        std::string a;
        in >> a;
        if (!s.recoveryDialog) return fail("no recovery offered");
        ok();
        answerRecovery(s, a == "yes");
    } else if (cmd == "quit") {
        ok();
        quitNow(s);
    } else if (!cmd.empty()) {
        fail("unknown command");
    }
}

gboolean readable(GIOChannel* ch, GIOCondition, gpointer p) {
    Studio& s = *static_cast<Studio*>(p);
    for (;;) {
        gchar* line = nullptr;
        gsize len = 0;
        const GIOStatus st = g_io_channel_read_line(ch, &line, &len, nullptr, nullptr);
        if (st != G_IO_STATUS_NORMAL || !line) {
            g_free(line);
            break;
        }
        std::string l(line, len);
        g_free(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        run(s, l);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void reply(Studio& s, const std::string& line) {
    if (s.options.reply.empty()) return;
    if (FILE* f = std::fopen(s.options.reply.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

void startControl(Studio& s) {
    if (s.options.control.empty()) return;
    // Opened for writing too, so the pipe never reports end of file between test commands.
    const int fd = open(s.options.control.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(stderr, "orvstudio: cannot open the control pipe %s\n", s.options.control.c_str());
        return;
    }
    GIOChannel* ch = g_io_channel_unix_new(fd);
    g_io_channel_set_encoding(ch, nullptr, nullptr);
    g_io_channel_set_flags(ch, G_IO_FLAG_NONBLOCK, nullptr);
    g_io_add_watch(ch, G_IO_IN, readable, &s);
}

}  // namespace studio
