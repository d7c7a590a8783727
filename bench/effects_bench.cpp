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

template <class F>
double fastest(int runs, const std::vector<uint16_t>& page, F f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        ORV_SetLayerData(page.data(), kLayer);
        ORV_IPLUpdateSrcBuffer32();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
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
        double ratio;
    };
    std::vector<Result> results;
    double floor = 0;
    for (auto _ : st) {
        floor = fastest(5, page, [] {
            void* s = ORV_IPLUpdateSrcBuffer32();
            ORV_LoadRGBA32Layer(s, kSide * 4, kLayer, 0, 0, kSide, kSide, 1);
        });
        results.clear();
        for (const EffectEntry& e : effectCatalogue()) {
            if (!e.recipe) continue;
            const double t = fastest(5, page, [&] {
                ORV_IPLImageProcess(0, e.name, 0, 500, 500, 500, 500, 500, 500, 0, 0, 1, 1, 1, 0, 0, 0, 128, 128, 128,
                                    "");
            });
            results.push_back({e.name, t / floor});
        }
    }
    ORV_DeleteImage();
    if (results.empty()) return;

    std::vector<Result> sorted = results;
    std::sort(sorted.begin(), sorted.end(), [](const Result& a, const Result& b) { return a.ratio > b.ratio; });
    std::vector<double> ratios;
    for (const Result& r : results) ratios.push_back(r.ratio);
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double median = ratios[ratios.size() / 2];

    std::printf("\nfloor (refresh + weighted load, %d x %d): %.3f ms\n", kSide, kSide, floor * 1e3);
    for (const Result& r : results) std::printf("  %-36s %8.2fx\n", r.name.c_str(), r.ratio);
    std::printf("median of %zu effects: %.2fx\nslowest ten:\n", results.size(), median);
    for (size_t i = 0; i < sorted.size() && i < 10; ++i)
        std::printf("  %-36s %8.2fx\n", sorted[i].name.c_str(), sorted[i].ratio);
    st.counters["floor_ms"] = floor * 1e3;
    st.counters["effects"] = double(results.size());
    st.counters["median_x"] = median;
    st.counters["max_x"] = sorted.front().ratio;
}

BENCHMARK(BM_EffectCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
