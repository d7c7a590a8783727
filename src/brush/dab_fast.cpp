// The specialised dab loop. Per dab it picks one instantiation by the coverage gates (grit,
// texture, mask, rotation), and takes the row mixer the dab's mix-mode row picks for its
// working-colour branch and write protections (dab_fast_rows.h); each row first computes the
// coverage of every footprint column, then mixes the covered pixels with arithmetic only.
// On the AVX2 path the coverage of unrotated dabs and the mixers of one-colour dabs with the
// plain write-back (the over rule and the per-channel mix colours) take eight columns per
// step (dab_vector.h); every other dab keeps the scalar rows, which stay the reference.
#include <vector>

#include "brush/dab_internal.h"
#include "brush/dab_vector.h"
#include "core/cpu_features.h"

namespace orv::dab {

namespace {

using CoverageFn = void (*)(const Dab&, int32_t py, int32_t sr, uint32_t* v, int32_t* idx);

// Coverage of every footprint column of a row; 0 marks a skipped pixel.
template <bool Grit, bool Texture, bool Mask, bool Rotate>
void coverageRow(const Dab& d, int32_t py, int32_t sr, uint32_t* v, int32_t* idx) {
    const int32_t count = d.pxEnd - d.pxBegin;
    const size_t pix0 = static_cast<size_t>(py) * d.W + d.pxBegin;
    const uint8_t* tex = Texture ? d.texture + pix0 : nullptr;
    const uint16_t* mask = Mask ? d.mask + pix0 : nullptr;
    const PixelCoverage steps(d);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t i = shapeIndex(d, j, sr, Rotate);
        idx[j] = i;
        v[j] = 0;
        if (i < 0) continue;
        if (Grit && !steps.painted(d.grit[i])) continue;
        v[j] = steps.value(d.shape[i], Texture, Texture ? tex[j] : 0u, Mask, Mask ? mask[j] : 0u);
    }
}

template <bool G, bool T, bool M>
CoverageFn pickCoverage3(bool rotate) {
    return rotate ? coverageRow<G, T, M, true> : coverageRow<G, T, M, false>;
}
template <bool G, bool T>
CoverageFn pickCoverage2(bool mask, bool rotate) {
    return mask ? pickCoverage3<G, T, true>(rotate) : pickCoverage3<G, T, false>(rotate);
}
template <bool G>
CoverageFn pickCoverage1(bool texture, bool mask, bool rotate) {
    return texture ? pickCoverage2<G, true>(mask, rotate) : pickCoverage2<G, false>(mask, rotate);
}
CoverageFn pickCoverage(const Dab& d) {
    return d.grit ? pickCoverage1<true>(d.texture, d.mask, d.rotate) : pickCoverage1<false>(d.texture, d.mask, d.rotate);
}

// The AVX2 row mixer for the dab, or null where its mix has no vector form: one working
// colour for the whole dab (no pickup, no pixel variation) and the plain write-back, with
// the over rule or a per-channel mix colour.
MixRowFn vectorMixer(const Dab& d) {
    if (d.pickup || d.variation() || !d.plainWrite()) return nullptr;
    if (d.mix->kind == MixKind::LayerRules) return d.mix->overRule ? avx2::overRow : nullptr;
    return avx2::channelMixRow(d.mix->vector);
}

}  // namespace

void paintFast(Dab& d) {
    const int32_t count = d.pxEnd - d.pxBegin;
    if (count <= 0) {  // rows without columns still move the variation cursors
        for (int32_t py = d.pyBegin; py < d.pyEnd; ++py) {
            d.colorVary.startRow(*d.rnd, d.N, d.B);
            d.lumVary.startRow(*d.rnd, d.N, d.B);
        }
        return;
    }
    CoverageFn coverage = pickCoverage(d);
    MixRowFn mixer = d.mix->fast(d);
    if (cpuPath() == CpuPath::avx2) {
        if (!d.rotate) coverage = avx2::coverageRow(d.grit, d.texture, d.mask);
        if (const MixRowFn m = vectorMixer(d)) mixer = m;
    }
    // Rows padded to whole blocks of eight for the vector rows.
    const size_t padded = (static_cast<size_t>(count) + 7) & ~size_t{7};
    thread_local std::vector<uint32_t> v;
    thread_local std::vector<int32_t> idx;
    if (v.size() < padded) v.resize(padded), idx.resize(padded);
    for (int32_t py = d.pyBegin, k = d.k0; py < d.pyEnd; ++py, ++k) {
        const int32_t sr = d.scale[k];
        d.colorVary.startRow(*d.rnd, d.N, d.B);
        d.lumVary.startRow(*d.rnd, d.N, d.B);
        coverage(d, py, sr, v.data(), idx.data());
        mixer(d, d.target + static_cast<size_t>(py) * d.stride, v.data(), idx.data());
    }
}

}  // namespace orv::dab
