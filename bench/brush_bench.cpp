// Dabs per second of the dab painter on a 2048 x 2048 page for brush sizes 16, 64 and 128:
// (a) an opaque round dab in mode 32 onto an opaque layer, (b) the same onto a transparent
// layer, (c) with grit, paper texture, a partial selection mask and pickup with remix,
// (d) mode 40 ("Overlay") onto an opaque layer. When the peer library is available the same
// run times its dabs of the same diameter on its fixed tiled surface, and every figure of
// ours carries "x_peer": our dabs per second divided by the peer's at that size (thread CPU
// time for both; run with OMP_NUM_THREADS=1 so the peer's tile processing stays on this
// thread). Dabs follow strokes with a spacing of a quarter diameter.
//
// Each case runs on the scalar path first and then on every vector path the machine has
// (set with setCpuPath); a vector figure carries "x_scalar", its rate divided by the scalar
// rate of the same case and size. The opaque case runs once more with the page's layers
// allocated without huge pages; it carries "x_huge", the rate with huge pages (same path)
// divided by the rate without.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <tuple>

#include "brush/dab.h"
#include "api/engine_record.h"
#include "core/buffer.h"
#include "core/cpu_features.h"
#include "orvcore.h"

#ifdef ORV_HAVE_MYPAINT
extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}
#endif

using namespace orv;

namespace {

constexpr int kPage = 2048;
constexpr int kDabsPerBatch = 64;
std::map<int, double> peerRate;  // dabs per second of the peer, by diameter
// Our dabs per second by (case, size, path, huge pages).
std::map<std::tuple<int, int, int, int>, double> ownRate;

// Dab centres along strokes: each dab a quarter diameter right of the last, the stroke
// moving down by one diameter when it reaches the right edge, back to the top at the end.
struct StrokePath {
    int size, i = 0;
    void next(int& x, int& y) {
        const int step = size / 4 > 0 ? size / 4 : 1, perRow = (kPage - 2 * size) / step, rows = (kPage - 2 * size) / size;
        x = size + (i % perRow) * step;
        y = size + ((i / perRow) % rows) * size;
        ++i;
    }
};

// CPU time of this thread, so that the ratios hold on a loaded machine.
double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

enum Case { kOpaque, kTransparent, kLoaded, kOverlay };

void setUpPage(Case c, int size, bool huge) {
    ORV_DeletePaintLayer();
    ORV_DeleteTexture();
    ORV_DeleteImage();
    useHugePages(huge);
    engine().brush.settings = BrushSettings{};
    ORV_SetRandomSeed(7);
    ORV_CreateImage(nullptr, kPage, kPage, 128, 0);
    ORV_CreateLayer(1, kPage, kPage);
    ORV_CreateLayer(2, kPage, kPage);
    ORV_CreateLayer(3, kPage, kPage);
    ORV_SetLayer(2);
    ORV_SetLayerData(engine().page.layers.slots[1].pixels.data(), c == kTransparent ? 3 : 2);  // opaque white page
    ORV_SetSize(size);
    ORV_SetAlpha(100);
    ORV_SetDensity(200);
    const bool loaded = c == kLoaded;
    ORV_SetTool(1.0f, loaded ? 3 : 0, 128, 200, 64, 0, 1000000, loaded ? 128 : 0, loaded ? 64 : 0, loaded, 0, 0, 0, "", "", 0);
    if (loaded) {
        for (size_t i = 0; i < engine().page.mask.size(); ++i)
            engine().page.mask[i] = static_cast<uint16_t>(i % 7 ? 65535 : 30000 + i % 1000);
        ORV_SetLayerOptions(3, 1, 0, 100, "Texturize3");  // layer 3 becomes the paper texture
        ORV_SetLayer(2);
        ORV_CopyBlendBufferSurface(kPage / 2, kPage / 2, 64, 0);
    }
    if (c == kOverlay) ORV_SetMixMode(40, 200);
}

void BM_Dab(benchmark::State& state) {
    const Case c = static_cast<Case>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const CpuPath cpu = static_cast<CpuPath>(state.range(2));
    const bool huge = state.range(3) != 0;
    if (setCpuPath(cpu) != cpu) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    setUpPage(c, size, huge);
    EngineState& s = engine();
    StrokePath path{size};
    const double t0 = threadSeconds();
    for (auto _ : state) {
        for (int k = 0; k < kDabsPerBatch; ++k) {
            int x, y;
            path.next(x, y);
            drawDabGrit(s.page, s.brush, x, y, 0x8000, 0x4000, 0x2000);
        }
        benchmark::ClobberMemory();
    }
    const double secs = threadSeconds() - t0;
    const double rate = state.iterations() * kDabsPerBatch / secs;
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
    if (peerRate.count(size)) state.counters["x_peer"] = rate / peerRate[size];
    const int p = static_cast<int>(cpu);
    ownRate[{c, size, p, huge}] = rate;
    if (p > 0 && ownRate.count({c, size, 0, huge})) state.counters["x_scalar"] = rate / ownRate[{c, size, 0, huge}];
    if (!huge && ownRate.count({c, size, p, 1})) state.counters["x_huge"] = ownRate[{c, size, p, 1}] / rate;
    setCpuPath(cpuBestPath());
    useHugePages(true);
}

// Cases in the order the ratios need them: scalar before vector, huge pages before none.
void dabArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"case", "size", "path", "huge"});
    for (int c : {kOpaque, kTransparent, kLoaded, kOverlay})
        for (int size : {16, 64, 128})
            for (CpuPath p : {CpuPath::scalar, CpuPath::avx2}) b->Args({c, size, static_cast<int>(p), 1});
    for (int size : {16, 64, 128})
        for (CpuPath p : {CpuPath::scalar, CpuPath::avx2}) b->Args({kOpaque, size, static_cast<int>(p), 0});
}

#ifdef ORV_HAVE_MYPAINT
void BM_PeerDab(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    MyPaintFixedTiledSurface* surf = mypaint_fixed_tiled_surface_new(kPage, kPage);
    MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surf);
    StrokePath path{size};
    const double t0 = threadSeconds();
    for (auto _ : state) {
        mypaint_surface_begin_atomic(s);
        for (int k = 0; k < kDabsPerBatch; ++k) {
            int x, y;
            path.next(x, y);
            mypaint_surface_draw_dab(s, x, y, size * 0.5f, 0.5f, 0.25f, 0.125f, 1.0f, 0.8f,
                                     1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    }
    const double secs = threadSeconds() - t0;
    peerRate[size] = state.iterations() * kDabsPerBatch / secs;
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
    mypaint_surface_unref(s);
}
BENCHMARK(BM_PeerDab)->ArgName("size")->Arg(16)->Arg(64)->Arg(128);
#endif

BENCHMARK(BM_Dab)->Apply(dabArgs);

}  // namespace
