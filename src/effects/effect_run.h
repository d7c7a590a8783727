// What a recipe works with: the page (its work buffers and current layer), its own copy of
// the call, its catalogue row and up to seven scratch blocks that the processor releases
// when the call ends.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/page.h"
#include "effects/effect_call.h"

namespace orv {

struct EffectEntry;
struct StepReport;

inline constexpr int kScratchBlocks = 7;

struct EffectRun {
    Page& page;
    EffectCall call;
    const EffectEntry& entry;
    uint16_t currentColor[3] = {};  // the brush colour, for built-in filters that read it
    std::array<std::vector<uint8_t>, kScratchBlocks> scratch;

    int32_t W() const noexcept { return page.pageWidth; }
    int32_t H() const noexcept { return page.pageHeight; }
    float pct(int i) const noexcept { return call.pct[i - 1]; }  // pct(1) .. pct(6)
    uint8_t* S() noexcept { return page.work.src32.data(); }
    uint8_t* D() noexcept { return page.work.dst32.data(); }
    // Scratch block i as bytes zero-filled; null when it cannot be had.
    uint8_t* scratchBlock(int i, size_t bytes) noexcept;
    // source24 filled from the current layer and destination24 allocated; false when either
    // cannot be had.
    bool rgbBuffers() noexcept;
    // destination24 allocated; null when it cannot be had.
    uint8_t* rgbDestination() noexcept;
    void releaseScratch() noexcept {
        for (auto& b : scratch) std::vector<uint8_t>().swap(b);
    }
};

}  // namespace orv
