// Resident memory and render time of sparse pages, through the exported interface only, so
// that the same program measures any build of the engine (run it against another build's
// library with LD_LIBRARY_PATH). One case per run, so each figure is its own process's:
//
//   orvcore_layer_memory empty [layers]       10000² page, `layers` slots created (64), nothing painted
//   orvcore_layer_memory stroke h|d|v         the same, then a 5000-dab stroke of size 64 on each of 10 layers
//   orvcore_layer_memory render               1:1 render of 8 layers of 4096² each painted on 10 % of its area
//   orvcore_layer_memory undo                 undo snapshot of a 4096² rectangle over an empty layer
//
// Prints "name value unit" lines. Resident memory is VmRSS of /proc/self/status.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvcore.h"

namespace {

double residentMB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, "VmRSS:", 6)) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void report(const char* name, double v, const char* unit) { std::printf("%s %.3f %s\n", name, v, unit); }

constexpr int kBig = 10000;

void makeBigPage(int layers) {
    ORV_CreateImage(nullptr, kBig, kBig, 128, 0);
    report("page_buffers_rss", residentMB(), "MB");
    for (int slot = 0; slot < layers; ++slot) {
        if (ORV_CreateLayer(slot, kBig, kBig) != 1) {
            std::printf("create_failed_at %d slot\n", slot);
            break;
        }
        ORV_SetLayerOptions(slot, 1, 0, 100, "Normal");
    }
    ORV_SetLayer(layers > 2 ? 2 : layers - 1);
    report("layers_rss", residentMB(), "MB");
}

// 5000 dabs of size 64 along a line on slots 2..11; the touched area is the union of the
// dabs' squares, counted on a bitmap of the page.
// A plain round brush, as the dab benchmarks set it.
void setBrush(int size) {
    ORV_SetSize(size);
    ORV_SetAlpha(100);
    ORV_SetDensity(200);
    ORV_SetTool(1.0f, 0, 128, 200, 64, 0, 1000000, 0, 0, 0, 0, 0, 0, "", "", 0);
}

void strokes(char dir) {
    setBrush(64);
    const double before = residentMB();
    std::vector<uint64_t> touched(static_cast<size_t>(kBig) * kBig / 64 + 1);
    size_t area = 0;
    for (int slot = 2; slot < 12; ++slot) {
        ORV_SetLayer(slot);
        std::fill(touched.begin(), touched.end(), 0);
        for (int i = 0; i < 5000; ++i) {
            const double t = i * 1.9;
            int x = 100, y = 100 + (slot - 2) * 900;
            if (dir == 'h') x = 40 + static_cast<int>(t);
            else if (dir == 'v') x = 100 + (slot - 2) * 900, y = 40 + static_cast<int>(t);
            else x = 40 + static_cast<int>(t * 0.7), y = 40 + static_cast<int>(t * 0.7) + (slot - 2) * 300 % 3000;
            ORV_DrawDabGrit(x, y, 0x8000, 0x4000, 0x2000);
            for (int yy = std::max(0, y - 32); yy < std::min(kBig, y + 32); ++yy)
                for (int xx = std::max(0, x - 32); xx < std::min(kBig, x + 32); ++xx) {
                    const size_t b = static_cast<size_t>(yy) * kBig + xx;
                    touched[b / 64] |= uint64_t{1} << (b % 64);
                }
        }
        for (uint64_t w : touched) area += static_cast<size_t>(__builtin_popcountll(w));
    }
    const double after = residentMB();
    report("stroke_rss", after, "MB");
    report("stroke_growth", after - before, "MB");
    report("touched_area", area * 8.0 / (1 << 20), "MB");
    report("growth_over_touched", (after - before) / (area * 8.0 / (1 << 20)), "x");
}

double bestOf(int runs, auto&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double t0 = now();
        f();
        best = std::min(best, now() - t0);
    }
    return best;
}

// 8 layers of 4096² over the white background, each painted on 10 % of its area with a few
// soft discs; the 1:1 render of the whole page against a streaming read of the bytes the
// painted pages hold (the layers' resident memory).
void render() {
    constexpr int S = 4096;
    ORV_CreateImage(nullptr, S, S, 64, 0);
    ORV_SetUndoLevels(0);
    ORV_CreateLayer(1, S, S);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    std::vector<uint16_t> img(static_cast<size_t>(S) * S * 4);
    // The read bound: the background whole and the 4 KiB pages of each layer holding a
    // painted pixel.
    double painted = 128.0;
    for (int slot = 2; slot < 10; ++slot) {
        ORV_CreateLayer(slot, S, S);
        ORV_SetLayerOptions(slot, 1, 0, 100, slot % 2 ? "Multiply" : "Normal");
        std::fill(img.begin(), img.end(), 0);
        // Three discs of radius r: 3 pi r² = 10 % of the page.
        const double r = std::sqrt(0.1 * S * S / (3 * M_PI));
        for (int d = 0; d < 3; ++d) {
            const double cx = 600 + ((slot * 977 + d * 1571) % 2900), cy = 600 + ((slot * 1277 + d * 1999) % 2900);
            for (int y = std::max(0, int(cy - r)); y < std::min(S, int(cy + r) + 1); ++y)
                for (int x = std::max(0, int(cx - r)); x < std::min(S, int(cx + r) + 1); ++x) {
                    const double dd = std::hypot(x - cx, y - cy);
                    if (dd >= r) continue;
                    uint16_t* p = &img[(static_cast<size_t>(y) * S + x) * 4];
                    p[0] = static_cast<uint16_t>(x * 16), p[1] = static_cast<uint16_t>(y * 16), p[2] = 0x8000;
                    p[3] = dd < r - 40 ? 0xFFFF : static_cast<uint16_t>(0xFFFF * (r - dd) / 40);
                }
        }
        ORV_SetLayerData(img.data(), slot);
        const size_t pageValues = 4096 / 2;
        for (size_t i = 0; i < img.size(); i += pageValues)
            if (std::any_of(img.begin() + i, img.begin() + i + pageValues, [](uint16_t v) { return v != 0; })) painted += 4096.0 / (1 << 20);
    }
    std::vector<uint16_t>().swap(img);
    ORV_SetLayer(2);
    ORV_SetViewSize(S, S);
    std::vector<uint8_t> out(static_cast<size_t>(S) * S * 3);
    ORV_Render(out.data(), S * 3, 0, 0, S, S);
    const double t = bestOf(5, [&] { ORV_Render(out.data(), S * 3, 0, 0, S, S); });
    std::vector<uint64_t> block(static_cast<size_t>(painted * (1 << 20)) / 8, 1);
    volatile uint64_t sink = 0;
    const double read = bestOf(5, [&] {
        uint64_t s = 0;
        for (uint64_t v : block) s += v;
        sink = s;
    });
    report("painted_bytes", painted, "MB");
    report("layers_and_background", 9 * 128.0, "MB");
    report("render_ms", t * 1e3, "ms");
    report("read_painted_ms", read * 1e3, "ms");
    report("render_over_painted_read", t / read, "x");
}

void undoSnapshot() {
    constexpr int S = 4096;
    ORV_CreateImage(nullptr, S, S, 64, 0);
    ORV_SetUndoLevels(10);
    ORV_SetUndoMB(4096);
    ORV_CreateLayer(1, S, S);
    ORV_CreateLayer(2, S, S);
    ORV_SetLayer(2);
    ORV_SaveUndoBackBuffer(2);
    const double before = residentMB();
    double t = 0;
    for (int i = 0; i < 5; ++i) {
        setBrush(8);
        ORV_DrawDabGrit(0, 0, 0, 0, 0);  // marks the changed rectangle's corners
        ORV_DrawDabGrit(S - 1, S - 1, 0, 0, 0);
        const double t0 = now();
        ORV_SaveUndoBuffer(1, 0);
        t += now() - t0;
    }
    report("undo_snapshot_ms", t / 5 * 1e3, "ms");
    report("undo_snapshot_growth", (residentMB() - before) / 5, "MB");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string c = argc > 1 ? argv[1] : "";
    if (c == "empty") makeBigPage(argc > 2 ? std::atoi(argv[2]) : 64);
    else if (c == "stroke") makeBigPage(64), strokes(argc > 2 ? argv[2][0] : 'h');
    else if (c == "render") render();
    else if (c == "undo") undoSnapshot();
    else {
        std::fprintf(stderr, "usage: %s empty [layers] | stroke h|d|v | render | undo\n", argv[0]);
        return 2;
    }
    ORV_DeleteImage();
    return 0;
}
