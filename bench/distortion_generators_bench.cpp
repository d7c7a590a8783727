// The distortion and generator effects. Each name runs through ORV_IPLImageProcess on a
// 1024 x 1024 page and reports `x_floor`: its fastest run over the fastest refresh plus
// load of the same page (ORV_IPLUpdateSrcBuffer32 then ORV_LoadRGBA32Layer) in the same
// run. BM_TwirlVsRemap runs the "Twirl" operation (positions computed and sampled) on a
// 4096 x 4096 RGBA32 image and reports `x_remap`: its fastest run over the fastest sampling
// of the same image through the same map built beforehand.
#include "bench_baseline.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "imaging/distort_maps.h"
#include "imaging/image_ops.h"
#include "orvcore.h"

namespace {

constexpr int kSide = 1024;

void makePage() {
    static bool made = false;
    if (made) return;
    made = true;
    ORV_CreateImage(nullptr, kSide, kSide, 8, 0);
    ORV_CreateLayer(2, kSide, kSide);
    std::vector<uint16_t> px(size_t(kSide) * kSide * 4);
    std::mt19937 rng(5);
    for (size_t i = 0; i < px.size(); ++i) px[i] = i % 4 == 3 ? 0xFF00 : uint16_t((rng() & 0xFF) << 8);
    ORV_SetLayerData(px.data(), 2);
    ORV_SetLayer(2);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
}

template <class F>
double seconds(const F& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double floorSeconds() {
    double best = 1e30;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, seconds([] {
                            void* s = ORV_IPLUpdateSrcBuffer32();
                            ORV_LoadRGBA32Layer(s, kSide * 4, 2, 0, 0, kSide, kSide, 1);
                        }));
    return best;
}

void BM_Effect(benchmark::State& st, const char* name) {
    makePage();
    double best = 1e30;
    for (auto _ : st) {
        const double dt = seconds([&] {
            ORV_IPLImageProcess(0, name, 7, 600, 400, 700, 300, 550, 450, 1, 0, 0, 0, 0, 0, 0, 0, 200, 100, 50, "");
        });
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    const double floor = floorSeconds();
    st.counters["best_ms"] = best * 1e3;
    st.counters["floor_ms"] = floor * 1e3;
    st.counters["x_floor"] = best / floor;
}

void BM_TwirlVsRemap(benchmark::State& st) {
    constexpr int side = 4096;
    std::vector<uint8_t> src(size_t(side) * side * 4), out(src.size());
    std::mt19937 rng(9);
    for (auto& b : src) b = uint8_t(rng());
    const orv::View8 srcView = orv::View8::packed(src.data(), side, side, 4);
    const orv::View8 outView = orv::View8::packed(out.data(), side, side, 4);
    const orv::ImageOp* twirl = orv::findScriptOp(6);
    orv::OpValues v;
    v.set(3, 180), v.set(4, 80), v.set(5, 80);
    double best = 1e30;
    for (auto _ : st) {
        std::copy(src.begin(), src.end(), out.begin());
        const double dt = seconds([&] { orv::runImageOp(*twirl, outView, v); });
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    // The twirl's positions built whole beforehand (the operation computes them while it
    // samples): the baseline only samples.
    const orv::CoordMap rows = orv::twirlMap(side, side, 180, 80, 80);
    orv::CoordMap map;
    map.width = side, map.height = side;
    map.xy = std::make_unique<float[]>(size_t(side) * side * 2);
    for (int32_t y = 0; y < side; ++y) rows.rows(y, map.xy.get() + size_t(y) * side * 2);
    double remap = 1e30;
    for (int i = 0; i < 3; ++i)
        remap = std::min(remap, seconds([&] { orv::remapImage(srcView, outView, map, orv::EdgeMode::Clamp, 0); }));
    st.counters["best_ms"] = best * 1e3;
    st.counters["remap_ms"] = remap * 1e3;
    st.counters["x_remap"] = best / remap;
}

}  // namespace

BENCHMARK(BM_TwirlVsRemap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The names of both families, in catalogue order.
static const int kRegistered = [] {
    for (const char* n :
         {"Elliptical", "Lens", "Marble", "Offset", "Perspective", "Warp", "Warp Edge", "Warp 3 Point", "Stretch",
          "Stretch Edge", "Vertical Pivot", "Horizontal Pivot", "Skew", "Pinch", "Ripple", "Spin", "Spin Wave", "Wave",
          "Wow", "Zig Zag", "Twirl", "Sine Distortion", "Kaleidoscope", "Patternizer", "Scratch", "Waves", "Divider",
          "Carpet", "Glass", "Voxel", "Zoom", "Rotate", "Horizontal Flip", "Vertical Flip", "Tilt", "Seamless",
          "Color Noise", "Hugo Noise", "Perlin Noise", "Frosted Glass", "Lines", "Points", "Circles", "Rectangles",
          "Splines", "Worms", "Fibers", "Trees", "Generate Noise", "Blobs", "Plasma", "Sine Plasma", "Fractal Plasma",
          "Generate Perlin Noise", "Pattern"})
        benchmark::RegisterBenchmark((std::string("BM_Effect/") + n).c_str(), BM_Effect, n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    return 0;
}();
