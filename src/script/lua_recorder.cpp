// The paint_ functions of a Lua filter: each writes one record of the paint script (a
// keyword line, then its values one per line). A copied value is the argument as Lua turns
// it into text (a string unchanged, a number as "%.14g"); an argument with no text (nil,
// missing, a boolean, a table) is written as 0 so the file stays playable. A colour value
// is truncate(argument x 255) as a signed decimal, unclamped. Except paint_open, every
// function does nothing while no file is open.
#include <cstdio>

#include "script/lua_run.h"
#include "script/script_state.h"

namespace orv {
namespace {

PaintRecorder& recorder(lua_State* L) { return runOf(L).state.recorder; }

void line(lua_State* L, const char* text) { writePaintLine(recorder(L), text); }

void copied(lua_State* L, int i) {
    size_t n = 0;
    const char* s = lua_isstring(L, i) ? lua_tolstring(L, i, &n) : nullptr;  // converts numbers in place
    writePaintLine(recorder(L), s ? std::string_view(s, n) : std::string_view("0"));
}
void copiedRange(lua_State* L, int first, int last) {
    for (int i = first; i <= last; ++i) copied(L, i);
}
void colour(lua_State* L, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", truncSat(lua_tonumber(L, i) * 255.0));
    line(L, buf);
}

// A record: the keyword and the copied arguments first..last; nothing while closed.
int record(lua_State* L, const char* keyword, int count) {
    if (!recorder(L).isOpen()) return 0;
    line(L, keyword);
    copiedRange(L, 1, count);
    return 0;
}

int paintOpen(lua_State* L) {
    LuaRun& run = runOf(L);
    if (!openPaintScript(run.state.recorder, run.paintPath)) return 0;
    for (const char* s : {"1554", "Description", "1", " ", "RandomSeed"}) line(L, s);
    copied(L, 1);
    return 0;
}
int paintClose(lua_State* L) {
    closePaintScript(recorder(L), true);
    return 0;
}
int strokeStart(lua_State* L) {
    if (!recorder(L).isOpen()) return 0;
    line(L, "DrawStart");
    copiedRange(L, 1, 2);
    for (const char* s : {"-1", "SmoothPlot2", "0", "0", "0", "1", "0"}) line(L, s);
    return 0;
}
int strokePos(lua_State* L) {
    if (!recorder(L).isOpen()) return 0;
    line(L, "SmoothPlot2");
    copiedRange(L, 1, 3);
    line(L, "0");
    line(L, "0");
    return 0;
}
int strokeStop(lua_State* L) {
    if (!recorder(L).isOpen()) return 0;
    for (const char* s : {"SmoothPlot2", "0", "0", "0", "0", "1", "DrawStop", "1"}) line(L, s);
    return 0;
}
int selectBrush(lua_State* L) { return record(L, "SelectBrush", 3); }
int brushSize(lua_State* L) { return record(L, "SetBrushSize", 1); }
int brushDensity(lua_State* L) { return record(L, "SetBrushDensity", 1); }
int brushOpacity(lua_State* L) { return record(L, "SetBrushOpacity", 1); }
int brushColor(lua_State* L) {
    if (!recorder(L).isOpen()) return 0;
    line(L, "SetColor");
    for (int i = 1; i <= 3; ++i) colour(L, i);
    return 0;
}
int setColorBanks(lua_State* L) {
    if (!recorder(L).isOpen()) return 0;
    line(L, "SetColorBanks");
    copied(L, 1);
    for (int i = 2; i <= 13; ++i) colour(L, i);
    return 0;
}
int paintLine(lua_State* L) { return record(L, "Line2", 4); }
int paintSpline(lua_State* L) { return record(L, "Spline", 8); }
int paintDab(lua_State* L) { return record(L, "Dab", 3); }
int paintFilter(lua_State* L) { return record(L, "Filter", 20); }

constexpr LuaFunction kRecorder[] = {
    {"paint_open", paintOpen},
    {"paint_close", paintClose},
    {"paint_stroke_start", strokeStart},
    {"paint_stroke_stop", strokeStop},
    {"paint_stroke_pos", strokePos},
    {"paint_select_brush", selectBrush},
    {"paint_brush_size", brushSize},
    {"paint_brush_density", brushDensity},
    {"paint_brush_opacity", brushOpacity},
    {"paint_brush_color", brushColor},
    {"paint_set_color_banks", setColorBanks},
    {"paint_line", paintLine},
    {"paint_spline", paintSpline},
    {"paint_dab", paintDab},
    {"paint_filter", paintFilter},
};

}  // namespace

void registerRecorderFunctions(lua_State* L, LuaRun& run) { registerAll(L, run, kRecorder); }

}  // namespace orv
