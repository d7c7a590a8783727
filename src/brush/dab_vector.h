// The dab loop's AVX2 row functions (dab_fast_avx2.cpp): eight footprint columns per step,
// each lane doing the scalar row's integer operations (32-bit, wrapping, logical shifts) and
// the over rule's last division in double precision as the scalar does, so the bytes are
// the scalar loop's. Call them only when cpuPath() is CpuPath::avx2.
//
// Row arrays: the coverage and index rows hold the footprint's column count rounded up to
// a multiple of 8 entries; the coverage functions fill the padding with 0 (skipped).
#pragma once
#include <cstdint>

#include "brush/mix_mode_table.h"

namespace orv::dab::avx2 {

using CoverageFn = void (*)(const Dab& d, int32_t py, int32_t sr, uint32_t* v, int32_t* idx);

// Coverage of a row of an unrotated dab with the given gates (grit, texture, mask).
CoverageFn coverageRow(bool grit, bool texture, bool mask) noexcept;

// The over rule with one working colour for the whole dab (no pickup, no pixel variation)
// and the plain write-back.
void overRow(Dab& d, uint16_t* row, const uint32_t* v, const int32_t* idx);

// The frame of the mix-colour modes with an eight-pixel form (their row's VectorMix), for
// one working colour and the plain write-back; null for VectorMix::none.
MixRowFn channelMixRow(VectorMix m) noexcept;

}  // namespace orv::dab::avx2
