// The row renderer: the same steps as the per-pixel reference, reorganised for speed.
//
// A row of page pixels is composited one layer at a time over an accumulator row. While a
// pixel has not been blended in floating point its float fields are exactly its fixed
// 16-bit fields converted (c / 65280, a / 65535), so they are only materialised when a
// floating-point blend needs them. Layers without mask, opacity, alpha transform or
// background role run a loop specialised for their formula; the others run the general
// loop.
//
// Covered pixels are not composited: when the list starts with an opaque background, an
// opaque Normal pixel (alpha >= 0xFF00) of a plain layer replaces everything below it with
// (c, 0xFFFF) whatever lies there, so a first pass finds, top down, the highest such layer
// of each pixel and the layer passes start there.
//
// Magnified rows are composited once per page pixel and replicated. Rows may be split
// across threads; each row is independent, so the output does not depend on the split.
//
// The plain layer passes, the covering search and the output stage have vector versions
// (render_rows_avx2.cpp) taken when cpuPath() allows; they do whole groups of 8 pixels with
// the same operations per pixel, and the scalar loops here do the rest of the row. A reduced
// view's scattered columns are first copied, once per row and entry, into contiguous
// sampled rows that the vector steps then read as a one-to-one row (vector gathers were
// measured no faster than the scalar loops).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "composite/blend_modes.h"
#include "composite/render.h"
#include "composite/render_pixel.h"
#include "composite/render_rows.h"
#include "core/cpu_features.h"
#include "core/host_rows.h"
#include "core/row_bands.h"

namespace orv {

namespace {

std::atomic<int> gThreads{0};

using namespace render_rows;

struct RowState {
    std::vector<uint64_t> fixed;  // r, g, b, a as four 16-bit values per pixel
    std::vector<float> acc[4];    // red, green, blue, alpha planes while blended
    std::vector<uint8_t> state;
    std::vector<uint8_t> start;   // first list entry that matters per pixel
    std::vector<uint8_t> bytes;   // one composited row as blue, green, red (and slack)
    std::vector<uint16_t> sampled;  // reduced views on a vector path: see sampleRow
    // Per list entry, the runs [begin, end) of this row's pixels its layer may have painted
    // (see paintedRuns).
    std::vector<std::pair<int, int>> runs[64];
    Planes planes{};
    const VectorSteps* vec = nullptr;  // the vector steps of the path in use, or null
    // plan: the render, whose reduced view on a vector path takes sampled rows.
    void size(size_t n, const RenderPlan* plan = nullptr) {
        fixed.resize(n);
        for (auto& a : acc) a.resize(n);
        state.resize(n);
        start.resize(n);
        bytes.resize(n * 3 + 16);
        for (auto& r : runs) r.reserve(n * 8 / kMemoryPageBytes + 2);  // at most one run per page and one more
        planes = {fixed.data(), {acc[0].data(), acc[1].data(), acc[2].data(), acc[3].data()}, state.data(), start.data(), bytes.data()};
        vec = cpuPath() >= CpuPath::avx2 ? avx2Steps() : nullptr;
        if (vec && plan && plan->mapping == ViewMapping::Reduce) sampled.resize(size_t{2} * static_cast<size_t>(plan->count) * n * 4);
    }
    F4 accAt(size_t i) const noexcept { return F4{acc[0][i], acc[1][i], acc[2][i], acc[3][i]}; }
};

struct Pass {
    const uint16_t* row;   // the layer's page row
    const uint16_t* mask;  // the layer-mask partner's page row, or null
    const int32_t* cols;   // page column of each pixel
    int32_t x0;            // first page column when the columns are contiguous
    const BlendModeRow* mode;
    uint32_t opacity;
    uint8_t k;             // list position
    bool background;
    int32_t layerM;          // blendsAs(mode) for a non-zero alpha
    bool paintShowsSource;   // a texture-source paint layer shown over its own layer
    void (*blendFn)(RowState&, size_t, const Px&) noexcept;  // floating-point step for layerM
};

inline const uint16_t* srcAt(const uint16_t* row, const Pass& P, int i, bool gather) noexcept {
    return row + static_cast<size_t>(gather ? P.cols[i] : P.x0 + i) * 4;
}

inline uint64_t pack(const Px& c) noexcept {
    return uint64_t{c.r} | uint64_t{c.g} << 16 | uint64_t{c.b} << 32 | uint64_t{c.a} << 48;
}
inline Px unpack(uint64_t v) noexcept {
    return {static_cast<uint32_t>(v & 0xFFFF), static_cast<uint32_t>((v >> 16) & 0xFFFF), static_cast<uint32_t>((v >> 32) & 0xFFFF),
            static_cast<uint32_t>(v >> 48)};
}
inline uint64_t load64(const uint16_t* s) noexcept {
    uint64_t v;
    std::memcpy(&v, s, 8);
    return v;  // little-endian: r, g, b, a
}
constexpr uint64_t kOpaque = uint64_t{0xFFFF} << 48;

inline void setFixed(RowState& st, size_t i, uint64_t v) noexcept {
    st.fixed[i] = v;
    st.state[i] = (v >> 48) ? kFixed : kEmpty;
}

const F4 kUnits = {65280.0f, 65280.0f, 65280.0f, 65535.0f};

// Floating-point blend of source c over pixel i of the accumulator.
template <blend::Formula F>
void blendAt(RowState& st, size_t i, const Px& c) noexcept {
    F4 d;
    if (st.state[i] == kBlended) {
        d = st.accAt(i);
    } else {
        const Px f = unpack(st.fixed[i]);
        d = F4{static_cast<float>(f.r), static_cast<float>(f.g), static_cast<float>(f.b), static_cast<float>(f.a)} / kUnits;
    }
    const F4 cu = F4{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)} / kUnits;
    blend::In in;
    in.sa = cu[3];
    in.da = d[3];
    in.Sa = blend::splat(in.sa);
    in.Da = blend::splat(in.da);
    in.Sc = F4{cu[0], cu[1], cu[2], 0.0f};
    in.S = in.Sc * in.Sa;
    in.d = F4{d[0], d[1], d[2], 0.0f};
    in.D = in.d * in.Da;
    in.L = blend::meanColour(c);
    const blend::Result r = blend::finish(F(in));
    st.acc[0][i] = r.Dc[0], st.acc[1][i] = r.Dc[1], st.acc[2][i] = r.Dc[2], st.acc[3][i] = r.Da;
    st.state[i] = kBlended;
}

template <size_t... I>
constexpr auto makeBlendTable(std::index_sequence<I...>) {
    return std::array<void (*)(RowState&, size_t, const Px&) noexcept, sizeof...(I)>{&blendAt<kBlendModes[I].formula>...};
}
constexpr auto kBlendAt = makeBlendTable(std::make_index_sequence<kBlendModeCount>{});

// The formula's place in ORV_LANE_FORMULAS (the vector steps' numbering), or -1.
int laneFormulaOf(blend::Formula f) noexcept {
    int place = 0;
#define ORV_PLACE(name)                                 \
    if (f == &blend::name<F4, float>) return place; \
    ++place;
    ORV_LANE_FORMULAS(ORV_PLACE)
#undef ORV_PLACE
    return -1;
}

// One accumulate step (after the alpha steps) for a source blending as the id of row m;
// blendFloat does the floating-point blend.
template <class BlendFloat>
inline void accumulate(RowState& st, size_t i, const Px& c, bool emptyStaysEmpty, bool opaqueReplaces, BlendFloat&& blendFloat) noexcept {
    if (st.state[i] == kEmpty) {
        setFixed(st, i, emptyStaysEmpty ? 0 : pack(c));
    } else if (c.a >= 0xFF00 && opaqueReplaces) {
        setFixed(st, i, pack(c) | kOpaque);
    } else {
        blendFloat();
    }
}

// Layers with no mask, opacity, transform or background role: mode and formula are fixed.
// The accumulator planes from pixel b on.
Planes planesFrom(const Planes& pl, int b) noexcept {
    const size_t o = static_cast<size_t>(b);
    return {pl.fixed + o, {pl.acc[0] + o, pl.acc[1] + o, pl.acc[2] + o, pl.acc[3] + o}, pl.state + o, pl.start + o, pl.bytes + 3 * o};
}

// Pixels [b, e) of the row.
template <blend::Formula F, bool Gather>
void plainPass(RowState& st, const Pass& P, int b, int e) noexcept {
    const BlendModeRow& m = blendRow(P.layerM);
    const bool skipZero = P.mode->skipsClearSource, emptyStaysEmpty = m.emptyStaysEmpty, opaqueReplaces = m.opaqueReplaces;
    const uint8_t k = P.k;
    static const int lane = laneFormulaOf(F);  // once per formula, not per row
    int from = b;
    if (st.vec && !Gather && lane >= 0) {
        const PlainStep step{{P.row, P.cols, P.x0 + b, Gather}, k, skipZero, emptyStaysEmpty, opaqueReplaces, false, lane};
        from = b + st.vec->plain(planesFrom(st.planes, b), step, e - b);
    }
    for (int i = from; i < e; ++i) {
        const size_t j = static_cast<size_t>(i);
        if (st.start[j] > k) continue;
        const uint16_t* s = srcAt(P.row, P, i, Gather);
        const uint32_t a = s[3];
        if (st.start[j] == k && k != 0) {
            st.fixed[j] = load64(s) | kOpaque;  // the covering pixel (see the file comment)
            st.state[j] = kFixed;
            continue;
        }
        if (a == 0 && skipZero) continue;
        const Px c{s[0], s[1], s[2], a};
        accumulate(st, j, c, emptyStaysEmpty, opaqueReplaces, [&] { blendAt<F>(st, j, c); });
    }
}

// Every step, decided per pixel, over pixels [from, e).
template <bool Gather>
void generalPass(RowState& st, const Pass& P, int from, int e) noexcept {
    const BlendModeRow mode = *P.mode;  // a copy: no store in the loop can change it
    const blend::Transform t = mode.transform;
    for (int i = from; i < e; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (st.start[k] > P.k) continue;
        const uint16_t* s = srcAt(P.row, P, i, Gather);
        Px c{s[0], s[1], s[2], s[3]};
        if (P.background) c.a = 0xFFFF;
        else if (c.a == 0 && mode.skipsClearSource) continue;
        if (P.mask && !P.background) c.a = applyLayerMask(c.a, srcAt(P.mask, P, i, Gather));
        c.a = applyOpacity(c.a, P.opacity);
        if (t) t(c);
        const int32_t m = blendsAs(mode, c.a);
        const BlendModeRow& mr = kBlendModes[static_cast<size_t>(m)];
        accumulate(st, k, c, mr.emptyStaysEmpty, mr.opaqueReplaces,
                   [&] { (m == P.layerM ? P.blendFn : kBlendAt[static_cast<size_t>(m)])(st, k, c); });
    }
}

template <bool Gather, size_t... I>
constexpr auto makePlainTable(std::index_sequence<I...>) {
    return std::array<void (*)(RowState&, const Pass&, int, int) noexcept, sizeof...(I)>{&plainPass<kBlendModes[I].formula, Gather>...};
}
constexpr auto kPlainContiguous = makePlainTable<false>(std::make_index_sequence<kBlendModeCount>{});
constexpr auto kPlainGather = makePlainTable<true>(std::make_index_sequence<kBlendModeCount>{});

// Where the entries' pixels of one composited row are: rowOff into each entry's pixels, or
// the sampled rows of a reduced view (sampleRow), entry k's at sampled + k x slot and its
// mask partner's at sampled + (count + k) x slot, pixel i at index i.
struct RowRef {
    size_t rowOff;
    const uint16_t* sampled;
    size_t slot;
};

Pass makePass(const RenderPlan& p, int k, const RowRef& r) noexcept {
    const ListEntry& L = p.entries[k];
    Pass P;
    if (r.sampled) {
        P.row = r.sampled + static_cast<size_t>(k) * r.slot;
        P.mask = L.maskPixels ? r.sampled + static_cast<size_t>(p.count + k) * r.slot : nullptr;
        P.x0 = 0;
    } else {
        P.row = L.pixels + r.rowOff;
        P.mask = L.maskPixels ? L.maskPixels + r.rowOff : nullptr;
        P.x0 = p.x;
    }
    P.cols = p.pageCols.data();
    P.mode = &blendRow(L.blendMode);
    P.opacity = L.opacity;
    P.k = static_cast<uint8_t>(k);
    P.background = k == 0 && p.background;
    P.layerM = P.mode->blendsAs;
    P.paintShowsSource = blendRow(P.layerM).textureSource && L.paint && p.currentLayerNumber == k;
    P.blendFn = P.paintShowsSource ? &blendAt<blend::replaceWithSource> : kBlendAt[static_cast<size_t>(P.layerM)];
    return P;
}

bool plain(const Pass& P) noexcept {
    return !P.mask && P.opacity >= 255 && !P.background && !P.mode->alphaOnly && !P.paintShowsSource;
}

// The background entry at full opacity with a mode that only blends: the general pass with
// alpha 0xFFFF and nothing else per pixel, which the vector plain step takes as a plain
// layer whose alpha reads 0xFFFF. Returns the pixels it did.
int vectorBackground(RowState& st, const Pass& P, bool gather, int n) noexcept {
    if (!st.vec || gather || !P.background || P.opacity < 255 || P.mode->alphaOnly || P.paintShowsSource) return 0;
    const BlendModeRow& m = blendRow(P.layerM);
    const int lane = laneFormulaOf(m.formula);
    if (lane < 0) return 0;
    const PlainStep step{{P.row, P.cols, P.x0, gather}, P.k, P.mode->skipsClearSource, m.emptyStaysEmpty, m.opaqueReplaces, true, lane};
    return st.vec->plain(st.planes, step, n);
}

// Whether entry 0 leaves every pixel with Da > 0: an opaque background that blends (a
// texturize or alpha-only mode could leave it empty).
bool backgroundFills(const RenderPlan& p) noexcept {
    const BlendModeRow& m = blendRow(p.entries[0].blendMode);
    return p.background && !m.alphaOnly && !blendRow(m.blendsAs).emptyStaysEmpty;
}

constexpr int kRun = 64;  // pixels per run of the covering search

// Whether any of the kRun bytes at p is 0.
inline bool anyZeroByte(const uint8_t* p) noexcept {
    uint64_t z = 0;
    for (int i = 0; i < kRun; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        z |= (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
    }
    return z != 0;
}

// Marks with kk the pixels [i0, i0 + len) not yet covered whose alpha is >= 0xFF00.
// Branch-free so the compiler can run a run of 8 several pixels at a time.
template <bool Gather, int Len>
inline void coverRun(const Pass& P, uint8_t* start, int i0, int len, uint8_t kk) noexcept {
    const int count = Len > 0 ? Len : len;
    const uint16_t* alpha = P.row + static_cast<size_t>(P.x0 + i0) * 4 + 3;
    for (int j = 0; j < count; ++j) {
        const uint16_t a = Gather ? srcAt(P.row, P, i0 + j, true)[3] : alpha[static_cast<size_t>(j) * 4];
        const uint8_t hit = static_cast<uint8_t>((start[i0 + j] == 0) & (a >= 0xFF00));
        start[i0 + j] = static_cast<uint8_t>(start[i0 + j] | (hit * kk));
    }
}

// start[i]: the highest plain Normal entry above the background with alpha >= 0xFF00 at
// pixel i, or 0. The search runs top down over runs of kRun pixels (eight cache lines of
// a layer row): a run whose pixels are all covered by higher entries is skipped without
// reading the layer, and the search ends once every run is covered, so no alpha below a
// run's covering entries is read.
template <bool Gather>
void findCovering(const RenderPlan& p, RowState& st, const RowRef& row, int n) noexcept {
    uint8_t* start = st.start.data();
    const int full = n / kRun * kRun, tail = n - full;
    int open = full / kRun + (tail > 0);  // runs with a pixel not yet covered
    for (int k = p.count - 1; k >= 1 && open > 0; --k) {
        const auto& runs = st.runs[k];
        if (runs.empty()) continue;  // nothing painted: no pixel covers
        const Pass P = makePass(p, k, row);
        if (!plain(P) || !blendRow(P.layerM).opaqueReplaces) continue;
        const uint8_t kk = static_cast<uint8_t>(k);
        const Source src{P.row, P.cols, P.x0, Gather};
        // Runs of kRun pixels with no painted pixel are passed over.
        size_t r = 0;
        for (int i0 = 0; i0 < full; i0 += kRun) {
            while (r < runs.size() && runs[r].second <= i0) ++r;
            if (r == runs.size()) break;
            if (runs[r].first >= i0 + kRun) continue;
            if (!anyZeroByte(start + i0)) continue;
            if (st.vec && !Gather) st.vec->cover(st.planes, src, kk, i0, kRun);
            else coverRun<Gather, kRun>(P, start, i0, kRun, kk);
            open -= !anyZeroByte(start + i0);
        }
        if (tail > 0 && std::find(start + full, start + n, 0) != start + n) {
            // The vector step must see every whole group (see VectorSteps::cover).
            const int done = st.vec && !Gather ? st.vec->cover(st.planes, src, kk, full, tail) : 0;
            coverRun<Gather, 0>(P, start, full + done, tail - done, kk);
            open -= std::find(start + full, start + n, 0) == start + n;
        }
    }
}

// A reduced view's row for the vector steps: each entry's (and mask partner's) pixels at
// the row's page columns copied into contiguous sampled rows.
RowRef sampleRow(const RenderPlan& p, RowState& st, size_t rowOff, int n) noexcept {
    const size_t slot = static_cast<size_t>(n) * 4;
    auto sample = [&](const uint16_t* row, uint16_t* to) {
        for (int i = 0; i < n; ++i) std::memcpy(to + static_cast<size_t>(i) * 4, row + static_cast<size_t>(p.pageCols[static_cast<size_t>(i)]) * 4, 8);
    };
    for (int k = 0; k < p.count; ++k) {
        const ListEntry& L = p.entries[k];
        if (st.runs[k].empty()) continue;  // the entry's pass and covering search skip this row
        sample(L.pixels + rowOff, st.sampled.data() + static_cast<size_t>(k) * slot);
        if (L.maskPixels) sample(L.maskPixels + rowOff, st.sampled.data() + static_cast<size_t>(p.count + k) * slot);
    }
    return {rowOff, st.sampled.data(), slot};
}

// The runs of the row's n pixels that entry k must composite, into st.runs[k]. A layer
// whose mode leaves the accumulator alone under a transparent pixel (not the background,
// whose alpha counts as opaque) skips the memory pages it never painted, which read as
// transparent black: a one-to-one or magnified row at the pages' own granularity, a reduced
// row as a whole. Other entries composite the whole row.
void paintedRuns(const RenderPlan& p, RowState& st, int k, size_t rowOff, int n) {
    auto& runs = st.runs[k];
    runs.clear();
    const ListEntry& L = p.entries[k];
    const bool skips = !(k == 0 && p.background) && blendRow(L.blendMode).skipsClearSource;
    if (!skips || L.painted.dense()) {
        runs.emplace_back(0, n);
    } else if (p.mapping == ViewMapping::Reduce) {
        const size_t first = static_cast<size_t>(p.pageCols.front()), last = static_cast<size_t>(p.pageCols[static_cast<size_t>(n) - 1]);
        if (L.painted.mayHold(L.pixels + rowOff + first * 4, (last - first + 1) * 8)) runs.emplace_back(0, n);
    } else {
        L.painted.forEachPainted(L.pixels + rowOff + static_cast<size_t>(p.x) * 4, n, 8, [&](int b, int e) { runs.emplace_back(b, e); });
    }
}

// Composites page row py over n pixels into the accumulator row.
void compositeRow(const RenderPlan& p, RowState& st, int32_t py, int n) noexcept {
    const size_t un = static_cast<size_t>(n);
    std::fill_n(st.fixed.begin(), un, 0);
    std::fill_n(st.state.begin(), un, kEmpty);
    std::fill_n(st.start.begin(), un, 0);
    const bool reduce = p.mapping == ViewMapping::Reduce, sampled = reduce && !st.sampled.empty();
    const size_t rowOff = static_cast<size_t>(py) * p.pageStride;
    for (int k = 0; k < p.count; ++k) paintedRuns(p, st, k, rowOff, n);
    const RowRef row = sampled ? sampleRow(p, st, rowOff, n) : RowRef{rowOff, nullptr, 0};
    const bool gather = reduce && !sampled;
    if (p.count > 1 && backgroundFills(p)) (gather ? findCovering<true> : findCovering<false>)(p, st, row, n);
    for (int k = 0; k < p.count; ++k) {
        const Pass P = makePass(p, k, row);
        const bool isPlain = plain(P);
        for (const auto& [b, e] : st.runs[k]) {
            if (isPlain) (gather ? kPlainGather : kPlainContiguous)[static_cast<size_t>(P.layerM)](st, P, b, e);
            else (gather ? generalPass<true> : generalPass<false>)(st, P, b == 0 ? vectorBackground(st, P, gather, e) : b, e);
        }
    }
}

// Output bytes of the composited row (one entry per page pixel) into out. The vector step
// stores 4 bytes past each group, so it stops 2 pixels before the end of out.
void outputRow(const RenderPlan& p, RowState& st, int32_t py, int32_t maskRow, int n, uint8_t* out) noexcept {
    const uint16_t* maskRowPtr = p.mask ? p.mask + static_cast<size_t>(maskRow) * p.maskStride : nullptr;
    const bool oneToOne = p.mapping == ViewMapping::OneToOne;
    int from = 0;
    if (st.vec && !maskRowPtr && !p.tracing && n > 2) {
        Planes to = st.planes;
        to.bytes = out;
        from = st.vec->output(to, {p.pageCols.data(), p.x, p.mapping == ViewMapping::Reduce, py}, n - 2);
    }
    for (int i = from; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        Px c;
        if (st.state[k] == kBlended) {
            const F4 v = st.accAt(k);
            c = {static_cast<uint32_t>(v[0] * 65280.0), static_cast<uint32_t>(v[1] * 65280.0), static_cast<uint32_t>(v[2] * 65280.0),
                 static_cast<uint32_t>(v[3] * 65535.0)};
        } else {
            c = unpack(st.fixed[k]);
        }
        const int32_t px = p.pageCols[k];
        outputPixel(p, c, px, py, maskRowPtr ? maskRowPtr + px : nullptr, oneToOne, out + k * 3);
    }
}

// A magnified row: each composited pixel's bytes repeated scale times.
void writeRow(const RenderPlan& p, const RowState& st, int32_t j) noexcept {
    uint8_t* out = p.dst + static_cast<ptrdiff_t>(j) * p.dstStride;
    for (int32_t i = 0; i < p.outCols; ++i) std::memcpy(out + static_cast<size_t>(i) * 3, &st.bytes[static_cast<size_t>(i / p.scale) * 3], 3);
}

// Output rows [j0, j1). One-to-one and reduced rows are written straight into the output
// (one output pixel per composited pixel, every row its own page row); magnified rows
// showing the same page row copy the row above. The state is sized beforehand, so nothing
// here allocates.
void renderRows(const RenderPlan& p, RowState& st, int32_t j0, int32_t j1) noexcept {
    const int n = static_cast<int>(p.pageCols.size());
    const bool magnify = p.mapping == ViewMapping::Magnify;
    int32_t lastRow = -1, lastMaskRow = -1;
    for (int32_t j = j0; j < j1; ++j) {
        const int32_t py = p.pageRowOf(j), mr = p.maskRowOf(j);
        if (!magnify) {
            compositeRow(p, st, py, n);
            outputRow(p, st, py, mr, n, p.dst + static_cast<ptrdiff_t>(j) * p.dstStride);
            continue;
        }
        if (py != lastRow || mr != lastMaskRow) {
            compositeRow(p, st, py, n);
            outputRow(p, st, py, mr, n, st.bytes.data());
            lastRow = py, lastMaskRow = mr;
            writeRow(p, st, j);
        } else {
            // The same page row as the output row above (written by this band): its bytes.
            uint8_t* out = p.dst + static_cast<ptrdiff_t>(j) * p.dstStride;
            std::memcpy(out, out - p.dstStride, static_cast<size_t>(p.outCols) * 3);
        }
    }
}

int threadsFor(const RenderPlan& p) {
    const int forced = gThreads.load(std::memory_order_relaxed);
    if (forced > 0) return std::min(forced, std::max(1, p.outRows));
    return bandsFor(int64_t{static_cast<int64_t>(p.pageCols.size())} * p.outRows * std::max(1, p.count), p.outRows);
}

}  // namespace

void setRenderThreads(int n) noexcept { gThreads.store(n, std::memory_order_relaxed); }

void renderReference(const RenderPlan& p);

void renderPlan(const RenderPlan& p, RenderPath path) {
    if (p.empty()) return;
    if (path == RenderPath::Reference) return renderReference(p);
    // Bands split at page-row boundaries of the magnified mapping so no page row is
    // composited twice.
    const RowBands bands{p.outRows, p.mapping == ViewMapping::Magnify ? p.scale : 1, threadsFor(p)};
    std::vector<RowState> states(static_cast<size_t>(bands.count));
    for (auto& st : states) st.size(p.pageCols.size(), &p);
    runRowBands(bands, [&](int band, int32_t j0, int32_t j1) { renderRows(p, states[static_cast<size_t>(band)], j0, j1); });
}

std::vector<AccumulatorState> compositeRowState(const RenderPlan& p, int32_t j) {
    std::vector<AccumulatorState> out;
    if (p.empty() || j < 0 || j >= p.outRows) return out;
    RowState st;
    st.size(p.pageCols.size(), &p);
    const int n = static_cast<int>(p.pageCols.size());
    compositeRow(p, st, p.pageRowOf(j), n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        out.push_back({st.state[i] == kBlended, unpack(st.fixed[i]), {st.acc[0][i], st.acc[1][i], st.acc[2][i], st.acc[3][i]}});
    return out;
}

void render(const Page& page, const ViewSettings& view, const LayerRecord* paint, const SelectionOverlay& selection,
            const RenderRequest& r) {
    const RenderPlan plan = makeRenderPlan(page, view, paint, selection, r);
    // The host's rows must hold the rendered columns: a smaller or negative stride is refused.
    if (plan.empty() || !strideHolds(r.dstStride, plan.outCols, 3)) return;
    renderPlan(plan);
}

}  // namespace orv
