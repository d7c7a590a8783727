// Recipes of the distortion effects: transforms, four-corner warps, geometric scripts that
// carry alpha along, flips and a random scatter. W and H are the page size, M the larger of
// the two, ctr(p, n) = t(n (p 0.01) 2 - n) an offset from -n to n that is 0 at p = 50.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/layer_table.h"
#include "effects/catalogue.h"
#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/recipes.h"

namespace orv {
namespace {

int32_t maxSide(const EffectRun& r) noexcept { return r.W() > r.H() ? r.W() : r.H(); }
int32_t ctr(float p, int32_t n) noexcept { return trunc32(n * (p * 0.01) * 2 - n); }
// A 32-bit float parameter handed on in thousandths.
int32_t milli(float v) noexcept { return trunc32(std::nearbyint(static_cast<double>(v) * 1000)); }
int32_t radiusOf(const EffectRun& r, int i) noexcept { return trunc32(r.pct(i) * 0.01 * maxSide(r)); }

OpValues valuesOf(std::initializer_list<int32_t> fromValue3) {
    OpValues v;
    int32_t i = 3;
    for (int32_t x : fromValue3) v.set(i++, x);
    return v;
}

// ---- Warps --------------------------------------------------------------------------------

struct Rect {
    int32_t left, top, right, bottom;
    int32_t w() const noexcept { return right - left; }
    int32_t h() const noexcept { return bottom - top; }
};

// The page rectangle, or with flag1 the pixel extents of the current layer; false when the
// layer has no pixel to move.
bool warpRect(EffectRun& run, Rect& r) {
    r = {0, 0, run.W() - 1, run.H() - 1};
    if (!flagIs1(run.call.flags[0])) return true;
    Extents e{};
    if (!findDataExtents(run.page, run.page.layers.currentLayerNumber, e) || e.left > e.right || e.top > e.bottom)
        return false;
    r = {e.left, e.top, e.right, e.bottom};
    return true;
}

// The source corners P1 = (left, bottom), P2 = (left, top), P3 = (right, top),
// P4 = (right, bottom); the target corners start equal to them.
WarpCorners cornersOf(const Rect& r) noexcept {
    WarpCorners c{{r.left, r.bottom, r.left, r.top, r.right, r.top, r.right, r.bottom}, {}};
    std::memcpy(c.target, c.source, sizeof c.source);
    return c;
}

// Offsets along the spans for a factor u: xu(p) = t(w u (50 - p)), yu(p) = t(h u (50 - p)).
struct Spans {
    Rect r;
    double u;
    int64_t x(float p) const noexcept { return trunc32(r.w() * u * (50 - static_cast<double>(p))); }
    int64_t y(float p) const noexcept { return trunc32(r.h() * u * (50 - static_cast<double>(p))); }
};

// Corners are computed in 64 bits and held to +-2^30: sliders far outside 0..1000 give
// corners far off the page, never an overflowed integer.
int32_t corner(int64_t v) noexcept { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); }
void setQ(WarpCorners& c, int q, int64_t x, int64_t y) noexcept { c.target[2 * q] = corner(x), c.target[2 * q + 1] = corner(y); }

// Runs the warp form with the targets that place() sets from the rectangle.
template <class Place>
void warpRecipe(EffectRun& run, double u, const Place& place) {
    Rect r{};
    if (!warpRect(run, r)) return;
    WarpCorners c = cornersOf(r);
    place(c, r, Spans{r, u});
    warpForm(run, c);
}

// ---- Geometric scripts --------------------------------------------------------------------

void geometricScript(EffectRun& run, int32_t id, std::initializer_list<std::pair<int32_t, int32_t>> values) {
    const ScriptEffect e{id, OpValues::of(values)};
    alphaPlaneScriptForm(run, e, run.entry.premultiply);
}

int32_t flagByte(int32_t flag) noexcept { return flag & 0xFF; }

}  // namespace

// ---- Transforms ---------------------------------------------------------------------------

void ellipticalRecipe(EffectRun& run) {
    transformForm(run, valuesOf({trunc32(run.pct(1) * 0.01 * run.W()), trunc32(run.pct(2) * 0.01 * run.H()), 0, 0,
                                 run.call.style1}));
}

void lensRecipe(EffectRun& run) { transformForm(run, valuesOf({radiusOf(run, 1), 0, 0})); }

void marbleRecipe(EffectRun& run) {
    const float scale = static_cast<float>(run.pct(1) * 0.01 * 5 + 0.5);
    const float xTurb = static_cast<float>(run.pct(2) * 0.01 * 80 + 3), yTurb = static_cast<float>(run.pct(3) * 0.01 * 80 + 3);
    transformForm(run, valuesOf({milli(scale), milli(xTurb), milli(yTurb)}));
}

void offsetRecipe(EffectRun& run) {
    transformForm(run, valuesOf({ctr(run.pct(1), run.W()), ctr(run.pct(2), run.H()), run.call.style1}));
}

void pinchRecipe(EffectRun& run) {
    transformForm(run, valuesOf({radiusOf(run, 1), trunc32(run.pct(2)), ctr(run.pct(3), run.W()), ctr(run.pct(4), run.H())}));
}

void rippleRecipe(EffectRun& run) {
    transformForm(run, valuesOf({radiusOf(run, 1), trunc32(run.pct(2)), trunc32(run.pct(3)), ctr(run.pct(4), run.W()),
                                 ctr(run.pct(5), run.H()), run.call.style1}));
}

void spinRecipe(EffectRun& run) {
    transformForm(run, valuesOf({radiusOf(run, 1), trunc32(run.pct(2) * 0.01 * 360 - 180), ctr(run.pct(3), run.W()),
                                 ctr(run.pct(4), run.H())}));
}

void spinWaveRecipe(EffectRun& run) {
    transformForm(run, valuesOf({radiusOf(run, 1), trunc32(run.pct(2) * 0.01 * 360 - 180), trunc32(run.pct(3)),
                                 ctr(run.pct(4), run.W()), ctr(run.pct(5), run.H())}));
}

void waveRecipe(EffectRun& run) {
    transformForm(run, valuesOf({milli(static_cast<float>(run.pct(1) * 0.01 * 20)), trunc32(run.pct(2)), run.call.style1}));
}

void wowRecipe(EffectRun& run) { transformForm(run, valuesOf({radiusOf(run, 1), run.call.style1})); }

void zigZagRecipe(EffectRun& run) {
    transformForm(run, valuesOf({milli(static_cast<float>(run.pct(1) * 0.01 * 20)), trunc32(run.pct(2)), run.call.style1}));
}

// Source32 as it stands (no refresh, not premultiplied), each pixel from up to t(pct1 0.5)
// pixels away, edges read from the nearest edge pixel; on success destination32 is loaded.
void frostedGlassRecipe(EffectRun& run) {
    std::memcpy(run.D(), run.S(), run.page.pixelCount() * 4);
    OpValues v = valuesOf({trunc32(run.pct(1) * 0.5), 0});
    v.set(0, 0);
    v.set(1, static_cast<int32_t>(run.call.effectColor));
    if (runOp(entryOp(run.entry), View8::packed(run.D(), run.W(), run.H(), 4), v)) loadLayer32(run, run.D());
}

// ---- Warps --------------------------------------------------------------------------------

void perspectiveRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        setQ(c, 0, r.left + s.x(p4), r.bottom - s.y(p1));
        setQ(c, 1, r.left + s.x(p2), r.top + s.y(p1));
        setQ(c, 2, r.right - s.x(p2), r.top + s.y(p3));
        setQ(c, 3, r.right - s.x(p4), r.bottom - s.y(p3));
    });
}

void warpEffectRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        setQ(c, 0, r.left + s.x(p1), r.bottom - s.y(p1));
        setQ(c, 1, r.left + s.x(p2), r.top + s.y(p2));
        setQ(c, 2, r.right - s.x(p3), r.top + s.y(p3));
        setQ(c, 3, r.right - s.x(p4), r.bottom - s.y(p4));
    });
}

void stretchRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        setQ(c, 0, r.left + s.x(p1), r.bottom - s.y(p2));
        setQ(c, 1, r.left + s.x(p1), r.top + s.y(p2));
        setQ(c, 2, r.right - s.x(p1), r.top + s.y(p2));
        setQ(c, 3, r.right - s.x(p1), r.bottom - s.y(p2));
    });
}

void stretchEdgeRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        setQ(c, 0, r.left + s.x(p3), r.bottom - s.y(p2));
        setQ(c, 1, r.left + s.x(p3), r.top + s.y(p1));
        setQ(c, 2, r.right - s.x(p4), r.top + s.y(p1));
        setQ(c, 3, r.right - s.x(p4), r.bottom - s.y(p2));
    });
}

void verticalPivotRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        const int64_t a = trunc32(r.w() * (p2 * 0.01)), b = trunc32(r.w() * ((100 - static_cast<double>(p4)) * 0.01));
        setQ(c, 0, r.left + a, r.bottom - s.y(p1));
        setQ(c, 1, r.left + a, r.top + s.y(p1));
        setQ(c, 2, r.right - b, r.top + s.y(p3));
        setQ(c, 3, r.right - b, r.bottom - s.y(p3));
    });
}

void horizontalPivotRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.01, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        const int64_t cc = trunc32(r.h() * (p2 * 0.01)), d = trunc32(r.h() * ((100 - static_cast<double>(p4)) * 0.01));
        setQ(c, 0, r.left + s.x(p3), r.bottom - d);
        setQ(c, 1, r.left + s.x(p1), r.top + cc);
        setQ(c, 2, r.right - s.x(p1), r.top + cc);
        setQ(c, 3, r.right - s.x(p3), r.bottom - d);
    });
}

void skewRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3), p4 = run.pct(4);
    warpRecipe(run, 0.02, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        setQ(c, 0, r.left - s.x(p4), r.bottom + s.y(p1));
        setQ(c, 1, r.left - s.x(p2), r.top + s.y(p1));
        setQ(c, 2, r.right - s.x(p2), r.top + s.y(p3));
        setQ(c, 3, r.right - s.x(p4), r.bottom + s.y(p3));
    });
}

// style1 picks the edge that moves: 0 left, 1 top, 2 right, 3 bottom; any other value
// moves nothing.
void warpEdgeRecipe(EffectRun& run) {
    const float p1 = run.pct(1), p2 = run.pct(2), p3 = run.pct(3);
    const int32_t style = run.call.style1;
    warpRecipe(run, 0.04, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        const int64_t ya = s.y(p1), xa = s.x(p1), yb = s.y(p2), xb = s.x(p2), yc = s.y(p3), xc = s.x(p3);
        switch (style) {
            case 0: setQ(c, 0, r.left - xb, r.bottom - yc - ya), setQ(c, 1, r.left - xb, r.top + ya - yc); break;
            case 1: setQ(c, 1, r.left + xa - xc, r.top + yb), setQ(c, 2, r.right - xc - xa, r.top + yb); break;
            case 2: setQ(c, 2, r.right - xb, r.top + ya - yc), setQ(c, 3, r.right - xb, r.bottom - yc - ya); break;
            case 3: setQ(c, 3, r.right - xc - xa, r.bottom - yb), setQ(c, 0, r.left + xa - xc, r.bottom - yb); break;
            default: break;
        }
    });
}

// Three offset pairs handed in order to the corners flags 2..5 select; a fourth selected
// corner stays where it is.
void warp3PointRecipe(EffectRun& run) {
    const EffectRun& k = run;
    warpRecipe(run, 0.04, [&](WarpCorners& c, const Rect&, const Spans& s) {
        const int64_t pairs[3][2] = {{s.x(k.pct(1)), s.y(k.pct(2))}, {s.x(k.pct(3)), s.y(k.pct(4))}, {s.x(k.pct(5)), s.y(k.pct(6))}};
        int used = 0;
        for (int q = 0; q < 4 && used < 3; ++q)
            if (flagIs1(k.call.flags[1 + q])) {
                setQ(c, q, c.target[2 * q] - pairs[used][0], c.target[2 * q + 1] - pairs[used][1]);
                ++used;
            }
    });
}

// ---- Geometric scripts --------------------------------------------------------------------

void twirlRecipe(EffectRun& run) {
    float* pct = run.call.pct;
    pct[1] = std::max(pct[1], 1.0f), pct[2] = std::max(pct[2], 1.0f);
    geometricScript(run, run.entry.scriptId,
                    {{3, trunc32(run.pct(1) * 7.2 - 360)}, {4, trunc32(run.pct(2))}, {5, trunc32(run.pct(3))},
                     {7, flagByte(run.call.flags[0])}});
}

constexpr double kThird = 0.33333334f;

void sineDistortionRecipe(EffectRun& run) {
    const double W = run.W(), H = run.H();
    geometricScript(run, run.entry.scriptId,
                    {{3, trunc32(W * 0.01 * run.pct(1))}, {4, trunc32(H * 0.01 * run.pct(2))},
                     {5, trunc32(run.pct(3) * kThird)}, {6, trunc32(run.pct(4) * kThird)},
                     {7, trunc32(W * 0.01 * run.pct(5) - 1)}, {8, trunc32(H * 0.01 * run.pct(6) - 1)},
                     {9, flagByte(run.call.flags[0])}});
}

void kaleidoscopeRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId,
                    {{3, trunc32(run.W() * 0.01 * run.pct(1))}, {4, trunc32(run.H() * 0.01 * run.pct(2))},
                     {5, trunc32(run.pct(3) * kThird)}, {6, run.call.style1}});
}

void wavesRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId,
                    {{3, trunc32(run.pct(1) * 10)}, {4, trunc32(run.pct(2) * 5)}, {6, trunc32(run.pct(3) * 3.6)},
                     {5, flagByte(run.call.flags[0])}});
}

void zoomRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId,
                    {{3, trunc32(run.pct(1) * 10 + 1)}, {4, trunc32(run.pct(2) * 20 - 1000)},
                     {5, trunc32(run.pct(3) * 20 - 1000)}, {7, flagByte(run.call.flags[0])}});
}

void rotateRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1) * 7.2 - 360)}, {4, trunc32(run.pct(2) * 10)}});
}

void tiltRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1) * 20 - 1000)}, {4, trunc32(run.pct(2) * 20 - 1000)}});
}

void scratchRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId,
                    {{3, run.call.rawValue}, {4, trunc32(run.pct(1))}, {5, trunc32(run.pct(2) * 4)},
                     {6, trunc32(run.pct(3) * 3.6)}, {7, flagByte(run.call.flags[0])}, {9, flagByte(run.call.flags[1])}});
}

void dividerRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1))}, {4, trunc32(run.pct(2))}});
}

void carpetRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1) * 5)}, {4, trunc32(run.pct(2) * 5)}});
}

void glassRecipe(EffectRun& run) {
    geometricScript(run, run.entry.scriptId,
                    {{3, run.call.rawValue}, {4, trunc32(run.pct(1) * 10)}, {5, trunc32(run.pct(2) * 0.25)}});
}

void voxelRecipe(EffectRun& run) { geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1) + 4)}}); }

void seamlessRecipe(EffectRun& run) { geometricScript(run, run.entry.scriptId, {{3, trunc32(run.pct(1) * 3)}}); }

// ---- Flips --------------------------------------------------------------------------------

void flipRecipe(EffectRun& run) { inPlaceForm(run, {}); }

}  // namespace orv
