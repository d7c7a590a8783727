// The one registry of named image operations: a row per operation with its name, its
// family, the id image scripts run it by, the pixel forms it takes and the function that
// runs it in place on an 8-bit view with numbered values (OpValues). Image scripts reach
// operations by script id; the effect catalogue names them by name. Neither keeps a table of
// its own.
#pragma once
#include <array>
#include <climits>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "core/pixel_views.h"

namespace orv {

enum class OpFamily : uint8_t {
    Artistic, Edge, Relief, Tone, Colour, Mask, Blur, Sharpen, Noise, Distortion, Generator, Pattern, Texture,
};

inline constexpr int kOpValueCount = 32;  // value indices 0..31

// The numbered values an operation runs with. An operation reads the values it knows and
// ignores the rest; a value it reads that was not set takes the operation's default.
//
// A value is a whole number (set, value) or a real number (setReal, real), held as a double.
// An operation that takes a real number reads it with real(), and its callers hand it over
// with setReal() or of() as the number itself: a 32-bit float the caller rounded arrives
// unchanged, and a caller that rounds (to millionths, say) does so before handing it over.
// Image scripts carry whole numbers only: real() of a whole number is that number, and
// value() of a real number is its truncation toward zero (NaN 0, held to the int32 range).
// Some distortion and generator rows take a fraction as a whole number of thousandths
// (image scripts write them so), as their comments say.
struct OpValues {
    using Pairs = std::initializer_list<std::pair<int32_t, double>>;

    std::array<double, kOpValueCount> slots{};
    uint32_t setMask = 0;  // bit i: value i was set

    static constexpr bool validIndex(int32_t i) noexcept { return i >= 0 && i < kOpValueCount; }
    // The values of {index, value} pairs, whole or real, set in the order given (a later pair
    // of the same index wins; an index outside 0..31 is skipped).
    static OpValues of(Pairs pairs) noexcept {
        OpValues v;
        for (const auto& [index, x] : pairs) v.setReal(index, x);
        return v;
    }
    // false for an index outside 0..31.
    bool set(int32_t index, int32_t v) noexcept { return setReal(index, v); }
    template <std::floating_point F>
    bool set(int32_t, F) = delete;  // a real number goes through setReal
    bool setReal(int32_t index, double x) noexcept {
        if (!validIndex(index)) return false;
        slots[static_cast<size_t>(index)] = x;
        setMask |= 1u << index;
        return true;
    }
    bool isSet(int32_t index) const noexcept { return validIndex(index) && (setMask >> index & 1u); }
    int32_t value(int32_t index, int32_t fallback) const noexcept {
        if (!isSet(index)) return fallback;
        const double x = slots[static_cast<size_t>(index)];
        if (x >= 2147483647.0) return INT32_MAX;
        if (x <= -2147483648.0) return INT32_MIN;
        return x == x ? static_cast<int32_t>(x) : 0;
    }
    double real(int32_t index, double fallback) const noexcept {
        return isSet(index) ? slots[static_cast<size_t>(index)] : fallback;
    }
};

// Runs an operation in place on a valid view of one of its forms, keeping the size; false
// when it cannot run (the image may then be partly changed; callers run on a copy).
using ImageOpRun = bool (*)(const View8& image, const OpValues& values);

// Pixel forms as a set of bytes-per-pixel bits.
inline constexpr uint8_t kGrey8 = 1u << 1, kRgb24 = 1u << 3, kRgba32 = 1u << 4;
constexpr bool takesForm(uint8_t forms, int32_t bytesPerPixel) noexcept {
    return bytesPerPixel > 0 && bytesPerPixel < 8 && (forms >> bytesPerPixel & 1u);
}

struct ImageOp {
    const char* name;   // unique in the registry
    OpFamily family;
    int32_t scriptId;   // the id image scripts run it by, unique; 0: not offered to scripts
    uint8_t forms;      // kGrey8 | kRgb24 | kRgba32: the views it runs on
    ImageOpRun run;
};

// Every operation, grouped by family.
std::span<const ImageOp> imageOps() noexcept;
// The operation of that name (exact, case-sensitive), or null.
const ImageOp* findImageOp(std::string_view name) noexcept;
// The operation image scripts run by this id, or null (also for 0).
const ImageOp* findScriptOp(int32_t scriptId) noexcept;
// Runs op on image in place: false, before touching the image, for an invalid view or a
// form the operation does not take; else the operation's own result.
bool runImageOp(const ImageOp& op, const View8& image, const OpValues& values);

}  // namespace orv
