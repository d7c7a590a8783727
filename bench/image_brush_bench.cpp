// Image-brush dabs against plain round dabs of the same size, in the same run: each batch
// times 64 plain round dabs (mode 32, no pickup) and then 64 image-brush dabs, each of which
// turns the picture by a new angle, copies it into the pickup and paints with pickup and
// image-brush mode on. "x_round" is the image-brush dab's CPU time over the round dab's
// (thread CPU time, so the ratio holds on a loaded machine); 1 means as fast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "orvcore.h"

namespace {

constexpr int kPage = 1024;
constexpr int kDabsPerBatch = 64;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A 128 x 128 picture: a colour ramp inside a disc with a soft rim, transparent outside.
std::vector<uint8_t> picture() {
    const int e = 128;
    std::vector<uint8_t> p(e * e * 4);
    for (int y = 0; y < e; ++y)
        for (int x = 0; x < e; ++x) {
            uint8_t* q = &p[(y * e + x) * 4];
            const double r = std::hypot(x - 63.5, y - 63.5);
            q[0] = static_cast<uint8_t>(x * 2), q[1] = static_cast<uint8_t>(y * 2), q[2] = 128;
            q[3] = static_cast<uint8_t>(r < 56 ? 255 : r < 64 ? (64 - r) * 31 : 0);
        }
    return p;
}

void setUpPage(int size) {
    ORV_DeleteImage();
    ORV_SetRandomSeed(7);
    ORV_CreateImage(nullptr, kPage, kPage, 128, 0);
    ORV_CreateLayer(1, kPage, kPage);
    ORV_CreateLayer(2, kPage, kPage);
    ORV_SetLayer(2);
    ORV_Clear(255, 255, 255, 255);
    ORV_SetSize(size);
    ORV_SetAlpha(100);
    ORV_SetDensity(200);
    ORV_SetTool(1.0f, 0, 0, 0, 64, 0, 1000000, 0, 0, 0, 0, 0, 0, "", "", 0);
    const std::vector<uint8_t> p = picture();
    ORV_LoadImageBrushFromRGBA32(p.data(), 128, 128);
    ORV_SizeImageBrush();
}

void BM_ImageBrushDab(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    setUpPage(size);
    const int step = size / 4, perRow = (kPage - 2 * size) / step;
    int i = 0, angle = 0;
    auto next = [&](int& x, int& y) {
        x = size + (i % perRow) * step;
        y = size + ((i / perRow) % ((kPage - 2 * size) / size)) * size;
        ++i;
    };
    double round = 0, image = 0;
    for (auto _ : state) {
        ORV_SetBlendStrength(0);
        ORV_SetImageBrushMode(0);
        double t0 = threadSeconds();
        for (int k = 0; k < kDabsPerBatch; ++k) {
            int x, y;
            next(x, y);
            ORV_DrawDabGrit(x, y, 0x8000, 0x4000, 0x2000);
        }
        round += threadSeconds() - t0;
        ORV_SetBlendStrength(256);
        ORV_SetImageBrushMode(1);
        t0 = threadSeconds();
        for (int k = 0; k < kDabsPerBatch; ++k) {
            int x, y;
            next(x, y);
            angle += 37;
            ORV_RotateImageBrush(angle);
            ORV_CopyFromImageBrushRotate(0);
            ORV_DrawDabGrit(x, y, 0x8000, 0x4000, 0x2000);
        }
        image += threadSeconds() - t0;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerBatch);
    state.counters["round_us"] = round / (state.iterations() * kDabsPerBatch) * 1e6;
    state.counters["image_us"] = image / (state.iterations() * kDabsPerBatch) * 1e6;
    state.counters["x_round"] = image / round;
    ORV_DeleteImage();
}

BENCHMARK(BM_ImageBrushDab)->ArgName("size")->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
