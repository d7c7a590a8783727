// A Lua filter's per-pixel cost: an invert that reads with get_rgba and writes with
// set_rgba over a 2048 x 2048 page, run through the filter host (fresh interpreter,
// globals, whole-buffer copies, checked coordinates), against the floor of the interface:
// the same script in a plain Lua 5.1 state whose get_rgba and set_rgba are minimal C
// functions (no checks, no upvalue, a static buffer). Reports megapixels per second of each
// and `x_floor`, the host's fastest run over the floor's fastest run in the same process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "core/page.h"
#include "script/lua_filter.h"
#include "script/script_state.h"

using namespace orv;

namespace {

constexpr int kSide = 2048;
constexpr const char* kInvert =
    "for y = bound_y0, bound_y1 do\n"
    "  for x = bound_x0, bound_x1 do\n"
    "    local r, g, b, a = get_rgba(x, y)\n"
    "    set_rgba(x, y, 1 - r, 1 - g, 1 - b, a)\n"
    "  end\n"
    "end\n";

// ---- The floor -------------------------------------------------------------------------
uint8_t* floorSrc = nullptr;
uint8_t* floorDst = nullptr;
int floorGet(lua_State* L) {
    const uint8_t* p = floorSrc + (static_cast<size_t>(lua_tonumber(L, 2)) * kSide + static_cast<size_t>(lua_tonumber(L, 1))) * 4;
    for (int i = 0; i < 4; ++i) lua_pushnumber(L, p[i] * 0.00392156862745098);
    return 4;
}
int floorSet(lua_State* L) {
    uint8_t* p = floorDst + (static_cast<size_t>(lua_tonumber(L, 2)) * kSide + static_cast<size_t>(lua_tonumber(L, 1))) * 4;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(lua_tonumber(L, 3 + i) * 255.0);
    return 0;
}
void runFloor() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_register(L, "get_rgba", floorGet);
    lua_register(L, "set_rgba", floorSet);
    for (const char* n : {"bound_x0", "bound_y0"}) lua_pushnumber(L, 0), lua_setglobal(L, n);
    for (const char* n : {"bound_x1", "bound_y1"}) lua_pushnumber(L, kSide - 1), lua_setglobal(L, n);
    if (luaL_loadstring(L, kInvert) || lua_pcall(L, 0, 0, 0)) std::fprintf(stderr, "floor: %s\n", lua_tostring(L, -1));
    lua_close(L);
}

template <class F>
double fastest(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_LuaInvert(benchmark::State& state) {
    Page page;
    page.pageWidth = page.pageHeight = kSide;
    page.pageStride = kSide * 4;
    const size_t bytes = size_t(kSide) * kSide * 4;
    page.work.src32.allocate(bytes);
    page.work.dst32.allocateZeroed(bytes);
    std::mt19937 rng(5);
    for (size_t i = 0; i < bytes; ++i) page.work.src32[i] = uint8_t(rng());
    Buffer<uint8_t> floorOut;
    floorOut.allocateZeroed(bytes);
    floorSrc = page.work.src32.data();
    floorDst = floorOut.data();

    const std::string path = (std::filesystem::temp_directory_path() / "orv_lua_bench_invert.lua").string();
    std::ofstream(path) << kInvert;
    ScriptState script;
    ScriptEnv env;
    LuaFilterArgs args;
    args.scriptPath = path.c_str();

    const int runs = static_cast<int>(state.range(0));
    double host = 0, floor = 0;
    for (auto _ : state) {
        host = fastest(runs, [&] { runLuaFilter(page, script, env, args); });
        floor = fastest(runs, runFloor);
    }
    if (std::memcmp(page.work.dst32.data(), floorOut.data(), bytes) != 0) state.SkipWithError("the two inverts differ");
    std::remove(path.c_str());
    const double mp = double(kSide) * kSide / 1e6;
    state.counters["host_MP_s"] = mp / host;
    state.counters["floor_MP_s"] = mp / floor;
    state.counters["x_floor"] = host / floor;
}
BENCHMARK(BM_LuaInvert)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
