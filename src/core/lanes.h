// Lane-wise steps for formulas written once over a lane type: a scalar (uint32_t, float, a
// four-float pixel) for the scalar loops, a GCC vector (`__attribute__((vector_size(32)))`)
// for the vector rows. Comparisons of vectors give a mask per lane; each lane then does
// what the scalar does.
#pragma once

namespace orv {

// m ? a : b, lane by lane for a vector mask.
template <class M, class V>
inline V sel(M m, V a, V b) noexcept { return m ? a : b; }

// The smaller and the larger of a and b (unsigned for unsigned lanes). Written as the
// comparison and the pick in one expression: GCC then emits one min or max instruction for
// vector lanes, which it does not for the pick through sel.
template <class V>
inline V minOf(V a, V b) noexcept { return a < b ? a : b; }
template <class V>
inline V maxOf(V a, V b) noexcept { return a > b ? a : b; }

}  // namespace orv
