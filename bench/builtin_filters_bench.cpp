// The built-in filters on a page of their own. Point filters run on 4096 x 4096 and report
// `x_memcpy`: the fastest run divided by the fastest memcpy of the same bytes (one page of
// RGBA32, source to destination) in the same run, and `x_literal`: the literal per-pixel
// version's fastest run over the row loop's. Neighbourhood, smoothing and frame filters run
// on 1024 x 1024 and report megapixels per second (`MP_s`).
#include "bench_baseline.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "core/page.h"
#include "effects/builtin_filter_access.h"
#include "effects/builtin_filters.h"

using namespace orv;

namespace {

// Pages with random pixels (a quarter of the channels 0 or 255), one per size, kept for the
// whole run.
Page& benchPage(int side) {
    static std::unique_ptr<Page> pages[2];
    std::unique_ptr<Page>& p = pages[side == 4096 ? 0 : 1];
    if (!p) {
        p = std::make_unique<Page>();
        p->pageWidth = p->pageHeight = side;
        p->pageStride = side * 4;
        const size_t bytes = size_t(side) * side * 4;
        p->work.src32.allocate(bytes);
        p->work.dst32.allocateZeroed(bytes);
        p->mask.allocate(size_t(side) * side);
        std::fill(p->mask.data(), p->mask.data() + p->mask.size(), uint16_t(0xFFFF));
        std::mt19937 rng(3);
        for (size_t i = 0; i < bytes; ++i) p->work.src32[i] = uint8_t(rng() % 4 == 0 ? (rng() % 2) * 255 : rng());
    }
    return *p;
}

BuiltinFilterArgs args(std::initializer_list<int> s, std::initializer_list<int> f = {}) {
    BuiltinFilterArgs a;
    int i = 0;
    for (int v : s) a.sliders[i++] = v;
    i = 0;
    for (int v : f) a.flags[i++] = v;
    return a;
}

struct Case {
    const char* name;
    BuiltinFilterArgs args;
};

double timeRun(Page& page, const Case& c, bool rows) {
    const auto t0 = std::chrono::steady_clock::now();
    builtin::runBuiltinFilterPath(page, c.name, c.args, rows);
    benchmark::DoNotOptimize(page.work.dst32.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PointFilter(benchmark::State& st, Case c) {
    Page& page = benchPage(4096);
    double best = 1e30, literal = 1e30;
    for (auto _ : st) {
        const double dt = timeRun(page, c, true);
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    for (int i = 0; i < 2; ++i) literal = std::min(literal, timeRun(page, c, false));
    const double copy = orvbench::fastestMemcpySeconds(page.work.src32.bytes(), 5);
    st.counters["best_ms"] = best * 1e3;
    st.counters["memcpy_ms"] = copy * 1e3;
    st.counters["x_memcpy"] = best / copy;
    st.counters["x_literal"] = literal / best;
}

void BM_AreaFilter(benchmark::State& st, Case c) {
    Page& page = benchPage(1024);
    double best = 1e30;
    for (auto _ : st) {
        const double dt = timeRun(page, c, true);
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    st.counters["best_ms"] = best * 1e3;
    st.counters["MP_s"] = double(page.pixelCount()) / best * 1e-6;
}

#define POINT(label, ...)                                                                      \
    BENCHMARK_CAPTURE(BM_PointFilter, label, Case{__VA_ARGS__})->UseManualTime()->Iterations(5) \
        ->Unit(benchmark::kMillisecond)
#define AREA(label, ...)                                                                      \
    BENCHMARK_CAPTURE(BM_AreaFilter, label, Case{__VA_ARGS__})->UseManualTime()->Iterations(3) \
        ->Unit(benchmark::kMillisecond)

POINT(Invert, "Invert", {});
POINT(Grayscale, "Grayscale", {});
POINT(BasicThreshold, "Basic Threshold", args({500}));
POINT(ChannelRed, "Channel", args({}, {1}));
POINT(ChannelAll, "Channel", args({}, {1, 1, 1}));
POINT(Clamp, "Clamp", args({300, 0, 700, 1000}, {1, 1, 1, 1}));
POINT(FaderAlpha, "Fader", args({0, 1000, 200, 900}, {0, 0, 0, 1}));
POINT(FaderSaturation, "Fader", args({0, 1000, 200, 900}, {0, 1}));

AREA(AdjustLab, "Adjust Lab", args({600, 450, 500}));
AREA(HyperContrast, "Hyper Contrast", args({300}));
AREA(BasRelief, "Bas Relief", args({500}));
AREA(DetailBlur, "Detail Blur", args({100}));
AREA(AdaptiveBlur, "Adaptive Blur", args({700, 500, 500}));
AREA(MaskDetail, "Mask Detail", args({100, 500}));
AREA(AntiAlias, "Anti Alias", args({500, 500, 700, 700}));
AREA(ValueBlur, "Value Blur", args({500, 500}));
AREA(NoiseReduction, "Noise Reduction", args({500, 200}));
AREA(NoiseReductionRGB, "Noise Reduction RGB", args({500, 200, 500, 200, 500, 200}));
AREA(Vignette, "Vignette", args({1000, 0, 0, 500, 400, 1000}, {1}));
AREA(Reflection, "Reflection", args({500, 1000, 500, 250}, {0, 1}));
AREA(Borderize, "Borderize", args({300, 500}));
// Last: it commits its threshold into source32.
AREA(LineArtCleaner, "Line Art Cleaner", args({500, 300}));

}  // namespace
