// Every catalogue effect that has a recipe, run through the export on a 1024 x 1024 page,
// each reported as a ratio to the floor every effect pays: one refresh of source32 from the
// layer plus one weighted load of a page of RGBA32 into the layer, measured in the same run.
// The catalogue is read at run time, so effects added later are timed without edits here.
//
// Every effect runs with all six sliders at 500, flags 1 to 3 set, style 0 and a mid-grey
// colour, on the same page (smooth colour gradients with light noise, as a photograph
// has; opaque), restored before each run. Each time is the fastest of five runs. The
// benchmark prints every ratio, the median and the slowest ten, and reports the median and
// the largest as counters.
#include "bench_baseline.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "effects/catalogue.h"
#include "orvcore.h"

using namespace orv;

namespace {

constexpr int kSide = 1024, kLayer = 2;

std::vector<uint16_t> photoPage() {
    std::vector<uint16_t> px(size_t(kSide) * kSide * 4);
    std::mt19937 rng(7);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint16_t* p = &px[(size_t(y) * kSide + x) * 4];
            const int n = int(rng() % 9) - 4;
            const int c[3] = {x * 255 / kSide + n, y * 255 / kSide - n, (x + y) * 255 / (2 * kSide) + n};
            for (int i = 0; i < 3; ++i) p[i] = uint16_t(std::clamp(c[i], 0, 255) << 8);
            p[3] = 0xFF00;
        }
    return px;
}

// Process CPU time: all threads of the process, so an effect that runs in bands on two
// threads is charged for both, and a machine shared with other work does not inflate it.
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Times {
    double cpu = 1e30, wall = 1e30;
};

// The fastest of runs calls, in CPU and in wall-clock time, each from the page restored.
template <class F>
Times fastest(int runs, const std::vector<uint16_t>& page, F f) {
    Times best;
    for (int i = 0; i < runs; ++i) {
        ORV_SetLayerData(page.data(), kLayer);
        ORV_IPLUpdateSrcBuffer32();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuNow();
        f();
        best.cpu = std::min(best.cpu, cpuNow() - c0);
        best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_EffectCatalogue(benchmark::State& st) {
    ORV_CreateImage(nullptr, kSide, kSide, 8, 0);
    ORV_CreateLayer(kLayer, kSide, kSide);
    ORV_SetLayer(kLayer);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const std::vector<uint16_t> page = photoPage();

    struct Result {
        std::string name;
        double ratio, wallRatio;
    };
    std::vector<Result> results;
    const auto floorRun = [] {
        void* s = ORV_IPLUpdateSrcBuffer32();
        ORV_LoadRGBA32Layer(s, kSide * 4, kLayer, 0, 0, kSide, kSide, 1);
    };
    Times floor;
    for (auto _ : st) {
        floor = fastest(5, page, floorRun);
        results.clear();
        for (const EffectEntry& e : effectCatalogue()) {
            if (!e.recipe) continue;
            const Times t = fastest(5, page, [&] {
                ORV_IPLImageProcess(0, e.name, 0, 500, 500, 500, 500, 500, 500, 0, 0, 1, 1, 1, 0, 0, 0, 128, 128, 128,
                                    "");
            });
            // The floor is measured again beside each effect, so a busy spell hits both.
            const Times f = fastest(3, page, floorRun);
            floor.cpu = std::min(floor.cpu, f.cpu), floor.wall = std::min(floor.wall, f.wall);
            results.push_back({e.name, t.cpu, t.wall});
        }
        for (Result& r : results) r.ratio /= floor.cpu, r.wallRatio /= floor.wall;
    }
    ORV_DeleteImage();
    if (results.empty()) return;

    std::vector<Result> sorted = results;
    std::sort(sorted.begin(), sorted.end(), [](const Result& a, const Result& b) { return a.ratio > b.ratio; });
    std::vector<double> ratios;
    for (const Result& r : results) ratios.push_back(r.ratio);
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double median = ratios[ratios.size() / 2];

    std::printf("\nfloor (refresh + weighted load, %d x %d): %.3f ms CPU, %.3f ms wall\n", kSide, kSide,
                floor.cpu * 1e3, floor.wall * 1e3);
    std::printf("  %-36s %9s %9s\n", "effect", "x_cpu", "x_wall");
    for (const Result& r : results) std::printf("  %-36s %8.2fx %8.2fx\n", r.name.c_str(), r.ratio, r.wallRatio);
    std::printf("median of %zu effects: %.2fx\nslowest ten:\n", results.size(), median);
    for (size_t i = 0; i < sorted.size() && i < 10; ++i)
        std::printf("  %-36s %8.2fx\n", sorted[i].name.c_str(), sorted[i].ratio);
    st.counters["floor_ms"] = floor.cpu * 1e3;
    st.counters["effects"] = double(results.size());
    st.counters["median_x"] = median;
    st.counters["max_x"] = sorted.front().ratio;
}

BENCHMARK(BM_EffectCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
