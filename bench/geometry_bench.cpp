// Page geometry and drawing. Resizes of a 4096 x 4096 RGBA image to 1.7x and 0.3x report
// `x_opencv`: our fastest run over OpenCV's fastest `resize` of the same buffer in the same
// run (both on two threads); Bicubic is the cubic convolution OpenCV's INTER_CUBIC also
// uses, Lanczos3 widens its support when shrinking (20 taps per axis at 0.3x, where
// INTER_LANCZOS4 keeps 8), so `taps` states the work per output sample. The flood fill of a
// 4096 x 4096 region reports `x_memcpy` over a memcpy of the region's bytes; seam carving
// of 1024 x 1024 by 100 columns reports the time per seam over one pass (a memcpy) of the
// image, `x_pass`.
#include "bench_baseline.h"
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "imaging/region_fill.h"
#include "imaging/resample.h"
#include "imaging/seam_carve.h"

using namespace orv;

namespace {

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const std::vector<uint8_t>& noise(int side) {
    static std::vector<uint8_t> img[2];
    std::vector<uint8_t>& v = img[side == 4096 ? 0 : 1];
    if (v.empty()) {
        v.resize(size_t(side) * side * 4);
        std::mt19937 rng(7);
        for (auto& b : v) b = uint8_t(rng());
    }
    return v;
}

struct ResizeCase {
    ResampleKernel kernel;
    int cvInterpolation;
    double scale;
};

void BM_Resize(benchmark::State& st, ResizeCase c) {
    constexpr int side = 4096;
    const auto& src = noise(side);
    const int d = int(side * c.scale);
    std::vector<uint8_t> dst(size_t(d) * d * 4);
    const View8 in = View8::reading(src.data(), side, side, 4), out = View8::packed(dst.data(), d, d, 4);
    double best = 1e30, cvBest = 1e30;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        resample(in, out, c.kernel);
        const double dt = seconds(t0);
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    cv::setNumThreads(2);
    const cv::Mat cin(side, side, CV_8UC4, const_cast<uint8_t*>(src.data()));
    cv::Mat cout(d, d, CV_8UC4, dst.data());
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        cv::resize(cin, cout, cv::Size(d, d), 0, 0, c.cvInterpolation);
        cvBest = std::min(cvBest, seconds(t0));
    }
    st.counters["best_ms"] = best * 1e3;
    st.counters["opencv_ms"] = cvBest * 1e3;
    st.counters["x_opencv"] = best / cvBest;
}

void BM_FloodFill(benchmark::State& st) {
    constexpr int side = 4096;
    std::vector<uint8_t> img(size_t(side) * side * 4, 90);
    const View8 v = View8::packed(img.data(), side, side, 4);
    double best = 1e30;
    uint8_t shade = 0;
    for (auto _ : st) {
        // Alternate colours so every run repaints the whole region.
        const auto t0 = std::chrono::steady_clock::now();
        floodFill(v, side / 2, side / 2, Color8{uint8_t(shade ^= 1), 90, 90, 255}, 3);
        const double dt = seconds(t0);
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    const double copy = orvbench::fastestMemcpySeconds(img.size(), 5);
    st.counters["best_ms"] = best * 1e3;
    st.counters["memcpy_ms"] = copy * 1e3;
    st.counters["x_memcpy"] = best / copy;
}

void BM_SeamCarve(benchmark::State& st) {
    constexpr int side = 1024, seams = 100;
    const auto& src = noise(side);
    std::vector<uint8_t> dst(size_t(side - seams) * side * 4);
    double best = 1e30;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        seamCarve(View8::reading(src.data(), side, side, 4), View8::packed(dst.data(), side - seams, side, 4));
        const double dt = seconds(t0);
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    const double pass = orvbench::fastestMemcpySeconds(src.size(), 5);
    st.counters["seam_ms"] = best / seams * 1e3;
    st.counters["pass_ms"] = pass * 1e3;
    st.counters["x_pass"] = best / seams / pass;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Resize, bicubic_1_7, ResizeCase{ResampleKernel::Bicubic, cv::INTER_CUBIC, 1.7})->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resize, bicubic_0_3, ResizeCase{ResampleKernel::Bicubic, cv::INTER_CUBIC, 0.3})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resize, lanczos3_1_7, ResizeCase{ResampleKernel::Lanczos3, cv::INTER_LANCZOS4, 1.7})->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resize, lanczos3_0_3, ResizeCase{ResampleKernel::Lanczos3, cv::INTER_LANCZOS4, 0.3})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeamCarve)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
