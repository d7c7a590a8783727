// The parameters of one effect call as a named block, and the small conversions every
// recipe shares.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "brush/random.h"

namespace orv {

inline constexpr uint32_t kFixedNoiseSeed = 0x0A11CE;

// slider x 0.1 computed in double precision and rounded to a 32-bit float: 1000 gives 100.0f.
inline float sliderPct(int32_t slider) noexcept { return static_cast<float>(slider * 0.1); }

// The imaging colour word: red in bits 0..7, green 8..15, blue 16..23.
inline uint32_t colourWord(int32_t red, int32_t green, int32_t blue) noexcept {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

// t(x): x truncated toward zero. Sliders far outside 0..1000 would overflow the integer, so
// values beyond the int32 range saturate and NaN gives 0.
inline int32_t trunc32(double x) noexcept {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

// Recipes test a flag's low byte, mostly against 1.
inline bool flagIs1(int32_t flag) noexcept { return (flag & 0xFF) == 1; }
inline bool flagSet(int32_t flag) noexcept { return (flag & 0xFF) != 0; }

// One call of the effect processor. pct[i] is sliderPct(sliders[i]); effectColor is the
// colour word of red, green, blue. A recipe works on its own copy, so a pct it clamps stays
// clamped for the rest of that recipe only.
struct EffectCall {
    const char* name = nullptr;     // whole, case-sensitive effect name
    int32_t rawValue = 0;           // passed unchanged to some scripts (value 3)
    int32_t sliders[6] = {};        // normally 0..1000
    float pct[6] = {};              // pct1 .. pct6
    int32_t style1 = 0, style2 = 0; // 0-based choices
    int32_t flags[6] = {};          // low byte
    int32_t red = 0, green = 0, blue = 0;
    uint32_t effectColor = 0;
    const char* scriptPath = nullptr;
    // The engine's one random sequence, for effects that scatter noise: each such effect
    // draws its seed from it, so results repeat for a given engine seed and call sequence.
    // Null (a call made without an engine) gives the fixed seed kFixedNoiseSeed.
    EngineRandom* random = nullptr;

    // Fills pct and effectColor from the sliders and the colour.
    void derive() noexcept {
        for (int i = 0; i < 6; ++i) pct[i] = sliderPct(sliders[i]);
        effectColor = colourWord(red, green, blue);
    }
};

// Script mode from a style choice: 0 gives 12, 1 .. 12 give style - 1, any other value is
// returned as it is.
constexpr int32_t mapStyleToScriptMode(int32_t style) noexcept {
    if (style == 0) return 12;
    if (style >= 1 && style <= 12) return style - 1;
    return style;
}

// Sets byte 3 of each of width x height 4-byte pixels to alpha; a null buffer or a
// non-positive size does nothing.
void setBufferAlpha(uint8_t* rgba, int32_t width, int32_t height, uint8_t alpha) noexcept;

}  // namespace orv
