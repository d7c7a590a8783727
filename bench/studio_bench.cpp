// The painting window's interactive path, without the window: a recorded pen stroke replayed
// through orvstudio's own stroke and view code on a 4096 x 4096 page of 10 layers (every layer
// translucent over the whole page, in Normal, Multiply and Overlay, so each pixel blends
// through the stack). Two figures:
//  - per input event: the dabs the event places (brush size 16 or 64, the hard round brush
//    on the paint layer) and the redraw of the window rectangle they changed at one to one;
//  - a whole redraw of a 1920 x 1080 window.
// Each carries "ref_ms", the engine's plain ORV_Render of the same page rectangles timed in the
// same run, and "x_ref", the studio's time divided by it (the cost the studio adds: dabs,
// the conversion to window pixels). Times are thread CPU time, so a loaded machine does not
// inflate them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "document.h"
#include "orvcore.h"
#include "painter.h"
#include "view.h"

namespace {

constexpr int32_t kPage = 4096, kLayers = 10, kWindowW = 1920, kWindowH = 1080;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// One recorded event of a pen at 500 Hz: position in page pixels and pressure 0..1.
struct PenEvent {
    double x, y, pressure;
};

// A looping signature-like stroke in the middle of the page: about 3 pixels a sample (a quick
// hand at 500 Hz), pressure rising and falling along it.
std::vector<PenEvent> recordedStroke() {
    std::vector<PenEvent> v;
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.004;
        v.push_back({2048 + 700 * std::sin(t * 1.3) + 120 * std::sin(t * 9.0), 2048 + 500 * std::sin(t * 2.1),
                     0.55 + 0.4 * std::sin(t * 3.0)});
    }
    return v;
}

studio::Document* page() {
    static studio::Document* doc = nullptr;
    if (doc && ORV_GetLayerCount() == kLayers) return doc;
    delete doc;
    doc = new studio::Document;
    const uint8_t paper[3] = {240, 236, 228};
    std::string error;
    if (!doc->create(kPage, kPage, paper, error)) {
        delete doc;
        return doc = nullptr;
    }
    static const char* const kModes[] = {"Normal", "Multiply", "Overlay"};
    for (int l = 2; l < kLayers; ++l) doc->addLayer();
    for (int l = 1; l < kLayers; ++l) {
        doc->setCurrent(l);
        ORV_Clear(static_cast<uint8_t>(40 * l), static_cast<uint8_t>(255 - 20 * l), static_cast<uint8_t>(90 + 15 * l), 70);
        studio::Layer layer = doc->layers()[l];
        layer.mode = kModes[l % 3];
        doc->setLayer(l, layer);
    }
    doc->setCurrent(kLayers / 2);
    return doc;
}

studio::View window(const studio::Document& d) {
    studio::View v;
    v.resize(kWindowW, kWindowH);
    v.setPage(d.width(), d.height());
    v.setZoom(studio::oneToOneStep(), kWindowW / 2.0, kWindowH / 2.0);
    v.panBy(0, 0);
    return v;
}

// The engine alone: the same page rectangle composited into a blue-green-red buffer.
double engineRender(const studio::View& v, const studio::Rect& page, std::vector<uint8_t>& out) {
    const studio::Rect r = studio::intersect(page, v.visiblePage());
    if (r.empty()) return 0;
    out.resize(static_cast<size_t>(r.w) * r.h * 3);
    const double t0 = threadSeconds();
    ORV_SetScale(1, 1.0f);
    ORV_SetViewSize(r.w, r.h);
    ORV_Render(out.data(), r.w * 3, r.x, r.y, r.w, r.h);
    return threadSeconds() - t0;
}

void BM_StudioStrokeEvent(benchmark::State& state) {
    studio::Document* d = page();
    if (!d) return state.SkipWithError("not enough memory for the page");
    studio::View v = window(*d);
    studio::Painter painter;
    painter.selectBrush(0);  // hard round, on the paint layer
    painter.setSize(static_cast<int32_t>(state.range(0)));
    painter.setColour(30, 40, 120);
    const std::vector<PenEvent> stroke = recordedStroke();
    std::vector<uint8_t> ref;
    double own = 0, reference = 0;
    size_t i = 0;
    int64_t events = 0;
    painter.begin(d->currentSlot(), d->width(), d->height());
    for (auto _ : state) {
        if (i == stroke.size()) {
            painter.end();  // a new stroke each pass over the recording, outside the timed event
            painter.begin(d->currentSlot(), d->width(), d->height());
            i = 0;
        }
        const PenEvent& e = stroke[i++];
        const double t0 = threadSeconds();
        const studio::Rect changed = painter.point(e.x, e.y, e.pressure);
        benchmark::DoNotOptimize(v.renderPage(changed));
        own += threadSeconds() - t0;
        reference += engineRender(v, changed, ref);
        ++events;
    }
    painter.end();
    d->undo();
    state.counters["ms_per_event"] = own * 1e3 / events;
    state.counters["ref_ms"] = reference * 1e3 / events;
    state.counters["x_ref"] = reference > 0 ? own / reference : 0;
}

void BM_StudioFullRedraw(benchmark::State& state) {
    studio::Document* d = page();
    if (!d) return state.SkipWithError("not enough memory for the page");
    studio::View v = window(*d);
    std::vector<uint8_t> ref;
    double own = 0, reference = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        v.renderAll();
        benchmark::DoNotOptimize(v.pixels().data());
        own += threadSeconds() - t0;
        reference += engineRender(v, v.visiblePage(), ref);
        ++n;
    }
    state.counters["ms_per_redraw"] = own * 1e3 / n;
    state.counters["ref_ms"] = reference * 1e3 / n;
    state.counters["x_ref"] = reference > 0 ? own / reference : 0;
}

}  // namespace

BENCHMARK(BM_StudioStrokeEvent)->ArgName("d")->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudioFullRedraw)->Unit(benchmark::kMillisecond);
