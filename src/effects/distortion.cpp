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

void geometricScript(EffectRun& run, int32_t id, OpValues::Pairs values) {
    const ScriptEffect e{id, OpValues::of(values)};
    alphaPlaneScriptForm(run, e, run.entry.premultiply);
}

int32_t flagByte(int32_t flag) noexcept { return flag & 0xFF; }

}  // namespace

// ---- Transforms ---------------------------------------------------------------------------

void ellipticalRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, trunc32(run.pct(1) * 0.01 * run.W())},
                                     {4, trunc32(run.pct(2) * 0.01 * run.H())},
                                     {5, 0},
                                     {6, 0},
                                     {7, run.call.style1}}));
}

void lensRecipe(EffectRun& run) { transformForm(run, OpValues::of({{3, radiusOf(run, 1)}, {4, 0}, {5, 0}})); }

void marbleRecipe(EffectRun& run) {
    const float scale = static_cast<float>(run.pct(1) * 0.01 * 5 + 0.5);
    const float xTurb = static_cast<float>(run.pct(2) * 0.01 * 80 + 3), yTurb = static_cast<float>(run.pct(3) * 0.01 * 80 + 3);
    transformForm(run, OpValues::of({{3, milli(scale)}, {4, milli(xTurb)}, {5, milli(yTurb)}}));
}

void offsetRecipe(EffectRun& run) {
    transformForm(run,
                  OpValues::of({{3, ctr(run.pct(1), run.W())}, {4, ctr(run.pct(2), run.H())}, {5, run.call.style1}}));
}

void pinchRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, radiusOf(run, 1)},
                                     {4, trunc32(run.pct(2))},
                                     {5, ctr(run.pct(3), run.W())},
                                     {6, ctr(run.pct(4), run.H())}}));
}

void rippleRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, radiusOf(run, 1)},
                                     {4, trunc32(run.pct(2))},
                                     {5, trunc32(run.pct(3))},
                                     {6, ctr(run.pct(4), run.W())},
                                     {7, ctr(run.pct(5), run.H())},
                                     {8, run.call.style1}}));
}

void spinRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, radiusOf(run, 1)},
                                     {4, trunc32(run.pct(2) * 0.01 * 360 - 180)},
                                     {5, ctr(run.pct(3), run.W())},
                                     {6, ctr(run.pct(4), run.H())}}));
}

void spinWaveRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, radiusOf(run, 1)},
                                     {4, trunc32(run.pct(2) * 0.01 * 360 - 180)},
                                     {5, trunc32(run.pct(3))},
                                     {6, ctr(run.pct(4), run.W())},
                                     {7, ctr(run.pct(5), run.H())}}));
}

void waveRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, milli(static_cast<float>(run.pct(1) * 0.01 * 20))},
                                     {4, trunc32(run.pct(2))},
                                     {5, run.call.style1}}));
}

void wowRecipe(EffectRun& run) { transformForm(run, OpValues::of({{3, radiusOf(run, 1)}, {4, run.call.style1}})); }

void zigZagRecipe(EffectRun& run) {
    transformForm(run, OpValues::of({{3, milli(static_cast<float>(run.pct(1) * 0.01 * 20))},
                                     {4, trunc32(run.pct(2))},
                                     {5, run.call.style1}}));
}

// Source32 as it stands (no refresh, not premultiplied), each pixel from up to t(pct1 0.5)
// pixels away, edges read from the nearest edge pixel; on success destination32 is loaded.
void frostedGlassRecipe(EffectRun& run) {
    std::memcpy(run.D(), run.S(), run.page.pixelCount() * 4);
    OpValues v = OpValues::of({{3, trunc32(run.pct(1) * 0.5)}, {4, 0}});
    v.set(0, 0);
    v.set(1, static_cast<int32_t>(run.call.effectColor));
    if (runOp(entryOp(run.entry), View8::packed(run.D(), run.W(), run.H(), 4), v)) loadLayer32(run, run.D());
}

// ---- Warps --------------------------------------------------------------------------------

namespace {

// One signed term of a target coordinate, from slider i: Span the span offset (Spans::x for
// x, Spans::y for y), Lead t(side x (pct_i x 0.01)), Trail t(side x ((100 - pct_i) x 0.01)),
// where side is the rectangle's width for x and its height for y.
enum class Term : uint8_t { None, Span, Lead, Trail };
struct Part {
    int8_t sign = 0;  // +1 or -1
    Term term = Term::None;
    int8_t slider = 0;  // 1..6
};
constexpr Part plus(int i) noexcept { return {+1, Term::Span, static_cast<int8_t>(i)}; }
constexpr Part minus(int i) noexcept { return {-1, Term::Span, static_cast<int8_t>(i)}; }
constexpr Part plusLead(int i) noexcept { return {+1, Term::Lead, static_cast<int8_t>(i)}; }
constexpr Part minusTrail(int i) noexcept { return {-1, Term::Trail, static_cast<int8_t>(i)}; }

// A target coordinate: the source coordinate plus up to two terms.
struct Move {
    Part a, b;
    constexpr Move() noexcept = default;
    constexpr Move(Part first, Part second = {}) noexcept : a(first), b(second) {}
};
struct CornerMove {
    Move x, y;
};
// A warp: the span factor u and the moves of the target corners P1..P4 (a corner left
// empty stays on its source corner).
struct CornerRules {
    double u;
    CornerMove corner[4];
};

// The warps, one row each; P1 = (left, bottom), P2 = (left, top), P3 = (right, top),
// P4 = (right, bottom).
constexpr CornerRules kPerspective{
    0.01, {{plus(4), minus(1)}, {plus(2), plus(1)}, {minus(2), plus(3)}, {minus(4), minus(3)}}};
constexpr CornerRules kWarp{
    0.01, {{plus(1), minus(1)}, {plus(2), plus(2)}, {minus(3), plus(3)}, {minus(4), minus(4)}}};
constexpr CornerRules kStretch{
    0.01, {{plus(1), minus(2)}, {plus(1), plus(2)}, {minus(1), plus(2)}, {minus(1), minus(2)}}};
constexpr CornerRules kStretchEdge{
    0.01, {{plus(3), minus(2)}, {plus(3), plus(1)}, {minus(4), plus(1)}, {minus(4), minus(2)}}};
constexpr CornerRules kVerticalPivot{
    0.01, {{plusLead(2), minus(1)}, {plusLead(2), plus(1)}, {minusTrail(4), plus(3)}, {minusTrail(4), minus(3)}}};
constexpr CornerRules kHorizontalPivot{
    0.01, {{plus(3), minusTrail(4)}, {plus(1), plusLead(2)}, {minus(1), plusLead(2)}, {minus(3), minusTrail(4)}}};
constexpr CornerRules kSkew{
    0.02, {{minus(4), plus(1)}, {minus(2), plus(1)}, {minus(2), plus(3)}, {minus(4), plus(3)}}};
// "Warp Edge" by style1: 0 moves the left edge, 1 the top, 2 the right, 3 the bottom; any
// other style moves nothing.
constexpr CornerRules kWarpEdge[] = {
    {0.04, {{minus(2), {minus(3), minus(1)}}, {minus(2), {plus(1), minus(3)}}, {}, {}}},
    {0.04, {{}, {{plus(1), minus(3)}, plus(2)}, {{minus(3), minus(1)}, plus(2)}, {}}},
    {0.04, {{}, {}, {minus(2), {plus(1), minus(3)}}, {minus(2), {minus(3), minus(1)}}}},
    {0.04, {{{plus(1), minus(3)}, minus(2)}, {}, {}, {{minus(3), minus(1)}, minus(2)}}},
};
constexpr CornerRules kStill{0.04, {}};

int64_t termOf(const EffectRun& run, const Part& p, bool x, const Rect& r, const Spans& s) noexcept {
    if (p.term == Term::None) return 0;
    const float pct = run.pct(p.slider);
    const int32_t side = x ? r.w() : r.h();
    int64_t t = 0;
    switch (p.term) {
        case Term::Span: t = x ? s.x(pct) : s.y(pct); break;
        case Term::Lead: t = trunc32(side * (pct * 0.01)); break;
        case Term::Trail: t = trunc32(side * ((100 - static_cast<double>(pct)) * 0.01)); break;
        case Term::None: break;
    }
    return p.sign * t;
}

// The warp form with each target corner its source corner moved by the row's terms.
void rulesRecipe(EffectRun& run, const CornerRules& rules) {
    warpRecipe(run, rules.u, [&](WarpCorners& c, const Rect& r, const Spans& s) {
        for (int q = 0; q < 4; ++q) {
            const CornerMove& m = rules.corner[q];
            setQ(c, q, c.source[2 * q] + termOf(run, m.x.a, true, r, s) + termOf(run, m.x.b, true, r, s),
                 c.source[2 * q + 1] + termOf(run, m.y.a, false, r, s) + termOf(run, m.y.b, false, r, s));
        }
    });
}

}  // namespace

void perspectiveRecipe(EffectRun& run) { rulesRecipe(run, kPerspective); }
void warpEffectRecipe(EffectRun& run) { rulesRecipe(run, kWarp); }
void stretchRecipe(EffectRun& run) { rulesRecipe(run, kStretch); }
void stretchEdgeRecipe(EffectRun& run) { rulesRecipe(run, kStretchEdge); }
void verticalPivotRecipe(EffectRun& run) { rulesRecipe(run, kVerticalPivot); }
void horizontalPivotRecipe(EffectRun& run) { rulesRecipe(run, kHorizontalPivot); }
void skewRecipe(EffectRun& run) { rulesRecipe(run, kSkew); }
void warpEdgeRecipe(EffectRun& run) {
    const int32_t style = run.call.style1;
    rulesRecipe(run, style >= 0 && style < 4 ? kWarpEdge[style] : kStill);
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
