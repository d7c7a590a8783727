// The blur, sharpen, noise, artistic, edge and relief effects.
//   GaussianBlur4096/<radius>: the "Gaussian Blur" registry operation on a 4096 x 4096 RGBA32
//     buffer; `x_opencv` is its fastest run over the fastest cv::GaussianBlur of the same
//     sigma on the same buffer in the same run (goal: at most 1.2).
//   Median5x5_4096: the "Median" operation at radius 2 over cv::medianBlur(5) likewise
//     (goal: at most 1.5).
//   Effect/<name>: the whole effect through ORV_IPLImageProcess on a 1024 x 1024 page;
//     `x_floor` is its fastest run over the fastest refresh plus weighted load of the page
//     (the least any effect does).
// Times are process CPU time (every thread, OpenCV's workers included), not wall time: the
// benchmark machine is shared, and a run descheduled for a while would otherwise count the
// wait.
#include "bench_baseline.h"
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include "imaging/blur.h"
#include "imaging/image_ops.h"
#include "orvcore.h"

using namespace orv;

namespace {

// The process's CPU clock in the shape of a std::chrono clock.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() noexcept {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

template <class F>
double fastest(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

std::vector<uint8_t>& picture4096() {
    static std::vector<uint8_t> p = [] {
        std::vector<uint8_t> v(size_t(4096) * 4096 * 4);
        std::mt19937 rng(7);
        for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(rng());
        return v;
    }();
    return p;
}

void BM_GaussianBlur4096(benchmark::State& st) {
    const float radius = float(st.range(0)) + 0.6f;  // the effect's pct1 x 0.4 + 0.6 at slider 25 x range
    const double sigma = radius * 0.5;               // the operation's sigma for that radius
    std::vector<uint8_t> buf = picture4096();
    const View8 view = View8::packed(buf.data(), 4096, 4096, 4);
    const ImageOp* op = findImageOp("Gaussian Blur");
    OpValues v;
    v.setReal(3, static_cast<float>(radius));
    v.set(4, 15);
    double ours = 1e30;
    for (auto _ : st) {
        std::copy(picture4096().begin(), picture4096().end(), buf.begin());
        const double dt = fastest(1, [&] { runImageOp(*op, view, v); });
        st.SetIterationTime(dt);
        ours = std::min(ours, dt);
    }
    cv::Mat m(4096, 4096, CV_8UC4, buf.data());
    double cvBest = 1e30;
    for (int i = 0; i < 3; ++i) {
        std::copy(picture4096().begin(), picture4096().end(), buf.begin());
        const auto t0 = Clock::now();
        cv::GaussianBlur(m, m, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
        cvBest = std::min(cvBest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    st.counters["best_ms"] = ours * 1e3;
    st.counters["opencv_ms"] = cvBest * 1e3;
    st.counters["x_opencv"] = ours / cvBest;
    st.counters["x_memcpy"] = ours / orvbench::fastestMemcpySeconds(buf.size(), 5);
}

void BM_Median5x5_4096(benchmark::State& st) {
    std::vector<uint8_t> buf = picture4096();
    const View8 view = View8::packed(buf.data(), 4096, 4096, 4);
    const ImageOp* op = findImageOp("Median");
    OpValues v;
    v.set(3, 2);
    v.set(4, 15);
    double ours = 1e30;
    for (auto _ : st) {
        std::copy(picture4096().begin(), picture4096().end(), buf.begin());
        const double dt = fastest(1, [&] { runImageOp(*op, view, v); });
        st.SetIterationTime(dt);
        ours = std::min(ours, dt);
    }
    cv::Mat m(4096, 4096, CV_8UC4, buf.data()), out;
    double cvBest = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        cv::medianBlur(m, out, 5);
        cvBest = std::min(cvBest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    st.counters["best_ms"] = ours * 1e3;
    st.counters["opencv_ms"] = cvBest * 1e3;
    st.counters["x_opencv"] = ours / cvBest;
}

BENCHMARK(BM_GaussianBlur4096)->Arg(10)->Arg(40)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Median5x5_4096)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- Whole effects on a 1024 x 1024 page ----------------------------------------------------

constexpr int kSide = 1024;

void makeEffectPage() {
    static bool made = false;
    if (made) return;
    made = true;
    ORV_CreateImage(nullptr, kSide, kSide, 8, 0);
    ORV_CreateLayer(2, kSide, kSide);
    ORV_SetLayer(2);
    std::vector<uint16_t> l(size_t(kSide) * kSide * 4);
    std::mt19937 rng(11);
    for (size_t i = 0; i < l.size(); ++i) l[i] = (i % 4 == 3) ? 0xFFFF : uint16_t((rng() % 256) << 8);
    ORV_SetLayerData(l.data(), 2);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
}

double floorSeconds() {
    static double f = [] {
        makeEffectPage();
        std::vector<uint8_t> page(size_t(kSide) * kSide * 4, 128);
        return fastest(5, [&] {
            ORV_IPLUpdateSrcBuffer32();
            ORV_LoadRGBA32Layer(page.data(), kSide * 4, 2, 0, 0, kSide, kSide, 1);
        });
    }();
    return f;
}

void BM_Effect(benchmark::State& st, const char* name) {
    makeEffectPage();
    double best = 1e30;
    for (auto _ : st) {
        const auto t0 = Clock::now();
        ORV_IPLImageProcess(0, name, 0, 500, 500, 500, 500, 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        st.SetIterationTime(dt);
        best = std::min(best, dt);
    }
    st.counters["best_ms"] = best * 1e3;
    st.counters["x_floor"] = best / floorSeconds();
}

#define EFFECT(label, name) \
    BENCHMARK_CAPTURE(BM_Effect, label, name)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond)

EFFECT(Blur, "Blur");
EFFECT(BlurMore, "Blur More");
EFFECT(GaussianBlur, "Gaussian Blur");
EFFECT(MotionBlur, "Motion Blur");
EFFECT(RadialBlur, "Radial Blur");
EFFECT(ZoomBlur, "Zoom Blur");
EFFECT(SurfaceBlur, "Surface Blur");
EFFECT(Despeckle, "Despeckle");
EFFECT(DustAndScratches, "Dust and Scratches");
EFFECT(AddGaussianNoise, "Add Gaussian Noise");
EFFECT(AddUniformNoise, "Add Uniform Noise");
EFFECT(Sharpen, "Sharpen");
EFFECT(SharpenMore, "Sharpen More");
EFFECT(UnsharpMask, "Unsharp Mask");
EFFECT(ArithmeticMean, "Arithmetic Mean");
EFFECT(GeometricMean, "Geometric Mean");
EFFECT(HarmonicMean, "Harmonic Mean");
EFFECT(Maximum2, "Maximum2");
EFFECT(Midpoint, "Midpoint");
EFFECT(Median, "Median");
EFFECT(Deinterlace, "Deinterlace");
EFFECT(Maximum, "Maximum");
EFFECT(Minimum, "Minimum");
EFFECT(Charcoal, "Charcoal");
EFFECT(ColorPencil, "Color Pencil");
EFFECT(ColorPencil2, "Color Pencil 2");
EFFECT(Crayon, "Crayon");
EFFECT(Pointillism, "Pointillism");
EFFECT(OilPaint, "Oil Paint");
EFFECT(Stipple, "Stipple");
EFFECT(WatercolorAndInk, "Watercolor and Ink");
EFFECT(WatercolorTint, "Watercolor Tint");
EFFECT(Radiant, "Radiant");
EFFECT(Radiant2, "Radiant 2");
EFFECT(Halftone, "Halftone");
EFFECT(Mosaic, "Mosaic");
EFFECT(Bevel, "Bevel");
EFFECT(Crackle, "Crackle");
EFFECT(DropShadow, "Drop Shadow");
EFFECT(Emboss, "Emboss");
EFFECT(Fingerprint, "Fingerprint");
EFFECT(Gausy, "Gausy");
EFFECT(Glow, "Glow");
EFFECT(Scribble, "Scribble");
EFFECT(Edge, "Edge");
EFFECT(Edge2, "Edge2");
EFFECT(Edge3, "Edge3");
EFFECT(Bump, "Bump");
EFFECT(Emboss2, "Emboss2");
EFFECT(Emboss3, "Emboss3");
EFFECT(Outliner1, "Outliner 1");
EFFECT(Outliner2, "Outliner 2");

}  // namespace
