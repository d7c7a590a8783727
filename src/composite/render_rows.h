// The row renderer's accumulator row and the steps a vector path may take over from the
// scalar loops of render_rows.cpp. Plain data only: the vector files include this and
// blend_formulas.h, nothing with code compiled for every processor.
//
// A vector step handles whole groups of 8 pixels from the row's start and returns how many
// pixels it did; the scalar loop finishes the rest, so both give the same bytes.
#pragma once
#include <cstdint>

namespace orv::render_rows {

enum : uint8_t { kEmpty = 0, kFixed = 1, kBlended = 2 };  // kEmpty: Da = 0

// One row of accumulator, pixel i at index i of every plane.
struct Planes {
    uint64_t* fixed;   // r, g, b, a as four 16-bit values (while not blended)
    float* acc[4];     // red, green, blue (units of 0xFF00) and alpha (units of 0xFFFF) while blended
    uint8_t* state;    // kEmpty, kFixed or kBlended
    uint8_t* start;    // first list entry that matters
    uint8_t* bytes;    // output blue, green, red
};

// Where pixel i of a layer pass reads: row + 4 x (x0 + i), or row + 4 x cols[i] when gathered.
struct Source {
    const uint16_t* row;
    const int32_t* cols;
    int32_t x0;
    bool gather;
};

// A layer with no mask, opacity, transform or background role, list position k, blending
// as a mode whose formula is laneFormula (see ORV_LANE_FORMULAS). opaqueSource: the
// source alpha reads 0xFFFF (the background entry).
struct PlainStep {
    Source src;
    uint8_t k;
    bool skipZero, emptyStaysEmpty, opaqueReplaces, opaqueSource;
    int laneFormula;
};

// The output stage without tracing and selection overlay: page row py, pixel i at page
// column src.x0 + i (or src.cols[i]).
struct OutputStep {
    const int32_t* cols;
    int32_t x0;
    bool gather;
    int32_t py;
};

// Vector steps of one instruction-set path; each returns the pixels it did (a multiple of
// 8 from 0), or 0 when it does not take the step.
struct VectorSteps {
    int (*plain)(const Planes&, const PlainStep&, int n) noexcept;
    // Over pixels [i0, i0 + n): where start[i] == 0 and the alpha at i is >= 0xFF00,
    // start[i] = k and the pixel is set as entry k's plain pass sets the pixels it covers
    // (fixed = source made opaque, state fixed); that pass then leaves them alone.
    int (*cover)(const Planes&, const Source& src, uint8_t k, int i0, int n) noexcept;
    // Stores 4 bytes past the last pixel it does.
    int (*output)(const Planes&, const OutputStep&, int n) noexcept;
};

const VectorSteps* avx2Steps() noexcept;

}  // namespace orv::render_rows
